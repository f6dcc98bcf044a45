/*
 * Reads the /proc/self/exe link; an empty string means the link could not be read.
 */
#include "platform/Process.h"

#include <climits>

#include <unistd.h>

namespace platform {

std::string ExecutablePath() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0)
    return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace platform
