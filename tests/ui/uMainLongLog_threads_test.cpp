// Long-time logging while the capture thread feeds the sink and, through it, the ring view: the
// main thread ticks the labels, closes the dialog in every way and leaves the long-time mode,
// which frees the ring view.
#include "settings/uGlobalVars.h"
#include "ui/LongLogFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

class LongLogThreadsTest : public uitest::LongLogTest {
 protected:
  [[nodiscard]] std::map<std::string, std::uintmax_t> Sizes() const {
    std::map<std::string, std::uintmax_t> sizes;
    for (const std::string& name : LogFiles())
      sizes[name] = std::filesystem::file_size(Logs() + "/" + name);
    return sizes;
  }
};

TEST_F(LongLogThreadsTest, ClosingTheDialogInAnyWayWhileLoggingStopsTheSinkBeforeTheRingViewGoes) {
  StartBox({"--traffic", "generated", "--fast"});
  TfrmMain& form = CreateShown();
  // A tick every millisecond reads the sink's name and counts while the words arrive.
  form.Timer1->SetInterval(1);
  struct Way {
    const char* Name;
    std::function<void(TdlgLongLog&)> Close;
  };
  const std::vector<Way> ways{
      // Escape does not end a session: the dialog stays and logs on until the close box.
      {"Escape, then the close box",
       [](TdlgLongLog& d) {
         QTest::keyClick(&d, Qt::Key_Escape);
         EXPECT_TRUE(d.isVisible());
         EXPECT_TRUE(gLogAnalyzerLong->FActive);
         EXPECT_TRUE(gUSBPort->FActive);
         d.close();
       }},
      {"close box", [](TdlgLongLog& d) { d.close(); }},
      {"Close", [](TdlgLongLog& d) { d.btnCloseClick(); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.Name);
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      d.edNumOfLogs->setText("2");
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_TRUE(gUSBPort->FActive);
      // Into the second file, so that a rotation ran on the capture thread as well.
      const std::string first = gLogAnalyzerLong->FileName();
      EXPECT_TRUE(WaitFor([&first] {
        return gLogAnalyzerLong->FileName() != first && gLogAnalyzerLong->GetCount() > 1000;
      }));
      EXPECT_TRUE(d.isVisible());
      way.Close(d);
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(gLogAnalyzerLong->FActive);
    EXPECT_FALSE(gUSBPort->FActive);
    EXPECT_EQ(gRingView, nullptr);
    EXPECT_EQ(gGlobalVars->DispMode.load(), TDispMode::Normal);
    // The thread hands over its last read into no file: the files keep their sizes.
    const std::map<std::string, std::uintmax_t> sizes = Sizes();
    Settle();
    EXPECT_EQ(Sizes(), sizes);
    EXPECT_FALSE(sizes.empty());
  }
}

}  // namespace
