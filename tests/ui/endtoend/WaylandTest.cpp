// The built program on a Wayland desktop: a headless weston compositor, with the X server of
// xvfb-run beside it standing in for XWayland. Where X11 is at hand the program runs on it, so
// that Stay On Top and the placement work; on Wayland, which the user chose or which is all
// there is, it says once that it can do neither, and starts and ends as anywhere else.
// Argument 1 is the built program, argument 2 the folder for the screenshots.
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>

#include <signal.h>

namespace {

using endtoend::kWaitMs;
using endtoend::ReadAll;
using endtoend::Tool;
using endtoend::WaitFor;

constexpr const char* kSocket = "wayland-pelidrom-test";
constexpr const char* kNoStayOnTop = "Wayland: Stay On Top does not work here.";
constexpr const char* kNoPlacement = "Wayland: the saved window position is not used.";

// Settings that ask for both: the window above the others, at a place of its own.
constexpr const char* kAskingSettings =
    "[Main]\r\nStayOnTop=1\r\n[TfrmMain]\r\nPlaceShowCmd=1\r\nPlaceNormalPos.Left=210\r\n"
    "PlaceNormalPos.Top=170\r\nPlaceNormalPos.Right=910\r\nPlaceNormalPos.Bottom=650\r\n";

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

class WaylandTest : public endtoend::DesktopTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(DesktopTest::SetUp());
    ASSERT_NO_FATAL_FAILURE(StartCompositor());
    if (IsSkipped())
      return;
    std::ofstream(Path("pelidrom.ini")) << kAskingSettings;
  }

  void TearDown() override {
    DesktopTest::TearDown();
    FCompositor.terminate();
    if (!FCompositor.waitForFinished(5000))
      FCompositor.kill();
    FCompositor.waitForFinished(5000);
  }

  // The program starts as a Wayland session starts it: no platform set, unless the test sets
  // one, and the client library's messages on (WAYLAND_DEBUG), so that its log shows whether it
  // talks to the compositor.
  void BeforeStart(QProcess& process) override {
    QProcessEnvironment env = process.processEnvironment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", kSocket);
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("WAYLAND_DEBUG", "client");
    if (!FXServer)
      env.remove("DISPLAY");
    if (!FPlatform.isEmpty())
      env.insert("QT_QPA_PLATFORM", FPlatform);
    // The graphics driver that EGL loads has no frame pointers, and it is gone by the leak check.
    env.insert("LSAN_OPTIONS", "suppressions=" MONITOR_SOURCE_DIR
                               "/tests/ui/endtoend/lsan.supp:fast_unwind_on_malloc=0");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardErrorFile(FHome.filePath("pelidrom.err"));
  }

  [[nodiscard]] std::string Log() const {
    return ReadAll(FHome.filePath("pelidrom.err").toStdString());
  }

  // Whether the program gave the compositor a window of its own with the main window's title.
  [[nodiscard]] bool HasWaylandMainWindow() const {
    static const QRegularExpression title(R"(xdg_toplevel@\d+\.set_title\("[^"]*Version)");
    return title.match(QString::fromStdString(Log())).hasMatch();
  }

  // The log for a failure message: the program's own lines, without the client library's.
  [[nodiscard]] std::string ProgramLines() const {
    std::string lines;
    for (const QString& line : QString::fromStdString(Log()).split('\n')) {
      if (!line.startsWith('['))
        lines += line.toStdString() + "\n";
    }
    return lines;
  }

  // Keeps the compositor's screen as pelidrom-<name>.png in the artefact folder, as KeepScreen
  // does for the X server's.
  [[nodiscard]] std::string KeepCompositorScreen(const std::string& name) const {
    const QString shots = FHome.filePath("shots");
    QDir(shots).removeRecursively();
    QDir().mkpath(shots);
    QProcess shooter;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", FRuntime.path());
    env.insert("WAYLAND_DISPLAY", kSocket);
    shooter.setProcessEnvironment(env);
    shooter.setWorkingDirectory(shots);
    shooter.start("weston-screenshooter", {});
    shooter.waitForFinished(10000);
    const QStringList taken = QDir(shots).entryList({"*.png"}, QDir::Files);
    if (taken.isEmpty())
      return "no screenshot of the compositor";
    QDir().mkpath(QString::fromStdString(endtoend::gArtefacts));
    const QString file =
        QString::fromStdString(endtoend::gArtefacts + "/pelidrom-wayland-" + name + ".png");
    QFile::remove(file);
    QFile::rename(QDir(shots).filePath(taken.front()), file);
    return "see " + file.toStdString();
  }

  // Ends the program as the system does, and expects the end of its exit command.
  void Terminate() {
    ::kill(static_cast<pid_t>(FProcess.processId()), SIGTERM);
    ASSERT_TRUE(FProcess.waitForFinished(kWaitMs)) << "SIGTERM did not end the program";
    EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit) << ProgramLines();
    EXPECT_EQ(FProcess.exitCode(), 0) << ProgramLines();
    EXPECT_FALSE(QFile::exists(FExeDir.filePath("0tmp.vm"))) << "the page file was left behind";
    const std::string ini = ReadAll(Path("pelidrom.ini"));
    for (const char* section : {"[Main]", "[TfrmMain]", "[Vars]"})
      EXPECT_NE(ini.find(section), std::string::npos) << section << " missing in:\n" << ini;
  }

  // The program's session: the X server beside the compositor, the platform the user set.
  bool FXServer = true;
  QString FPlatform;
  QProcess FCompositor;

 private:
  // Weston's headless back end in the runtime folder that the program is given. A machine
  // where it does not start skips the test with a line that says so.
  void StartCompositor() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", FRuntime.path());
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    FCompositor.setProcessEnvironment(env);
    FCompositor.setProcessChannelMode(QProcess::MergedChannels);
    FCompositor.setStandardOutputFile(FHome.filePath("weston.log"));
    // Drawn (pixman) and with its debugging protocols, so that a screenshot shows the windows.
    FCompositor.start(
        "weston", {"--backend=headless-backend.so", "--use-pixman", "--debug", "--width=1024",
                   "--height=768", QString("--socket=") + kSocket, "--no-config", "--idle-time=0"});
    const QString socket = FRuntime.filePath(kSocket);
    // Without an event loop, only a wait learns that the compositor has ended.
    if (!FCompositor.waitForStarted(10000) ||
        !WaitFor([&] { return QFile::exists(socket) || FCompositor.waitForFinished(0); }, 10000) ||
        !QFile::exists(socket)) {
      GTEST_SKIP() << "weston could not start a headless Wayland compositor (is weston "
                      "installed? scripts/install-deps brings it): "
                   << ReadAll(FHome.filePath("weston.log").toStdString());
    }
  }
};

TEST_F(WaylandTest, WithAnXServerAtHandTheProgramRunsOnX11WhereStayOnTopAndThePlacementWork) {
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  const std::string window = FindWindow("Version");
  ASSERT_FALSE(window.empty()) << "no main window on the X server: " << ProgramLines()
                               << endtoend::KeepScreen("wayland-x11");
  EXPECT_TRUE(WaitFor([&] {
    return Tool("xprop", {"-id", QString::fromStdString(window), "_NET_WM_STATE"}).find("ABOVE") !=
           std::string::npos;
  })) << "the window is not kept above the others";
  const std::string geometry = Tool("xwininfo", {"-id", QString::fromStdString(window)});
  for (const char* line :
       {"Absolute upper-left X:  210", "Absolute upper-left Y:  170", "Width: 700", "Height: 480"})
    EXPECT_NE(geometry.find(line), std::string::npos) << line << " in:\n" << geometry;
  endtoend::KeepScreen("wayland-x11");
  ASSERT_NO_FATAL_FAILURE(Exit(window));
  const std::string log = Log();
  EXPECT_EQ(log.find("xdg_toplevel"), std::string::npos) << "it spoke to the compositor";
  EXPECT_EQ(log.find("Wayland"), std::string::npos) << log;
}

struct WaylandCase {
  const char* Name;
  bool XServer;            // the X server stays in the environment
  const char* QtPlatform;  // QT_QPA_PLATFORM; empty: not set
  QStringList Arguments;
};

class OnWaylandTest : public WaylandTest, public ::testing::WithParamInterface<WaylandCase> {};

TEST_P(OnWaylandTest, RunsOnWaylandSaysOnceWhatItCannotDoAndEndsCleanly) {
  FXServer = GetParam().XServer;
  FPlatform = GetParam().QtPlatform;
  ASSERT_NO_FATAL_FAILURE(Launch(GetParam().Arguments));

  ASSERT_TRUE(WaitFor([&] { return HasWaylandMainWindow(); }))
      << "no main window on the compositor: " << ProgramLines();
  ASSERT_TRUE(WaitFor([&] {
    const std::string log = Log();
    return Count(log, kNoStayOnTop) > 0 && Count(log, kNoPlacement) > 0;
  })) << "it did not say what it cannot do: "
      << ProgramLines();
  EXPECT_TRUE(VisibleWindows().empty()) << "a window on the X server too";
  // Running on, it says nothing more; its status bar shows the last of the two.
  QThread::msleep(1000);
  const std::string shot = KeepCompositorScreen(GetParam().Name);
  EXPECT_EQ(FProcess.state(), QProcess::Running) << ProgramLines() << shot;
  ASSERT_NO_FATAL_FAILURE(Terminate());
  // The command's check mark and the window's place are kept for a desktop where they work.
  const std::string settings = ReadAll(Path("pelidrom.ini"));
  EXPECT_NE(settings.find("StayOnTop=1"), std::string::npos);
  EXPECT_NE(settings.find("PlaceNormalPos.Left=210\r\n"), std::string::npos) << settings;
  EXPECT_NE(settings.find("PlaceNormalPos.Top=170\r\n"), std::string::npos) << settings;
  const std::string log = Log();
  EXPECT_EQ(Count(log, kNoStayOnTop), 1U) << ProgramLines();
  EXPECT_EQ(Count(log, kNoPlacement), 1U) << ProgramLines();
}

INSTANTIATE_TEST_SUITE_P(
    Platforms, OnWaylandTest,
    ::testing::Values(WaylandCase{"ChosenByQtQpaPlatform", true, "wayland", {}},
                      WaylandCase{
                          "ChosenByThePlatformArgument", true, nullptr, {"-platform", "wayland"}},
                      WaylandCase{"WaylandAlone", false, "", {}}),
    [](const ::testing::TestParamInfo<WaylandCase>& info) { return std::string(info.param.Name); });

TEST_F(WaylandTest, OnWaylandAloneAFirstStartAsksNothingAndSaysNothing) {
  std::ofstream(Path("pelidrom.ini")) << "";
  FXServer = false;
  ASSERT_NO_FATAL_FAILURE(Launch({}));
  ASSERT_TRUE(WaitFor([&] { return HasWaylandMainWindow(); }))
      << "no main window on the compositor: " << ProgramLines();
  QThread::msleep(1000);
  ASSERT_NO_FATAL_FAILURE(Terminate());
  EXPECT_EQ(Log().find("Wayland"), std::string::npos) << ProgramLines();
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
