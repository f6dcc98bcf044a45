#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A plain INI file read and written key by key. Section and key names match without regard to
// case; a new key goes to the end of its section and a new section to the end of the file; every
// other line is kept as it was. A line ends at CR LF, LF or a lone CR; the file is written back
// with the line end of its first line, and with its UTF-8 byte-order mark if it had one. A value
// is written up to its first line break (CR or LF), so that no value can add a line to the file.
// Each write goes straight to the file, so a failure to write reaches the writer (as FileError)
// at the call that caused it; the file is then left as it was before that call.
class IniFile {
 public:
  explicit IniFile(std::string fileName);

  [[nodiscard]] const std::string& FileName() const { return FFileName; }

  // Missing file, section or key, or a value that does not parse: the default.
  [[nodiscard]] std::string ReadString(std::string_view section, std::string_view key,
                                       const std::string& def) const;
  [[nodiscard]] int ReadInteger(std::string_view section, std::string_view key, int def) const;
  [[nodiscard]] bool ReadBool(std::string_view section, std::string_view key, bool def) const;
  [[nodiscard]] double ReadFloat(std::string_view section, std::string_view key, double def) const;
  [[nodiscard]] bool SectionExists(std::string_view section) const;
  [[nodiscard]] bool ValueExists(std::string_view section, std::string_view key) const;
  // The keys of a section in file order.
  [[nodiscard]] std::vector<std::string> ReadSection(std::string_view section) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int value);
  void WriteBool(std::string_view section, std::string_view key, bool value);
  void WriteFloat(std::string_view section, std::string_view key, double value);
  void EraseSection(std::string_view section);
  void DeleteKey(std::string_view section, std::string_view key);

 private:
  struct Location {
    int sectionLine = -1;  // index of the "[name]" line, -1 when absent
    int endLine = 0;       // one past the section's last key line
    int keyLine = -1;      // index of the key's line, -1 when absent
  };
  [[nodiscard]] Location Find(std::string_view section, std::string_view key) const;
  [[nodiscard]] std::optional<std::string_view> FindValue(std::string_view section,
                                                          std::string_view key) const;
  void Flush() const;

  std::string FFileName;
  std::vector<std::string> FLines;
  // "\n", "\r\n" or "\r", as the file's first line ended.
  std::string_view FLineEnd = "\n";
  // The file began with a UTF-8 byte-order mark, which it keeps when written back.
  bool FBom = false;
};

}  // namespace platform
