/*
 * Drives the box from the main thread for one capture. Start joins any earlier capture thread,
 * runs the set-up exchange on a handle opened only for it, then starts a CUsbThread that opens its
 * own handle and does the reading. The exchange stops the box and drains one read. It asks for the
 * command form and firmware version only while FFirmVersion is still negative, so a version once
 * read skips the queries later. It then writes the five words from SetupBlock. Stop only signals
 * the thread; the next Start or the destructor waits for it.
 */
#include "link/uUsbPort.h"

#include "link/uBoxWords.h"
#include "link/uCommParam.h"
#include "link/uDevIntf.h"
#include "link/uUsbThread.h"
#include "platform/system/DeviceInterface.h"
#include "settings/uAppConst.h"

#include <stdexcept>
#include <string>

CUSBPort* gUSBPort = nullptr;

namespace {

// How many 4-byte reads a query waits for its reply; other words and short reads are skipped.
constexpr int kCmdFormReads = 11;
constexpr int kFirmVersionReads = 51;
// Rates from 1,048,576 up do not fit the payload; masking keeps them off the parameter bits.
constexpr CaptureWord kRateMask = 0x000FFFFF;

// True only when the platform write succeeds; the word goes out as the 4 bytes PutWord lays down.
bool WriteWord(int handle, CaptureWord w) {
  unsigned char bytes[4];
  uBoxWords::PutWord(bytes, w);
  return platform::WriteDevice(handle, bytes, 4);
}

// One 4-byte read: a whole word, a read that brought fewer bytes, or a failure.
enum class TReply { Word, Short, Failed };
TReply ReadReply(int handle, CaptureWord& w) {
  unsigned char bytes[4] = {};
  const std::int32_t n = platform::ReadDevice(handle, bytes, 4);
  if (n < 0)
    return TReply::Failed;
  if (n < 4)
    return TReply::Short;
  w = uBoxWords::GetWord(bytes);
  return TReply::Word;
}

}  // namespace

CUSBPort::CUSBPort() = default;

CUSBPort::~CUSBPort() {
  Stop();
  ReleaseThread();
  FDevice.reset();
}

std::array<CaptureWord, 5> CUSBPort::SetupBlock(const CCommParam& param) {
  const CaptureWord c = param.FCustom ? 1 : 0;
  // Example: rate 9600 (0x2580), two stop bits, parity 1 and 8 data bits give 0x2580 | 0x100000 |
  // 0x200000 | 0x400000 = 0x702580.
  CaptureWord p = param.FBaudrate & kRateMask;
  if (param.FStopBits == 2)
    p |= 0x100000;
  if (param.FParity == 1)
    p |= 0x200000;
  // Any nonzero parity sets this bit; only parity 1 also sets 0x200000 above.
  if (param.FParity != 0)
    p |= 0x400000;
  if (param.FByteSize == 7)
    p |= 0x800000;
  return {uPeliData::MakeWord(ckCustom1, c), uPeliData::MakeWord(ckCustom2, c),
          uPeliData::MakeWord(ckLineParam1, p), uPeliData::MakeWord(ckLineParam2, p),
          uBoxWords::kStart};
}

void CUSBPort::Start(const CCommParam& param, CLogAnalyzerSuper* sink) {
  // An old thread's stop word must never reach the box after the new set-up.
  ReleaseThread();
  SetupMonitor(param);
  auto thread = std::make_unique<CUsbThread>();
  thread->SetSink(sink);
  // The body reads the sink and mode from its own thread from the start, so both are set before
  // Resume.
  thread->FTimeStampMode = param.FTimeStamp;
  thread->Resume();
  FThread = std::move(thread);
  FActive = true;
}

void CUSBPort::Stop() {
  FActive = false;
  if (!FThread)
    return;
  // A thread that ended by itself, as when it could not open the box, is joined now without
  // waiting. A running one is only told to stop and is joined later.
  if (FThread->Finished())
    ReleaseThread();
  else
    FThread->Terminate();
}

void CUSBPort::ReleaseThread() {
  if (!FThread)
    return;
  // Terminate comes first so that a running thread leaves its loop; the join then lasts at most
  // one more read plus the stop word.
  FThread->Terminate();
  FThread->WaitFor();
  FThread.reset();
}

void CUSBPort::OpenDevice() {
  FDevice.reset();
  int err = 0;
  FDevice = std::make_unique<COpenByGuid>(BoxInterfaceGuid, err, gDeviceIndex);
  // A handle of -1 means the open failed.
  if (FDevice->FHandle == -1)
    throw std::runtime_error(MsgE001);
}

void CUSBPort::CloseDevice() {
  FDevice.reset();
}

void CUSBPort::SetupMonitor(const CCommParam& param) {
  try {
    OpenDevice();
    const int handle = FDevice->FHandle;
    // The box may still be streaming from an earlier run: stop it and drop what it held.
    (void)WriteWord(handle, uBoxWords::kStop);
    // One read of the capture thread's size takes in what the box still held; its result is
    // ignored.
    unsigned char drain[CUsbThread::kReadBytes];
    (void)platform::ReadDevice(handle, drain, sizeof drain);

    if (FFirmVersion < 0) {
      if (!WriteWord(handle, uBoxWords::kCmdFormQuery))
        throw std::runtime_error(MsgE002);
      // Stays -1 unless a command-form reply comes within 11 reads; the reply's low byte is the
      // form.
      FCmdForm = -1;
      for (int i = 0; i < kCmdFormReads; ++i) {
        CaptureWord w = 0;
        const TReply r = ReadReply(handle, w);
        if (r == TReply::Failed)
          throw std::runtime_error(MsgE003);
        if (r == TReply::Word && uPeliData::IsCmdFormReply(w)) {
          FCmdForm = static_cast<std::int32_t>(uPeliData::LowByte(w));
          break;
        }
      }
      // Only form 2 is refused; -1 (no reply) goes on.
      if (FCmdForm == 2)
        throw std::runtime_error(MsgE004 + " CmdForm=" + std::to_string(FCmdForm));

      if (!WriteWord(handle, uBoxWords::kFirmVersionQuery))
        throw std::runtime_error(MsgE005);
      // Stays -1 when no version reply comes within 51 reads, so the queries run again at the next
      // Start.
      FFirmVersion = -1;
      for (int i = 0; i < kFirmVersionReads; ++i) {
        CaptureWord w = 0;
        const TReply r = ReadReply(handle, w);
        if (r == TReply::Failed)
          throw std::runtime_error(MsgE006);
        if (r == TReply::Word && uPeliData::IsFirmVersionReply(w)) {
          FFirmVersion = static_cast<std::int32_t>(uPeliData::Low24(w));
          break;
        }
      }
    }

    const std::array<CaptureWord, 5> block = SetupBlock(param);
    // The five words go out as one 20-byte write.
    unsigned char bytes[20];
    for (std::size_t i = 0; i < block.size(); ++i)
      uBoxWords::PutWord(bytes + 4 * i, block[i]);
    if (!platform::WriteDevice(handle, bytes, sizeof bytes))
      throw std::runtime_error(MsgE007);
    // The set-up handle is closed on success and failure alike, before the capture thread opens
    // its own.
    CloseDevice();
  } catch (...) {
    CloseDevice();
    throw;
  }
}
