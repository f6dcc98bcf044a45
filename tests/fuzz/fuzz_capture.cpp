// A capture file from outside: loaded, then split in every view mode with and without the
// optional cells, each display line's text rows in every display format, the export, and the
// first and last page drawn onto the offscreen bitmap.
#include "CaptureScope.h"
#include "FuzzSupport.h"

#include "analysis/uLineItem.h"
#include "analysis/uLineItemAna.h"
#include "capture/uPeliData.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

namespace {

constexpr std::array kModes{TViewMode::Heap, TViewMode::SeparateTarget, TViewMode::Cr,
                            TViewMode::Lf};
// The view commands of the display formats.
constexpr std::array kStyles{&CDrawingManager::ViewHex, &CDrawingManager::ViewDec,
                             &CDrawingManager::ViewAscii, &CDrawingManager::ViewKanji,
                             &CDrawingManager::ViewKanjiBin};

// The display lines follow each other without overlap, and every word the view shows lies in
// one of them: a word outside every line would be missing from the view and the export.
void CheckLinesCoverStore() {
  std::vector<TLineRecord> lines;
  gLineItemAnaHolder->CopyLines(0, std::numeric_limits<std::int32_t>::max(), lines);
  const std::int32_t count = gVMemory->Count();
  std::int32_t next = 0;
  const auto checkGap = [&](std::int32_t end) {
    for (; next < end; ++next) {
      const CaptureWord w = gVMemory->GetWord(next);
      if (uPeliData::IsDataWord(w) || uPeliData::IsVisible(w)) {
        std::fprintf(stderr, "shown word %d (%08X) lies in no line\n", next, w);
        std::abort();
      }
    }
  };
  for (const TLineRecord& line : lines) {
    if (line.Count == 0)
      continue;
    if (line.First < next || line.Last < line.First || line.Last >= count) {
      std::fprintf(stderr, "line %d..%d after word %d of %d\n", line.First, line.Last, next - 1,
                   count);
      std::abort();
    }
    checkGap(line.First);
    next = line.Last + 1;
  }
  checkGap(count);
}

// The text rows of every line in every display format; the drawing and the export, which go
// through the same cells, once in the format Drawn. Drawing shapes text and costs far more than
// the rows, so each split draws in one format and the splits together draw in all of them.
void ShowEveryStyle(CDrawingManager& manager, std::size_t drawn, const std::string& exportFile) {
  std::vector<TLineRecord> lines;
  gLineItemAnaHolder->CopyLines(0, std::numeric_limits<std::int32_t>::max(), lines);
  std::string upper;
  std::string lower;
  std::vector<std::string> textLines;
  for (const auto style : kStyles) {
    (manager.*style)();
    for (const TLineRecord& record : lines) {
      CLineItemAna line(record);
      (void)line.GetTextRows(upper, lower);
      textLines.clear();
      line.GetTextLines(textLines);
    }
  }
  (manager.*kStyles[drawn % kStyles.size()])();
  // The first page, then the last as auto-scroll shows it.
  manager.GoToPage(0);
  manager.InvalidateView();
  manager.Draw();
  manager.SetAutoScroll(true);
  manager.InvalidateView();
  manager.Draw();
  CDrawingManager::ExportText(exportFile);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = fuzz::Dir();
  const std::string captureFile = dir + "capture.pbin";
  fuzz::WriteFile(captureFile, fuzz::Bytes(data, size));
  fuzz::CaptureScope scope(dir + "0tmp.vm");
  CDrawingManager& manager = scope.Manager();
  const bool whole = gLogAnalyzer->LoadFromFile(captureFile);
  // Only a trailing part word may be left out of a file this small.
  if (!whole && gVMemory->Count() != static_cast<std::int32_t>(size / 4))
    std::abort();
  CGlobalVars& vars = scope.Vars();
  for (int cells = 0; cells < 2; ++cells) {
    const bool on = cells == 0;
    vars.SetVisibleIdle(on);
    vars.SetVisibleTime(on);
    vars.SetVisibleLineState(on);
    vars.SetVisibleLineStatus(on ? 0xFF00 : 0x0300);
    vars.SetIdleTime(on ? 1 : 50);
    vars.NumOfCol = on ? 16 : 5;
    vars.LineNumber = on;
    manager.SetupView(fuzz::CaptureScope::kWidth, fuzz::CaptureScope::kHeight);
    for (std::size_t m = 0; m < kModes.size(); ++m) {
      vars.ViewMode = kModes[m];
      manager.Reanalyze();
      CheckLinesCoverStore();
      ShowEveryStyle(manager, m + static_cast<std::size_t>(cells) * kModes.size(),
                     dir + "export.txt");
    }
  }
  return 0;
}
