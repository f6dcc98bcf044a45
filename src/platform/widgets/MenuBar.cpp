/*
 * A menu bar that also draws its selected item sunken while the bar itself has focus.
 * HoldsFocusWithoutKeys is true for any menu bar widget.
 */
#include "platform/widgets/MenuBar.h"

#include <QStyle>
#include <QStyleOptionMenuItem>

namespace platform {

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent) {}

bool MenuBar::HoldsFocusWithoutKeys(const QWidget* focus) {
  return qobject_cast<const QMenuBar*>(focus) != nullptr;
}

void MenuBar::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
  QMenuBar::initStyleOption(option, action);
  if (hasFocus() && (option->state & QStyle::State_Selected) != 0)
    option->state |= QStyle::State_Sunken;
}

}  // namespace platform
