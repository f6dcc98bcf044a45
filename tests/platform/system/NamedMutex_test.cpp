/*
 * Tests the named mutex with XDG_RUNTIME_DIR pointed at a fresh temporary folder, so no name from
 * elsewhere can be held. A name stays held until its holder is released, other names stay free,
 * and a runtime folder that cannot be used raises FileError.
 */
#include "platform/system/NamedMutex.h"

#include "platform/files/FileStream.h"
#include "ui/UiTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class NamedMutexTest : public ::testing::Test {
 protected:
  QTemporaryDir FDir;
  // Declared after FDir, so the folder exists before the variable points at it.
  uitest::ScopedEnv FRuntime{"XDG_RUNTIME_DIR", FDir.path().toLocal8Bit().constData()};
};

TEST_F(NamedMutexTest, ANameIsHeldByOneHolderUntilItIsReleased) {
  auto first = platform::NamedMutex::TryCreate("abc");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(platform::NamedMutex::TryCreate("abc"), nullptr);
  auto other = platform::NamedMutex::TryCreate("abc2");
  EXPECT_NE(other, nullptr);
  first.reset();
  EXPECT_NE(platform::NamedMutex::TryCreate("abc"), nullptr);
}

TEST_F(NamedMutexTest, ANameThatCannotBeTestedRaises) {
  uitest::ScopedEnv missing("XDG_RUNTIME_DIR", "/nonexistent-folder-for-the-test");
  EXPECT_THROW((void)platform::NamedMutex::TryCreate("abc"), platform::FileError);
}

}  // namespace
