/*
 * Paints the analyzed display lines onto a virtual screen and keeps the scroll position, reading
 * the line list, the draw parameters, the settings, the analyzer and the ring view through their
 * globals. Draw skips any line marked Complete, and InvalidateLines clears that mark over an
 * inclusive range, so each later step marks only the lines it changed and the next Draw repaints
 * just those. Scrolling moves the top line and, when the screen can shift its pixels, marks only
 * the lines that newly come into view. Format and mode commands write the setting, then reanalyze
 * the lines or invalidate the page. ExportText writes every line as a text record, copying the
 * list in batches.
 */
#include "views/uDrawingManager.h"

#include "analysis/uLineItem.h"
#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "drawing/uCanvas.h"
#include "drawing/uDrawParameter.h"
#include "platform/files/FileWriter.h"
#include "settings/uGlobalVars.h"
#include "views/uVirtualScreen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

// Null until the main window creates the manager; callers check it before each call.
CDrawingManager* gDrawingManager = nullptr;

namespace {

// The most lines ExportText copies out of the list in one CopyLines call.
constexpr std::int32_t kLinesPerCopy = 4096;

// N right-aligned in a field of 10 characters, padded with blanks.
class TRecordNumber {
 public:
  // A 32-bit value needs at most 11 characters, so the 16-byte buffer always holds it.
  // ExportText's numbers start at 0 and stay below the int32 maximum, so they have at most 10
  // digits and fit the field. For example, 42 becomes eight blanks followed by "42".
  explicit TRecordNumber(std::int32_t n) {
    std::array<char, 16> digits;
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), n).ptr;
    const auto length = static_cast<std::size_t>(end - digits.data());
    FText.fill(' ');
    std::copy(digits.data(), end, FText.end() - static_cast<std::ptrdiff_t>(length));
  }
  // A view of the 10 characters, with no terminator; it is valid only while this object lives.
  [[nodiscard]] std::string_view Text() const { return {FText.data(), FText.size()}; }

 private:
  // Always exactly 10 characters and not null-terminated.
  std::array<char, 10> FText;
};

// Dereferences the global without a check, so it may be called only while the line list exists.
std::int32_t LineCount() {
  return gLineItemAnaHolder->GetCount();
}

bool IsNormalMode() {
  return gGlobalVars->DispMode.load() == TDispMode::Normal;
}

}  // namespace

// The manager owns the virtual screen, which receives the canvas and the scroll bar.
CDrawingManager::CDrawingManager(platform::Canvas* Canvas, platform::ScrollBar& ScrollBar)
    : FScreen(std::make_unique<CVirtualScreen>(Canvas, ScrollBar)) {}

CDrawingManager::~CDrawingManager() = default;

CCanvas& CDrawingManager::GetCanvas() const {
  return FScreen->GetCanvas();
}

// Requires the line list and the draw parameters to exist.
void CDrawingManager::Draw() {
  CLineItemAnaHolder& lines = *gLineItemAnaHolder;
  // The line count is set first so that FollowEnd computes the last page from the current list.
  FScreen->SetLineCount(lines.GetCount());
  if (FAutoScroll)
    FollowEnd();
  CCanvas& canvas = FScreen->GetCanvas();
  const CDrawParameter& dp = *gDrawParameter;
  const std::int32_t top = FScreen->GetTopLine();
  const std::int32_t lpp = FScreen->GetLinesPerPage();
  // Counted by rows, not by line index: a page near the largest index has rows past it.
  for (std::int32_t row = 0; row < lpp; ++row) {
    // The sum is 64-bit so it cannot overflow. With top 2147483640 and 20 rows, rows 8 to 19 lie
    // past the largest index and are cleared.
    const std::int64_t i = std::int64_t{top} + row;
    // One copy of the line under the list's lock: lines appended meanwhile are drawn when they
    // fall on the page, and the capture thread never waits for the drawing.
    std::optional<CLineItemAna> line;
    if (i <= std::numeric_limits<std::int32_t>::max())
      line = lines.GetItem(static_cast<std::int32_t>(i));
    // A row past the end of the list is blanked.
    if (!line) {
      FScreen->ClearRow(row);
      continue;
    }
    // A line marked Complete is skipped, so its row keeps what it already shows.
    if (line->Complete)
      continue;
    FScreen->ClearRow(row);
    // The head is drawn at x 0 and the body at HeaderWidth, each at y = row × LineHeight (row 3
    // with line height 16 sits at y 48).
    canvas.SetOffset({0, row * dp.LineHeight});
    line->DrawHead(canvas, static_cast<std::int32_t>(i), dp);
    canvas.SetOffset({dp.HeaderWidth(), row * dp.LineHeight});
    line->DrawBody(canvas, dp);
  }
  FScreen->ClearBelowRows();
  // Outside Normal mode the canvas is not copied to its target here.
  if (IsNormalMode())
    canvas.DrawToTarget();
}

// The lines on the current page are marked before the metrics change, so they are repainted with
// the new font size and line height once the screen is resized.
void CDrawingManager::SetupView(std::int32_t Width, std::int32_t Height) {
  InvalidateLines(FScreen->GetTopLine(), FScreen->GetBottomLine());
  gDrawParameter->Setup(FScreen->GetCanvas(), gGlobalVars->GetFontSize());
  FScreen->Resize(LineCount(), Width, Height);
}

void CDrawingManager::SetScreenMode() {
  FScreen->GetCanvas().SetScreenMode(1.0);
}

// An empty range, such as one from a view with no lines, is ignored; otherwise both ends are
// included.
void CDrawingManager::InvalidateLines(std::int32_t FromLine, std::int32_t ToLine) {
  if (FromLine > ToLine)
    return;
  gLineItemAnaHolder->ClearComplete(FromLine, ToLine);
}

void CDrawingManager::InvalidateView() {
  InvalidateLines(FScreen->GetTopLine(), FScreen->GetBottomLine());
  const std::int32_t count = LineCount();
  // When the list shrank below the top, the top moves to the last line: with 100 lines and top 150
  // it becomes 99. With 0 lines it becomes -1.
  if (count <= FScreen->GetTopLine())
    FScreen->SetTopLine(count - 1);
  // The lines may have been rebuilt: the bar takes their range now, not at the next tick.
  FScreen->SetLineCount(count);
}

void CDrawingManager::InvalidateRect(const platform::Rect& R) {
  const std::int32_t lh = gDrawParameter->LineHeight;
  // Before the first layout there is no line height and nothing drawn to mark.
  if (!IsNormalMode() || lh <= 0)
    return;
  const std::int32_t top = FScreen->GetTopLine();
  InvalidateLines(CVirtualScreen::AddLines(top, R.Top / lh),
                  CVirtualScreen::AddLines(top, R.Bottom / lh));
}

// An equal line does nothing, which keeps the current pixels.
void CDrawingManager::ScrollTo(std::int32_t Line) {
  const std::int32_t top = FScreen->GetTopLine();
  if (Line < top) {
    ScrollUpTo(Line);
  } else if (Line > top) {
    ScrollDownTo(Line);
  }
}

void CDrawingManager::ScrollUpTo(std::int32_t NewTop) {
  const std::int32_t top = FScreen->GetTopLine();
  const std::int32_t newBottom = CVirtualScreen::AddLines(NewTop, FScreen->GetLinesPerPage() - 1);
  if (newBottom < top) {
    FScreen->SetTopLine(NewTop);
    InvalidateLines(NewTop, newBottom);
    return;
  }
  InvalidateLines(NewTop, top - 1);
  // When the screen cannot shift its pixels, the whole new page is marked instead.
  if (!FScreen->ScrollLines(top - NewTop))
    InvalidateLines(NewTop, newBottom);
  FScreen->SetTopLine(NewTop);
}

void CDrawingManager::ScrollDownTo(std::int32_t NewTop) {
  const std::int32_t top = FScreen->GetTopLine();
  const std::int32_t bottom = FScreen->GetBottomLine();
  const std::int32_t newBottom = CVirtualScreen::AddLines(NewTop, FScreen->GetLinesPerPage() - 1);
  if (NewTop > bottom) {
    FScreen->SetTopLine(NewTop);
    InvalidateLines(NewTop, newBottom);
    return;
  }
  // A bottom at the largest index has nothing below it to come into view.
  if (bottom < newBottom)
    InvalidateLines(bottom + 1, newBottom);
  if (!FScreen->ScrollLines(top - NewTop))
    InvalidateLines(NewTop, newBottom);
  FScreen->SetTopLine(NewTop);
}

// Follows the end only in Normal mode, so auto-scroll leaves the print preview's position alone.
void CDrawingManager::FollowEnd() {
  if (!IsNormalMode())
    return;
  ScrollToLastPage();
}

void CDrawingManager::ScrollToLastPage() {
  const std::int32_t count = LineCount();
  // The preview's pages start at multiples of its page length, and its rendering moves the top
  // line to the start of its page.
  if (gGlobalVars->DispMode.load() == TDispMode::Print) {
    ScrollTo(std::max(count - 1, 0));
    return;
  }
  const std::int32_t lpp = FScreen->GetLinesPerPage();
  // With 1000 lines and 40 lines per page the top becomes 960. When every line fits on one page,
  // the top is 0.
  ScrollTo(count > lpp ? count - lpp : 0);
}

// Pulls the view back once the list has shrunk to the top line or below it.
void CDrawingManager::ScrollBackFromPastEnd() {
  if (FScreen->GetTopLine() >= LineCount())
    ScrollToLastPage();
}

// A negative index means no hit. Auto-scroll is turned off so that the next Draw does not jump
// back to the end.
void CDrawingManager::GoToFirstMatch() {
  const std::int32_t i = gLineItemAnaHolder->FindHitLine();
  if (i < 0)
    return;
  FAutoScroll = false;
  ScrollTo(i);
}

// Rounds up: with 40 lines per page, 1000 lines give 25 pages and 1001 give 26. It returns 0
// before the first layout.
std::int32_t CDrawingManager::GetPageCount() const {
  const std::int32_t lpp = FScreen->GetLinesPerPage();
  if (lpp <= 0)
    return 0;
  const std::int32_t count = LineCount();
  return count / lpp + (count % lpp != 0 ? 1 : 0);
}

// Counts from 1: top 80 with 40 lines per page is page 3. It returns 1 before the first layout.
std::int32_t CDrawingManager::GetCurrentPage() const {
  const std::int32_t lpp = FScreen->GetLinesPerPage();
  return lpp <= 0 ? 1 : FScreen->GetTopLine() / lpp + 1;
}

void CDrawingManager::GoToPage(std::int32_t Page) {
  FAutoScroll = false;
  ScrollTo(Page * FScreen->GetLinesPerPage());
}

// Moves only when the next page's first line exists. It repaints the whole page rather than
// shifting pixels.
void CDrawingManager::NextPage() {
  FAutoScroll = false;
  const std::int32_t next =
      CVirtualScreen::AddLines(FScreen->GetTopLine(), FScreen->GetLinesPerPage());
  if (next < LineCount()) {
    FScreen->SetTopLine(next);
    InvalidateView();
  }
}

// Moves only by a whole page: from top 10 with 40 lines per page it stays where it is rather than
// going to 0.
void CDrawingManager::PrevPage() {
  FAutoScroll = false;
  const std::int32_t previous =
      CVirtualScreen::AddLines(FScreen->GetTopLine(), -FScreen->GetLinesPerPage());
  if (previous >= 0) {
    FScreen->SetTopLine(previous);
    InvalidateView();
  }
}

void CDrawingManager::SetViewStyle(TViewStyle Style) {
  gGlobalVars->SetViewStyle(static_cast<std::uint8_t>(Style));
  // The format changes the cells' width in KanjiBin, never the line height: no new page size.
  gDrawParameter->Setup(FScreen->GetCanvas(), gGlobalVars->GetFontSize());
  InvalidateView();
}

void CDrawingManager::ViewHex() {
  SetViewStyle(TViewStyle::Hex);
}

void CDrawingManager::ViewDec() {
  SetViewStyle(TViewStyle::Dec);
}

void CDrawingManager::ViewAscii() {
  SetViewStyle(TViewStyle::Ascii);
}

void CDrawingManager::ViewKanji() {
  SetViewStyle(TViewStyle::Kanji);
}

void CDrawingManager::ViewKanjiBin() {
  SetViewStyle(TViewStyle::KanjiBin);
}

// Shown idle cells and time stamps change the lines themselves, so the list is rebuilt.
// ToggleLineState only invalidates, and its caller sets up the view again for the new line height.
void CDrawingManager::ToggleIdle() {
  gGlobalVars->SetVisibleIdle(!gGlobalVars->VisibleIdle);
  Reanalyze();
}

void CDrawingManager::ToggleTime() {
  gGlobalVars->SetVisibleTime(!gGlobalVars->VisibleTime);
  Reanalyze();
}

void CDrawingManager::ToggleLineState() {
  gGlobalVars->SetVisibleLineState(!gGlobalVars->VisibleLineState);
  InvalidateView();
}

// Choosing the current mode again skips the rebuild.
void CDrawingManager::SetViewMode(TViewMode Mode) {
  if (gGlobalVars->ViewMode.load() == Mode)
    return;
  gGlobalVars->ViewMode = Mode;
  Reanalyze();
}

void CDrawingManager::ViewModeHeap() {
  SetViewMode(TViewMode::Heap);
}

void CDrawingManager::ViewModeSeparateTarget() {
  SetViewMode(TViewMode::SeparateTarget);
}

void CDrawingManager::ViewModeCr() {
  SetViewMode(TViewMode::Cr);
}

void CDrawingManager::ViewModeLf() {
  SetViewMode(TViewMode::Lf);
}

// Rebuilds the lines, then InvalidateView clamps the top and gives the scroll bar the new count.
void CDrawingManager::Reanalyze() {
  gLogAnalyzer->Reanalyze();
  InvalidateView();
}

void CDrawingManager::ReanalyzeWithRing() {
  gLogAnalyzer->MergeRing();
  InvalidateView();
}

void CDrawingManager::PaintRingView() {
  if (gRingView != nullptr)
    gRingView->Paint();
}

// An empty list returns before the file is opened, so no file is written. Each record is written
// as two CRLF lines, "<number> SD:<upper>" and "<number> RD:<lower>", followed by a blank line.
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
    // An empty batch, as from a list that shrank during the export, ends the loop instead of
    // spinning.
    if (batch.empty())
      break;
    for (const TLineRecord& item : batch) {
      CLineItemAna line(item);
      // Lines without text rows are skipped and take no number, so record numbers run without
      // gaps.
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
    // Advances by what was actually copied, which may be fewer lines than were asked for.
    at += static_cast<std::int32_t>(batch.size());
  }
  file.Close();
}
