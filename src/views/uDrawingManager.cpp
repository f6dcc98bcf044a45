#include "views/uDrawingManager.h"

#include "analysis/uLineItem.h"
#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemAnaHolder.h"
#include "platform/FileWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <string_view>
#include <vector>

CDrawingManager* gDrawingManager = nullptr;

namespace {

constexpr std::int32_t kLinesPerCopy = 4096;

// N right-aligned in a field of 10 characters, padded with blanks.
class TRecordNumber {
 public:
  explicit TRecordNumber(std::int32_t n) {
    std::array<char, 16> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    FText.fill(' ');
    std::copy(digits.data(), end, FText.end() - static_cast<std::ptrdiff_t>(length));
  }
  [[nodiscard]] std::string_view Text() const { return {FText.data(), FText.size()}; }

 private:
  std::array<char, 10> FText;
};

}  // namespace

void CDrawingManager::ExportText(const std::string& fileName) {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  const std::int32_t count = lines.GetCount();
  if (count <= 0)
    return;
  platform::FileWriter file(fileName);
  std::vector<TLineRecord> batch;
  std::string upper;
  std::string lower;
  std::int32_t record = 0;
  for (std::int32_t at = 0; at < count;) {
    lines.CopyLines(at, std::min(kLinesPerCopy, count - at), batch);
    if (batch.empty())
      break;
    for (const TLineRecord& item : batch) {
      CLineItemAna line(item);
      if (!line.GetTextRows(upper, lower))
        continue;
      const TRecordNumber number(record++);
      file.Write(number.Text());
      file.Write(" SD:");
      file.Write(upper);
      file.Write("\r\n");
      file.Write(number.Text());
      file.Write(" RD:");
      file.Write(lower);
      file.Write("\r\n\r\n");
    }
    at += static_cast<std::int32_t>(batch.size());
  }
  file.Close();
}
