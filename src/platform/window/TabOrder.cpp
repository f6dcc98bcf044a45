/*
 * Links each neighbouring pair with QWidget::setTabOrder; fewer than two widgets change nothing.
 */
#include "platform/window/TabOrder.h"

#include <QWidget>

#include <cstddef>

namespace platform {

void SetTabOrder(const std::vector<QWidget*>& order) {
  for (std::size_t i = 1; i < order.size(); ++i)
    QWidget::setTabOrder(order[i - 1], order[i]);
}

}  // namespace platform
