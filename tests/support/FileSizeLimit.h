#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace testsupport {

// Files no larger than limit bytes may be written while this lives; writing beyond fails with
// EFBIG instead of raising SIGXFSZ. The old limit and handler come back afterwards.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    EXPECT_EQ(::getrlimit(RLIMIT_FSIZE, &FSaved), 0);
    FPrevious = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = FSaved;
    small.rlim_cur = limit;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &FSaved);
    std::signal(SIGXFSZ, FPrevious);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit FSaved {};
  void (*FPrevious)(int) = SIG_DFL;
};

}  // namespace testsupport
