// boxsim: the simulated capture box. See Usage below.

#include "BoxServer.h"

#include "platform/system/DeviceInterface.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <signal.h>

namespace {

// Set only by the signal handler and polled by BoxServer::Run; volatile sig_atomic_t is the type a
// handler may safely write.
volatile std::sig_atomic_t gStop = 0;

void OnSignal(int) {
  gStop = 1;
}

// Printed to stdout by --help or -h, after which the program exits with status 0.
constexpr const char* kUsage = R"(Usage: boxsim [options]

Simulates the capture box: creates the device-interface entry
  ROOT/{ba6367a9-7260-46ee-9624-e68e2692cb9b}/boxINDEX
(a Unix stream socket) and serves the box's word protocol on it, one connection at
a time, until it is ended with SIGTERM or SIGINT (Ctrl+C). The entry is removed at exit.

The monitor numbers the entries by name, so --index 0 and --index 1 are the first
and the second box. Each start word streams the source from its beginning; while
the line is quiet the box sends filler words.

Options:
  --root DIR         device-interface root (default: $DEVICE_INTERFACE_ROOT,
                     else /run/device-interfaces)
  --index N          entry name boxN (default 0)
  --traffic KIND     generated  two devices talking: requests on SD, answers on RD
                                (some in Shift-JIS), idle gaps, changing line
                                signals, parity, framing and overrun errors (default)
                     replay     the words of the capture file given with --file
                     quiet      filler words only
  --file FILE        capture file (.pbin) for --traffic replay
  --repeat N         replay the file N times, 0 for endlessly (default 1)
  --fast             stream as fast as the reader takes the words instead of at
                     the character rate of the line parameters
  --seed N           seed of the generated traffic (default 1)
  --cmd-form N       command format reported (default 1; 2 is a box the monitor
                     refuses)
  --firmware N       firmware version reported (default 261, shown as 0x105)
  --custom-rate BPS  the box's custom rate (default 250000)
  --fault FAULT      misbehave; may be given more than once:
                     no-cmdform-reply   never answer the command-format query
                     no-firmware-reply  never answer the firmware query
                     fail-write:STEP    the monitor's next write of STEP fails once:
                                        cmdform, firmware or setup (the set-up
                                        block after a firmware query)
                     fail-read:STEP     the monitor's read of the reply to the
                                        cmdform or firmware query fails once (the
                                        box drops the connection)
                     vanish:N           after N words of a capture the box goes
                                        away: connection dropped, entry removed,
                                        boxsim ends
  --trace FILE       append one line per connection event and per word received
  --help             show this text

Example:
  boxsim --root /tmp/devices --index 0 --traffic generated
  DEVICE_INTERFACE_ROOT=/tmp/devices pelidrom
)";

// Base 0 lets strtoll take decimal, 0x hex and leading-zero octal: "0x105" gives 261 and "010"
// gives 8. Empty text, trailing characters or an out-of-range value (errno set) make the result
// false, though value may already have been written.
bool ParseNumber(std::string_view text, long long& value) {
  const std::string s(text);
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(s.c_str(), &end, 0);
  return !s.empty() && end != nullptr && *end == '\0' && errno == 0;
}

// Each recognized fault sets its own field, so several --fault options combine, and a later
// fail-write or fail-read replaces an earlier one. The step is cut after the fixed prefix:
// "fail-write:" is 11 characters, so "fail-write:setup" stores "setup". A vanish fault needs a
// non-negative number.
bool ParseFault(std::string_view fault, BoxOptions& options) {
  long long n = 0;
  if (fault == "no-cmdform-reply")
    options.NoCmdFormReply = true;
  else if (fault == "no-firmware-reply")
    options.NoFirmwareReply = true;
  else if (fault == "fail-write:cmdform" || fault == "fail-write:firmware" ||
           fault == "fail-write:setup")
    options.FailWrite = fault.substr(11);
  else if (fault == "fail-read:cmdform" || fault == "fail-read:firmware")
    options.FailRead = fault.substr(10);
  else if (fault.starts_with("vanish:") && ParseNumber(fault.substr(7), n) && n >= 0)
    options.VanishAfter = n;
  else
    return false;
  return true;
}

// Exits with a message for a bad command line.
bool ParseArguments(int argc, char** argv, BoxOptions& options) {
  // The default root is set before the loop, so a --root anywhere on the line overrides it.
  options.Root = platform::DeviceInterfaceRoot();
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      std::exit(0);
    }
    // --fast is the one option that takes no value; every other option consumes the next argument.
    if (arg == "--fast") {
      options.Fast = true;
      continue;
    }
    if (i + 1 >= argc) {
      std::fprintf(stderr, "boxsim: %s needs a value (see --help)\n", argv[i]);
      return false;
    }
    const std::string_view value = argv[++i];
    long long n = 0;
    // Parsed for every value; only the numeric options look at number and n, and a value that
    // fails its option's check falls through to the error branch.
    const bool number = ParseNumber(value, n);
    if (arg == "--root") {
      options.Root = value;
    } else if (arg == "--index" && number && n >= 0 && n < 1000) {
      options.Index = static_cast<int>(n);
    } else if (arg == "--traffic" &&
               (value == "generated" || value == "replay" || value == "quiet")) {
      options.Traffic = value == "generated" ? BoxOptions::TTraffic::Generated
                        : value == "replay"  ? BoxOptions::TTraffic::Replay
                                             : BoxOptions::TTraffic::Quiet;
    } else if (arg == "--file") {
      options.File = value;
    } else if (arg == "--repeat" && number && n >= 0 && n <= 0xFFFFFFFFll) {
      options.Repeat = static_cast<unsigned>(n);
    } else if (arg == "--seed" && number) {
      options.Seed = static_cast<std::uint64_t>(n);
    } else if (arg == "--cmd-form" && number && n >= 0 && n <= 255) {
      options.CmdForm = static_cast<int>(n);
    } else if (arg == "--firmware" && number && n >= 0 && n <= 0xFFFFFF) {
      options.Firmware = static_cast<std::uint32_t>(n);
    } else if (arg == "--custom-rate" && number && n > 0 && n <= 0xFFFFFFFFll) {
      options.CustomRate = static_cast<std::uint32_t>(n);
    } else if (arg == "--fault" && ParseFault(value, options)) {
    } else if (arg == "--trace") {
      options.Trace = value;
    } else {
      // i already points at the value here, so argv[i - 1] is the option.
      std::fprintf(stderr, "boxsim: bad option %s %s (see --help)\n", argv[i - 1], argv[i]);
      return false;
    }
  }
  // Checked after the loop, so --file may come before or after --traffic.
  if (options.Traffic == BoxOptions::TTraffic::Replay && options.File.empty()) {
    std::fprintf(stderr, "boxsim: --traffic replay needs --file (see --help)\n");
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  BoxOptions options;
  // Exit status 2 means a bad command line, 1 means the entry could not be created, and 0 means a
  // normal stop.
  if (!ParseArguments(argc, argv, options))
    return 2;

  // No SA_RESTART: a blocked send or poll returns, so the entry is removed promptly.
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
  // With SIGPIPE ignored, a send to a peer that has closed returns an error instead of ending the
  // process.
  std::signal(SIGPIPE, SIG_IGN);

  BoxServer server(std::move(options));
  if (!server.Open())
    return 1;
  std::printf("boxsim: serving %s\n", server.EntryPath().c_str());
  // Flushed so the serving line reaches a pipe or log before Run blocks.
  std::fflush(stdout);
  // Returns once a signal sets gStop or the box has vanished; the server's destructor then removes
  // the entry.
  server.Run(gStop);
  return 0;
}
