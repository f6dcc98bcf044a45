#pragma once

#include <string>
#include <vector>

namespace platform {

// The full path of the running executable, as the kernel reports it (/proc/self/exe).
[[nodiscard]] std::string ExecutablePath();

// Tests that create the forms in their own process put the files beside the executable into a
// folder of their own; an empty path goes back to the real executable.
void OverrideExecutablePath(const std::string& path);

// The program's arguments, without the program name and without the options that the GUI
// toolkit took; empty until the program start records them.
void SetCommandLine(int argc, const char* const* argv);
[[nodiscard]] const std::vector<std::string>& CommandLineArguments();

}  // namespace platform
