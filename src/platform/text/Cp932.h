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

// A text that the user may edit and that must give back the very bytes it was made from (the find
// dialog's character form). A byte, or a lead byte with the next byte as its trail whatever its
// value, shows as its character when that character converts back to the same bytes; the bytes of
// any other (no character, a control character, or one of two codes of the same character such
// as 0xED 0x40 and 0xFA 0x5C) show as the private-use characters U+F700 + their values.
[[nodiscard]] QString Cp932ToKeptText(std::string_view bytes);

// The bytes of such a text: U+F700 to U+F7FF give their byte, every other character its code;
// nullopt when one has no code in the page.
[[nodiscard]] std::optional<std::string> KeptTextToCp932(const QString& text);

// A UTF-8 text such as a file name in the code page, for drawing; each character without a code
// in the page becomes U+30FB, as undecodable bytes do the other way.
[[nodiscard]] std::string Utf8ToCp932Text(std::string_view utf8);

}  // namespace platform
