/*
 * Splits separated text token by token and handles file paths: the executable's folder, a name's
 * folder part and its extension.
 */
#include "capture/uStrLib.h"

#include "platform/system/Process.h"

namespace {

// Blanks and control characters: every character up to 0x20.
std::string_view TrimControls(std::string_view s) {
  while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
    s.remove_prefix(1);
  while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
    s.remove_suffix(1);
  return s;
}

}  // namespace

void TCommaStr::SetText(const std::string& s) {
  FText = s;
  FRest = s;
  FCount = 0;
}

// Returns empty once the rest is used up; the rest after each token is trimmed, so with separator
// " " the text "a  b" gives "a", then "b", because the second blank is trimmed away.
std::string TCommaStr::GetNext() {
  if (FRest.empty())
    return {};
  std::string token = uStrLib::BeforeSeparator(FSeparator, FRest);
  FRest = std::string(TrimControls(uStrLib::AfterSeparator(FSeparator, FRest)));
  ++FCount;
  return token;
}

namespace uStrLib {

std::string BeforeSeparator(std::string_view sep, std::string_view s) {
  if (sep.empty())
    return std::string(s);
  const std::size_t at = s.find(sep);
  return std::string(at == std::string_view::npos ? s : s.substr(0, at));
}

std::string AfterSeparator(std::string_view sep, std::string_view s) {
  if (sep.empty())
    return {};
  const std::size_t at = s.find(sep);
  // Skips only one character past the match, so a longer separator leaves its tail: ",;" in "a,;b"
  // gives ";b".
  return at == std::string_view::npos ? std::string() : std::string(s.substr(at + 1));
}

std::string GetAppPath() {
  return ExtractFilePath(platform::ExecutablePath());
}

std::string ExtractFilePath(std::string_view fileName) {
  const std::size_t slash = fileName.rfind('/');
  return slash == std::string_view::npos ? std::string()
                                         : std::string(fileName.substr(0, slash + 1));
}

std::string ChangeFileExt(std::string_view fileName, std::string_view ext) {
  const std::size_t folder = fileName.rfind('/');
  const std::size_t dot = fileName.rfind('.');
  // A dot inside a folder name doesn't count: "dir.x/file" has no extension, so Ext is appended.
  const bool hasExt =
      dot != std::string_view::npos && (folder == std::string_view::npos || dot > folder);
  std::string result(hasExt ? fileName.substr(0, dot) : fileName);
  result += ext;
  return result;
}

}  // namespace uStrLib
