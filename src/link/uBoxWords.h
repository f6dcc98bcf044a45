#pragma once

#include "capture/uPeliData.h"

// The command words of the box protocol and the byte order of every word on the wire
// (four bytes, least significant first).
namespace uBoxWords {

inline constexpr CaptureWord kStart = 0x07000000;
inline constexpr CaptureWord kStop = 0x08000000;
inline constexpr CaptureWord kCmdFormQuery = 0xCF000000;
inline constexpr CaptureWord kFirmVersionQuery = 0x09000900;

inline void PutWord(unsigned char* out, CaptureWord w) {
  out[0] = static_cast<unsigned char>(w);
  out[1] = static_cast<unsigned char>(w >> 8);
  out[2] = static_cast<unsigned char>(w >> 16);
  out[3] = static_cast<unsigned char>(w >> 24);
}

[[nodiscard]] inline CaptureWord GetWord(const unsigned char* in) {
  return static_cast<CaptureWord>(in[0]) | static_cast<CaptureWord>(in[1]) << 8 |
         static_cast<CaptureWord>(in[2]) << 16 | static_cast<CaptureWord>(in[3]) << 24;
}

}  // namespace uBoxWords
