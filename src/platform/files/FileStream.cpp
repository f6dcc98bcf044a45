/*
 * Wraps POSIX file descriptors: each opener takes a descriptor with O_CLOEXEC and a non-blocking
 * flock (shared for reading, exclusive for writing) and turns any failure into a FileError
 * carrying the strerror text and the name. Reads, writes and copies are positioned (pread, pwrite,
 * copy_file_range), so they never depend on a shared file offset, and each loops until every byte
 * has moved or a call fails. A moved-from or closed stream holds -1 as its descriptor, which every
 * method treats as nothing open. WriteWholeFile writes text to a temporary sibling and renames it
 * over the target, and writes in place only when no sibling can be made.
 */
#include "platform/files/FileStream.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The message reads "what name: reason", for example "Cannot open file /a/b: No such file or
// directory".
[[noreturn]] void Fail(const char* what, const std::string& fileName, int err) {
  throw FileError(std::string(what) + " " + fileName + ": " + std::strerror(err), fileName);
}

// The mode 0644 matters only when flags hold O_CREAT; on any failure the descriptor is closed
// before throwing, so none is left open.
int OpenLocked(const std::string& fileName, int flags, int lock, const char* what) {
  int fd = ::open(fileName.c_str(), flags | O_CLOEXEC, 0644);
  if (fd < 0)
    Fail(what, fileName, errno);
  if (::flock(fd, lock | LOCK_NB) != 0) {
    // EWOULDBLOCK means another descriptor holds a conflicting lock, reported as EBUSY; errno is
    // saved first because close may change it.
    int err = errno == EWOULDBLOCK ? EBUSY : errno;
    ::close(fd);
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
  // The source keeps -1, so its destructor and Close leave the moved descriptor alone.
  other.FFd = -1;
}

FileStream& FileStream::operator=(FileStream&& other) noexcept {
  if (this != &other) {
    // The own descriptor is closed before the other's is taken; the self-assignment test keeps a
    // stream from closing the descriptor it would then keep.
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
  // Only a file that holds bytes is cut: ext4 flushes a file truncated to zero when it is
  // closed, which would make every new capture file wait for the disk.
  struct stat st {};
  // The truncation comes after the lock is held; when fstat fails the size is unknown, so the file
  // is truncated anyway.
  if ((::fstat(fd, &st) != 0 || st.st_size > 0) && ::ftruncate(fd, 0) != 0) {
    int err = errno;
    ::close(fd);
    Fail("Cannot create file", fileName, err);
  }
  return FileStream(fd, fileName);
}

FileStream FileStream::CreateNew(const std::string& fileName) {
  // O_EXCL makes the existence test and the creation one step, so EEXIST comes for any existing
  // entry, a folder or a dangling link among them.
  const int fd = ::open(fileName.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    const int err = errno;
    if (err == EEXIST)
      throw FileExistsError("Cannot create file " + fileName + ": " + std::strerror(err), fileName);
    Fail("Cannot create file", fileName, err);
  }
  // Nobody else can hold a file that did not exist; the lock keeps our readers out while it is
  // written.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved before close and unlink can overwrite it; the file just made is removed so a
    // failure leaves no empty file behind.
    const int err = errno;
    ::close(fd);
    ::unlink(fileName.c_str());
    Fail("Cannot create file", fileName, err);
  }
  return FileStream(fd, fileName);
}

FileStream FileStream::OpenRead(const std::string& fileName) {
  const int fd = OpenLocked(fileName, O_RDONLY, LOCK_SH, "Cannot open file");
  struct stat st {};
  // Opening a folder read-only succeeds, so its type is checked here; when fstat itself fails the
  // stream is returned.
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    Fail("Cannot open file", fileName, EISDIR);
  }
  return FileStream(fd, fileName);
}

FileStream FileStream::OpenWrite(const std::string& fileName) {
  return FileStream(OpenLocked(fileName, O_RDWR | O_CREAT, LOCK_EX, "Cannot open file"), fileName);
}

// pread may move fewer bytes than asked, so the loop continues from where it stopped; a return of
// 0 means the file ended first, e.g. 100 bytes asked at 4090 of a 4100-byte file get 10, then 0,
// and the result is false.
bool FileStream::ReadAt(std::int64_t offset, void* buffer, std::size_t count) const {
  if (FFd < 0 || offset < 0)
    return false;
  auto* p = static_cast<char*>(buffer);
  while (count > 0) {
    ssize_t n = ::pread(FFd, p, count, offset);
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
    // A return of 0 also counts as failure, so a call that moves nothing cannot loop forever.
    if (n <= 0)
      return false;
    p += n;
    offset += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

bool FileStream::CopyTo(FileStream& dest, std::int64_t sourceOffset, std::int64_t destOffset,
                        std::size_t count) const {
  if (FFd < 0 || dest.FFd < 0 || sourceOffset < 0 || destOffset < 0)
    return false;
  off_t in = sourceOffset;
  off_t out = destOffset;
  while (count > 0) {
    // copy_file_range advances in and out itself, so after a partial copy they and count already
    // describe the remainder.
    const ssize_t n = ::copy_file_range(FFd, &in, dest.FFd, &out, count, 0);
    if (n > 0) {
      count -= static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0)
      return false;  // the source ends early
    if (errno == EINTR)
      continue;
    // A file system or a pair of them that cannot copy in the kernel: copy through a buffer.
    if (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP ||
        errno == EBADF) {
      // Only the part not yet copied goes through the buffer: 1000 bytes of which 600 were copied
      // leave a 400-byte read at sourceOffset + 600.
      std::unique_ptr<char[]> buffer(new char[count]);
      return ReadAt(in, buffer.get(), count) && dest.WriteAt(out, buffer.get(), count);
    }
    return false;  // a full disk, a file size limit, an I/O error
  }
  return true;
}

std::int64_t FileStream::Size() const {
  struct stat st {};
  if (FFd < 0 || ::fstat(FFd, &st) != 0)
    return -1;
  return st.st_size;
}

// st_nlink of 0 means the opened file has been unlinked; otherwise the name must still lead to the
// same device and inode.
bool FileStream::IsAtItsName() const {
  struct stat opened {};
  if (FFd < 0 || ::fstat(FFd, &opened) != 0 || opened.st_nlink == 0)
    return false;
  struct stat named {};
  if (::stat(FFileName.c_str(), &named) != 0)
    return errno == EACCES || errno == ENOMEM;
  return named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

void FileStream::Close() {
  if (FFd >= 0) {
    ::close(FFd);
    FFd = -1;
  }
}

bool FileExists(const std::string& fileName) {
  struct stat st {};
  // stat follows links, so a link to a file counts; any existing non-folder, such as a device or
  // fifo, also counts.
  return ::stat(fileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

namespace {

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t count = text.size();
  while (count > 0) {
    // Unlike WriteAt this writes at the descriptor's own position, which a fresh descriptor has at
    // 0.
    const ssize_t n = ::write(fd, p, count);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      return false;
    p += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

[[noreturn]] void FailWrite(const std::string& fileName, int err) {
  Fail("Cannot write file", fileName, err);
}

}  // namespace

void WriteWholeFile(const std::string& fileName, const std::string& text) {
  std::string target = fileName;
  struct stat st {};
  const bool exists = ::stat(fileName.c_str(), &st) == 0;
  if (exists) {
    // Renaming over a link would replace the link; write where it points instead.
    if (char* real = ::realpath(fileName.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  int fd = -1;
  std::string temp;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    // For example "/etc/app.ini.4321-0.tmp"; only EEXIST moves on to the next attempt, any other
    // error (EACCES) stops at once.
    temp = target + "." + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST)
      break;
  }
  if (fd < 0) {
    // A folder we may not add to, holding a file we may write: write in place.
    fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
      FailWrite(fileName, errno);
    const bool written = WriteAll(fd, text);
    // errno is taken right after WriteAll because close may change it; when the write succeeded,
    // close's own errno is reported.
    const int err = errno;
    if (::close(fd) != 0 || !written)
      FailWrite(fileName, written ? errno : err);
    return;
  }
  bool ok = WriteAll(fd, text);
  int err = errno;
  // The new file was created 0666 less the umask; an existing file's permission bits are copied
  // onto it before it replaces the old one.
  if (ok && exists && ::fchmod(fd, st.st_mode & 07777) != 0) {
    ok = false;
    err = errno;
  }
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
  }
  // The temporary file lies in the same folder as the target, so rename replaces it in one step.
  if (ok && ::rename(temp.c_str(), target.c_str()) != 0) {
    ok = false;
    err = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    FailWrite(fileName, err);
  }
}

bool DeleteFile(const std::string& fileName) {
  // A file that was already missing counts as deleted.
  return ::unlink(fileName.c_str()) == 0 || errno == ENOENT;
}

}  // namespace platform
