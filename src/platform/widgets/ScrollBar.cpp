/*
 * Forwards each call to the referenced QScrollBar: position to its value, Max and Min to its
 * range, LargeChange to its page step and SmallChange to its single step; the bar itself clamps
 * values to its range.
 */
#include "platform/widgets/ScrollBar.h"

#include <QScrollBar>

namespace platform {

void ScrollBar::SetPosition(std::int32_t position) {
  FBar.setValue(position);
}

std::int32_t ScrollBar::Position() const {
  return FBar.value();
}

void ScrollBar::SetMax(std::int32_t max) {
  FBar.setMaximum(max);
}

std::int32_t ScrollBar::Max() const {
  return FBar.maximum();
}

std::int32_t ScrollBar::Min() const {
  return FBar.minimum();
}

void ScrollBar::SetLargeChange(std::int32_t step) {
  FBar.setPageStep(step);
}

std::int32_t ScrollBar::LargeChange() const {
  return FBar.pageStep();
}

void ScrollBar::SetSmallChange(std::int32_t step) {
  FBar.setSingleStep(step);
}

std::int32_t ScrollBar::SmallChange() const {
  return FBar.singleStep();
}

}  // namespace platform
