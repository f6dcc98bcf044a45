#include "platform/MenuBarSelection.h"

#include <QApplication>
#include <QMenuBar>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

namespace platform {
namespace {

// Draws a selected title of a focused menu bar as the style draws the title of an open menu.
class KeyboardSelectionStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (element == CE_MenuBarItem && item != nullptr && widget != nullptr && widget->hasFocus() &&
        (item->state & State_Selected) != 0) {
      QStyleOptionMenuItem open = *item;
      open.state |= State_Sunken;
      QProxyStyle::drawControl(element, &open, painter, widget);
      return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

}  // namespace

void ShowKeyboardSelection(QMenuBar& bar) {
  // A style of its own on the application's kind; the bar owns it, the proxy its base.
  auto* style = new KeyboardSelectionStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(&bar);
  bar.setStyle(style);
}

}  // namespace platform
