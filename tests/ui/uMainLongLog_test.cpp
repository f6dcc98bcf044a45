// Long-time monitoring end to end: the simulated box over a real socket, the capture thread, the
// long-time sink writing real files, driven through the long-time command and its dialog.
#include "CaptureFiles.h"
#include "settings/uGlobalVars.h"
#include "support/FileSizeLimit.h"
#include "support/TmpfsMount.h"
#include "ui/LongLogFixture.h"

#include <QAction>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::LongLogTest;
using uitest::ModalBoxes;

constexpr std::size_t kFileWords = CLogAnalyzerLong::kFileWords;

// Traffic in which no two words within 33 million are equal: every other word an idle gap that
// counts up, between data words of both directions with signals and errors.
std::vector<CaptureWord> UniqueWords(std::size_t n) {
  std::vector<CaptureWord> words(n);
  for (std::size_t i = 0; i < n; ++i) {
    const auto k = static_cast<CaptureWord>(i >> 1);
    words[i] = i % 2 == 0 ? 0x01000000 | (k & 0xFFFFFF)
                          : (k & 0xFF) | (k * 7 & 0xFF00) | (k % 3 == 0 ? 0x00800000u : 0u) |
                                (k % 101 == 0 ? 0x00100000u : 0u);
  }
  return words;
}

std::vector<CaptureWord> FileWords(const std::string& name) {
  return uitest::ReadCapture(name);
}

// The ring view's row text of the data bytes of words, in the hexadecimal format.
std::string HexRow(const std::vector<CaptureWord>& bytes) {
  std::string text;
  for (CaptureWord b : bytes) {
    char entry[8];
    std::snprintf(entry, sizeof entry, "$%02X ", static_cast<unsigned>(b & 0xFF));
    text += entry;
  }
  return text;
}

// Escape as the user presses it: to the widget with the focus, from which the dialog gets it.
void PressEscape(TdlgLongLog& d) {
  QWidget* focus = d.focusWidget();
  QTest::keyClick(focus != nullptr ? focus : &d, Qt::Key_Escape);
}

TEST_F(LongLogTest, LogsTheNewestFilesWordForWordWhileTheRingViewShowsTheNewestWords) {
  constexpr std::size_t kRest = 12345;
  const std::vector<CaptureWord> sent = UniqueWords(4 * kFileWords + kRest);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--fast"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(20);
  ModalBoxes boxes;

  std::vector<std::string> kept;
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    ASSERT_NE(gRingView, nullptr);
    d.edNumOfLogs->setText("3");
    QTest::mouseClick(d.btnStart, Qt::LeftButton);
    ASSERT_EQ(State(d), kLogging);
    // Escape while logging does nothing: the session goes on to its last word below.
    PressEscape(d);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(gLogAnalyzerLong->FActive);
    EXPECT_TRUE(gUSBPort->FActive);
    EXPECT_EQ(State(d), kLogging);
    // The fifth file is the current one once the oldest kept begins with the third file's word.
    const bool all = WaitFor([&] {
      const std::vector<std::string> files = gLogAnalyzerLong->Files();
      if (files.size() != 3 || gLogAnalyzerLong->GetCount() != static_cast<std::int32_t>(kRest))
        return false;
      const std::vector<CaptureWord> oldest = FileWords(files.front());
      return !oldest.empty() && oldest.front() == sent[2 * kFileWords];
    });
    EXPECT_TRUE(all) << gLogAnalyzerLong->GetCount();
    // The ring view as a tick paints it: the newest data bytes in the last two rows.
    form.Timer1Timer();
    const std::vector<CRingViewLine> rows(gRingView->GetShownLines().begin(),
                                          gRingView->GetShownLines().end());
    const std::int32_t current = gRingView->GetShownRow();
    std::vector<CaptureWord> data;
    for (CaptureWord w : sent) {
      if (w >> 24 == 0)
        data.push_back(w);
    }
    const std::size_t inRow = data.size() % CRingViewLine::kMaxEntries;
    const std::vector<CaptureWord> last(data.end() - static_cast<std::ptrdiff_t>(inRow),
                                        data.end());
    const std::vector<CaptureWord> before(
        data.end() - static_cast<std::ptrdiff_t>(inRow + CRingViewLine::kMaxEntries),
        data.end() - static_cast<std::ptrdiff_t>(inRow));
    EXPECT_EQ(rows[static_cast<std::size_t>(current)].FText, HexRow(last));
    const std::int32_t previous = (current + CRingView::RowCount() - 1) % CRingView::RowCount();
    EXPECT_EQ(rows[static_cast<std::size_t>(previous)].FText, HexRow(before));

    QTest::mouseClick(d.btnStop, Qt::LeftButton);
    EXPECT_EQ(State(d), kStopped);
    kept = gLogAnalyzerLong->Files();
    form.Timer1Timer();
    EXPECT_EQ(d.LabelFileSize->text(), QStringLiteral("49380/8388608"));
    EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("3"));

    // Starts that log no word, more of them than files are kept, leave every kept file as it
    // is: on a quiet line, and into a folder that cannot be written (one that became a file
    // after it was chosen, which fails for every user).
    std::map<std::string, std::vector<CaptureWord>> contents;
    for (const std::string& k : kept)
      contents[k] = FileWords(k);
    FBox.reset();
    StartBox({"--traffic", "quiet"});
    for (int i = 0; i < 3; ++i) {
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      QTest::qWait(100);
      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      ASSERT_EQ(State(d), kStopped);
    }
    const std::string gone = Drive() + "/gone";
    std::filesystem::create_directories(gone);
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(gone));
    std::filesystem::remove(gone);
    testsupport::WriteFileBytes(gone, "");
    for (int i = 0; i < 3; ++i) {
      boxes.Boxes.clear();
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes.empty(); }, 20000));
      EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E008:Long Time Logging Faild"));
      ASSERT_EQ(State(d), kStopped);
    }
    form.Timer1Timer();
    EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("3"));
    EXPECT_EQ(gLogAnalyzerLong->Files(), kept);
    for (const auto& [name, words] : contents)
      EXPECT_TRUE(FileWords(name) == words) << name << " changed";
    ASSERT_TRUE(d.DirectoryListBox1->SetDirectory(Logs()));
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  ASSERT_TRUE(shown);
  Settle();

  // Exactly the newest three files remain, and they hold the last words sent, in name order.
  ASSERT_EQ(kept.size(), 3u);
  std::vector<std::string> names;
  for (const std::string& k : kept)
    names.push_back(std::filesystem::path(k).filename().string());
  EXPECT_EQ(LogFiles(), names);
  std::vector<CaptureWord> logged;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string file = Logs() + "/" + names[i];
    EXPECT_EQ(std::filesystem::file_size(file), i < 2 ? kFileWords * 4 : kRest * 4) << file;
    const std::vector<CaptureWord> words = FileWords(file);
    logged.insert(logged.end(), words.begin(), words.end());
  }
  const std::vector<CaptureWord> tail(sent.begin() + 2 * kFileWords, sent.end());
  EXPECT_TRUE(logged == tail) << logged.size() << " words logged";
}

// A line that sends little: the words logged are in the file while logging runs, long before a
// buffer would fill, without a stop.
TEST_F(LongLogTest, TheWordsOfASlowLineReachTheFileWhileLogging) {
  struct Case {
    const char* Name;
    std::size_t Words;     // in the capture the box replays
    const char* Baudrate;  // of the line parameters
    const char* Repeat;    // of the replay
    bool Fast;             // the box streams as fast as it can
    std::size_t Awaited;   // words the file must come to hold
  };
  for (const Case& c : std::vector<Case>{
           {"a short burst, then a quiet line", 100, "9600", "1", true, 100},
           {"a steady trickle at 300 bits per second", 3001, "300", "0", false, 40},
       }) {
    SCOPED_TRACE(c.Name);
    const std::vector<CaptureWord> sent = UniqueWords(c.Words);
    uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
    WriteFile("pelidrom.ini",
              "[Main]\nPathLong=" + Logs() + "\n[Comm]\nBaudrate=" + c.Baudrate + "\n");
    std::vector<std::string> args{"--traffic", "replay", "--file", FRoot.File("sent.pbin"),
                                  "--repeat",  c.Repeat};
    if (c.Fast)
      args.emplace_back("--fast");
    StartBox(args);
    TfrmMain& form = CreateShown();
    form.Timer1->SetInterval(20);
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      const std::string file = gLogAnalyzerLong->FileName();
      // A generous bound: the words come within about two seconds.
      EXPECT_TRUE(WaitFor([&] { return FileWords(file).size() >= c.Awaited; }, 30000));
      EXPECT_TRUE(gLogAnalyzerLong->FActive);
      EXPECT_EQ(State(d), kLogging);
      const std::vector<CaptureWord> words = FileWords(file);
      ASSERT_GE(words.size(), c.Awaited);
      ASSERT_LE(words.size(), sent.size());
      EXPECT_TRUE(std::equal(words.begin(), words.end(), sent.begin()));
      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      // Not logging, Escape closes the dialog.
      PressEscape(d);
    });
    EXPECT_TRUE(shown);
    Settle();
    Destroy();
    FBox.reset();
  }
}

TEST_F(LongLogTest, StopAndStartAgainOverwritesNothingAndEachFileIsOneRunOfTheBox) {
  // Each start of the box streams the capture from its beginning, endlessly repeated, at 300
  // bits per second: at a stop the capture thread mostly waits in a read that a word ends some
  // milliseconds later, and that word belongs to the run being stopped.
  const std::vector<CaptureWord> pattern = UniqueWords(3001);
  uitest::WriteCapture(FRoot.File("sent.pbin"), pattern);
  WriteFile("pelidrom.ini", "[Main]\nPathLong=" + Logs() + "\n[Comm]\nBaudrate=300\n");
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--repeat", "0"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(20);

  // Two runs per showing, the second started right after the stop of the first.
  const auto twoRuns = [&](TdlgLongLog& d) {
    d.edNumOfLogs->setText("10");
    for (int run = 0; run < 2; ++run) {
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      EXPECT_TRUE(WaitFor([] { return gLogAnalyzerLong->GetCount() >= 20; }));
      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      ASSERT_EQ(State(d), kStopped);
    }
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  };
  ASSERT_TRUE(RunLongTime(form, twoRuns));
  Settle();
  std::map<std::string, std::vector<CaptureWord>> first;
  for (const std::string& name : LogFiles())
    first[name] = FileWords(Logs() + "/" + name);
  EXPECT_EQ(first.size(), 2u);
  ASSERT_TRUE(RunLongTime(form, twoRuns));
  Settle();

  const std::vector<std::string> names = LogFiles();
  ASSERT_EQ(names.size(), 4u);
  for (const auto& [name, words] : first)
    EXPECT_TRUE(FileWords(Logs() + "/" + name) == words) << name << " changed";
  for (const std::string& name : names) {
    const std::vector<CaptureWord> words = FileWords(Logs() + "/" + name);
    EXPECT_GE(words.size(), 20u) << name;
    std::size_t bad = words.size();
    for (std::size_t i = 0; i < words.size() && bad == words.size(); ++i) {
      if (words[i] != pattern[i % pattern.size()])
        bad = i;
    }
    EXPECT_EQ(bad, words.size()) << name << ": not the box's run from word " << bad;
  }
}

TEST_F(LongLogTest, AWriteFailureStopsLoggingShowsE008OnceAndKeepsTheWordsWritten) {
  const std::vector<CaptureWord> sent = UniqueWords(1000000);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--fast"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(20);
  ModalBoxes boxes;
  constexpr std::size_t kWritten = 6 * CLogAnalyzerLong::kBufferWords;
  const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
    {
      // Six buffers fit in a file; the seventh write fails.
      const testsupport::FileSizeLimit limit(kWritten * 4);
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      EXPECT_EQ(State(d), kLogging);
      EXPECT_TRUE(WaitFor([&] { return !boxes.Boxes.empty(); }, 20000));
    }
    // More ticks find the logging stopped and show nothing more.
    QTest::qWait(200);
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E008:Long Time Logging Faild"));
    EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Question);
    EXPECT_EQ(boxes.Boxes[0].Buttons, QMessageBox::Ok);
    EXPECT_EQ(State(d), kStopped);
    EXPECT_FALSE(gLogAnalyzerLong->FActive);
    EXPECT_FALSE(gUSBPort->FActive);
    EXPECT_TRUE(form.ActionRing->isEnabled());
    QTest::mouseClick(d.btnClose, Qt::LeftButton);
  });
  ASSERT_TRUE(shown);
  Settle();
  const std::vector<std::string> names = LogFiles();
  ASSERT_EQ(names.size(), 1u);
  const std::vector<CaptureWord> words = FileWords(Logs() + "/" + names[0]);
  EXPECT_TRUE(words == std::vector<CaptureWord>(sent.begin(), sent.begin() + kWritten))
      << words.size() << " words";
}

// The log folder taken away under a running log at the line rate: found within seconds, and
// reported as a failed write is, once; logging stops and nothing counts as saved.
TEST_F(LongLogTest, ALogFolderTakenAwayWhileLoggingStopsItWithE008Once) {
  const std::vector<CaptureWord> sent = UniqueWords(20000);
  uitest::WriteCapture(FRoot.File("sent.pbin"), sent);
  WriteFile("pelidrom.ini", "[Main]\nPathLong=" + Logs() + "\n[Comm]\nBaudrate=9600\n");
  StartBox({"--traffic", "replay", "--file", FRoot.File("sent.pbin"), "--repeat", "0"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(20);
  struct Case {
    const char* What;
    bool OnADisk;  // the log folder is a disk of its own, taken off lazily
  };
  for (const Case& c :
       std::vector<Case>{{"the folder removed", false}, {"the disk unmounted", true}}) {
    SCOPED_TRACE(c.What);
    std::filesystem::create_directories(Logs());
    std::unique_ptr<testsupport::TmpfsMount> disk;
    if (c.OnADisk) {
      disk = std::make_unique<testsupport::TmpfsMount>(Logs(), "16m");
      if (!disk->Mounted()) {
        std::printf("[  SKIPPED ] %s: %s\n", c.What, disk->Error().c_str());
        continue;
      }
    }
    ModalBoxes boxes;
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      const std::string file = gLogAnalyzerLong->FileName();
      ASSERT_TRUE(WaitFor([&] { return !FileWords(file).empty(); }, 30000));
      const auto gone = std::chrono::steady_clock::now();
      if (disk)
        disk->Unmount();
      else
        std::filesystem::remove_all(Logs());
      // Within seconds: the capture thread looks twice a second.
      ASSERT_TRUE(WaitFor([&] { return !boxes.Boxes.empty(); }, 10000));
      std::printf("found after %lld ms\n",
                  static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                             std::chrono::steady_clock::now() - gone)
                                             .count()));
      // Later ticks find the logging stopped and show nothing more.
      QTest::qWait(300);
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E008:Long Time Logging Faild"));
      EXPECT_EQ(State(d), kStopped);
      EXPECT_FALSE(gLogAnalyzerLong->FActive);
      EXPECT_FALSE(gUSBPort->FActive);
      EXPECT_EQ(d.LabelFileSize->text(), QStringLiteral("0/8388608"));
      // No log file is kept: the lost one counts for nothing.
      EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("0"));
      EXPECT_FALSE(std::filesystem::exists(file));
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    Settle();
  }
}

// The log file lost a moment before Stop, before any look of the capture thread or tick of the
// timer could find it: the stop finds it, and reports it, once; nothing counts as kept.
TEST_F(LongLogTest, AFileLostJustBeforeStopIsReportedAtTheStop) {
  StartBox({"--traffic", "quiet"});
  TfrmMain& form = CreateShown();
  form.Timer1->SetInterval(0);
  struct Case {
    const char* What;
    bool OnADisk;  // the log folder is a disk of its own, taken off lazily
  };
  for (const Case& c :
       std::vector<Case>{{"the file removed", false}, {"the disk unmounted", true}}) {
    SCOPED_TRACE(c.What);
    std::unique_ptr<testsupport::TmpfsMount> disk;
    if (c.OnADisk) {
      disk = std::make_unique<testsupport::TmpfsMount>(Logs(), "16m");
      if (!disk->Mounted()) {
        std::printf("[  SKIPPED ] %s: %s\n", c.What, disk->Error().c_str());
        continue;
      }
    }
    ModalBoxes boxes;
    const bool shown = RunLongTime(form, [&](TdlgLongLog& d) {
      QTest::mouseClick(d.btnStart, Qt::LeftButton);
      ASSERT_EQ(State(d), kLogging);
      const std::string file = gLogAnalyzerLong->FileName();
      ASSERT_TRUE(std::filesystem::exists(file));
      if (disk)
        disk->Unmount();
      else
        std::filesystem::remove(file);
      QTest::mouseClick(d.btnStop, Qt::LeftButton);
      ASSERT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(boxes.Boxes[0].Text, QStringLiteral("E008:Long Time Logging Faild"));
      EXPECT_EQ(State(d), kStopped);
      EXPECT_FALSE(gLogAnalyzerLong->FActive);
      // Later ticks show nothing more.
      form.Timer1Timer();
      form.Timer1Timer();
      EXPECT_EQ(boxes.Boxes.size(), 1u);
      EXPECT_EQ(d.LabelTotalFileSize->text(), QStringLiteral("0"));
      QTest::mouseClick(d.btnClose, Qt::LeftButton);
    });
    EXPECT_TRUE(shown);
    // Closing after the stop reports nothing again.
    EXPECT_EQ(boxes.Boxes.size(), 1u);
    Settle();
  }
}

}  // namespace
