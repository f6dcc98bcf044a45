// The main window while the capture thread appends words from the simulated box: the ticks draw
// what arrived, and ending the program stops the box before anything the thread uses is freed.
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "link/uUsbPort.h"
#include "platform/widgets/PaintBox.h"
#include "support/BoxSim.h"
#include "ui/MainWindowFixture.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

namespace {

using uitest::MainWindowTest;
using uitest::SentCellPixels;

class MainWindowCaptureTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FBox = std::make_unique<boxsim::Process>(
        boxsim::BuiltExecutable(), FRoot.Path(), 0,
        std::vector<std::string>{"--traffic", "generated", "--fast", "--trace", FTrace});
  }
  void TearDown() override {
    MainWindowTest::TearDown();
    FBox.reset();
  }

  // The words of connection N as the box received them, in order.
  [[nodiscard]] std::vector<std::string> Received(int n) const {
    std::vector<std::string> words;
    for (const std::string& line : boxsim::TraceOf(FTrace, n)) {
      std::istringstream in(line);
      std::string event, number, word;
      in >> event >> number >> word;
      if (event == "recv")
        words.push_back(word);
    }
    return words;
  }

  boxsim::TempDeviceRoot FRoot;
  std::string FTrace = FRoot.File("trace");
  std::unique_ptr<boxsim::Process> FBox;
};

TEST_F(MainWindowCaptureTest, TicksDrawWhatArrivedAndTheEndStopsTheBoxFirst) {
  // No timer ticks: the test ticks itself, so a slow build waiting for words draws nothing.
  WriteFile("pelidrom.ini", "[Main]\r\nRefreshRate=0\r\n");
  TfrmMain& form = CreateShown();
  form.resize(900, 600);
  form.Timer1Timer();
  gUSBPort->Start(form.CommParam(), gLogAnalyzer);
  ASSERT_TRUE(gUSBPort->FActive);
  ASSERT_TRUE(QTest::qWaitFor([] { return gLineItemAnaHolder->GetCount() > 40; }, 20000));

  // Words are drawn by the tick, not when they arrive.
  EXPECT_EQ(SentCellPixels(*form.PaintBox1), 0);
  for (int i = 0; i < 20; ++i)
    form.Timer1Timer();
  EXPECT_GT(SentCellPixels(*form.PaintBox1), 0);
  EXPECT_GT(form.ScrollBar1->maximum(), 0);

  // The end of the program while the thread still appends.
  Destroy();
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  const std::vector<std::string> capture = Received(2);
  ASSERT_FALSE(capture.empty());
  EXPECT_EQ(capture.front(), "07000000");
  EXPECT_EQ(capture.back(), "08000000");
  EXPECT_EQ(gUSBPort, nullptr);
  EXPECT_EQ(gLogAnalyzer, nullptr);
  EXPECT_EQ(gLineItemAnaHolder, nullptr);
}

}  // namespace
