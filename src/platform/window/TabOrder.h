#pragma once

#include <vector>

class QWidget;

namespace platform {

// Tab moves through the widgets in the order given, the last one going on to the first; the
// widgets belong to one window, and any of its widgets that takes Tab must be among them.
// Widgets that are hidden or disabled at the moment are passed over, as Tab always does.
void SetTabOrder(const std::vector<QWidget*>& order);

}  // namespace platform
