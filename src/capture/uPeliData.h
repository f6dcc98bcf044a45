#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Everything the box reports and the system stores: bits 24-31 the kind, 0-23 the payload.
using CaptureWord = std::uint32_t;

enum TCaptureKind : std::uint8_t {
  ckData = 0x00,
  ckIdle = 0x01,
  ckMinuteStamp = 0x03,
  ckSecondStamp = 0x04,
  ckLineParam1 = 0x05,
  ckLineParam2 = 0x06,
  ckStart = 0x07,
  ckStop = 0x08,
  ckFirmVersionQuery = 0x09,
  ckFirmVersionReply = 0x0A,
  ckCustom1 = 0x0E,
  ckCustom2 = 0x0F,
  ckCmdForm = 0xCF,
  ckFiller = 0xFF,
};

namespace uPeliData {

inline constexpr CaptureWord kKindShift = 24;
inline constexpr CaptureWord kPayloadMask = 0x00FFFFFF;
inline constexpr CaptureWord kErrorMask = 0x00380000;
inline constexpr CaptureWord kParityError = 0x00080000;
inline constexpr CaptureWord kFramingError = 0x00100000;
inline constexpr CaptureWord kOverrun = 0x00200000;
inline constexpr CaptureWord kDirectionRd = 0x00800000;

// Level bits of a data word, in the order SD, RD, RS, CS, DR, CD, ER, CI.
inline constexpr std::array<CaptureWord, 8> kSignalBits{0x8000, 0x4000, 0x0100, 0x0200,
                                                        0x0400, 0x2000, 0x0800, 0x1000};

[[nodiscard]] constexpr CaptureWord MakeWord(TCaptureKind kind, CaptureWord payload) {
  return (static_cast<CaptureWord>(kind) << kKindShift) | (payload & kPayloadMask);
}
[[nodiscard]] constexpr std::uint8_t KindOf(CaptureWord w) {
  return static_cast<std::uint8_t>(w >> kKindShift);
}

[[nodiscard]] constexpr bool IsDataWord(CaptureWord w) {
  return w < 0x01000000u;
}
[[nodiscard]] constexpr bool IsIdleWord(CaptureWord w) {
  return KindOf(w) == ckIdle;
}
[[nodiscard]] constexpr bool IsFirmVersionReply(CaptureWord w) {
  return KindOf(w) == ckFirmVersionReply;
}
[[nodiscard]] constexpr bool IsCmdFormReply(CaptureWord w) {
  return KindOf(w) == ckCmdForm;
}
[[nodiscard]] constexpr std::uint32_t Low24(CaptureWord w) {
  return w & kPayloadMask;
}
[[nodiscard]] constexpr std::uint32_t LowByte(CaptureWord w) {
  return w & 0xFFu;
}
[[nodiscard]] constexpr bool IsSd(CaptureWord w) {
  return (w & kDirectionRd) == 0;
}
[[nodiscard]] constexpr bool IsRd(CaptureWord w) {
  return (w & kDirectionRd) != 0;
}
[[nodiscard]] constexpr bool HasError(CaptureWord w) {
  return (w & kErrorMask) != 0;
}
[[nodiscard]] constexpr bool IsParityError(CaptureWord w) {
  return (w & kParityError) != 0;
}
[[nodiscard]] constexpr bool IsFramingError(CaptureWord w) {
  return (w & kFramingError) != 0;
}
[[nodiscard]] constexpr bool IsOverrun(CaptureWord w) {
  return (w & kOverrun) != 0;
}

// Whether the word takes part in display lines under the current view settings.
[[nodiscard]] bool IsVisible(CaptureWord w);

// The character byte's text in the current display format; code page 932 bytes.
[[nodiscard]] std::string ByteToText(CaptureWord w);

// Names of the characters 0 to 127 in code page 932; the blank is the white square 0x81 0xA0.
extern const std::array<std::string_view, 128> CharName;

}  // namespace uPeliData
