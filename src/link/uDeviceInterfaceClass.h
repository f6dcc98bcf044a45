#pragma once

#include "platform/system/DeviceInterface.h"

#include <optional>
#include <string>
#include <vector>

// The set of present device interfaces of one class.
class CDeviceInterfaceClass {
 public:
  // Err is 0 when the set could be taken, else the device layer's code.
  CDeviceInterfaceClass(const platform::TGuid& guid, int& err);
  CDeviceInterfaceClass(const CDeviceInterfaceClass&) = delete;
  CDeviceInterfaceClass& operator=(const CDeviceInterfaceClass&) = delete;

  // The paths of the present interfaces in enumeration order; none when the set failed.
  std::optional<std::vector<std::string>> FDevInfo;
  platform::TGuid FGuid{};
};
