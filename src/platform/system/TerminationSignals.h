#pragma once

#include <signal.h>

#include <array>
#include <functional>
#include <memory>

class QSocketNotifier;

namespace platform {

// The signals by which the system or the terminal ends a program: SIGTERM (a shutdown, kill),
// SIGHUP (the terminal closed) and SIGINT (Ctrl+C).
//
// While an object lives, the first of them does not end the process: its handler, which may
// run on any thread, only writes a byte to a pipe, and the event loop of the thread that made
// the object reads it and calls OnSignal once, from whatever loop runs then, a modal dialog's
// included. From that signal on the three take their default action again, so a second one
// ends the process at once, even while the first is still being handled. A signal that the
// program's starter set to be ignored (nohup) stays ignored. One object at a time; the
// destruction gives the signals back their earlier actions.
class TerminationSignals {
 public:
  explicit TerminationSignals(std::function<void()> onSignal);
  ~TerminationSignals();
  TerminationSignals(const TerminationSignals&) = delete;
  TerminationSignals& operator=(const TerminationSignals&) = delete;

  // A signal has arrived since the creation, whether or not the event loop has read it yet.
  [[nodiscard]] bool Caught() const;

 private:
  void ReadPipe();

  std::function<void()> FOnSignal;
  std::unique_ptr<QSocketNotifier> FNotifier;
  std::array<struct sigaction, 3> FOld{};
  bool FReported = false;
};

// Keeps the three signals away from the calling thread while it lives. A thread started
// meanwhile inherits that and keeps it for its whole run, so the signals are always taken by
// another thread and never cut its system calls short.
class TerminationSignalsBlocked {
 public:
  TerminationSignalsBlocked();
  ~TerminationSignalsBlocked();
  TerminationSignalsBlocked(const TerminationSignalsBlocked&) = delete;
  TerminationSignalsBlocked& operator=(const TerminationSignalsBlocked&) = delete;

 private:
  sigset_t FOld{};
};

}  // namespace platform
