#include "platform/system/TerminationSignals.h"

#include <QObject>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <utility>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::array<int, 3> kSignals{SIGTERM, SIGHUP, SIGINT};

// The pipe lives as long as the process: a handler may run on any thread at any moment, and a
// closed descriptor could by then name another file.
int gPipe[2] = {-1, -1};
std::atomic<bool> gCaught{false};
// The signals whose handler is installed, which it gives their default action again.
std::array<std::atomic<bool>, kSignals.size()> gOurs{};
static_assert(std::atomic<bool>::is_always_lock_free, "the handler touches only lock-free atomics");

bool OpenPipe() {
  static const bool open = ::pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0;
  return open;
}

sigset_t SignalSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kSignals)
    sigaddset(&set, s);
  return set;
}

// Only what is safe in a signal handler: sigaction, write and lock-free atomics.
void OnTerminationSignal(int) {
  const int saved = errno;
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (gOurs[i].load())
      sigaction(kSignals[i], &fallback, nullptr);
  }
  gCaught.store(true);
  const char byte = 1;
  // A pipe that is full already tells the loop all it needs to know.
  [[maybe_unused]] const ssize_t written = ::write(gPipe[1], &byte, 1);
  errno = saved;
}

void DrainPipe() {
  char bytes[64];
  while (::read(gPipe[0], bytes, sizeof bytes) > 0) {
  }
}

}  // namespace

TerminationSignals::TerminationSignals(std::function<void()> onSignal)
    : FOnSignal(std::move(onSignal)) {
  // Without a pipe the signals keep their default action, as in a program that handles none.
  if (!OpenPipe())
    return;
  DrainPipe();
  gCaught.store(false);
  FNotifier = std::make_unique<QSocketNotifier>(gPipe[0], QSocketNotifier::Read);
  QObject::connect(FNotifier.get(), &QSocketNotifier::activated, FNotifier.get(),
                   [this] { ReadPipe(); });
  struct sigaction action {};
  action.sa_handler = OnTerminationSignal;
  action.sa_mask = SignalSet();
  // A system call that the signal cuts short on another thread goes on where it can.
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (sigaction(kSignals[i], nullptr, &FOld[i]) != 0)
      continue;
    if ((FOld[i].sa_flags & SA_SIGINFO) == 0 && FOld[i].sa_handler == SIG_IGN)
      continue;
    // Marked first: the handler may run as soon as it is installed.
    gOurs[i].store(true);
    if (sigaction(kSignals[i], &action, nullptr) != 0)
      gOurs[i].store(false);
  }
}

TerminationSignals::~TerminationSignals() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    if (gOurs[i].exchange(false))
      sigaction(kSignals[i], &FOld[i], nullptr);
  }
}

bool TerminationSignals::Caught() const {
  return FNotifier != nullptr && gCaught.load();
}

void TerminationSignals::ReadPipe() {
  DrainPipe();
  if (FReported || !gCaught.load())
    return;
  FReported = true;
  if (FOnSignal)
    FOnSignal();
}

TerminationSignalsBlocked::TerminationSignalsBlocked() {
  const sigset_t set = SignalSet();
  pthread_sigmask(SIG_BLOCK, &set, &FOld);
}

TerminationSignalsBlocked::~TerminationSignalsBlocked() {
  pthread_sigmask(SIG_SETMASK, &FOld, nullptr);
}

}  // namespace platform
