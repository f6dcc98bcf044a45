/*
 * Checks that page-file failures reported from a worker thread reach the GUI thread as separate
 * E009 boxes, one per report, even when two arrive back to back.
 */
#include "platform/system/ErrorNotify.h"
#include "ui/MainWindowFixture.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

namespace {

using uitest::MainWindowTest;

TEST_F(MainWindowTest, PageFileFailuresOnAnotherThreadShowOneE009BoxEach) {
  // Device index 1 is the second instance, so the box title expected below ends in "No.2".
  gDeviceIndex = 1;
  CreateShown();
  uitest::ModalBoxes boxes;
  // The store reports from whichever thread failed and never waits for the box.
  std::thread writer([] {
    platform::PostErrorNotify(platform::kErrorPageFileWrite);
    platform::PostErrorNotify(platform::kErrorPageFileWrite);
  });
  // Joining first ensures both notifications are queued before the box count is polled.
  writer.join();
  EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.Boxes.size() == 2; }, 5000));
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.Boxes.size(), 2u);
  for (const auto& box : boxes.Boxes) {
    EXPECT_EQ(box.Title, QStringLiteral("Pelidrom No.2"));
    EXPECT_EQ(box.Text, QStringLiteral("E009:Temporary File Write Faild"));
  }
}

}  // namespace
