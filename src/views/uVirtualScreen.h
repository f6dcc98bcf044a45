#pragma once

#include "platform/draw/Geometry.h"

#include <cstdint>
#include <memory>

class CCanvas;

namespace platform {
class Canvas;
class ScrollBar;
}  // namespace platform

// The window of whole display lines that the line view shows: the first visible line, how many
// whole lines fit, the scroll bar kept in step with them, and the image moved and cleared by
// whole rows. Heights are multiples of the line height of gDrawParameter, read at each call.
// It owns the drawing surface and knows nothing of the lines themselves. Main thread only.
class CVirtualScreen {
 public:
  // Canvas: the paint box's canvas, which the surface shows its screen bitmap on.
  CVirtualScreen(platform::Canvas* Canvas, platform::ScrollBar& ScrollBar);
  ~CVirtualScreen();
  CVirtualScreen(const CVirtualScreen&) = delete;
  CVirtualScreen& operator=(const CVirtualScreen&) = delete;

  // The bar shows the line clamped to its range; FTopLine keeps it as given.
  void SetTopLine(std::int32_t Line);
  void Resize(std::int32_t LineCount, std::int32_t Width, std::int32_t Height);
  void SetLineCount(std::int32_t LineCount);
  // Whole lines, down for a positive Delta; the uncovered band keeps its old pixels. False, with
  // nothing moved, at a pixel ratio where the lines would not land on whole device pixels: the
  // page is to be drawn afresh instead.
  bool ScrollLines(std::int32_t Delta);
  void ClearRow(std::int32_t Row);
  void ClearBelowRows();
  [[nodiscard]] std::int32_t GetBottomLine() const { return AddLines(FTopLine, FLinesPerPage - 1); }
  void AlignTopLineToPage();

  [[nodiscard]] CCanvas& GetCanvas() const { return *FCanvas; }
  [[nodiscard]] std::int32_t GetTopLine() const { return FTopLine; }
  [[nodiscard]] std::int32_t GetLinesPerPage() const { return FLinesPerPage; }
  [[nodiscard]] const platform::Rect& GetClientRect() const { return FClientRect; }

  // Line + Count, held within the 32-bit line indices: a page that starts near the largest
  // index ends there, since no line lies beyond it.
  [[nodiscard]] static std::int32_t AddLines(std::int32_t Line, std::int32_t Count);

 private:
  // The bar's range 0..Max and steps for the page; the bar then shows the top line again.
  void SetScrollRange(std::int32_t Max);

  std::unique_ptr<CCanvas> FCanvas;
  platform::ScrollBar* FScrollBar;
  std::int32_t FTopLine = 0;
  std::int32_t FLinesPerPage = 0;
  platform::Rect FClientRect;
};
