#include "support/GuiApp.h"

#include <QApplication>

namespace test_support {

void EnsureGuiApp() {
  if (QCoreApplication::instance() != nullptr)
    return;
  static int argc = 1;
  static char name[] = "monitor-test";
  static char* argv[] = {name, nullptr};
  // Never destroyed: static objects that hold fonts or printers may outlive main's locals.
  new QApplication(argc, argv);
}

}  // namespace test_support
