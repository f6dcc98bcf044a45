#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

class CCanvas;
class CVirtualScreen;
enum class TViewMode : std::uint8_t;
enum class TViewStyle : std::uint8_t;

namespace platform {
class Canvas;
class ScrollBar;
}  // namespace platform

// The controller of the line view: draws the visible display lines, on each tick only those
// without their Complete flag; scrolls by moving the image already drawn, pages, follows the
// end of a growing capture, and carries out the view commands. None of the scrolling and paging
// operations draws; the caller draws afterwards. Main thread only.
//
// Wiring for the main window: create it on the paint box's canvas (platform::PaintBox::
// GetCanvas) and the wrapper of the vertical scroll bar, run SetupView with the paint box's size
// and again on every resize, call Draw on every tick in the normal display mode, and move the
// view with ScrollUpTo / ScrollDownTo when the user moves the bar. The paint box shows the last
// bitmap drawn on it by itself; its OnPaint reports only the repaints it did not ask for, so
// passing them to InvalidateRect redraws uncovered lines once, not on every tick.
class CDrawingManager {
 public:
  // Canvas may be null: the view is then drawn but shown nowhere.
  CDrawingManager(platform::Canvas* Canvas, platform::ScrollBar& ScrollBar);
  ~CDrawingManager();
  CDrawingManager(const CDrawingManager&) = delete;
  CDrawingManager& operator=(const CDrawingManager&) = delete;

  void Draw();
  // A new layout for a drawing area of Width x Height logical units.
  void SetupView(std::int32_t Width, std::int32_t Height);
  void SetScreenMode();

  void InvalidateLines(std::int32_t FromLine, std::int32_t ToLine);
  void InvalidateView();
  // R in paint-box pixels; only in the normal display mode.
  void InvalidateRect(const platform::Rect& R);

  void ScrollTo(std::int32_t Line);
  void ScrollUpTo(std::int32_t NewTop);
  void ScrollDownTo(std::int32_t NewTop);
  void FollowEnd();
  // The last page: in the line view its last LPP lines, from line 0 while every line fits; in
  // the preview the last line, whose page the preview shows.
  void ScrollToLastPage();
  // A top line past the last line, as a shorter capture leaves it, moves to the last page.
  void ScrollBackFromPastEnd();
  void GoToFirstMatch();

  [[nodiscard]] std::int32_t GetPageCount() const;
  [[nodiscard]] std::int32_t GetCurrentPage() const;
  // Page counts from 0.
  void GoToPage(std::int32_t Page);
  void NextPage();
  void PrevPage();

  // The display formats recompute the metrics; the other commands re-split the lines where
  // the table of commands says so. None of them draws.
  void ViewHex();
  void ViewDec();
  void ViewAscii();
  void ViewKanji();
  void ViewKanjiBin();
  void ToggleIdle();
  void ToggleTime();
  // The caller runs SetupView next, since the line height changes.
  void ToggleLineState();
  void ViewModeHeap();
  void ViewModeSeparateTarget();
  void ViewModeCr();
  void ViewModeLf();
  void Reanalyze();
  void ReanalyzeWithRing();

  // In the ring display mode, instead of Draw.
  void PaintRingView();

  // Print preview and printing, in the print display mode, so that the lines are laid out with
  // the print font size. A page is LPP lines from a multiple of LPP, in printer dots; every
  // operation first moves Top to the start of its page. Without a usable printer they raise
  // platform::PrinterError.
  //
  // The page that holds Top as a picture of the whole sheet in the preview bitmap, saved as the
  // preview file beside the executable; raises platform::FileError when it cannot be written.
  void RenderPreview();
  // The current file name right-aligned in the header band, "page/count" centred in the footer.
  void DrawHeaderFooter();
  // The page that holds Top as one print job; the job ends also when the drawing fails.
  void PrintCurrentPage();
  void PrintAll();
  // Pages from 0, both included, each its own job, or all in one job when the printer has an
  // output file; the range is cut at the last page of the printer's layout, which may differ
  // from the preview's. Leaves Top at the last page printed and auto-scroll off.
  void PrintPages(std::int32_t FromPage, std::int32_t ToPage);

  // Writes every display line that shows a word as one record: its number right-aligned in 10
  // columns, " SD:" and the sent row, CR LF, the number, " RD:" and the received row, CR LF, and
  // an empty line. An existing file is replaced. Raises platform::FileError naming the file
  // when it cannot be created or written; what was written until then stays. Lines added while
  // it runs are not exported. Uses nothing of the view's state.
  static void ExportText(const std::string& fileName);

  [[nodiscard]] bool GetAutoScroll() const { return FAutoScroll; }
  void SetAutoScroll(bool AutoScroll) { FAutoScroll = AutoScroll; }
  [[nodiscard]] CVirtualScreen& GetScreen() const { return *FScreen; }
  [[nodiscard]] CCanvas& GetCanvas() const;

 private:
  class TPrintJobs;

  void SetViewStyle(TViewStyle Style);
  void SetViewMode(TViewMode Mode);
  // The pages in printer dots on the current printer as it stands, in printer mode.
  void LayOutForPrinter();
  // That layout, Top at the start of its page and every line of the page to be drawn.
  void LayOutPrintedPage();
  // The page that holds Top, laid out for the printer, on a sheet of Jobs.
  void PrintPage(TPrintJobs& Jobs);

  std::unique_ptr<CVirtualScreen> FScreen;
  bool FAutoScroll = true;
};

// Created when the main window is first shown.
extern CDrawingManager* gDrawingManager;
