/*
 * Writes the screens into a temporary JSON file, then starts this same test program again with the
 * offscreen platform pointed at that file and a filter naming one test. The child is judged by its
 * exit code and its merged output.
 */
#include "support/OffscreenScreens.h"

#include "support/GuiApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <fstream>

namespace test_support {

::testing::AssertionResult PassesOnScreens(const std::string& screens, const std::string& test) {
  QTemporaryDir dir;
  if (!dir.isValid())
    return ::testing::AssertionFailure() << "no folder for the screens' file";
  const std::string config = dir.filePath("screens.json").toStdString();
  std::ofstream(config) << R"({"screens": )" << screens << "}";
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("QT_QPA_PLATFORM", QString::fromStdString("offscreen:configfile=" + config));
  child.setProcessEnvironment(env);
  child.setProcessChannelMode(QProcess::MergedChannels);
  // applicationFilePath needs a QCoreApplication, so one is made before the child starts.
  EnsureGuiApp();
  child.start(QCoreApplication::applicationFilePath(),
              {QString::fromStdString("--gtest_filter=" + test)});
  if (!child.waitForFinished(60000))
    return ::testing::AssertionFailure() << test << " did not end";
  const std::string output = child.readAll().toStdString();
  // Success needs exit code zero, gtest's line for exactly one passed test and no skip, so a
  // filter that matches nothing fails too.
  if (child.exitCode() != 0 || output.find("[  PASSED  ] 1 test") == std::string::npos ||
      output.find("SKIPPED") != std::string::npos)
    return ::testing::AssertionFailure() << output;
  return ::testing::AssertionSuccess();
}

}  // namespace test_support
