#include "platform/widgets/MenuBar.h"

#include "support/GuiApp.h"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window whose menu bar has two menus.
struct MenuWindow {
  explicit MenuWindow(bool showSelection) {
    if (showSelection)
      Window.setMenuBar(new platform::MenuBar(&Window));
    Window.menuBar()->addMenu("&File")->addAction("New");
    Window.menuBar()->addMenu("&View")->addAction("Hex");
    Window.resize(300, 200);
  }
  bool App = (test_support::EnsureGuiApp(), true);
  QMainWindow Window;
};

// Pixels of the bar's first title in the highlight colour.
int HighlightedPixels(QMenuBar& bar) {
  const QRect title = bar.actionGeometry(bar.actions().front());
  const QImage image = bar.grab(title).toImage();
  const QRgb highlight = bar.palette().highlight().color().rgb();
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x)
      n += image.pixel(x, y) == highlight ? 1 : 0;
  }
  return n;
}

TEST(MenuBar, AltAloneSelectsTheFirstTitleVisiblyOnlyOnTheProgramsBar) {
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown);
    MenuWindow w(shown);
    w.Window.show();
    w.Window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.Window));
    QMenuBar& bar = *w.Window.menuBar();
    // The application's own style draws it, whichever that is.
    EXPECT_EQ(bar.style(), QApplication::style());
    EXPECT_EQ(HighlightedPixels(bar), 0);
    // Alt pressed and released alone: the bar takes the keyboard without opening a menu.
    QTest::keyPress(&w.Window, Qt::Key_Alt);
    QTest::keyRelease(&w.Window, Qt::Key_Alt);
    ASSERT_TRUE(bar.hasFocus());
    ASSERT_EQ(bar.activeAction(), bar.actions().front());
    if (shown)
      EXPECT_GT(HighlightedPixels(bar), 0);
    else
      EXPECT_EQ(HighlightedPixels(bar), 0);
  }
}

}  // namespace
