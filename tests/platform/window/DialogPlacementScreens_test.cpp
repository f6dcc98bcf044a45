// A dialog that centres itself, owned by a main window that goes from one screen to another.
// The test program runs itself again on two offscreen screens side by side, of different
// sizes, for the case that needs them; on one screen that case skips.
#include "platform/window/DialogOwner.h"
#include "platform/window/DialogPlacement.h"
#include "support/GuiApp.h"
#include "support/OffscreenScreens.h"

#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPoint>
#include <QRect>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

void ProcessEvents() {
  for (int i = 0; i < 20; ++i)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(DialogPlacementScreens, OpensOnTheMainWindowsScreenWhereverItWasLast) {
  test_support::EnsureGuiApp();
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screens.size() < 2)
    GTEST_SKIP() << "needs two screens; DialogPlacementScreens.OnTwoScreens provides them";
  QWidget main;
  main.setWindowTitle("main");
  const auto moveMain = [&](QScreen* screen) {
    main.windowHandle()->setScreen(screen);
    main.setGeometry(
        QRect(screen->availableGeometry().topLeft() + QPoint(40, 40), QSize(300, 200)));
    ProcessEvents();
    ASSERT_EQ(main.windowHandle()->screen(), screen);
  };
  main.show();
  platform::OwnDialogsBy(main);
  QDialog dialog;
  dialog.resize(200, 100);
  platform::CentreOnScreen(dialog);

  struct Opening {
    const char* Name;
    int MainScreen;
    QPoint DialogLastAt;  // where the dialog is moved while hidden; (0, 0): where it was
  };
  const Opening openings[] = {
      {"first opening", 0, {}},
      {"main window gone to the other screen", 1, {}},
      {"back again", 0, {}},
      {"dialog last on the other screen", 0, screens[1]->geometry().center()},
      {"dialog last on no screen", 1, {20000, 20000}},
  };
  for (const Opening& o : openings) {
    SCOPED_TRACE(o.Name);
    ASSERT_NO_FATAL_FAILURE(moveMain(screens[o.MainScreen]));
    if (!o.DialogLastAt.isNull())
      dialog.move(o.DialogLastAt);
    dialog.show();
    ProcessEvents();
    EXPECT_EQ(dialog.geometry().center(), screens[o.MainScreen]->availableGeometry().center());
    dialog.hide();
    ProcessEvents();
  }
}

TEST(DialogPlacementScreens, OnTwoScreens) {
  EXPECT_TRUE(test_support::PassesOnScreens(
      R"([{"name": "one", "x": 0, "y": 0, "width": 800, "height": 600, "logicalDpi": 96,)"
      R"( "logicalBaseDpi": 96, "dpr": 1},)"
      R"({"name": "two", "x": 800, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96,)"
      R"( "logicalBaseDpi": 96, "dpr": 1}])",
      "DialogPlacementScreens.OpensOnTheMainWindowsScreenWhereverItWasLast"));
}

}  // namespace
