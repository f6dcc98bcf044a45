#pragma once

#include "platform/system/DeviceInterface.h"

#include <cstdint>

// The device-interface class that the box's driver registers.
inline constexpr platform::TGuid BoxInterfaceGuid{
    0xBA6367A9, 0x7260, 0x46EE, {0x96, 0x24, 0xE6, 0x8E, 0x26, 0x92, 0xCB, 0x9B}};

// An open handle to the device with number Index among the present interfaces of a class.
class COpenByGuid {
 public:
  // Afterwards FHandle is the open handle, or -1 with Err set.
  COpenByGuid(const platform::TGuid& guid, int& err, std::int32_t index);
  ~COpenByGuid();
  COpenByGuid(const COpenByGuid&) = delete;
  COpenByGuid& operator=(const COpenByGuid&) = delete;

  int FHandle = -1;
};
