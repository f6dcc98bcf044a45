/*
 * Picks one interface out of a class's enumerated path set: the index is checked against the set,
 * that path is copied into FDetail, and err reports the outcome.
 */
#include "link/uDeviceInterface.h"

#include "link/uDeviceInterfaceClass.h"
#include "platform/system/DeviceInterface.h"

#include <new>

CDeviceInterface::CDeviceInterface(const CDeviceInterfaceClass& classRef, int& err,
                                   std::int32_t index)
    : FClassRef(&classRef) {
  err = platform::kDeviceErrInvalidParameter;
  try {
    const auto& set = classRef.FDevInfo;
    // A failed set, a negative index or index 3 of a three-path set gives no-more-items.
    if (!set || index < 0 || static_cast<std::size_t>(index) >= set->size()) {
      err = platform::kDeviceErrNoMoreItems;
      return;
    }
    FInterfaceData = index;
    FDetail = (*set)[static_cast<std::size_t>(index)];
    err = 0;
  } catch (const std::bad_alloc&) {
    FDetail.reset();
    err = platform::kDeviceErrNotEnoughMemory;
  }
}
