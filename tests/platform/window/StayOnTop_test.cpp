/*
 * Checks that SetStayOnTop switches the stay-on-top hint on both the widget and its native window
 * without giving a shown window a new native window, hiding it or dropping its maximized state,
 * which a plain QWidget::setWindowFlags call on a shown widget would hide.
 */
#include "platform/window/StayOnTop.h"

#include "support/GuiApp.h"

#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

TEST(StayOnTop, AShownWindowKeepsItsWindowOfTheWindowSystemAndItsState) {
  test_support::EnsureGuiApp();
  QWidget window;
  platform::SetStayOnTop(window, true);
  EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  window.show();
  ASSERT_NE(window.windowHandle(), nullptr);
  EXPECT_TRUE(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
  window.setWindowState(Qt::WindowMaximized);
  // These are taken after the window is shown and maximized, so each toggle below is compared with
  // the live window.
  const QWindow* native = window.windowHandle();
  const WId id = window.winId();
  for (const bool onTop : {false, true, false}) {
    platform::SetStayOnTop(window, onTop);
    EXPECT_EQ(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    EXPECT_EQ(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), onTop);
    EXPECT_EQ(window.windowHandle(), native);
    EXPECT_EQ(window.winId(), id);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowState(), Qt::WindowMaximized);
  }
}

}  // namespace
