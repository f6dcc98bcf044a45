// A file dropped on the main window while the capture thread appends words from the simulated
// box.
#include "CaptureFiles.h"
#include "DropEvents.h"
#include "link/uUsbPort.h"
#include "link/uUsbThread.h"
#include "support/BoxSim.h"
#include "ui/MainWindowFixture.h"
#include "ui/uHistory.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The simulated box is started inside the test, after the capture file has been written.
class DropDuringCaptureTest : public uitest::MainWindowTest {
 protected:
  // The window is torn down before the box process is stopped, so the capture is ended while the
  // box is still there to answer it.
  void TearDown() override {
    MainWindowTest::TearDown();
    FBox.reset();
  }

  // Polls until the store holds at least n words, giving up after 20 seconds.
  static bool WaitForWords(std::int32_t n) {
    return QTest::qWaitFor([n] { return gVMemory->Count() >= n; }, 20000);
  }

  boxsim::TempDeviceRoot FRoot;
  std::unique_ptr<boxsim::Process> FBox;
};

TEST_F(DropDuringCaptureTest, ADroppedFileKeepsTheStoreAndTheLinesInStepAsOpenDoes) {
  const std::vector<CaptureWord> old = uitest::SampleWords(40000, 5);
  uitest::WriteCapture(Dir() + "dropped.pbin", old);
  FBox = std::make_unique<boxsim::Process>(
      boxsim::BuiltExecutable(), FRoot.Path(), 0,
      std::vector<std::string>{"--traffic", "generated", "--fast"});
  TfrmMain& form = CreateShown();
  form.ActionStart->trigger();
  ASSERT_TRUE(gUSBPort->FActive);
  // The live capture must already be running with words arriving before the drop.
  ASSERT_TRUE(WaitForWords(50000));

  const uitest::DragResult result =
      uitest::DragAndDrop(form, *uitest::FileUrls({Dir() + "dropped.pbin"}), QPoint(200, 150));
  EXPECT_TRUE(result.Dropped);
  // The file's words, then the words that went on arriving.
  EXPECT_TRUE(gUSBPort->FActive);
  // The store must reach the file's 40000 words plus 50000 more, so the capture went on appending
  // after the drop replaced the store.
  ASSERT_TRUE(WaitForWords(static_cast<std::int32_t>(old.size()) + 50000));
  form.ActionStop->trigger();
  // Waits for the capture thread to end, so the store no longer changes while it is read.
  if (gUSBPort->FThread != nullptr)
    gUSBPort->FThread->WaitFor();
  const std::vector<CaptureWord> store = uitest::StoreWords();
  ASSERT_GT(store.size(), old.size());
  // The store begins with exactly the dropped file's words.
  EXPECT_TRUE(std::equal(old.begin(), old.end(), store.begin()));
  uitest::ExpectLinesInStepWithStore();
  EXPECT_EQ(gCurrentFileName, Dir() + "dropped.pbin");
  EXPECT_EQ(gHistory->GetItem(0), Dir() + "dropped.pbin");
}

}  // namespace
