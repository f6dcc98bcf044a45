/*
 * Checks that the main window's error hook turns a posted page-file write notification into one
 * plain OK box titled with the program name, swallows any other error number without a box, and
 * stops filtering once the window is destroyed. A recorder filter on the application counts the
 * notifications that get past the hook, so a count of zero means the hook consumed them.
 */
#include "platform/system/ErrorNotify.h"
#include "platform/system/ErrorNotifyEvent.h"
#include "ui/MainWindowFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using uitest::MainWindowTest;

// Counts the page-file notifications that reach the application object past every filter
// installed after it.
struct NotifyRecorder : QObject {
  int Seen = 0;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (o == qApp && e->type() == platform::ErrorNotifyEvent::EventType())
      ++Seen;
    return false;
  }
};

class ErrorHookTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The recorder is installed in SetUp, before the test body creates the window. Qt runs the
    // most recently installed filter first, so the window's hook sees each event before the
    // recorder does.
    qApp->installEventFilter(&FRecorder);
  }
  void TearDown() override {
    qApp->removeEventFilter(&FRecorder);
    MainWindowTest::TearDown();
  }
  NotifyRecorder FRecorder;
};

TEST_F(ErrorHookTest, AFailedPageFileWriteShowsTheE009BoxAndGoesNoFurther) {
  CreateShown();
  uitest::ModalBoxes boxes;
  platform::PostErrorNotify(platform::kErrorPageFileWrite);
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.Boxes.size() == 1; }, 5000));
  // One more pass of the queue lets a second, unexpected box appear before the count is asserted.
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
  EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E009:Temporary File Write Faild"));
  EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::NoIcon);
  EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok);
  EXPECT_EQ(FRecorder.Seen, 0);
}

TEST_F(ErrorHookTest, OtherNumbersAreConsumedWithoutABox) {
  CreateShown();
  uitest::ModalBoxes boxes;
  platform::PostErrorNotify(3);
  QCoreApplication::processEvents();
  // A second pass handles anything the first pass posted, so a box raised late would still fail
  // the empty check.
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(FRecorder.Seen, 0);
}

TEST_F(ErrorHookTest, TheHookLivesAsLongAsTheMainWindow) {
  Create();
  Destroy();
  uitest::ModalBoxes boxes;
  // Reports are dropped again once the window is gone ...
  platform::PostErrorNotify(platform::kErrorPageFileWrite);
  QCoreApplication::processEvents();
  EXPECT_EQ(FRecorder.Seen, 0);
  // ... and a notification that still arrives passes untouched.
  QCoreApplication::postEvent(qApp, new platform::ErrorNotifyEvent(9));
  QCoreApplication::processEvents();
  EXPECT_EQ(FRecorder.Seen, 1);
  EXPECT_TRUE(boxes.Boxes.empty());
}

}  // namespace
