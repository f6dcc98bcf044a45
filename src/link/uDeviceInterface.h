#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CDeviceInterfaceClass;

// One present interface of a class's set, with its device path.
class CDeviceInterface {
 public:
  // Err is 0 when the interface with that number exists and its path is known.
  CDeviceInterface(const CDeviceInterfaceClass& classRef, int& err, std::int32_t index);
  CDeviceInterface(const CDeviceInterface&) = delete;
  CDeviceInterface& operator=(const CDeviceInterface&) = delete;

  // The zero-terminated device path, or nullptr when there is none.
  [[nodiscard]] const char* DevicePath() const { return FDetail ? FDetail->c_str() : nullptr; }

  const CDeviceInterfaceClass* FClassRef;
  // The interface's number within the set, -1 until it has been found.
  std::int32_t FInterfaceData = -1;
  std::optional<std::string> FDetail;
};
