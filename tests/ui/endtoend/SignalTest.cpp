// The system's end of the built program, in a real window on an X server of its own
// (xvfb-run): SIGTERM, SIGHUP and SIGINT end it as its exit command does, while the long-time
// dialog logs what the simulated box sends, and while an error box waits before the message
// loop has started; a second signal ends it at once. Argument 1 is the built program, argument
// 2 the folder for the screenshots.
#include "EndToEnd.h"
#include "support/BoxSim.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/file.h>

namespace {

using endtoend::CountingWords;
using endtoend::kWaitMs;
using endtoend::ReadAll;
using endtoend::ReadWords;
using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

// At the 9600 bit/s of the default line parameters, ten bits a character, one word each.
constexpr std::size_t kWordsPerSecond = 960;
constexpr std::size_t kBufferBytes = 16384;

class SignalTest : public endtoend::ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    std::ofstream(Path("key.ini"))
        << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\nModeLong=Ctrl+L\r\nViewIdle=Ctrl+I\r\n";
  }

  void Send(int signal) { ::kill(static_cast<pid_t>(FProcess.processId()), signal); }

  static std::string Keep(const std::string& name) {
    return endtoend::KeepScreen("signal-" + name);
  }

  // Ends after the exit command's destruction, as after Exit.
  void ExpectTheEndOfExit() {
    ASSERT_TRUE(FProcess.waitForFinished(kWaitMs)) << "the signal did not end the program";
    EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FProcess.exitCode(), 0);
    EXPECT_FALSE(QFile::exists(FExeDir.filePath("0tmp.vm"))) << "the page file was left behind";
    const std::string ini = ReadAll(Path("pelidrom.ini"));
    for (const char* section : {"[Main]", "[Vars]", "[Comm]", "[FileHistory]"})
      EXPECT_NE(ini.find(section), std::string::npos) << section << " missing in:\n" << ini;
  }
};

struct TSignal {
  const char* Name;
  int Number;
};

class LoggingSignalTest : public SignalTest, public ::testing::WithParamInterface<TSignal> {};

TEST_P(LoggingSignalTest, EndsTheProgramAsExitDoesWhileTheLongTimeDialogLogs) {
  const std::string logs = Path("logs");
  std::filesystem::create_directory(logs);
  std::ofstream(Path("pelidrom.ini")) << "[Main]\r\nPathLong=" << logs << "\r\n";
  // Far more words than the box sends during the test.
  WriteWords(Path("sent.pbin"), CountingWords(1000000));
  const std::string trace = Path("trace.txt");
  boxsim::Process box(boxsim::BuiltExecutable(), FBoxes.path().toStdString(), 0,
                      {"--traffic", "replay", "--file", Path("sent.pbin"), "--trace", trace});

  ASSERT_NO_FATAL_FAILURE(Launch({}));
  const std::string window = FindWindow("Version");
  ASSERT_FALSE(window.empty()) << "no main window; " << Keep("main");
  Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
  // A setting changed in this session: idle gaps shown.
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+i"});
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+l"});
  const std::string dialog = FindWindow("Long Time Monitor");
  ASSERT_FALSE(dialog.empty()) << "no long-time dialog; " << Keep("dialog");
  // Start has the focus when the dialog shows.
  Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(dialog)});
  Tool("xdotool", {"key", "--clearmodifiers", "space"});

  // The sink's first buffer is in the file: logging runs.
  std::string logFile;
  const bool logging = WaitFor([&] {
    for (const auto& entry : std::filesystem::directory_iterator(logs)) {
      if (entry.file_size() >= kBufferBytes) {
        logFile = entry.path().string();
        return true;
      }
    }
    return false;
  });
  ASSERT_TRUE(logging) << "no words logged; " << Keep("logging");
  // The box sends on, so that more words than it sends in a second wait in the sink's buffer
  // when the signal comes.
  QThread::msleep(2000);
  Send(GetParam().Number);
  ASSERT_NO_FATAL_FAILURE(ExpectTheEndOfExit());

  // What the box sent on the capture's connection, until the capture thread closed it.
  ASSERT_TRUE(boxsim::WaitForText(trace, "close 2 words="));
  const std::string text = boxsim::ReadFile(trace);
  const std::size_t at = text.find("close 2 words=") + std::string("close 2 words=").size();
  const std::size_t sent = std::stoull(text.substr(at));

  // One log, the only file in the folder, holding every word sent but those of the last second.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(logs))
    files.push_back(entry.path().string());
  ASSERT_EQ(files, std::vector<std::string>{logFile});
  const std::vector<std::uint32_t> logged = ReadWords(logFile);
  EXPECT_LE(logged.size(), sent);
  EXPECT_GE(logged.size() + kWordsPerSecond, sent) << logged.size() << " of " << sent;
  std::size_t same = 0;
  while (same < logged.size() && logged[same] == same)
    ++same;
  EXPECT_EQ(same, logged.size()) << "the log is not what the box sent from word " << same;
  EXPECT_NE(ReadAll(Path("pelidrom.ini")).find("VisibleIdle=1"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(TheSystemsEnd, LoggingSignalTest,
                         ::testing::Values(TSignal{"SIGTERM", SIGTERM}, TSignal{"SIGHUP", SIGHUP},
                                           TSignal{"SIGINT", SIGINT}),
                         [](const ::testing::TestParamInfo<TSignal>& info) {
                           return std::string(info.param.Name);
                         });

TEST_F(SignalTest, ASignalWhileAnErrorBoxWaitsBeforeTheMessageLoopEndsTheProgram) {
  // A capture file that another program writes cannot be opened: the first showing reports
  // it in a box of its own, before the message loop runs.
  const std::string capture = Path("busy.pbin");
  WriteWords(capture, CountingWords(64));
  QFile held(QString::fromStdString(capture));
  ASSERT_TRUE(held.open(QIODevice::ReadWrite));
  ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);

  ASSERT_NO_FATAL_FAILURE(Launch({QString::fromStdString(capture)}));
  ASSERT_FALSE(FindWindow("^Pelidrom$").empty()) << "no error box; " << Keep("error-box");
  Send(SIGTERM);
  ASSERT_NO_FATAL_FAILURE(ExpectTheEndOfExit()) << Keep("error-box-after");
}

TEST_F(SignalTest, ASecondSignalEndsTheProgramAtOnceWhileTheFirstStillEndsIt) {
  // Settings that cannot be written: the end of the first signal stops at the box that says
  // so, after the page file has gone.
  ASSERT_TRUE(QDir(FExeDir.path()).mkdir("pelidrom.ini"));
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  ASSERT_FALSE(FindWindow("Version").empty()) << Keep("main");
  Send(SIGTERM);
  ASSERT_FALSE(FindWindow("^Pelidrom$").empty()) << "no box for the settings; " << Keep("box");
  EXPECT_FALSE(FProcess.waitForFinished(1000)) << "the box did not wait";
  EXPECT_FALSE(QFile::exists(FExeDir.filePath("0tmp.vm")));

  Send(SIGTERM);
  ASSERT_TRUE(FProcess.waitForFinished(kWaitMs)) << "the second signal did not end the program";
  EXPECT_EQ(FProcess.exitStatus(), QProcess::CrashExit);
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
