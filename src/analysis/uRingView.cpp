#include "analysis/uRingView.h"

#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/draw/Canvas.h"
#include "platform/window/Screen.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

CRingView* gRingView = nullptr;

namespace {

constexpr platform::Color kCurrentRowColor = 0xC0FFC0;

// Far beyond any screen; keeps a ring-view size or font size from an edited settings file from
// asking for a bitmap that cannot be allocated.
constexpr std::int64_t kMaxBitmapSide = 8192;

constexpr std::size_t kEntryWidth = 4;

// The text cut or padded with blanks to four bytes.
void AppendEntry(std::string& text, std::string_view entry) {
  entry = entry.substr(0, std::min(entry.size(), kEntryWidth));
  text.append(entry);
  text.append(kEntryWidth - entry.size(), ' ');
}

void AppendHex(std::string& text, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char entry[] = {'$', kDigits[b >> 4], kDigits[b & 0x0F], ' '};
  text.append(entry, sizeof entry);
}

void AppendDec(std::string& text, std::uint8_t b) {
  char digits[3];
  std::size_t n = 0;
  if (b >= 100)
    digits[n++] = static_cast<char>('0' + b / 100);
  if (b >= 10)
    digits[n++] = static_cast<char>('0' + b / 10 % 10);
  digits[n++] = static_cast<char>('0' + b % 10);
  AppendEntry(text, std::string_view(digits, n));
}

// In the Shift-JIS formats a row is the raw byte sequence, so only its 16-entry limit and the
// line-end byte end it; the other formats also stop at the ring view's width.
bool EndsAtRingCol(TViewStyle style) {
  return style == TViewStyle::Hex || style == TViewStyle::Dec || style == TViewStyle::Ascii;
}

// Bitmap characters per byte of the ring view's width. Hex takes 3 although its entries are four
// characters wide.
std::int64_t CharsPerColumn(TViewStyle style) {
  switch (style) {
    case TViewStyle::Hex:
      return 3;
    case TViewStyle::Dec:
    case TViewStyle::Ascii:
      return 4;
    default:
      return 1;
  }
}

// A point size in pixels of the screen, rounded to the nearest as the platform's own conversion
// does it.
std::int32_t PointsToPixels(std::int32_t points) {
  const std::int64_t product = static_cast<std::int64_t>(points) * platform::ScreenPixelsPerInch();
  const std::int64_t half = product >= 0 ? 36 : -36;
  return static_cast<std::int32_t>((product + half) / 72);
}

std::int32_t BitmapSide(std::int64_t pixels) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(pixels, 0, kMaxBitmapSide));
}

}  // namespace

CRingViewLine::CRingViewLine() {
  FText.reserve(kMaxText);
}

void CRingViewLine::Clear() {
  FCount = 0;
  FText.clear();
}

bool CRingViewLine::AddByte(std::uint8_t B, TViewStyle Style) {
  switch (Style) {
    case TViewStyle::Hex:
      AppendHex(FText, B);
      break;
    case TViewStyle::Dec:
      AppendDec(FText, B);
      break;
    case TViewStyle::Ascii:
      if (B <= 127)
        AppendEntry(FText, uPeliData::CharName[B]);
      else
        AppendHex(FText, B);
      break;
    default:
      FText.push_back(static_cast<char>(B));
      break;
  }
  ++FCount;
  return FCount >= kMaxEntries;
}

void CRingViewLine::Draw(std::int32_t Y, platform::Canvas& Canvas) const {
  Canvas.TextOut(0, Y, FText);
}

CRingView::CRingView(platform::Canvas* Target)
    : FTarget(Target), FBitmap(std::make_unique<platform::Bitmap>()) {
  Reset();
}

CRingView::~CRingView() = default;

std::int32_t CRingView::RowCount() {
  return std::clamp(gGlobalVars->RingRow.load(), 0, kMaxRows);
}

void CRingView::Reset() {
  {
    const std::lock_guard lock(FLock);
    FCurRow = 0;
    FCurCol = 0;
    for (CRingViewLine& line : FLines)
      line.Clear();
    FDirty = true;
  }
  const TViewStyle style = gGlobalVars->ViewStyle;
  // The bound of the line metrics holds here too: rows of a larger font would overflow their
  // positions.
  const std::int32_t size =
      std::clamp(gGlobalVars->GetFontSize(), -CDrawParameter::kLargestFontSize,
                 CDrawParameter::kLargestFontSize);
  const std::int32_t pixels = PointsToPixels(size);
  FRowHeight = std::abs(pixels);
  platform::Canvas& canvas = FBitmap->GetCanvas();
  canvas.SetFontHeight(FRowHeight);
  canvas.SetFontColor(platform::clBlack);
  FCharWidth = canvas.TextWidth("X");
  FBitmap->SetSize(
      BitmapSide(std::int64_t{gGlobalVars->RingCol} * FCharWidth * CharsPerColumn(style)),
      BitmapSide(std::int64_t{RowCount()} * FRowHeight));
  Paint();
}

void CRingView::AddWord(CaptureWord W) {
  if (!uPeliData::IsDataWord(W))
    return;
  // The settings are the main thread's; each is read once, before the lock.
  const TViewStyle style = gGlobalVars->ViewStyle;
  const TViewMode mode = gGlobalVars->ViewMode;
  const std::int32_t ringCol = gGlobalVars->RingCol;
  const std::int32_t rows = RowCount();
  const auto b = static_cast<std::uint8_t>(uPeliData::LowByte(W));

  const std::lock_guard lock(FLock);
  FDirty = true;
  bool ends = false;
  if ((mode == TViewMode::Cr && b == 13) || (mode == TViewMode::Lf && b == 10))
    ends = true;
  else
    ends = FLines[static_cast<std::size_t>(FCurRow)].AddByte(b, style);
  ++FCurCol;
  if (EndsAtRingCol(style) && FCurCol >= ringCol)
    ends = true;
  if (!ends)
    return;
  // At or beyond the last row: the row count may have shrunk since the last Reset.
  FCurRow = FCurRow + 1 >= rows ? 0 : FCurRow + 1;
  FLines[static_cast<std::size_t>(FCurRow)].Clear();
  FCurCol = 0;
}

void CRingView::Paint() {
  const std::int32_t rows = RowCount();
  bool dirty = false;
  {
    const std::lock_guard lock(FLock);
    dirty = FDirty;
    if (dirty) {
      FDirty = false;
      // Copies into strings that already have room for a full row: no allocation here.
      for (std::int32_t r = 0; r < rows; ++r)
        FShownLines[static_cast<std::size_t>(r)] = FLines[static_cast<std::size_t>(r)];
      FShownRow = FCurRow;
    }
  }
  // The screen's own pixels: also when the window has gone to a screen of another ratio.
  const double ratio = FTarget != nullptr ? FTarget->PixelRatio() : 1.0;
  if (ratio != FBitmap->PixelRatio()) {
    FBitmap->SetPixelRatio(ratio);
    dirty = true;
  }
  if (dirty)
    Redraw(rows);
  if (FTarget != nullptr)
    FTarget->Draw(0, 0, *FBitmap);
}

void CRingView::Redraw(std::int32_t Rows) {
  platform::Canvas& canvas = FBitmap->GetCanvas();
  const std::int32_t width = FBitmap->Width();
  canvas.SetBrushColor(platform::clWhite);
  canvas.FillRect({0, 0, width, FBitmap->Height()});
  for (std::int32_t r = 0; r < Rows; ++r) {
    const std::int32_t y = r * FRowHeight;
    if (r == FShownRow) {
      canvas.SetBrushColor(kCurrentRowColor);
      canvas.FillRect({0, y, width, y + FRowHeight});
    } else {
      canvas.SetBrushColor(platform::clWhite);
    }
    FShownLines[static_cast<std::size_t>(r)].Draw(y, canvas);
  }
}

CRingViewLine CRingView::GetLine(std::int32_t Row) const {
  const std::lock_guard lock(FLock);
  return FLines[static_cast<std::size_t>(Row)];
}

std::int32_t CRingView::GetCurRow() const {
  const std::lock_guard lock(FLock);
  return FCurRow;
}

std::int32_t CRingView::GetCurCol() const {
  const std::lock_guard lock(FLock);
  return FCurCol;
}
