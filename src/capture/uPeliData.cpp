/*
 * Decides which capture words show under the current view settings and turns a data byte into text
 * in decimal, hex or named form.
 */
#include "capture/uPeliData.h"

#include "settings/uGlobalVars.h"

namespace uPeliData {
namespace {

// Slots 0 to 32 take the control names and the blank's mark, 33 to 126 one-character slices of the
// printable string, and 127 DEL.
constexpr std::array<std::string_view, 128> MakeCharNames() {
  constexpr std::array<std::string_view, 33> control{
      "NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL", "BS",  "HT",  "LF",
      "VT",  "FF",  "CR",  "SO",  "SI",  "DLE", "DC1", "DC2", "DC3", "DC4", "NAK",
      "SYN", "ETB", "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US",  "\x81\xA0"};
  constexpr std::string_view printable =
      "!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
      "abcdefghijklmnopqrstuvwxyz{|}~";
  std::array<std::string_view, 128> names{};
  for (std::size_t i = 0; i < control.size(); ++i)
    names[i] = control[i];
  for (std::size_t i = 33; i < 127; ++i)
    names[i] = printable.substr(i - 33, 1);
  names[127] = "DEL";
  return names;
}

constexpr char kHexDigits[] = "0123456789ABCDEF";

}  // namespace

const std::array<std::string_view, 128> CharName = MakeCharNames();

bool IsVisible(CaptureWord w) {
  switch (KindOf(w)) {
    case ckData:
      return true;
    case ckIdle:
      // An idle word shows only when its 24-bit payload reaches the idle time in the settings.
      return gGlobalVars->VisibleIdle &&
             Low24(w) >= static_cast<std::uint32_t>(gGlobalVars->IdleTime.load());
    case ckMinuteStamp:
    case ckSecondStamp:
      return gGlobalVars->VisibleTime;
    default:
      return false;
  }
}

std::string ByteToText(CaptureWord w) {
  const std::uint32_t b = LowByte(w);
  switch (gGlobalVars->ViewStyle.load()) {
    case TViewStyle::Dec:
      return std::to_string(b);
    case TViewStyle::Ascii:
      if (b < 128)
        return std::string(CharName[b]);
      // Bytes from 128 up show as $ and two hex digits: 0xE9 gives "$E9".
      return std::string{'$', kHexDigits[b >> 4], kHexDigits[b & 0xF]};
    default:
      return std::string{kHexDigits[b >> 4], kHexDigits[b & 0xF]};
  }
}

}  // namespace uPeliData
