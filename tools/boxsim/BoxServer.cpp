/*
 * Simulates a capture box on a Unix domain socket. Open binds a listener under a temporary name
 * and renames it into the device folder. Run then accepts one connection at a time and hands it to
 * Serve, which polls the socket, decodes incoming four-byte command words through ReadInput and
 * HandleWord, and sends the words Fill takes from the source chosen at each start command. Words
 * are paced by the line time each source reports unless fast mode is on, and a filler goes out
 * after each quiet spell of kFillerInterval. Options can make the box refuse a command, shut its
 * read side so the monitor's write fails, or vanish after a number of words; set-up values are
 * kept on the server across connections.
 */
#include "BoxServer.h"

#include "link/uBoxWords.h"
#include "link/uDevIntf.h"
#include "platform/system/DeviceInterface.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <filesystem>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// A real box pads quiet stretches with filler words; one this often is enough for a reader.
constexpr auto kFillerInterval = std::chrono::milliseconds(20);
// Each send stays one kernel buffer, so a reader never sees part of a word.
constexpr std::size_t kChunkWords = 4096;
// The word sent in quiet stretches; Serve counts a sent word as a filler when its fourth byte is
// 0xFF.
constexpr CaptureWord kFiller = 0xFF000000;

// Fails when the path and its terminating zero do not fit sun_path; otherwise copies the path with
// that zero.
bool MakeAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path)
    return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whether a box answers on the path (another simulator, not a stale entry).
bool Answers(const std::string& path) {
  sockaddr_un address;
  if (!MakeAddress(path, address))
    return false;
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return false;
  // Only a completed connect shows a live listener; a socket file left behind by a killed process
  // refuses it.
  bool ok = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

// Per-connection state of Serve: the bytes of an incomplete incoming word, the stream and its
// source, the pacing clocks, the pending output with its send position, and the counts of data and
// filler words sent.
struct BoxServer::Connection {
  int Fd = -1;
  int Number = 0;
  // Holds up to three bytes of a word split across reads; ReadInput completes the word at the
  // fourth.
  unsigned char Partial[4] = {};
  int PartialCount = 0;
  bool ReadShut = false;
  // The handle carried a set-up block: the link's, not the capture thread's.
  bool SetupSeen = false;
  bool Streaming = false;
  std::unique_ptr<WordSource> Source;
  bool SourceDone = false;
  bool Fast = false;
  Clock::time_point StreamStart;
  Clock::time_point LastSend;
  // The next word of the source and the line time at which it is due.
  CaptureWord Ahead = 0;
  bool HasAhead = false;
  // Sum, in microseconds from StreamStart, of the line times of every word taken from the source
  // so far.
  double DueUs = 0;
  // Out holds whole encoded words and OutAt is how many of its bytes send has taken; Serve calls
  // Fill again only when all are gone.
  std::vector<unsigned char> Out;
  std::size_t OutAt = 0;
  unsigned long long Words = 0;
  unsigned long long Fillers = 0;
};

BoxServer::BoxServer(BoxOptions options) : FOptions(std::move(options)) {}

BoxServer::~BoxServer() {
  RemoveEntry();
  if (FTrace != nullptr)
    std::fclose(FTrace);
}

bool BoxServer::Open() {
  if (FOptions.Traffic == BoxOptions::TTraffic::Replay &&
      !LoadCaptureFile(FOptions.File, FReplayWords)) {
    std::fprintf(stderr, "boxsim: cannot read the capture file %s\n", FOptions.File.c_str());
    return false;
  }
  if (!FOptions.Trace.empty()) {
    FTrace = std::fopen(FOptions.Trace.c_str(), "a");
    if (FTrace == nullptr) {
      std::fprintf(stderr, "boxsim: cannot open the trace file %s: %s\n", FOptions.Trace.c_str(),
                   std::strerror(errno));
      return false;
    }
  }
  const std::string folder = FOptions.Root + "/" + platform::GuidToText(BoxInterfaceGuid);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    std::fprintf(stderr, "boxsim: cannot create %s: %s\n", folder.c_str(), ec.message().c_str());
    return false;
  }
  const std::string entry = folder + "/box" + std::to_string(FOptions.Index);
  // symlink_status makes a dangling entry count as present; a live one means another box, and a
  // dead one is removed.
  if (std::filesystem::symlink_status(entry, ec).type() != std::filesystem::file_type::not_found) {
    if (Answers(entry)) {
      std::fprintf(stderr, "boxsim: another box already serves %s\n", entry.c_str());
      return false;
    }
    ::unlink(entry.c_str());  // left by a box that was killed
  }
  // Bound under a name outside the folder and moved in once listening, so the monitor never
  // finds an entry that does not answer yet.
  const std::string temp = FOptions.Root + "/.boxsim-" + std::to_string(::getpid()) + "-" +
                           std::to_string(FOptions.Index);
  sockaddr_un address;
  // Both names must fit: the temporary one is bound, and the entry is the name the socket is
  // reached by after the rename.
  if (!MakeAddress(temp, address) || entry.size() >= sizeof address.sun_path) {
    std::fprintf(stderr, "boxsim: the path %s is too long for a socket\n", entry.c_str());
    return false;
  }
  ::unlink(temp.c_str());
  FListen = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (FListen < 0 ||
      ::bind(FListen, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(FListen, 8) != 0 || ::rename(temp.c_str(), entry.c_str()) != 0) {
    std::fprintf(stderr, "boxsim: cannot create %s: %s\n", entry.c_str(), std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  // The inode lets RemoveEntry tell this socket from one that another box puts under the same name
  // later.
  struct stat st {};
  if (::stat(entry.c_str(), &st) == 0)
    FEntryInode = st.st_ino;
  FEntry = entry;
  return true;
}

void BoxServer::RemoveEntry() {
  if (FListen >= 0) {
    ::close(FListen);
    FListen = -1;
  }
  if (FEntry.empty())
    return;
  // Only our own socket: another box may have taken the name since.
  struct stat st {};
  // lstat examines the entry itself, so a link is never followed to another file.
  if (::lstat(FEntry.c_str(), &st) == 0 && st.st_ino == FEntryInode)
    ::unlink(FEntry.c_str());
  FEntry.clear();
}

// Writes one line per call and flushes it, so the trace is complete up to the last call even if
// the process is killed.
void BoxServer::TraceLine(const char* format, ...) {
  if (FTrace == nullptr)
    return;
  va_list args;
  va_start(args, format);
  std::vfprintf(FTrace, format, args);
  va_end(args);
  std::fputc('\n', FTrace);
  std::fflush(FTrace);
}

// The listener is polled in 100 ms steps, so a set stop flag is seen within about that time; each
// connection is served to its end before the next accept, and connections are numbered from 1.
void BoxServer::Run(const volatile std::sig_atomic_t& stop) {
  int number = 0;
  while (stop == 0) {
    pollfd p{FListen, POLLIN, 0};
    if (::poll(&p, 1, 100) <= 0)
      continue;
    int fd = ::accept4(FListen, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0)
      continue;
    Connection c;
    c.Fd = fd;
    c.Number = ++number;
    TraceLine("open %d", c.Number);
    const TEnd end = Serve(c, stop);
    if (end == TEnd::Vanished) {
      // The device is pulled: the entry goes first, then the handle breaks.
      RemoveEntry();
      ::close(fd);
      TraceLine("vanish %d words=%llu fillers=%llu", c.Number, c.Words, c.Fillers);
      return;
    }
    ::close(fd);
    TraceLine("%s %d words=%llu fillers=%llu", end == TEnd::Dropped ? "drop" : "close", c.Number,
              c.Words, c.Fillers);
  }
}

// Each turn refills the output when streaming and empty, then polls for input and, while output
// waits, for room to send. Input is handled first and restarts the turn, so a stop command's
// clearing of Out takes effect before more is sent. Returns Stopped, Closed, Dropped or Vanished.
BoxServer::TEnd BoxServer::Serve(Connection& c, const volatile std::sig_atomic_t& stop) {
  unsigned char buffer[4096];
  for (;;) {
    if (stop != 0)
      return TEnd::Stopped;
    if (c.Streaming && c.OutAt == c.Out.size())
      Fill(c);
    const bool sending = c.OutAt < c.Out.size();
    // Once reading is shut, POLLIN is no longer asked for.
    pollfd p{c.Fd, static_cast<short>((c.ReadShut ? 0 : POLLIN) | (sending ? POLLOUT : 0)), 0};
    // With output waiting, poll wakes within 100 ms; otherwise it waits until the next word or
    // filler is due.
    if (::poll(&p, 1, sending ? 100 : PollTimeoutMs(c)) < 0 && errno != EINTR)
      return TEnd::Closed;
    if ((p.revents & POLLIN) != 0) {
      const long n = ::recv(c.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
      // Zero bytes is the peer's orderly close.
      if (n == 0)
        return TEnd::Closed;
      if (n < 0 && errno != EINTR && errno != EAGAIN)
        return TEnd::Closed;
      bool keep = true;
      if (n > 0)
        ReadInput(c, buffer, n, keep);
      if (!keep)
        return TEnd::Dropped;
      continue;
    }
    if ((p.revents & (POLLHUP | POLLERR)) != 0)
      return TEnd::Closed;
    if ((p.revents & POLLOUT) != 0 && sending) {
      const long n = ::send(c.Fd, c.Out.data() + c.OutAt, c.Out.size() - c.OutAt, MSG_NOSIGNAL);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN)
          continue;
        // The reader has gone; what it wrote before it went still counts.
        DrainInput(c);
        return TEnd::Closed;
      }
      const std::size_t first = (c.OutAt + 3) / 4;
      c.OutAt += static_cast<std::size_t>(n);
      for (std::size_t i = first; i < c.OutAt / 4; ++i) {
        if (c.Out[4 * i + 3] == 0xFF)
          ++c.Fillers;
        else
          ++c.Words;
      }
      c.LastSend = Clock::now();
      // Only a connection that carried no set-up word vanishes, and only once its data words, not
      // counting fillers, reach VanishAfter.
      if (FOptions.VanishAfter >= 0 && !c.SetupSeen &&
          c.Words >= static_cast<unsigned long long>(FOptions.VanishAfter))
        return TEnd::Vanished;
    }
  }
}

// Gathers bytes into four-byte words across calls and passes each word to HandleWord, stopping at
// the first word refused; keep then stays false and the remaining bytes are not read.
void BoxServer::ReadInput(Connection& c, const unsigned char* bytes, long n, bool& keep) {
  for (long i = 0; i < n && keep; ++i) {
    c.Partial[c.PartialCount++] = bytes[i];
    if (c.PartialCount == 4) {
      c.PartialCount = 0;
      const CaptureWord w = uBoxWords::GetWord(c.Partial);
      TraceLine("recv %d %08X", c.Number, w);
      keep = HandleWord(c, w);
    }
  }
}

// After a failed send, reads whatever the departed peer left in the socket and handles those
// commands with streaming switched off.
void BoxServer::DrainInput(Connection& c) {
  if (c.ReadShut)
    return;
  unsigned char buffer[4096];
  bool keep = true;
  for (;;) {
    const long n = ::recv(c.Fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n <= 0)
      return;
    c.Streaming = false;
    ReadInput(c, buffer, n, keep);
  }
}

void BoxServer::ShutRead(Connection& c) {
  // The monitor's next write fails (EPIPE) while its reads still get what was sent.
  ::shutdown(c.Fd, SHUT_RD);
  c.ReadShut = true;
}

// Sent straight on the socket rather than through Out, so a reply goes ahead of any queued stream
// words.
void BoxServer::Reply(Connection& c, CaptureWord w) {
  unsigned char bytes[4];
  uBoxWords::PutWord(bytes, w);
  (void)::send(c.Fd, bytes, 4, MSG_NOSIGNAL);
}

// Returns false only when a FailRead option names this command, which makes Serve drop the
// connection. Each Fail option is cleared on its one use, so only the first matching command
// fails.
bool BoxServer::HandleWord(Connection& c, CaptureWord w) {
  const std::uint32_t payload = uPeliData::Low24(w);
  switch (uPeliData::KindOf(w)) {
    // Stop discards unsent output, so no stream words follow it.
    case ckStop:
      c.Streaming = false;
      c.Out.clear();
      c.OutAt = 0;
      if (FOptions.FailWrite == "cmdform") {
        FOptions.FailWrite.clear();
        ShutRead(c);
        // Ends the monitor's drain read at once, so its next write comes after the shutdown.
        Reply(c, kFiller);
      }
      return true;
    case ckCmdForm:
      if (FOptions.FailRead == "cmdform") {
        FOptions.FailRead.clear();
        return false;
      }
      // The read side is shut while answering CmdForm, before the next command arrives, so the
      // monitor's following write fails.
      if (FOptions.FailWrite == "firmware") {
        FOptions.FailWrite.clear();
        ShutRead(c);
      }
      if (!FOptions.NoCmdFormReply)
        Reply(c, uPeliData::MakeWord(ckCmdForm, static_cast<std::uint32_t>(FOptions.CmdForm)));
      return true;
    case ckFirmVersionQuery:
      if (FOptions.FailRead == "firmware") {
        FOptions.FailRead.clear();
        return false;
      }
      if (FOptions.FailWrite == "setup") {
        FOptions.FailWrite.clear();
        ShutRead(c);
      }
      if (!FOptions.NoFirmwareReply)
        Reply(c, uPeliData::MakeWord(ckFirmVersionReply, FOptions.Firmware));
      return true;
    // Set-up words mark the connection as the link's and store their values on the server, where
    // the next start reads them.
    case ckCustom1:
    case ckCustom2:
      c.SetupSeen = true;
      FCustom = (payload & 1) != 0;
      return true;
    case ckLineParam1:
    case ckLineParam2:
      c.SetupSeen = true;
      FPayload = payload;
      return true;
    case ckStart: {
      // Every start streams its source from the beginning, so a capture can be checked word
      // for word against what was sent.
      const LineSetup line = LineSetup::FromPayload(FPayload, FCustom, FOptions.CustomRate);
      switch (FOptions.Traffic) {
        case BoxOptions::TTraffic::Generated:
          c.Source = MakeGeneratedTraffic(FOptions.Seed, line);
          break;
        case BoxOptions::TTraffic::Replay:
          c.Source = MakeReplay(FReplayWords, FOptions.Repeat, line);
          break;
        case BoxOptions::TTraffic::Quiet:
          c.Source = MakeQuiet();
          break;
      }
      // Pacing restarts: no word is held, the due time is 0 and both clocks start now, so the
      // first word is due after its own line time.
      c.Streaming = true;
      c.SourceDone = false;
      c.Fast = FOptions.Fast;
      c.HasAhead = false;
      c.DueUs = 0;
      c.StreamStart = c.LastSend = Clock::now();
      return true;
    }
    default:
      return true;
  }
}

// Refills Out with up to kChunkWords words whose due time has passed (every available word up to
// that limit in fast mode). A word taken from the source but not yet due stays in Ahead for the
// next call. If no word is due and kFillerInterval has passed since the last send, a single filler
// goes out instead.
void BoxServer::Fill(Connection& c) {
  c.OutAt = 0;
  std::size_t limit = kChunkWords;
  // Caps the chunk so the word count lands exactly on VanishAfter: with 5000 allowed and 4096
  // already sent, only 904 go in.
  if (FOptions.VanishAfter >= 0 && !c.SetupSeen) {
    const auto left = static_cast<unsigned long long>(FOptions.VanishAfter) - c.Words;
    limit = static_cast<std::size_t>(std::min<unsigned long long>(limit, left));
  }
  const Clock::time_point now = Clock::now();
  // Elapsed time is taken once, so every word in the chunk is judged against the same moment.
  const double elapsedUs = std::chrono::duration<double, std::micro>(now - c.StreamStart).count();
  c.Out.resize(limit * 4);
  std::size_t count = 0;
  while (count < limit && !c.SourceDone) {
    if (!c.HasAhead) {
      double lineUs = 0;
      if (!c.Source->Next(c.Ahead, lineUs)) {
        c.SourceDone = true;
        break;
      }
      c.HasAhead = true;
      // DueUs accumulates, so each word is due at the sum of the line times up to and including
      // its own.
      c.DueUs += lineUs;
    }
    // A word not yet due ends the chunk and stays held in Ahead.
    if (!c.Fast && c.DueUs > elapsedUs)
      break;
    uBoxWords::PutWord(c.Out.data() + 4 * count, c.Ahead);
    c.HasAhead = false;
    ++count;
  }
  c.Out.resize(count * 4);
  // No word went in and the line has been quiet for the interval, so the chunk becomes one filler.
  if (count == 0 && now - c.LastSend >= kFillerInterval) {
    c.Out.resize(4);
    uBoxWords::PutWord(c.Out.data(), kFiller);
  }
}

// When not streaming, the wait is a plain 100 ms. Otherwise the wait runs until the filler
// interval since the last send is up, or until a held word comes due if that is sooner, and is
// clamped to 0..100 ms. E.g. 12 ms since the last send and a word due in 3.4 ms give min(8, 3) + 1
// = 4.
int BoxServer::PollTimeoutMs(const Connection& c) const {
  if (!c.Streaming)
    return 100;
  const Clock::time_point now = Clock::now();
  auto wait =
      std::chrono::duration_cast<std::chrono::milliseconds>(c.LastSend + kFillerInterval - now)
          .count();
  if (c.HasAhead && !c.Fast) {
    const double elapsedUs = std::chrono::duration<double, std::micro>(now - c.StreamStart).count();
    wait = std::min<long long>(wait, static_cast<long long>((c.DueUs - elapsedUs) / 1000.0));
  }
  // One millisecond more, so the word is due when poll returns.
  return static_cast<int>(std::clamp<long long>(wait + 1, 0, 100));
}
