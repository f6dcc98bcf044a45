#pragma once

#include <cstdint>

class QScrollBar;

namespace platform {

// A scroll bar as the line view drives it: a position kept within Min..Max by the bar, a page
// step and a line step. The widget belongs to the window; this only refers to it.
class ScrollBar {
 public:
  explicit ScrollBar(QScrollBar& bar) : FBar(bar) {}
  ScrollBar(const ScrollBar&) = delete;
  ScrollBar& operator=(const ScrollBar&) = delete;

  void SetPosition(std::int32_t position);
  [[nodiscard]] std::int32_t Position() const;
  // Lowering the maximum below the position moves the position down with it.
  void SetMax(std::int32_t max);
  [[nodiscard]] std::int32_t Max() const;
  [[nodiscard]] std::int32_t Min() const;
  void SetLargeChange(std::int32_t step);
  [[nodiscard]] std::int32_t LargeChange() const;
  void SetSmallChange(std::int32_t step);
  [[nodiscard]] std::int32_t SmallChange() const;

 private:
  QScrollBar& FBar;
};

}  // namespace platform
