#pragma once

#include "WordSource.h"

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct BoxOptions {
  enum class TTraffic { Generated, Replay, Quiet };

  std::string Root;
  int Index = 0;
  TTraffic Traffic = TTraffic::Generated;
  std::string File;
  unsigned Repeat = 1;
  bool Fast = false;
  std::uint64_t Seed = 1;
  int CmdForm = 1;
  std::uint32_t Firmware = 0x000105;
  std::uint32_t CustomRate = 250000;
  bool NoCmdFormReply = false;
  bool NoFirmwareReply = false;
  // The monitor's write of this step fails once: "cmdform", "firmware" or "setup".
  std::string FailWrite;
  // The monitor's read of this query's reply fails once: "cmdform" or "firmware".
  std::string FailRead;
  // During a capture, after this many words the box goes away; -1: never.
  long long VanishAfter = -1;
  std::string Trace;
};

// One simulated box: a Unix stream socket entry in the device-interface folder that serves one
// connection at a time (the link's set-up exchange, then the capture thread's handle).
class BoxServer {
 public:
  explicit BoxServer(BoxOptions options);
  // Removes the entry.
  ~BoxServer();
  BoxServer(const BoxServer&) = delete;
  BoxServer& operator=(const BoxServer&) = delete;

  // Creates the entry, ready to accept once it appears; false with a message on stderr.
  bool Open();
  // Serves until stop is set or the box has vanished.
  void Run(const volatile std::sig_atomic_t& stop);
  [[nodiscard]] const std::string& EntryPath() const { return FEntry; }

 private:
  struct Connection;
  enum class TEnd { Closed, Dropped, Vanished, Stopped };

  TEnd Serve(Connection& c, const volatile std::sig_atomic_t& stop);
  // false: the connection is to be dropped (a read fault).
  bool HandleWord(Connection& c, CaptureWord w);
  void Fill(Connection& c);
  [[nodiscard]] int PollTimeoutMs(const Connection& c) const;
  void ShutRead(Connection& c);
  void Reply(Connection& c, CaptureWord w);
  void ReadInput(Connection& c, const unsigned char* bytes, long n, bool& keep);
  void DrainInput(Connection& c);
  void RemoveEntry();
  void TraceLine(const char* format, ...) __attribute__((format(printf, 2, 3)));

  BoxOptions FOptions;
  std::vector<CaptureWord> FReplayWords;
  std::string FEntry;
  int FListen = -1;
  unsigned long FEntryInode = 0;
  std::FILE* FTrace = nullptr;
  // The box keeps its line set-up from one handle to the next, as a real box does.
  std::uint32_t FPayload = 9600;
  bool FCustom = false;
};
