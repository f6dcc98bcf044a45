#pragma once

#include "capture/uPeliData.h"

#include <array>
#include <cstdint>
#include <memory>

class CCommParam;
class CLogAnalyzerSuper;
class COpenByGuid;
class CUsbThread;

// The box link: sets the box up for a capture on the main thread, then leaves the reading to a
// capture thread of its own, and stops it. Keeps what the box reported for the about box.
class CUSBPort {
 public:
  CUSBPort();
  // Stops a running capture and returns once its thread has ended.
  ~CUSBPort();
  CUSBPort(const CUSBPort&) = delete;
  CUSBPort& operator=(const CUSBPort&) = delete;

  // Only while no capture runs. Raises the set-up exchange's failure (MsgE001 to MsgE007);
  // then no thread is started and FActive is unchanged.
  void Start(const CCommParam& param, CLogAnalyzerSuper* sink);
  // Returns at once; the thread ends after its current read and sends the stop word itself.
  void Stop();

  // The five words sent after the queries: custom rate twice, line parameters twice, start.
  [[nodiscard]] static std::array<CaptureWord, 5> SetupBlock(const CCommParam& param);

  // Open only while the set-up exchange runs.
  std::unique_ptr<COpenByGuid> FDevice;
  // The current capture's thread; gone once a stopped thread has been waited for.
  std::unique_ptr<CUsbThread> FThread;
  // -1 after a query without reply.
  std::int32_t FCmdForm = 0;
  std::int32_t FFirmVersion = -1;
  bool FActive = false;

 private:
  void SetupMonitor(const CCommParam& param);
  void OpenDevice();
  void CloseDevice();
  // Joins a thread that was told to stop or ended by itself; bounded by one read of the box.
  void ReleaseThread();
};

extern CUSBPort* gUSBPort;
