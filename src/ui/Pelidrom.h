#pragma once

#include "platform/system/NamedMutex.h"

#include <memory>
#include <string>

// The program: the instance check, then the eight forms and the message loop.
namespace Pelidrom {

// The 32 hexadecimal digits of the box's device-interface class identifier
// {BA6367A9-7260-46EE-9624-E68E2692CB9B}, lower case, without braces and dashes.
inline constexpr const char* kInstanceMutexName = "ba6367a9726046ee9624e68e2692cb9b";

// The instance mutex that this process holds, kept for the whole run.
extern std::unique_ptr<platform::NamedMutex> gInstanceMutex;

// Claims the first instance name (index 0) or else the second (index 1), sets gDeviceIndex and
// keeps the claimed name in gInstanceMutex; false when both names are taken.
[[nodiscard]] bool CheckInstance();

// The process entry; its result is the exit status.
int ProgramMain(int argc, char* argv[]);

}  // namespace Pelidrom
