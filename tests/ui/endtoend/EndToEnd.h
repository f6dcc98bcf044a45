// The built program on an X server of its own (xvfb-run), run by a test as a user runs it: a
// copy in a folder of its own, a runtime folder and a device root of its own, and xdotool to
// find and drive its window. Argument 1 of the test is the built program, argument 2 the folder
// for the screenshots.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMargins>
#include <QPixmap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace endtoend {

inline std::string gProgram;
inline std::string gArtefacts;

constexpr int kWaitMs = 30000;

// Polls Done until it holds or the bound passes; the program and the X server run apart from
// the test, so there is no event to wait on.
inline bool WaitFor(const std::function<bool()>& done, int boundMs = kWaitMs) {
  QElapsedTimer timer;
  timer.start();
  while (timer.elapsed() < boundMs) {
    if (done())
      return true;
    QThread::msleep(50);
  }
  return done();
}

// Runs a short helper program (xdotool) and gives its standard output, trimmed.
inline std::string Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

// Whether the window is mapped and its parents too, as xwininfo tells.
inline bool Viewable(const std::string& window) {
  return Tool("xwininfo", {"-id", QString::fromStdString(window)}).find("IsViewable") !=
         std::string::npos;
}

// The window's client rectangle on the screen, as xwininfo tells.
inline QRect Rectangle(const std::string& window) {
  const QString text =
      QString::fromStdString(Tool("xwininfo", {"-id", QString::fromStdString(window)}));
  const auto number = [&](const char* label) {
    const QRegularExpression re(QString::fromLatin1(label) + R"(:\s+(-?\d+))");
    return re.match(text).captured(1).toInt();
  };
  return {number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"),
          number("Height")};
}

// The widths of the frame the window manager draws around the window, as it tells them; none
// before it has framed the window.
inline QMargins FrameExtents(const std::string& window) {
  const QString text = QString::fromStdString(
      Tool("xprop", {"-id", QString::fromStdString(window), "_NET_FRAME_EXTENTS"}));
  const QRegularExpressionMatch m =
      QRegularExpression(R"(=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+))").match(text);
  return {m.captured(1).toInt(), m.captured(3).toInt(), m.captured(2).toInt(),
          m.captured(4).toInt()};
}

// The rectangle of the frame the window manager draws around the window.
inline QRect FrameRectangle(const std::string& window) {
  return Rectangle(window).marginsAdded(FrameExtents(window));
}

inline std::string Text(const QRect& r) {
  return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" +
         std::to_string(r.x()) + "+" + std::to_string(r.y());
}

// Asks the window manager to minimise the window, as its button does, until the window is no
// longer viewable; false when it still is at the bound. The request is a message the window
// manager can pass over while it is busy with the window (seen on a slow sanitizer build), so
// it is sent again each second, as a user would press the button again.
inline bool Minimise(const std::string& window, int boundMs) {
  int polls = 0;
  return WaitFor(
      [&] {
        if (!Viewable(window))
          return true;
        if (polls++ % 20 == 0)
          Tool("xdotool", {"windowminimize", QString::fromStdString(window)});
        return false;
      },
      boundMs);
}

// Keeps a screenshot of the whole screen as pelidrom-<name>.png in the artefact folder, for a
// failure message that says where it lies.
inline std::string KeepScreen(const std::string& name) {
  QDir().mkpath(QString::fromStdString(gArtefacts));
  const std::string file = gArtefacts + "/pelidrom-" + name + ".png";
  if (QScreen* screen = QGuiApplication::primaryScreen())
    screen->grabWindow(0).toImage().save(QString::fromStdString(file));
  return "see " + file;
}

inline void WriteWords(const std::string& fileName, const std::vector<std::uint32_t>& words) {
  std::ofstream out(fileName, std::ios::binary);
  for (std::uint32_t w : words) {
    const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                           static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
    out.write(bytes, 4);
  }
}

// Data words that count up from 0, so that a copy of them shows which of them it holds.
inline std::vector<std::uint32_t> CountingWords(std::size_t n) {
  std::vector<std::uint32_t> words(n);
  for (std::size_t i = 0; i < n; ++i)
    words[i] = static_cast<std::uint32_t>(i);
  return words;
}

inline std::string ReadAll(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The words of a native capture file; bytes after the last whole word are left out.
inline std::vector<std::uint32_t> ReadWords(const std::string& fileName) {
  const std::string bytes = ReadAll(fileName);
  std::vector<std::uint32_t> words;
  for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
    const auto b = [&](std::size_t k) {
      return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + k]));
    };
    words.push_back(b(0) | b(1) << 8 | b(2) << 16 | b(3) << 24);
  }
  return words;
}

// A copy of the program in a folder of its own, with the exit key set, started on request.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FExeDir.isValid());
    ASSERT_TRUE(FBoxes.isValid());
    // A runtime folder of its own, as private as the session's: another copy of the program
    // on this machine must not make this one the second instance.
    ASSERT_TRUE(FRuntime.isValid());
    ASSERT_TRUE(QFile::setPermissions(FRuntime.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    FExe = FExeDir.filePath("pelidrom");
    ASSERT_TRUE(QFile::copy(QString::fromStdString(gProgram), FExe));
    QFile::setPermissions(FExe, QFile::permissions(FExe) | QFile::ExeOwner);
    // The exit command needs a key to be given as a user gives it.
    std::ofstream(Path("key.ini")) << "[ShortCutKeys]\r\nExit=Ctrl+Q\r\n";
  }

  void TearDown() override {
    if (FProcess.state() != QProcess::NotRunning) {
      FProcess.kill();
      FProcess.waitForFinished(5000);
    }
  }

  [[nodiscard]] std::string Path(const char* name) const {
    return FExeDir.filePath(name).toStdString();
  }

  void Launch(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LC_ALL", FLocale);
    env.insert("LANG", FLocale);
    // No box: nothing outside this test is touched.
    env.insert("DEVICE_INTERFACE_ROOT", FBoxes.path());
    env.insert("XDG_RUNTIME_DIR", FRuntime.path());
    // Read only by a sanitizer build of the program.
    env.insert("LSAN_OPTIONS", "suppressions=" MONITOR_SOURCE_DIR "/tests/ui/endtoend/lsan.supp");
    FProcess.setProcessEnvironment(env);
    FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    BeforeStart(FProcess);
    FProcess.start(FExe, args);
    ASSERT_TRUE(FProcess.waitForStarted(10000));
  }

  // A test's last word on how the program starts: its environment, where its output goes.
  virtual void BeforeStart(QProcess& /*process*/) {}

  // The first visible window whose title matches the pattern (xdotool's regular expression),
  // or empty when none shows within the bound.
  static std::string FindWindow(const QString& namePattern) {
    std::string window;
    WaitFor([&] {
      window = Tool("xdotool", {"search", "--onlyvisible", "--name", namePattern});
      return !window.empty();
    });
    return window.substr(0, window.find('\n'));
  }

  // Ends the program through its exit command, as a user does.
  static void PressExit(const std::string& window) {
    Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
    Tool("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
  }

  // Ends the program through its exit command and expects it to end cleanly.
  void Exit(const std::string& window) {
    PressExit(window);
    ASSERT_TRUE(FProcess.waitForFinished(kWaitMs)) << "the exit command did not end the program";
    EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(FProcess.exitCode(), 0);
  }

  // The locale the program starts in, which chooses its language.
  QString FLocale = "en_US.UTF-8";
  QTemporaryDir FExeDir;
  QTemporaryDir FBoxes;
  QTemporaryDir FRuntime;
  QString FExe;
  QProcess FProcess;
};

// A program test on a desktop with a window manager (openbox), which stacks, decorates and
// focuses windows as a desktop does. Its settings are the test's own.
class DesktopTest : public ProgramTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    ASSERT_TRUE(FHome.isValid());
    // The window manager and the file dialogs remember things in the user's settings.
    qputenv("XDG_CONFIG_HOME", FHome.filePath("config").toUtf8());
    ASSERT_NO_FATAL_FAILURE(StartWindowManager());
  }

  void TearDown() override {
    ProgramTest::TearDown();
    FWindowManager.terminate();
    if (!FWindowManager.waitForFinished(5000))
      FWindowManager.kill();
    FWindowManager.waitForFinished(5000);
  }

  // The program's windows on screen: its main window, dialogs and popups alike.
  [[nodiscard]] std::vector<std::string> VisibleWindows() const {
    std::vector<std::string> windows;
    const QString found = QString::fromStdString(Tool(
        "xdotool", {"search", "--onlyvisible", "--pid", QString::number(FProcess.processId())}));
    for (const QString& line : found.split('\n', Qt::SkipEmptyParts))
      windows.push_back(line.toStdString());
    return windows;
  }

  // The program's window besides the main window, once there is exactly one and, where asked,
  // it has the keyboard; empty when there is none within the bound.
  [[nodiscard]] std::string OtherWindow(const std::string& main, int boundMs,
                                        bool withKeyboard = false) const {
    std::string other;
    WaitFor(
        [&] {
          const std::vector<std::string> windows = VisibleWindows();
          if (windows.size() != 2)
            return false;
          other = windows[0] == main ? windows[1] : windows[0];
          return !withKeyboard || Tool("xdotool", {"getwindowfocus"}) == other;
        },
        boundMs);
    return other;
  }

  // The windows and their titles, for a failure message.
  [[nodiscard]] static std::string Describe(const std::vector<std::string>& windows) {
    std::string text;
    for (const std::string& w : windows)
      text += w + " \"" + Tool("xdotool", {"getwindowname", QString::fromStdString(w)}) + "\" ";
    return text;
  }

  QTemporaryDir FHome;
  QProcess FWindowManager;

 private:
  // Openbox takes windows only once it has started; a window mapped while it still starts may
  // stay unmapped for good. Its start command tells when it is ready.
  void StartWindowManager() {
    const QString ready = FHome.filePath("wm-ready");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CACHE_HOME", FHome.filePath("cache"));
    FWindowManager.setProcessEnvironment(env);
    FWindowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    FWindowManager.setStandardOutputFile(QProcess::nullDevice());
    FWindowManager.start("openbox", {"--startup", "touch " + ready});
    ASSERT_TRUE(FWindowManager.waitForStarted(10000)) << "openbox did not start";
    ASSERT_TRUE(WaitFor([&] { return QFile::exists(ready); })) << "openbox did not get ready";
  }
};

// The main of an end-to-end test: the tests, then the program and the screenshot folder.
inline int RunTests(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <pelidrom> <artefact folder>\n", argv[0]);
    return 2;
  }
  gProgram = argv[1];
  gArtefacts = argv[2];
  qputenv("QT_QPA_PLATFORM", "xcb");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  return RUN_ALL_TESTS();
}

}  // namespace endtoend
