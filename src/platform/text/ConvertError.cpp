/*
 * Parses and prints numbers in a fixed notation that ignores the locale; StrToInt and StrToFloat
 * wrap the Try forms and raise EConvertError when they fail.
 */
#include "platform/text/ConvertError.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

// Every byte at or below 0x20 counts as blank, control characters included.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
    s.remove_suffix(1);
  return s;
}

}  // namespace

bool TryStrToInt(std::string_view text, int& value) {
  std::string_view s = Trim(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  int base = 10;
  // "0x" needs a digit after it: "0x" alone stays decimal and then fails at the 'x'.
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    base = 16;
    s.remove_prefix(2);
  } else if (s.size() > 1 && s[0] == '$') {
    base = 16;
    s.remove_prefix(1);
  }
  if (s.empty())
    return false;
  std::uint64_t magnitude = 0;
  // from_chars takes no sign of its own, so a second sign such as "+-5" fails here.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), magnitude, base);
  if (ec != std::errc() || end != s.data() + s.size())
    return false;
  std::int64_t result;
  if (base == 16) {
    // Hexadecimal wraps into the signed range: "$FFFFFFFF" gives -1, and "-$FFFFFFFF" gives 1.
    if (magnitude > 0xFFFFFFFFull)
      return false;
    result = static_cast<std::int32_t>(static_cast<std::uint32_t>(magnitude));
    if (negative)
      result = -result;
  } else {
    // 2^31 is let through so that "-2147483648" parses; "2147483648" is refused at the next check.
    if (magnitude > 0x80000000ull)
      return false;
    result =
        negative ? -static_cast<std::int64_t>(magnitude) : static_cast<std::int64_t>(magnitude);
    if (result > INT32_MAX)
      return false;
  }
  value = static_cast<int>(static_cast<std::int32_t>(result));
  return true;
}

bool TryStrToFloat(std::string_view text, double& value) {
  std::string_view s = Trim(text);
  // from_chars for doubles rejects a leading '+', so it is taken off here.
  if (!s.empty() && s.front() == '+')
    s.remove_prefix(1);
  if (s.empty())
    return false;
  double result = 0.0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), result);
  // from_chars reads "inf" and "nan"; the finiteness test refuses them, and a value that overflows
  // fails through ec.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(result))
    return false;
  value = result;
  return true;
}

int StrToInt(std::string_view text) {
  int value = 0;
  if (!TryStrToInt(text, value))
    RaiseIntegerError(text);
  return value;
}

void RaiseIntegerError(std::string_view text) {
  throw EConvertError("'" + std::string(text) + "' は整数ではありません");
}

double StrToFloat(std::string_view text) {
  double value = 0.0;
  if (!TryStrToFloat(text, value)) {
    throw EConvertError("'" + std::string(text) + "' は浮動小数点数ではありません");
  }
  return value;
}

std::string FloatToStr(double value) {
  // to_chars, not printf: Qt sets the user's locale, whose separator may be a comma.
  char buffer[64];
  // Fifteen significant digits in general format: 0.1 gives "0.1", and 1e20 gives "1e+20".
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

}  // namespace platform
