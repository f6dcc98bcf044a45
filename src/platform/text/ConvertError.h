#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised where a dialog reads a number from text that is not one; its message is the class
// library's own, untranslated in both languages.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decimal, or hexadecimal with a leading "0x" or "$"; optional sign; surrounding blanks ignored.
// Values beyond 32 bits do not parse. Hexadecimal up to 0xFFFFFFFF wraps into the signed range.
[[nodiscard]] bool TryStrToInt(std::string_view text, int& value);
[[nodiscard]] bool TryStrToFloat(std::string_view text, double& value);

// As above, raising EConvertError with the text that failed.
[[nodiscard]] int StrToInt(std::string_view text);
// The error of a text that is no integer, for readers with rules of their own.
[[noreturn]] void RaiseIntegerError(std::string_view text);
[[nodiscard]] double StrToFloat(std::string_view text);

// General decimal format with up to 15 significant digits and a point.
[[nodiscard]] std::string FloatToStr(double value);

}  // namespace platform
