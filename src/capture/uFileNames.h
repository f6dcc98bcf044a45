#pragma once

#include <string>

// The system's own files beside the executable.
namespace uMain {

[[nodiscard]] std::string GetIniFileName();
[[nodiscard]] std::string GetKeyIniFileName();
[[nodiscard]] std::string GetTempBitmapFileName();

}  // namespace uMain
