/*
 * Finds the interfaces of a device class as entries of a folder named by the GUID text, opens
 * them, and moves bytes through non-blocking handles. Enumeration and OpenDevice accept the same
 * kinds of entry: character devices, FIFOs and Unix sockets. Reads wait up to kDeviceReadWaitMs
 * through poll, and writes loop until every byte is out.
 */
#include "platform/system/DeviceInterface.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

bool IsDeviceEntry(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0)
    return false;
  return S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode);
}

int ConnectSocket(const std::string& path, int& err) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The path and its terminating zero must both fit in sun_path, hence the test with >=.
  if (path.size() >= sizeof address.sun_path) {
    err = ENAMETOOLONG;
    return -1;
  }
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    err = errno;
    return -1;
  }
  int rc;
  do {
    rc = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    err = errno;
    ::close(fd);
    return -1;
  }
  // Connected while blocking (a listening box may be slow to accept); reads use poll from here.
  if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK) != 0) {
    err = errno;
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::string GuidToDigits(const TGuid& guid) {
  // Room for the 32 hexadecimal digits and the terminating zero.
  char text[33];
  std::snprintf(text, sizeof text, "%08x%04x%04x%02x%02x%02x%02x%02x%02x%02x%02x", guid.Data1,
                guid.Data2, guid.Data3, guid.Data4[0], guid.Data4[1], guid.Data4[2], guid.Data4[3],
                guid.Data4[4], guid.Data4[5], guid.Data4[6], guid.Data4[7]);
  return text;
}

std::string GuidToText(const TGuid& guid) {
  const std::string d = GuidToDigits(guid);
  // The 32 digits are split 8-4-4-4-12; the first two bytes of Data4 form the fourth group and the
  // other six the last.
  return "{" + d.substr(0, 8) + "-" + d.substr(8, 4) + "-" + d.substr(12, 4) + "-" +
         d.substr(16, 4) + "-" + d.substr(20) + "}";
}

std::string DeviceInterfaceRoot() {
  const char* root = std::getenv("DEVICE_INTERFACE_ROOT");
  return root != nullptr && *root != '\0' ? std::string(root) : "/run/device-interfaces";
}

std::string DeviceInterfaceFolder(const TGuid& guid) {
  return DeviceInterfaceRoot() + "/" + GuidToText(guid);
}

int EnumerateDeviceInterfaces(const TGuid& guid, std::vector<std::string>& paths) {
  paths.clear();
  const std::string folder = DeviceInterfaceFolder(guid);
  DIR* dir = ::opendir(folder.c_str());
  // A missing folder, or a path that is no folder, means that no interface is present, not an
  // error.
  if (dir == nullptr)
    return errno == ENOENT || errno == ENOTDIR ? 0 : errno;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    // IsDeviceEntry stats the full path, so links are followed and dangling ones are dropped.
    if (name != "." && name != ".." && IsDeviceEntry(folder + "/" + name))
      names.push_back(name);
  }
  ::closedir(dir);
  // readdir gives no fixed order; sorting makes each scan of an unchanged folder list the paths in
  // the same order.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names)
    paths.push_back(folder + "/" + name);
  return 0;
}

int OpenDevice(const std::string& path, int& err) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    err = errno;
    return -1;
  }
  if (S_ISSOCK(st.st_mode))
    return ConnectSocket(path, err);
  if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
    err = ENODEV;
    return -1;
  }
  // O_NONBLOCK lets ReadDevice keep its own deadline through poll, and O_NOCTTY keeps a terminal
  // from becoming the controlling one.
  int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0)
    err = errno;
  return fd;
}

void CloseDevice(int handle) {
  if (handle >= 0)
    ::close(handle);
}

std::int32_t ReadDevice(int handle, void* buffer, std::int32_t size) {
  // The deadline is fixed once, so an EINTR or an empty wakeup never stretches the total wait past
  // kDeviceReadWaitMs.
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kDeviceReadWaitMs);
  for (;;) {
    // Reading first saves the poll while data streams in.
    ssize_t n = ::read(handle, buffer, static_cast<std::size_t>(size));
    if (n > 0)
      return static_cast<std::int32_t>(n);
    if (n < 0 && errno == EINTR)
      continue;
    if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK)) {
      // The device has closed or failed; every later read would fail at once.
      std::this_thread::sleep_until(deadline);
      return -1;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0)
      return 0;
    pollfd p{handle, POLLIN, 0};
    // The extra millisecond makes up for duration_cast truncating left, so the poll lasts until
    // the deadline.
    int rc = ::poll(&p, 1, static_cast<int>(left) + 1);
    if (rc == 0)
      return 0;
    if (rc < 0 && errno != EINTR) {
      std::this_thread::sleep_until(deadline);
      return -1;
    }
  }
}

bool WriteDevice(int handle, const void* data, std::int32_t size) {
  if (handle < 0 || size < 0)
    return false;
  const auto* p = static_cast<const char*>(data);
  std::size_t left = static_cast<std::size_t>(size);
  // Each call starts with send and switches to write for good at the first ENOTSOCK.
  bool socket = true;
  while (left > 0) {
    // send() keeps a box that has gone from raising SIGPIPE; other devices take write().
    ssize_t n = socket ? ::send(handle, p, left, MSG_NOSIGNAL) : ::write(handle, p, left);
    if (n < 0 && socket && errno == ENOTSOCK) {
      socket = false;
      continue;
    }
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd pfd{handle, POLLOUT, 0};
      // There is no timeout: the write waits as long as the device takes to take more bytes.
      if (::poll(&pfd, 1, -1) < 0 && errno != EINTR)
        return false;
      continue;
    }
    // A write that takes no bytes counts as a failure, so the loop cannot spin.
    if (n <= 0)
      return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace platform
