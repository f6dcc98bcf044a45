#pragma once

#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A device-interface class identifier in the usual 16-byte layout.
struct TGuid {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::array<std::uint8_t, 8> Data4;
};

// "{ba6367a9-7260-46ee-9624-e68e2692cb9b}": lower case, with braces and dashes.
[[nodiscard]] std::string GuidToText(const TGuid& guid);
// The same 32 hexadecimal digits without braces and dashes.
[[nodiscard]] std::string GuidToDigits(const TGuid& guid);

// Error codes of the device layer (errno values); the callers only test for 0.
inline constexpr int kDeviceErrInvalidParameter = EINVAL;
inline constexpr int kDeviceErrNoMoreItems = ENODEV;  // no interface with that index
inline constexpr int kDeviceErrNotEnoughMemory = ENOMEM;

// $DEVICE_INTERFACE_ROOT, or /run/device-interfaces when it is unset or empty.
[[nodiscard]] std::string DeviceInterfaceRoot();
// The folder whose entries are the present interfaces of the class.
[[nodiscard]] std::string DeviceInterfaceFolder(const TGuid& guid);

// The present interfaces of the class: the paths of the character devices, FIFOs and Unix
// stream sockets in its folder (links followed), sorted by name. A missing folder is an empty
// set. Returns 0, or the errno of a folder that exists but cannot be read.
[[nodiscard]] int EnumerateDeviceInterfaces(const TGuid& guid, std::vector<std::string>& paths);

// How long a read waits for data before it returns 0 bytes; a failed read also takes this long,
// so a reader that retries never spins on a device that has gone.
inline constexpr int kDeviceReadWaitMs = 100;

// Opens a device path for reading and writing: a character device or FIFO with open(O_RDWR),
// a Unix stream socket by connecting to it. Returns the handle, or -1 with err set.
[[nodiscard]] int OpenDevice(const std::string& path, int& err);
void CloseDevice(int handle);
// Up to size bytes: the count read, 0 when nothing came within kDeviceReadWaitMs, -1 when the
// read failed or the device has closed (after the same wait).
[[nodiscard]] std::int32_t ReadDevice(int handle, void* buffer, std::int32_t size);
// Whole writes: false when not every byte could be written.
[[nodiscard]] bool WriteDevice(int handle, const void* data, std::int32_t size);

}  // namespace platform
