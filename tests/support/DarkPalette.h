#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace test_support {

// A dark palette for the application while it lives, as a dark desktop theme gives one; the
// palette before comes back at its end.
class DarkPalette {
 public:
  DarkPalette() : FBefore(QApplication::palette()) {
    QPalette dark;
    const QColor ground(0x32, 0x32, 0x32);
    const QColor text(0xF0, 0xF0, 0xF0);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
      dark.setColor(role, ground);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
      dark.setColor(role, text);
    QApplication::setPalette(dark);
  }
  ~DarkPalette() { QApplication::setPalette(FBefore); }
  DarkPalette(const DarkPalette&) = delete;
  DarkPalette& operator=(const DarkPalette&) = delete;

 private:
  QPalette FBefore;
};

}  // namespace test_support
