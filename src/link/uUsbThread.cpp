#include "link/uUsbThread.h"

#include "analysis/uLogAnalyzerSuper.h"
#include "link/uBoxWords.h"
#include "link/uDevIntf.h"
#include "platform/system/DeviceInterface.h"
#include "platform/system/TerminationSignals.h"
#include "platform/text/LocalTime.h"
#include "settings/uAppConst.h"

#include <chrono>
#include <stdexcept>

namespace {

constexpr CaptureWord StampFields(TCaptureKind kind, int a, int b, int c, int d) {
  auto field = [](int v) { return static_cast<CaptureWord>(v) & 0x3F; };
  return uPeliData::MakeWord(kind, field(a) << 18 | field(b) << 12 | field(c) << 6 | field(d));
}

void WriteWord(int handle, CaptureWord w) {
  unsigned char bytes[4];
  uBoxWords::PutWord(bytes, w);
  // The capture thread ignores the results of its writes.
  (void)platform::WriteDevice(handle, bytes, 4);
}

}  // namespace

CUsbThread::CUsbThread() = default;

CUsbThread::~CUsbThread() {
  Terminate();
  WaitFor();
}

void CUsbThread::Resume() {
  // The thread keeps the creator's blocked signals: the system's end of the program is taken
  // elsewhere, never in the middle of a read of the box or a write of a log.
  const platform::TerminationSignalsBlocked blocked;
  FThread = std::thread([this] { Execute(); });
}

void CUsbThread::WaitFor() {
  if (FThread.joinable())
    FThread.join();
}

CaptureWord CUsbThread::MinuteStamp(const platform::TLocalTime& t) {
  return StampFields(ckMinuteStamp, t.Month, t.Day, t.Hour, t.Minute);
}

CaptureWord CUsbThread::SecondStamp(const platform::TLocalTime& t) {
  return StampFields(ckSecondStamp, t.Day, t.Hour, t.Minute, t.Second);
}

void CUsbThread::OpenDevice() {
  FDevice.reset();
  int err = 0;
  FDevice = std::make_unique<COpenByGuid>(BoxInterfaceGuid, err, gDeviceIndex);
  if (FDevice->FHandle == -1)
    throw std::runtime_error(MsgE001);
}

void CUsbThread::CloseDevice() {
  FDevice.reset();
}

void CUsbThread::Execute() {
  try {
    OpenDevice();
  } catch (...) {
    // Nothing is written and nothing is shown; the link counts as running until stopped.
    FDevice.reset();
    FFinished.store(true, std::memory_order_release);
    return;
  }
  WriteWord(FDevice->FHandle, uBoxWords::kStart);
  try {
    ReadLoop();
  } catch (...) {
    // A failing sink ends the capture without a message; the box is still stopped below.
  }
  WriteWord(FDevice->FHandle, uBoxWords::kStop);
  CloseDevice();
  FFinished.store(true, std::memory_order_release);
}

void CUsbThread::ReadLoop() {
  unsigned char buffer[kReadBytes];
  unsigned lastStamped = 0;
  const int handle = FDevice->FHandle;
  while (!Terminated()) {
    const std::int32_t n = platform::ReadDevice(handle, buffer, kReadBytes);
    if (n > 0)
      HandOver(buffer, n, lastStamped);
    FSink->AfterRead(std::chrono::steady_clock::now());
  }
}

void CUsbThread::HandOver(const unsigned char* buffer, std::int32_t n, unsigned& lastStamped) {
  if (FTimeStampMode == 1 || FTimeStampMode == 2) {
    const platform::TLocalTime now = platform::LocalTime();
    const unsigned value = static_cast<unsigned>(FTimeStampMode == 2 ? now.Second : now.Minute);
    if (value != lastStamped) {
      lastStamped = value;
      FSink->AddData(FTimeStampMode == 2 ? SecondStamp(now) : MinuteStamp(now));
    }
  }
  // Bytes after the last whole word are dropped.
  for (const unsigned char *p = buffer, *end = buffer + (n & ~3); p != end; p += 4) {
    const CaptureWord w = uBoxWords::GetWord(p);
    if (uPeliData::KindOf(w) != ckFiller)
      FSink->AddData(w);
  }
}
