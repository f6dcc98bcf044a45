// The built program as a user runs it: on an X server of its own (xvfb-run), from a folder of
// its own with a capture file on the command line. The test reads the window title, waits for
// the refresh to draw the lines, keeps a screenshot, ends the program through its exit command
// and reads the settings file it wrote. Argument 1 is the built program, argument 2 the folder
// for the screenshot.
#include "EndToEnd.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using endtoend::gArtefacts;
using endtoend::kWaitMs;
using endtoend::ReadAll;
using endtoend::Tool;
using endtoend::WaitFor;
using endtoend::WriteWords;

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

class WindowTest : public endtoend::ProgramTest {};

TEST_F(WindowTest, ShowsTheCaptureFileNamedOnTheCommandLineAndWritesItsSettingsAtExit) {
  // Four lines of sixteen words: requests on SD, answers on RD (bit 23).
  std::vector<std::uint32_t> words;
  for (std::uint32_t i = 0; i < 32; ++i)
    words.push_back(0x41 + i % 26);
  for (std::uint32_t i = 0; i < 32; ++i)
    words.push_back(0x00800000 | (0x61 + i % 26));
  const std::string capture = Path("capture.pbin");
  WriteWords(capture, words);

  Launch({QString::fromStdString(capture)});

  const std::string window = FindWindow("capture\\.pbin");
  ASSERT_FALSE(window.empty()) << "no window names the capture file";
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

  ASSERT_NO_FATAL_FAILURE(Exit(window));

  const std::string ini = ReadAll(Path("pelidrom.ini"));
  for (const char* section : {"[Main]", "[Vars]", "[Comm]"})
    EXPECT_NE(ini.find(section), std::string::npos) << section << " missing in:\n" << ini;
  EXPECT_NE(ini.find("PathLog=" + FExeDir.path().toStdString() + "/"), std::string::npos) << ini;
  EXPECT_NE(ini.find("RefreshRate=1000"), std::string::npos) << ini;
  EXPECT_FALSE(QFile::exists(FExeDir.filePath("0tmp.vm"))) << "the page file was left behind";
}

TEST_F(WindowTest, NamesAMissingCaptureFileInTheTitle) {
  const std::string missing = Path("absent.pbin");
  Launch({QString::fromStdString(missing)});
  const std::string window = FindWindow("absent\\.pbin");
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(Tool("xdotool", {"getwindowname", QString::fromStdString(window)}),
            missing + ":file not found");
  PressExit(window);
  ASSERT_TRUE(FProcess.waitForFinished(kWaitMs));
  EXPECT_EQ(FProcess.exitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
  return endtoend::RunTests(argc, argv);
}
