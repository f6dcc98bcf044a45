#pragma once

#include "platform/draw/Canvas.h"
#include "platform/draw/Geometry.h"

#include <cstdint>

class CCanvas;

// The sizes, positions and colours of one display line, all derived from one font size, in the
// surface's logical units. Rectangles are relative to the line's origin (the header) or to a
// cell's; every field is zero until the first Setup. Main thread only.
class CDrawParameter {
 public:
  // A hundred times the largest size the dialogs offer, and far below the sizes at which the
  // metrics (3 x the size, a line with eight signal rows, a row of cells) leave 32 bits; a larger
  // size can only come from an edited settings file.
  static constexpr std::int32_t kLargestFontSize = 10000;

  // Sets the font height on the surface, then every field from the font size and from the
  // display format and signal rows of the settings. A size beyond +-kLargestFontSize counts as
  // that bound.
  void Setup(CCanvas& Canvas, std::int32_t FontSize);

  // The band of the N-th shown signal (from 1) under the received row of the cell Base.
  [[nodiscard]] platform::Rect GetSignalRowRect(std::int32_t N, const platform::Rect& Base) const;

  // The cells of a line start here.
  [[nodiscard]] std::int32_t HeaderWidth() const { return HeaderRect.Right; }

  std::int32_t Gap = 0;
  std::int32_t RowHeight = 0;
  std::int32_t FontSize = 0;
  std::int32_t CellWidth = 0;
  std::int32_t LineHeight = 0;
  platform::Rect HeaderRect;
  platform::Rect SdRect;
  platform::Rect RdRect;
  platform::Rect CellRect;
  platform::Rect TimeRect;
  platform::Rect SdErrRect;
  platform::Rect RdErrRect;
  platform::Rect OtherRect;
  platform::Color HeaderColor = 0;
  platform::Color SdColor = 0;
  platform::Color RdColor = 0;
  platform::Color IdleColor = 0;
  platform::Color TimeColor = 0;
  platform::Color SdErrColor = 0;
  platform::Color RdErrColor = 0;
  platform::Color ErrorColor = 0;
  std::int32_t NumberY = 0;
  std::int32_t LabelY = 0;
  std::int32_t LabelPitch = 0;
  std::int32_t SdTextY = 0;
  std::int32_t RdTextY = 0;
  std::int32_t CellTextY = 0;
  std::int32_t SdErrTextY = 0;
  std::int32_t RdErrTextY = 0;
  std::int32_t OtherTextY = 0;
  std::int32_t TimeTextY1 = 0;
  std::int32_t TimeTextY2 = 0;
  std::int32_t TimeTextY3 = 0;
  std::int32_t SecondTextX = 0;
  std::int32_t TextX = 0;
  std::int32_t LabelX = 0;
};

extern CDrawParameter* gDrawParameter;
