#pragma once

#include <string>

namespace platform {

// The full path of the running executable, as the kernel reports it (/proc/self/exe).
[[nodiscard]] std::string ExecutablePath();

}  // namespace platform
