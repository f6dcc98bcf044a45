#pragma once

#include "platform/files/FileStream.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// A new file written front to back through a buffer, for files of any length: a write
// system call per line would cost more than producing the line. Every failure raises FileError
// naming the file; what reached the file before the failure stays there.
class FileWriter {
 public:
  static constexpr std::size_t kBufferSize = 1 << 16;

  // Creates the file or empties it. A file of tens of megabytes wants a larger buffer: each
  // write system call costs more than the copy into the buffer.
  explicit FileWriter(const std::string& fileName, std::size_t bufferSize = kBufferSize);
  // Writes what is still buffered unless a write has failed; failures here are not reported,
  // so call Close to learn of them.
  ~FileWriter();
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  void Write(std::string_view bytes);
  // Writes what is buffered and closes the file.
  void Close();

 private:
  void Flush();
  void WriteOut(const char* data, std::size_t n);

  FileStream FStream;
  std::size_t FBufferSize;
  std::unique_ptr<char[]> FBuffer;
  std::size_t FUsed = 0;
  std::int64_t FOffset = 0;
  bool FFailed = false;
};

}  // namespace platform
