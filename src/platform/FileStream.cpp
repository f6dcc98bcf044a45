/*
 * Owns a POSIX file descriptor locked with flock: readers share a lock, while Create and OpenWrite
 * hold an exclusive one. Locks are taken without waiting, so a busy file fails at once with a
 * FileError. Reads and writes are positional, so there is no shared file offset. The stream is
 * move-only, and -1 marks it closed.
 */
#include "platform/FileStream.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] void Fail(const char* what, const std::string& fileName, int err) {
  // Message form: the action, the name, then the system's reason.
  throw FileError(std::string(what) + " " + fileName + ": " + std::strerror(err), fileName);
}

int OpenLocked(const std::string& fileName, int flags, int lock, const char* what) {
  // O_CLOEXEC keeps child processes from inheriting the descriptor and its lock; 0644 applies only
  // when O_CREAT makes the file.
  int fd = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0)
    Fail(what, fileName, errno);
  if (::flock(fd, lock | LOCK_NB) != 0) {
    // A held lock is reported as busy rather than "try again"; errno is read before close can
    // change it.
    int err = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
    // The descriptor is closed before throwing, so a failed lock leaks nothing.
    Fail(what, fileName, err);
  }
  return fd;
}

}  // namespace

FileStream::~FileStream() {
  Close();
}

FileStream::FileStream(FileStream&& other) noexcept
    : FFd(other.FFd), FFileName(std::move(other.FFileName)) {
  // Leaves the source closed, so its destructor does not close the descriptor now owned here.
  other.FFd = -1;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  // Without the check, a self-move would close its own descriptor and keep the dead number.
  if (this != &other) {
    Close();
    FFd = other.FFd;
    FFileName = std::move(other.FFileName);
    other.FFd = -1;
  }
  return *this;
}

FileStream FileStream::Create(const std::string& fileName) {
  // Lock before emptying, so a file one of our readers holds is never cut under it.
  int fd = OpenLocked(fileName, O_RDWR | O_CREAT, LOCK_EX, "Cannot create file");
  if (::ftruncate(fd, 0) != 0) {
    // errno is saved before close, which may overwrite it.
    int err = errno;
    ::close(fd);
    Fail("Cannot create file", fileName, err);
  }
  return FileStream(fd, fileName);
}

FileStream FileStream::OpenRead(const std::string& fileName) {
  return FileStream(OpenLocked(fileName, O_RDONLY, LOCK_SH, "Cannot open file"), fileName);
}

FileStream FileStream::OpenWrite(const std::string& fileName) {
  return FileStream(OpenLocked(fileName, O_RDWR | O_CREAT, LOCK_EX, "Cannot open file"), fileName);
}

// Loops over short reads. Example: on a 10-byte file, ReadAt(8, buf, 4) reads 2 bytes, then pread
// returns 0 and the call returns false with the buffer partly filled.
bool FileStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
  if (FFd < 0 || offset < 0)
    return false;
  auto* p = static_cast<char*>(buffer);
  while (count > 0) {
    ssize_t n = ::pread(FFd, p, count, offset);
    // A read cut by a signal is tried again.
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileStream::WriteAt(std::int64_t offset, const void* buffer, std::size_t count) {
  if (FFd < 0 || offset < 0)
    return false;
  const auto* p = static_cast<const char*>(buffer);
  while (count > 0) {
    ssize_t n = ::pwrite(FFd, p, count, offset);
    if (n < 0 && errno == EINTR)
      continue;
    // A zero-byte write counts as failure, so the loop cannot spin.
    if (n <= 0)
      return false;
    p += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

std::int64_t FileStream::Size() const {
  struct stat st {};
  // -1 when closed or when fstat fails.
  if (FFd < 0 || ::fstat(FFd, &st) != 0)
    return -1;
  return st.st_size;
}

void FileStream::Close() {
  // Safe to call twice; the destructor relies on that.
  if (FFd >= 0) {
    ::close(FFd);
    FFd = -1;
  }
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  // Directories do not count; stat follows symbolic links.
  return ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DeleteFile(const std::string& fileName) {
  // A file already gone counts as deleted; errno is read only when unlink failed.
  return ::unlink(fileName.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
