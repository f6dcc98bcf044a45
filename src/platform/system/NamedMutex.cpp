#include "platform/system/NamedMutex.h"

#include "platform/files/FileStream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {
namespace {

std::string LockFileName(const std::string& name) {
  const char* runtimeDir = std::getenv("XDG_RUNTIME_DIR");
  if (runtimeDir != nullptr && *runtimeDir != '\0')
    return std::string(runtimeDir) + "/" + name + ".lock";
  // /tmp is shared by every user; the user id keeps one user's instances from counting as
  // another's.
  return "/tmp/" + name + "." + std::to_string(::getuid()) + ".lock";
}

}  // namespace

std::unique_ptr<NamedMutex> NamedMutex::TryCreate(const std::string& name) {
  const std::string fileName = LockFileName(name);
  // Close-on-exec, so that a program started from here (the help page's browser) does not keep
  // the name held after this process has ended.
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0)
    throw FileError("cannot open " + fileName + ": " + std::strerror(errno), fileName);
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
      return nullptr;
    throw FileError("cannot lock " + fileName + ": " + std::strerror(err), fileName);
  }
  return std::unique_ptr<NamedMutex>(new NamedMutex(fd));
}

NamedMutex::~NamedMutex() {
  ::close(FHandle);
}

}  // namespace platform
