#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Code page 932 (Shift-JIS with the NEC and IBM rows) through glibc's "CP932" converter.
//
// Bytes that have no character in the code page (a lead byte without its trail, an unassigned
// pair, 0x80, 0xA0, 0xFD to 0xFF) show as U+30FB, one per byte or pair, which is what the code
// page's own conversion puts in their place; nothing is dropped silently.
[[nodiscard]] QString Cp932ToQString(std::string_view bytes);

// nullopt when a character of the text has no code in the page.
[[nodiscard]] std::optional<std::string> QStringToCp932(const QString& text);

// A UTF-8 text such as a file name in the code page, for drawing; each character without a code
// in the page becomes U+30FB, as undecodable bytes do the other way.
[[nodiscard]] std::string Utf8ToCp932Text(std::string_view utf8);

}  // namespace platform
