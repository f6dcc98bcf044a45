// The built program as a user runs it: on an X server of its own (xvfb-run), from a folder of
// its own with a capture file on the command line. The test reads the window title, waits for
// the refresh to draw the lines, keeps a screenshot, ends the program through its exit command
// and reads the settings file it wrote. Argument 1 is the built program, argument 2 the folder
// for the screenshot.
#include <QColor>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string gProgram;
std::string gArtefacts;

constexpr int kWaitMs = 30000;

// Polls Done until it holds or the bound passes; the program and the X server run apart from
// the test, so there is no event to wait on.
bool WaitFor(const std::function<bool()>& done, int boundMs = kWaitMs) {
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
std::string Tool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(10000))
    return {};
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
}

void WriteWords(const std::string& fileName, const std::vector<std::uint32_t>& words) {
  std::ofstream out(fileName, std::ios::binary);
  for (std::uint32_t w : words) {
    const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                           static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
    out.write(bytes, 4);
  }
}

std::string ReadAll(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pixels of the line view's sent and received cells (0x00BBGGRR colours C0FFC0 and C0FFFF).
struct CellPixels {
  int Sent = 0;
  int Received = 0;
};

CellPixels CountCells(const QImage& shot) {
  const QRgb sent = qRgb(0xC0, 0xFF, 0xC0);
  const QRgb received = qRgb(0xFF, 0xFF, 0xC0);
  CellPixels n;
  const QImage image = shot.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      n.Sent += (line[x] & 0xFFFFFF) == (sent & 0xFFFFFF) ? 1 : 0;
      n.Received += (line[x] & 0xFFFFFF) == (received & 0xFFFFFF) ? 1 : 0;
    }
  }
  return n;
}

class WindowTest : public ::testing::Test {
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

  void Start(const QStringList& args) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.insert("LC_ALL", "en_US.UTF-8");
    env.insert("LANG", "en_US.UTF-8");
    // No box: nothing outside this test is touched.
    env.insert("DEVICE_INTERFACE_ROOT", FBoxes.path());
    env.insert("XDG_RUNTIME_DIR", FRuntime.path());
    // Read only by a sanitizer build of the program.
    env.insert("LSAN_OPTIONS", "suppressions=" MONITOR_SOURCE_DIR "/tests/ui/endtoend/lsan.supp");
    FProcess.setProcessEnvironment(env);
    FProcess.setProcessChannelMode(QProcess::ForwardedChannels);
    FProcess.start(FExe, args);
    ASSERT_TRUE(FProcess.waitForStarted(10000));
  }

  QTemporaryDir FExeDir;
  QTemporaryDir FBoxes;
  QTemporaryDir FRuntime;
  QString FExe;
  QProcess FProcess;
};

TEST_F(WindowTest, ShowsTheCaptureFileNamedOnTheCommandLineAndWritesItsSettingsAtExit) {
  // Four lines of sixteen words: requests on SD, answers on RD (bit 23).
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < 32; ++i)
    words.push_back(0x41 + i % 26);
  for (std::uint32_t i = 0; i < 32; ++i)
    words.push_back(0x00800000 | (0x61 + i % 26));
  const std::string capture = Path("capture.pbin");
  WriteWords(capture, words);

  Start({QString::fromStdString(capture)});

  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    window = Tool("xdotool", {"search", "--onlyvisible", "--name", "capture\\.pbin"});
    return !window.empty();
  })) << "no window names the capture file";
  window = window.substr(0, window.find('\n'));
  EXPECT_EQ(Tool("xdotool", {"getwindowname", QString::fromStdString(window)}),
            capture + " - Pelidrom");

  // The lines appear with a refresh tick, not at once; wait for the cells of both rows.
  QScreen* screen = QGuiApplication::primaryScreen();
  ASSERT_NE(screen, nullptr);
  QImage shot;
  const bool drawn = WaitFor([&] {
    shot = screen->grabWindow(std::stoul(window)).toImage();
    const CellPixels n = CountCells(shot);
    return n.Sent > 500 && n.Received > 500;
  });
  QDir().mkpath(QString::fromStdString(gArtefacts));
  const QString shotFile = QString::fromStdString(gArtefacts) + "/pelidrom-window.png";
  EXPECT_TRUE(shot.save(shotFile)) << shotFile.toStdString();
  EXPECT_TRUE(drawn) << "the line view shows no cells; see " << shotFile.toStdString();
  EXPECT_TRUE(QFile::exists(FExeDir.filePath("0tmp.vm")));

  Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
  ASSERT_TRUE(FProcess.waitForFinished(kWaitMs)) << "the exit command did not end the program";
  EXPECT_EQ(FProcess.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(FProcess.exitCode(), 0);

  const std::string ini = ReadAll(Path("pelidrom.ini"));
  for (const char* section : {"[Main]", "[Vars]", "[Comm]"})
    EXPECT_NE(ini.find(section), std::string::npos) << section << " missing in:\n" << ini;
  EXPECT_NE(ini.find("PathLog=" + FExeDir.path().toStdString() + "/"), std::string::npos) << ini;
  EXPECT_NE(ini.find("RefreshRate=1000"), std::string::npos) << ini;
  EXPECT_FALSE(QFile::exists(FExeDir.filePath("0tmp.vm"))) << "the page file was left behind";
}

TEST_F(WindowTest, NamesAMissingCaptureFileInTheTitle) {
  const std::string missing = Path("absent.pbin");
  Start({QString::fromStdString(missing)});
  std::string window;
  ASSERT_TRUE(WaitFor([&] {
    window = Tool("xdotool", {"search", "--onlyvisible", "--name", "absent\\.pbin"});
    return !window.empty();
  }));
  window = window.substr(0, window.find('\n'));
  EXPECT_EQ(Tool("xdotool", {"getwindowname", QString::fromStdString(window)}),
            missing + ":file not found");
  Tool("xdotool", {"windowfocus", "--sync", QString::fromStdString(window)});
  Tool("xdotool", {"key", "--clearmodifiers", "ctrl+q"});
  ASSERT_TRUE(FProcess.waitForFinished(kWaitMs));
  EXPECT_EQ(FProcess.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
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
