/*
 * Tests a guard that catches SIGTERM, SIGHUP and SIGINT. Caught() turns true as soon as a signal
 * arrives, but the callback runs later, once, from the event loop of the thread that made the
 * guard. After the first signal, and after the guard is destroyed, all three signals are back to
 * their default handling. A second test checks that a signal ignored before the guard stays
 * ignored. A third checks that a blocking guard gives threads started in its scope a mask with all
 * three signals, and gives the starting thread back its old mask.
 */
#include "platform/system/TerminationSignals.h"

#include "ui/UiTestSupport.h"

#include <QCoreApplication>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>

#include <pthread.h>
#include <signal.h>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

// True only for a plain SIG_DFL disposition. SA_SIGINFO is checked first because, with that flag
// set, sa_handler may share storage with sa_sigaction.
[[nodiscard]] bool IsDefault(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return (now.sa_flags & SA_SIGINFO) == 0 && now.sa_handler == SIG_DFL;
}

// sigismember gives 1 for a member, 0 for a non-member and -1 on error, so only 1 counts as
// blocked.
[[nodiscard]] bool BlocksAll(const sigset_t& mask) {
  for (int s : kSignals) {
    if (sigismember(&mask, s) != 1)
      return false;
  }
  return true;
}

// Each signal, taken on this thread or on another one, reaches the event loop of the thread
// that made the object once, and leaves every one of the three to end the process at once.
TEST(TerminationSignals, TheFirstSignalIsCalledBackOnceFromTheLoopAndTheNextWouldEndTheProcess) {
  uitest::Application();
  struct TCase {
    const char* Name;
    int Signal;
    bool FromAnotherThread;
  };
  // In the last case the lambda calls pthread_self on the helper thread, so the signal goes to
  // that thread and the handler runs there.
  for (const TCase& c : {TCase{"SIGTERM", SIGTERM, false}, TCase{"SIGHUP", SIGHUP, false},
                         TCase{"SIGINT", SIGINT, false}, TCase{"SIGTERM", SIGTERM, true}}) {
    SCOPED_TRACE(std::string(c.Name) + (c.FromAnotherThread ? " from another thread" : ""));
    int calls = 0;
    QThread* calledOn = nullptr;
    {
      platform::TerminationSignals termination([&] {
        ++calls;
        calledOn = QThread::currentThread();
      });
      EXPECT_FALSE(termination.Caught());
      for (int s : kSignals)
        EXPECT_FALSE(IsDefault(s));
      // The handler runs on the thread that takes the signal.
      if (c.FromAnotherThread)
        std::thread([&] { pthread_kill(pthread_self(), c.Signal); }).join();
      else
        std::raise(c.Signal);
      // Known at once, before the loop has read anything.
      EXPECT_TRUE(termination.Caught());
      // No call yet shows that the callback is deferred to the loop and never made from inside the
      // handler.
      EXPECT_EQ(calls, 0);
      for (int s : kSignals)
        EXPECT_TRUE(IsDefault(s));
      // qWaitFor pumps events for up to ten seconds until the deferred callback has run.
      EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 10000));
      // A short extra wait gives a duplicate delivery time to show up as a second call.
      QTest::qWait(50);
      EXPECT_EQ(calls, 1);
      EXPECT_EQ(calledOn, QCoreApplication::instance()->thread());
    }
    for (int s : kSignals)
      EXPECT_TRUE(IsDefault(s));
  }
}

TEST(TerminationSignals, ASignalThatTheStarterIgnoresStaysIgnored) {
  uitest::Application();
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction before {};
  // The old disposition is saved so it can be restored at the end and later tests see the process
  // as they found it.
  ASSERT_EQ(sigaction(SIGHUP, &ignore, &before), 0);
  int calls = 0;
  {
    platform::TerminationSignals termination([&] { ++calls; });
    std::raise(SIGHUP);
    // Pumps the loop long enough for any queued callback to run, so a call count of zero means
    // none was queued.
    QTest::qWait(100);
    EXPECT_FALSE(termination.Caught());
    EXPECT_EQ(calls, 0);
    struct sigaction now {};
    sigaction(SIGHUP, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    // The others are still caught.
    EXPECT_FALSE(IsDefault(SIGTERM));
  }
  sigaction(SIGHUP, &before, nullptr);
}

TEST(TerminationSignals, AThreadStartedWhileTheyAreBlockedNeverTakesThem) {
  sigset_t before;
  pthread_sigmask(SIG_SETMASK, nullptr, &before);
  // If the thread already blocked all three, the check on the new thread would prove nothing.
  ASSERT_FALSE(BlocksAll(before));
  sigset_t inThread;
  sigemptyset(&inThread);
  std::thread thread;
  {
    const platform::TerminationSignalsBlocked blocked;
    // A new thread inherits the creating thread's mask at creation, so it reads what the guard
    // set.
    thread = std::thread([&] { pthread_sigmask(SIG_SETMASK, nullptr, &inThread); });
  }
  thread.join();
  EXPECT_TRUE(BlocksAll(inThread));
  sigset_t after;
  pthread_sigmask(SIG_SETMASK, nullptr, &after);
  // Each signal's membership must match the starting mask, not just be unblocked.
  for (int s : kSignals)
    EXPECT_EQ(sigismember(&after, s), sigismember(&before, s)) << s;
}

}  // namespace
