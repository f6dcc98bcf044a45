#pragma once

#include "capture/uPeliData.h"

#include <cstdint>
#include <memory>

namespace platform {
class FileStream;
}

// One page of the word store: up to 32768 words, in memory or swapped out to the page file.
class CVMPage {
 public:
  static constexpr std::int32_t kWords = 32768;
  static constexpr std::int32_t kBytes = kWords * 4;

  CVMPage(std::int32_t offset, platform::FileStream* stream);
  CVMPage(const CVMPage&) = delete;
  CVMPage& operator=(const CVMPage&) = delete;

  [[nodiscard]] CaptureWord GetWord(std::int32_t position) const { return FBuffer[position]; }
  // Stores the word; true when the page is now full.
  bool Add(CaptureWord w) {
    FBuffer[FCount++] = w;
    return FCount == kWords;
  }
  // True when the write failed.
  [[nodiscard]] bool WriteTo(platform::FileStream& stream) const;
  // True when the write failed; the page then keeps its buffer.
  [[nodiscard]] bool SwapOut();
  void SwapIn();
  // Copies N words of the source at this page's offset into the page file; true when that
  // failed. A full page is then swapped out; a part-filled one stays in memory.
  [[nodiscard]] bool LoadFrom(const platform::FileStream& source, std::int32_t n);
  // Writes the page's words at its offset of the stream, from its buffer or, while it is
  // swapped out, straight from the page file; true when that failed.
  [[nodiscard]] bool SaveTo(platform::FileStream& stream) const;

  [[nodiscard]] const CaptureWord* Words() const { return FBuffer.get(); }

  std::unique_ptr<CaptureWord[]> FBuffer;
  std::int32_t FCount = 0;
  platform::FileStream* FStream;
  bool FLoaded = true;
  bool FSaved = false;
  std::int32_t FOffset;
};
