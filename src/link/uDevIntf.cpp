#include "link/uDevIntf.h"

#include "link/uDeviceInterface.h"
#include "link/uDeviceInterfaceClass.h"

COpenByGuid::COpenByGuid(const platform::TGuid& guid, int& err, std::int32_t index) {
  // The set and the interface are needed only to find the path; both go before we return.
  const CDeviceInterfaceClass set(guid, err);
  if (err != 0)
    return;
  const CDeviceInterface device(set, err, index);
  if (err != 0)
    return;
  FHandle = platform::OpenDevice(device.DevicePath(), err);
}

COpenByGuid::~COpenByGuid() {
  if (FHandle != -1)
    platform::CloseDevice(FHandle);
}
