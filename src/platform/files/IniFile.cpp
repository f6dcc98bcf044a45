/*
 * Keeps an INI file as its list of lines without their ends, remembering a leading UTF-8
 * byte-order mark and the first line's line end. Every read rescans the lines through Find; every
 * write edits the list and then rewrites the whole file through WriteWholeFile, so lines the code
 * does not touch (comments, blanks, other text) stay as they were. Section and key names compare
 * case-insensitively for ASCII letters, and the first match wins.
 */
#include "platform/files/IniFile.h"

#include "platform/files/FileStream.h"
#include "platform/text/ConvertError.h"

#include <fstream>
#include <sstream>

namespace platform {
namespace {

// Editors put a UTF-8 byte-order mark before the first section; it is not part of any line.
constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// Only blanks and tabs are trimmed; a CR never reaches a line, since the reader splits on it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
    s.remove_suffix(1);
  return s;
}

// Only A to Z are folded; bytes outside them, those above 127 among them, must match exactly.
bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z')
      x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<char>(y - 'A' + 'a');
    if (x != y)
      return false;
  }
  return true;
}

// "[name]" gives name; anything else gives false.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.size() < 2 || line.front() != '[')
    return false;
  // Text after the first ']' is ignored: "[main] ; note" gives "main", "[]" gives an empty name,
  // "[a" gives false.
  size_t close = line.find(']');
  if (close == std::string_view::npos)
    return false;
  name = Trim(line.substr(1, close - 1));
  return true;
}

// A value ends at its first line break: written whole, its further lines would become keys or
// sections of their own.
std::string_view OneLine(std::string_view value) {
  return value.substr(0, value.find_first_of("\r\n"));
}

// A line starting ';' or '#' is a comment even when it holds '='; the split is at the first '=',
// so "a=b=c" gives key "a" and value "b=c".
bool KeyOf(std::string_view line, std::string_view& key, std::string_view& value) {
  std::string_view t = Trim(line);
  if (t.empty() || t.front() == ';' || t.front() == '#')
    return false;
  size_t eq = t.find('=');
  if (eq == std::string_view::npos)
    return false;
  key = Trim(t.substr(0, eq));
  value = Trim(t.substr(eq + 1));
  return true;
}

}  // namespace

IniFile::IniFile(std::string fileName) : FFileName(std::move(fileName)) {
  // A missing or unreadable file (a folder among them) reads as an empty one.
  std::ifstream in(FFileName, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string text = std::move(whole).str();
  std::string_view rest(text);
  if (rest.starts_with(kUtf8Bom)) {
    FBom = true;
    rest.remove_prefix(kUtf8Bom.size());
  }
  // A line ends at CR LF, LF or a lone CR, so that no value read holds a line break that the
  // writer would cut off.
  while (!rest.empty()) {
    // For "a\r\nb" the lines are "a" and "b"; a final line end adds no empty line, since rest is
    // empty afterwards.
    const size_t end = rest.find_first_of("\r\n");
    FLines.emplace_back(rest.substr(0, end));
    if (end == std::string_view::npos)
      break;
    // The line end's own length is skipped, so a lone CR in "a\rb" consumes one byte and CR LF
    // two.
    const std::string_view lineEnd = rest.substr(end).starts_with("\r\n") ? "\r\n"
                                     : rest[end] == '\r'                  ? "\r"
                                                                          : "\n";
    // The first line decides how the file ends its lines when it is written back.
    if (FLines.size() == 1)
      FLineEnd = lineEnd;
    rest.remove_prefix(end + lineEnd.size());
  }
}

// Only the first section of that name is searched; callers treat a negative sectionLine or keyLine
// as not found.
IniFile::Location IniFile::Find(std::string_view section, std::string_view key) const {
  Location loc;
  const int n = static_cast<int>(FLines.size());
  for (int i = 0; i < n; ++i) {
    std::string_view name;
    if (!SectionName(FLines[i], name) || !EqualNoCase(name, section))
      continue;
    loc.sectionLine = i;
    loc.endLine = i + 1;
    for (int j = i + 1; j < n; ++j) {
      std::string_view other;
      if (SectionName(FLines[j], other))
        break;
      std::string_view k, v;
      if (KeyOf(FLines[j], k, v)) {
        // endLine follows the last key line, not trailing blanks or comments: with "[s]" at 0,
        // "k=1" at 1, a blank at 2 and the next section at 3, it is 2, so a new key goes before
        // the blank.
        loc.endLine = j + 1;
        if (loc.keyLine < 0 && EqualNoCase(k, key))
          loc.keyLine = j;
      }
    }
    return loc;
  }
  return loc;
}

std::optional<std::string_view> IniFile::FindValue(std::string_view section,
                                                   std::string_view key) const {
  Location loc = Find(section, key);
  if (loc.keyLine < 0)
    return std::nullopt;
  std::string_view k, v;
  // KeyOf surely succeeds here, since Find matched this line through it.
  KeyOf(FLines[loc.keyLine], k, v);
  return v;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                const std::string& def) const {
  std::optional<std::string_view> v = FindValue(section, key);
  return v ? std::string(*v) : def;
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string_view> v = FindValue(section, key);
  int value = def;
  // A value that TryStrToInt rejects gives def, as a missing key does.
  if (!v || !TryStrToInt(*v, value))
    return def;
  return value;
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool def) const {
  // Any nonzero integer reads as true; a value that is no integer gives def.
  return ReadInteger(section, key, def ? 1 : 0) != 0;
}

double IniFile::ReadFloat(std::string_view section, std::string_view key, double def) const {
  std::optional<std::string_view> v = FindValue(section, key);
  double value = def;
  if (!v || !TryStrToFloat(*v, value))
    return def;
  return value;
}

bool IniFile::SectionExists(std::string_view section) const {
  // An empty key is passed because only sectionLine is looked at.
  return Find(section, {}).sectionLine >= 0;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return Find(section, key).keyLine >= 0;
}

std::vector<std::string> IniFile::ReadSection(std::string_view section) const {
  std::vector<std::string> keys;
  Location loc = Find(section, {});
  if (loc.sectionLine < 0)
    return keys;
  for (int j = loc.sectionLine + 1; j < loc.endLine; ++j) {
    std::string_view k, v;
    if (KeyOf(FLines[j], k, v))
      keys.emplace_back(k);
  }
  return keys;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  // Cut at the first line break: "a\nb" is written as "a".
  value = OneLine(value);
  std::string line = std::string(key) + "=" + std::string(value);
  Location loc = Find(section, key);
  if (loc.keyLine >= 0) {
    // The key keeps the spelling the file gave it.
    std::string_view k, v;
    KeyOf(FLines[loc.keyLine], k, v);
    // The spaces around '=' are dropped, so " Name = x " becomes "Name=y".
    FLines[loc.keyLine] = std::string(k) + "=" + std::string(value);
  } else if (loc.sectionLine >= 0) {
    FLines.insert(FLines.begin() + loc.endLine, std::move(line));
  } else {
    // A blank line separates the new section from preceding text, unless the file is empty or
    // already ends in a blank line.
    if (!FLines.empty() && !Trim(FLines.back()).empty())
      FLines.emplace_back();
    FLines.push_back("[" + std::string(section) + "]");
    FLines.push_back(std::move(line));
  }
  // Each write call rewrites the whole file at once.
  Flush();
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "1" : "0");
}

void IniFile::WriteFloat(std::string_view section, std::string_view key, double value) {
  WriteString(section, key, FloatToStr(value));
}

void IniFile::EraseSection(std::string_view section) {
  Location loc = Find(section, {});
  if (loc.sectionLine < 0)
    return;
  // Unlike endLine, this runs to the next section header, so comments and blanks after the keys go
  // too; only the first section of that name is erased.
  int end = loc.sectionLine + 1;
  while (end < static_cast<int>(FLines.size())) {
    std::string_view name;
    if (SectionName(FLines[end], name))
      break;
    ++end;
  }
  FLines.erase(FLines.begin() + loc.sectionLine, FLines.begin() + end);
  Flush();
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  Location loc = Find(section, key);
  if (loc.keyLine < 0)
    return;
  // Only the first matching key goes; a later duplicate stays and is what the next read finds.
  FLines.erase(FLines.begin() + loc.keyLine);
  Flush();
}

void IniFile::Flush() const {
  // Every line, the last included, is followed by FLineEnd.
  std::string text(FBom ? kUtf8Bom : std::string_view());
  for (const std::string& line : FLines) {
    text += line;
    text += FLineEnd;
  }
  WriteWholeFile(FFileName, text);
}

}  // namespace platform
