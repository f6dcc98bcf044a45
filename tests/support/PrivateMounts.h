#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace testsupport {

constexpr const char* kPrivateMountsVariable = "PELIDROM_TEST_PRIVATE_MOUNTS";

// Within a second, as a user sees it, while a disk hangs; a disk that held the program up would
// hold it for ever. A sanitizer build makes the forms and threads several times slower, on a
// machine busy with other tests, so there the bound only tells a hang from slowness.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kAnswerWithinMs = 5000;
#else
constexpr int kAnswerWithinMs = 1000;
#endif

// The test runs in the private mount namespace that RunInPrivateMounts made for it.
inline bool InPrivateMounts() {
  return std::getenv(kPrivateMountsVariable) != nullptr;
}

// Runs the current test again, alone, in a private mount namespace (unshare -m), where it may
// mount disks that nothing else on the machine sees and that go with the namespace, and takes
// over its outcome: a failure with the child's output, or its skip. A test whose body needs
// such a namespace begins with
//   if (!InPrivateMounts()) return RunInPrivateMounts();
// A machine without mount namespaces or without /dev/fuse skips the test, saying so.
inline void RunInPrivateMounts() {
  const int fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
  if (fuse < 0)
    GTEST_SKIP() << "this machine has no /dev/fuse the test may open";
  ::close(fuse);
  if (std::system("unshare -m true >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "this machine gives the test no mount namespace of its own (unshare -m)";
  const testing::TestInfo& test = *testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = std::string(test.test_suite_name()) + "." + test.name();
  char out[] = "/tmp/private-mounts-XXXXXX";
  const int fd = ::mkstemp(out);
  if (fd >= 0)
    ::close(fd);
  // A child held up for good by a disk is killed; the namespace and its disks go with it.
  const std::string command = std::string(kPrivateMountsVariable) +
                              "=1 timeout -s KILL 120 unshare -m " +
                              "--propagation private /proc/" + std::to_string(::getpid()) +
                              "/exe --gtest_filter=" + name + " >" + out + " 2>&1";
  const int status = std::system(command.c_str());
  std::stringstream output;
  output << std::ifstream(out).rdbuf();
  ::unlink(out);
  if (status != 0)
    FAIL() << "in a private mount namespace (status " << status << "):\n" << output.str();
  if (output.str().find("[  SKIPPED ]") != std::string::npos)
    GTEST_SKIP() << "skipped in its private mount namespace:\n" << output.str();
  // The child's account, for the log.
  std::printf("%s", output.str().c_str());
}

}  // namespace testsupport
