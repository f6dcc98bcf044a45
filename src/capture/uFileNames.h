#pragma once

#include <string>

// The full name of the current capture file; empty while the capture is untitled. Written only
// by the main window when it names the capture; the printed page header shows it.
extern std::string gCurrentFileName;

// The system's own files beside the executable.
namespace uMain {

[[nodiscard]] std::string GetIniFileName();
[[nodiscard]] std::string GetKeyIniFileName();
[[nodiscard]] std::string GetTempBitmapFileName();

}  // namespace uMain
