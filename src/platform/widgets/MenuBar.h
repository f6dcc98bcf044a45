#pragma once

#include <QMenuBar>

class QAction;
class QStyleOptionMenuItem;
class QWidget;

namespace platform {

// The main window's menu bar, with what its keyboard use needs beyond the toolkit's.
class MenuBar : public QMenuBar {
 public:
  explicit MenuBar(QWidget* parent);

  // The bar takes the focus for its keyboard navigation and ends that navigation when the
  // window loses the keyboard, yet stays the window's focus widget: when the window is active
  // again, Focus, its focus widget, takes no key if it is such a bar, and the toolkit would give
  // the keys back to it.
  [[nodiscard]] static bool HoldsFocusWithoutKeys(const QWidget* focus);

 protected:
  // Shows the selected title while the bar has the keyboard without an open menu (after Alt,
  // or after Escape closed a menu) as the application's style draws the title of an open menu:
  // some styles mark a title only while its menu is open, which leaves no sign on screen of
  // where the keys go.
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace platform
