#include "capture/uVMPage.h"

#include "platform/files/FileStream.h"

#include <algorithm>
#include <bit>

namespace {

// Words are little-endian in every file; this host is too, so a page is written as it lies.
static_assert(std::endian::native == std::endian::little);

}  // namespace

CVMPage::CVMPage(std::int32_t offset, platform::FileStream* stream)
    : FBuffer(new CaptureWord[kWords]), FStream(stream), FOffset(offset) {}

bool CVMPage::WriteTo(platform::FileStream& stream) const {
  if (FCount == 0)
    return false;
  return !stream.WriteAt(static_cast<std::int64_t>(FOffset) * 4, FBuffer.get(),
                         static_cast<std::size_t>(FCount) * 4);
}

bool CVMPage::SwapOut() {
  if (!FSaved) {
    if (WriteTo(*FStream))
      return true;
    if (FCount == kWords)
      FSaved = true;
  }
  FBuffer.reset();
  FLoaded = false;
  return false;
}

void CVMPage::SwapIn() {
  FBuffer.reset(new CaptureWord[kWords]);
  const std::size_t bytes = static_cast<std::size_t>(FCount) * 4;
  if (bytes > 0 && !FStream->ReadAt(static_cast<std::int64_t>(FOffset) * 4, FBuffer.get(), bytes)) {
    // Only the store writes the page file, so this does not happen; a defined page beats noise.
    std::fill_n(FBuffer.get(), FCount, CaptureWord{0});
  }
  FLoaded = true;
}

bool CVMPage::LoadFrom(const platform::FileStream& source, std::int32_t n) {
  const std::int64_t at = static_cast<std::int64_t>(FOffset) * 4;
  const std::size_t bytes = static_cast<std::size_t>(n) * 4;
  FSaved = false;
  if (n == kWords) {
    // A full page would be swapped out at once, so its words go from file to file without
    // passing through the buffer.
    if (!source.CopyTo(*FStream, at, at, bytes))
      return true;
    FCount = n;
    FSaved = true;
    FBuffer.reset();
    FLoaded = false;
    return false;
  }
  // The last, part-filled page is copied too but kept: it is the page being filled next.
  if (!source.ReadAt(at, FBuffer.get(), bytes))
    return true;
  FCount = n;
  return WriteTo(*FStream);
}

bool CVMPage::SaveTo(platform::FileStream& stream) const {
  if (FLoaded)
    return WriteTo(stream);
  const std::int64_t at = static_cast<std::int64_t>(FOffset) * 4;
  return FCount > 0 && !FStream->CopyTo(stream, at, at, static_cast<std::size_t>(FCount) * 4);
}
