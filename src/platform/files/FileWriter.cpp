/*
 * Collects bytes in a heap buffer of FBufferSize and writes them at a running offset FOffset
 * through FileStream::WriteAt, so the file is written front to back. Once a write fails FFailed is
 * set and the destructor no longer flushes.
 */
#include "platform/files/FileWriter.h"

#include <cerrno>
#include <cstring>

namespace platform {

FileWriter::FileWriter(const std::string& fileName, std::size_t bufferSize)
    : FStream(FileStream::Create(fileName)),
      FBufferSize(bufferSize),
      FBuffer(new char[bufferSize]) {}

FileWriter::~FileWriter() {
  if (!FFailed && FStream.IsOpen()) {
    try {
      Flush();
    } catch (const FileError&) {
      // Reported by Close only; a destructor must not throw.
    }
  }
}

void FileWriter::Write(std::string_view bytes) {
  // With a 65536-byte buffer holding 65000 bytes, 1000 more flush it first; a piece at least the
  // buffer's size then goes straight to the file after the flush, keeping the bytes in order.
  if (FUsed + bytes.size() > FBufferSize) {
    Flush();
    if (bytes.size() >= FBufferSize) {
      WriteOut(bytes.data(), bytes.size());
      return;
    }
  }
  std::memcpy(FBuffer.get() + FUsed, bytes.data(), bytes.size());
  FUsed += bytes.size();
}

void FileWriter::Close() {
  Flush();
  FStream.Close();
}

void FileWriter::Flush() {
  if (FUsed == 0 || !FStream.IsOpen())
    return;
  const std::size_t n = FUsed;
  // FUsed is cleared before writing, so a throw leaves nothing in the buffer that a later Flush
  // would write again.
  FUsed = 0;
  WriteOut(FBuffer.get(), n);
}

void FileWriter::WriteOut(const char* data, std::size_t n) {
  // Cleared so that a failed write that sets no errno is reported as "write failed".
  errno = 0;
  if (FStream.WriteAt(FOffset, data, n)) {
    FOffset += static_cast<std::int64_t>(n);
    return;
  }
  FFailed = true;
  const int err = errno;
  throw FileError("Cannot write file " + FStream.FileName() + ": " +
                      (err != 0 ? std::strerror(err) : "write failed"),
                  FStream.FileName());
}

}  // namespace platform
