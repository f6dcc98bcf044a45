/*
 * Tests the instance check, which hands out device indices through two named mutexes. The first
 * start holds the plain name and gets index 0, a start while that is held takes the name with "2"
 * and gets index 1, and a start while both are held is refused. The tests take names themselves
 * through Hold to stand for running instances. The last test runs the built program as a third
 * instance.
 */
#include "ui/Pelidrom.h"

#include "link/uDeviceIndex.h"
#include "ui/UiTestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Pelidrom::kInstanceMutexName;

class InstanceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FRuntimeDir.isValid());
    // Not 0, so a test sees that the check set the index rather than finding it left at 0.
    gDeviceIndex = -1;
  }
  void TearDown() override {
    // Frees the name the check took, so each test begins with both names free.
    Pelidrom::gInstanceMutex.reset();
    gDeviceIndex = 0;
  }
  [[nodiscard]] static std::unique_ptr<platform::NamedMutex> Hold(const std::string& name) {
    // Null when the name is already held, which is how the tests ask whether a name is taken.
    return platform::NamedMutex::TryCreate(name);
  }

  // The instance names live in a folder of the test's own, apart from running programs.
  QTemporaryDir FRuntimeDir;
  // Declared after FRuntimeDir, so the folder exists before its path is read here.
  uitest::ScopedEnv FRuntime{"XDG_RUNTIME_DIR", FRuntimeDir.path().toLocal8Bit().constData()};
};

TEST_F(InstanceCheckTest, TheFirstInstanceGetsIndexZeroAndHoldsTheFirstName) {
  ASSERT_TRUE(Pelidrom::CheckInstance());
  EXPECT_EQ(gDeviceIndex, 0);
  EXPECT_EQ(Hold(kInstanceMutexName), nullptr);
  EXPECT_NE(Hold(std::string(kInstanceMutexName) + "2"), nullptr);
}

TEST_F(InstanceCheckTest, AStartWhileTheFirstRunsGetsIndexOne) {
  auto first = Hold(kInstanceMutexName);
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(Pelidrom::CheckInstance());
  EXPECT_EQ(gDeviceIndex, 1);
  // The check took the second name.
  EXPECT_EQ(Hold(std::string(kInstanceMutexName) + "2"), nullptr);
  // The first instance ends: the next start gets index 0 again.
  first.reset();
  auto next = Hold(kInstanceMutexName);
  EXPECT_NE(next, nullptr);
}

TEST_F(InstanceCheckTest, AStartWhileTwoRunIsRefused) {
  auto first = Hold(kInstanceMutexName);
  auto second = Hold(std::string(kInstanceMutexName) + "2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(Pelidrom::CheckInstance());
  // A refused start holds no mutex.
  EXPECT_EQ(Pelidrom::gInstanceMutex, nullptr);
  // The second instance ends: the next start gets index 1.
  second.reset();
  ASSERT_TRUE(Pelidrom::CheckInstance());
  EXPECT_EQ(gDeviceIndex, 1);
}

TEST_F(InstanceCheckTest, AThirdInstanceOfTheProgramEndsAtOnceTouchingNothing) {
  uitest::Application();
  // The program as built, which must exist before this test runs.
  const QString built = QStringLiteral(MONITOR_BINARY_DIR "/pelidrom");
  ASSERT_TRUE(QFile::exists(built)) << "the program is built before its tests";
  QTemporaryDir exeDir;
  ASSERT_TRUE(exeDir.isValid());
  const QString exe = exeDir.filePath("pelidrom");
  // A copy, so that its files beside the executable land in a folder this test can list.
  ASSERT_TRUE(QFile::copy(built, exe));
  // Settings the program would read or write if it went on.
  const QByteArray settings = "[Main]\nRefreshRate=250\n";
  {
    QFile ini(exeDir.filePath("pelidrom.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(settings);
  }
  auto first = Hold(kInstanceMutexName);
  auto second = Hold(std::string(kInstanceMutexName) + "2");
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);

  QProcess program;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // The same runtime folder, so the program sees the two names this test holds.
  env.insert("XDG_RUNTIME_DIR", FRuntimeDir.path());
  // No box: should it go on, nothing outside this test is touched.
  QTemporaryDir boxes;
  ASSERT_TRUE(boxes.isValid());
  env.insert("DEVICE_INTERFACE_ROOT", boxes.path());
  // Needs no display.
  env.insert("QT_QPA_PLATFORM", "offscreen");
  program.setProcessEnvironment(env);
  program.setWorkingDirectory(exeDir.path());
  program.start(exe, {QStringLiteral("capture.pbin")});
  ASSERT_TRUE(program.waitForFinished(20000)) << "the third instance did not end";
  EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().isEmpty());
  EXPECT_TRUE(program.readAllStandardError().isEmpty());
  // Only the copied program and its settings: the third instance created nothing.
  EXPECT_EQ(QDir(exeDir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
            (QStringList{"pelidrom", "pelidrom.ini"}));
  QFile ini(exeDir.filePath("pelidrom.ini"));
  ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
  EXPECT_EQ(ini.readAll(), settings);
}

}  // namespace
