/*
 * Enumerates one class's present interfaces into a local list that becomes FDevInfo only on a 0
 * result, so a failure leaves it empty.
 */
#include "link/uDeviceInterfaceClass.h"

#include <new>

CDeviceInterfaceClass::CDeviceInterfaceClass(const platform::TGuid& guid, int& err) {
  err = platform::kDeviceErrInvalidParameter;
  try {
    FGuid = guid;
    std::vector<std::string> paths;
    err = platform::EnumerateDeviceInterfaces(guid, paths);
    if (err == 0)
      FDevInfo = std::move(paths);
  } catch (const std::bad_alloc&) {
    FDevInfo.reset();
  }
}
