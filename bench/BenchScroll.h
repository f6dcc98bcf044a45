#pragma once

#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <cstdint>

// One step of the scrolling benchmarks, alternately one line down and one line up, followed by
// the redraw of the uncovered line.
inline void ScrollOneLineAndDraw(CDrawingManager& manager, bool& down) {
  const std::int32_t top = manager.GetScreen().GetTopLine();
  if (down) {
    manager.ScrollDownTo(top + 1);
  } else {
    manager.ScrollUpTo(top - 1);
  }
  down = !down;
  manager.Draw();
}
