/*
 * Keeps two process-wide values that the program start sets: an executable path that replaces the
 * kernel's answer, and the arguments after the program name.
 */
#include "platform/system/Process.h"

#include <climits>

#include <unistd.h>

namespace platform {
namespace {
std::string gExecutableOverride;
std::vector<std::string> gArguments;
}  // namespace

std::string ExecutablePath() {
  if (!gExecutableOverride.empty())
    return gExecutableOverride;
  char buffer[PATH_MAX];
  // readlink writes no terminating zero, so the string is cut to the returned length; a failed
  // read gives an empty path.
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0)
    return {};
  return std::string(buffer, static_cast<std::size_t>(n));
}

void OverrideExecutablePath(const std::string& path) {
  gExecutableOverride = path;
}

void SetCommandLine(int argc, const char* const* argv) {
  gArguments.clear();
  // Index 0 is the program name, so the arguments start at 1.
  for (int i = 1; i < argc; ++i)
    gArguments.emplace_back(argv[i]);
}

const std::vector<std::string>& CommandLineArguments() {
  return gArguments;
}

}  // namespace platform
