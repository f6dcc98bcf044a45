#pragma once

#include "capture/uPeliData.h"
#include "link/uDeviceIndex.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

class CLogAnalyzerSuper;
class COpenByGuid;
namespace platform {
struct TLocalTime;
}

// The capture thread of one capture: reads the box on a handle of its own and hands every word
// but the fillers to the sink, with time stamps when the line parameters ask for them.
class CUsbThread {
 public:
  static constexpr std::int32_t kReadBytes = 4096;

  // Created suspended: the link sets the sink and the time-stamp mode, then calls Resume.
  CUsbThread();
  // Tells a running thread to stop and waits for its end.
  ~CUsbThread();
  CUsbThread(const CUsbThread&) = delete;
  CUsbThread& operator=(const CUsbThread&) = delete;

  void SetSink(CLogAnalyzerSuper* sink) { FSink = sink; }
  void Resume();
  // The thread notices it before its next read.
  void Terminate() { FTerminated.store(true, std::memory_order_release); }
  [[nodiscard]] bool Terminated() const { return FTerminated.load(std::memory_order_acquire); }
  // The body has ended: the stop word is sent and the handle closed.
  [[nodiscard]] bool Finished() const { return FFinished.load(std::memory_order_acquire); }
  // Waits for the end of a resumed thread; returns at once otherwise.
  void WaitFor();

  [[nodiscard]] static CaptureWord MinuteStamp(const platform::TLocalTime& t);
  [[nodiscard]] static CaptureWord SecondStamp(const platform::TLocalTime& t);

  // 0 none, 1 minute stamps, 2 second stamps; set before Resume.
  std::uint8_t FTimeStampMode = 0;

 private:
  void Execute();
  // Raises MsgE001 when the box cannot be opened.
  void OpenDevice();
  void CloseDevice();
  void ReadLoop();
  // The words of one read to the sink, after a time stamp when one is due.
  void HandOver(const unsigned char* buffer, std::int32_t n, unsigned& lastStamped);

  CLogAnalyzerSuper* FSink = nullptr;
  std::unique_ptr<COpenByGuid> FDevice;
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  std::thread FThread;
};
