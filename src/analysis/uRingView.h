#pragma once

#include "capture/uPeliData.h"
#include "settings/uGlobalVars.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace platform {
class Bitmap;
class Canvas;
}  // namespace platform

// One text row of the ring view: the entries of at most 16 bytes, as code page 932 text.
class CRingViewLine {
 public:
  static constexpr std::int32_t kMaxEntries = 16;
  // Four bytes is the widest entry ("$E9 ", "255 ", "CR  ", the white square and two blanks).
  static constexpr std::size_t kMaxText = 4 * kMaxEntries;

  // Empty, with room for a full row, so that filling it on the capture thread never allocates.
  CRingViewLine();

  void Clear();
  // Appends the entry of B in the given display format; true once the row holds kMaxEntries
  // entries or more.
  bool AddByte(std::uint8_t B, TViewStyle Style);
  // At (0, Y), in the canvas's current font and brush.
  void Draw(std::int32_t Y, platform::Canvas& Canvas) const;

  std::string FText;
  std::int32_t FCount = 0;
};

// The ring view: the data bytes of a ring capture or of long-time logging as text rows of a
// fixed screen, overwritten row by row, drawn into a bitmap of its own that is copied to the
// paint box. AddWord runs on the capture thread; everything else on the main thread.
//
// The rows, FCurRow, FCurCol and FDirty are guarded by the view's own lock: the normal sink
// calls AddWord under the capture lock, the long-time sink without it. In the locking order
// this lock comes after the capture lock and before gVMemoryLock, and nothing is taken while it
// is held. Paint holds it only to copy the rows it draws, so the capture thread never waits for
// drawing.
class CRingView {
 public:
  static constexpr std::int32_t kMaxRows = 100;

  // Target: the canvas of the paint box the bitmap is shown on, not owned; null shows nothing.
  // Starts empty and sized from the settings, and shows itself at once.
  explicit CRingView(platform::Canvas* Target);
  ~CRingView();
  CRingView(const CRingView&) = delete;
  CRingView& operator=(const CRingView&) = delete;

  // Empties every row and sizes the bitmap from the font size, the display format and the
  // ring-view size; then paints.
  void Reset();
  // Takes one word; words that are not data words leave the view untouched.
  void AddWord(CaptureWord W);
  // Draws the rows again when a word came since the last paint, then copies the bitmap to the
  // target.
  void Paint();

  // The number of rows in use: CGlobalVars::RingRow within 0 to kMaxRows.
  [[nodiscard]] static std::int32_t RowCount();

  [[nodiscard]] std::int32_t CharWidth() const { return FCharWidth; }
  [[nodiscard]] std::int32_t RowHeight() const { return FRowHeight; }
  [[nodiscard]] platform::Bitmap& GetBitmap() const { return *FBitmap; }
  // Copies taken under the lock, for a look from the main thread.
  [[nodiscard]] CRingViewLine GetLine(std::int32_t Row) const;
  [[nodiscard]] std::int32_t GetCurRow() const;
  [[nodiscard]] std::int32_t GetCurCol() const;
  // The rows and the highlighted row as the last redraw drew them.
  [[nodiscard]] const std::array<CRingViewLine, kMaxRows>& GetShownLines() const {
    return FShownLines;
  }
  [[nodiscard]] std::int32_t GetShownRow() const { return FShownRow; }

 private:
  void Redraw(std::int32_t Rows);

  bool FDirty = false;
  platform::Canvas* FTarget;
  std::unique_ptr<platform::Bitmap> FBitmap;
  std::int32_t FCharWidth = 0;
  std::int32_t FRowHeight = 0;
  std::array<CRingViewLine, kMaxRows> FLines;
  std::int32_t FCurRow = 0;
  std::int32_t FCurCol = 0;
  mutable std::mutex FLock;
  // Main thread only: what Paint copied under the lock and draws outside it.
  std::array<CRingViewLine, kMaxRows> FShownLines;
  std::int32_t FShownRow = 0;
};

// Exists only while the ring view is on.
extern CRingView* gRingView;
