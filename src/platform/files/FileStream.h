#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be created, opened or written; the message names the file.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& what, std::string fileName)
      : std::runtime_error(what), FFileName(std::move(fileName)) {}
  [[nodiscard]] const std::string& FileName() const { return FFileName; }

 private:
  std::string FFileName;
};

// The name asked for is taken already (by a file, a folder or anything else).
class FileExistsError : public FileError {
 public:
  using FileError::FileError;
};

// A file handle with positioned, whole reads and writes. Sharing follows the advisory locks
// (flock) that the program's own readers and writers take: a file being written is locked
// exclusively, a file being read is locked shared.
class FileStream {
 public:
  FileStream() = default;
  ~FileStream();
  FileStream(FileStream&& other) noexcept;
  FileStream& operator=(FileStream&& other) noexcept;
  FileStream(const FileStream&) = delete;
  FileStream& operator=(const FileStream&) = delete;

  // Creates the file or empties it, open for reading and writing, locked exclusively; raises
  // FileError when that fails (also when another of our writers or readers holds it).
  [[nodiscard]] static FileStream Create(const std::string& fileName);
  // Creates a file that does not exist yet, open for reading and writing, locked exclusively;
  // raises FileExistsError when the name is taken, so an existing file is never touched, and
  // FileError for every other failure.
  [[nodiscard]] static FileStream CreateNew(const std::string& fileName);
  // Opens for reading, locked shared, so none of our writers can write it meanwhile. A folder is
  // refused (EISDIR) like any file that cannot be opened.
  [[nodiscard]] static FileStream OpenRead(const std::string& fileName);
  // Opens an existing file, or creates it, for appending writes at chosen offsets, locked
  // exclusively, without emptying it.
  [[nodiscard]] static FileStream OpenWrite(const std::string& fileName);

  [[nodiscard]] bool IsOpen() const { return FFd >= 0; }
  [[nodiscard]] const std::string& FileName() const { return FFileName; }

  // Whole transfers: false when not every byte could be moved.
  [[nodiscard]] bool ReadAt(std::int64_t offset, void* buffer, std::size_t count) const;
  [[nodiscard]] bool WriteAt(std::int64_t offset, const void* buffer, std::size_t count);
  // Copies count bytes at sourceOffset of this file to destOffset of dest, inside the kernel
  // where the file system allows it, else through a buffer. False when not every byte arrived.
  [[nodiscard]] bool CopyTo(FileStream& dest, std::int64_t sourceOffset, std::int64_t destOffset,
                            std::size_t count) const;
  // Size in bytes, -1 on failure.
  [[nodiscard]] std::int64_t Size() const;
  // Whether the open file is still the one its name leads to: false once it has been removed,
  // renamed away or replaced, or its folder or its disk has gone, so that what is written to it
  // reaches no file of that name. True where the name cannot be looked at (no permission).
  [[nodiscard]] bool IsAtItsName() const;
  void Close();

 private:
  FileStream(int fd, std::string fileName) : FFd(fd), FFileName(std::move(fileName)) {}

  int FFd = -1;
  std::string FFileName;
};

[[nodiscard]] bool FileExists(const std::string& fileName);
// Replaces the file's contents with text. The text goes to a new file beside it that is renamed
// over it, so a failed write (a full disk) leaves the old contents whole; a link is followed and
// the file keeps its permissions. Where the folder cannot take a new file the file is written in
// place. Raises FileError when the text cannot be written.
void WriteWholeFile(const std::string& fileName, const std::string& text);
// True when the file is gone afterwards.
bool DeleteFile(const std::string& fileName);

}  // namespace platform
