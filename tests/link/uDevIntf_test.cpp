/*
 * Tests how the device layer finds box interfaces by BoxInterfaceGuid with simulated boxes
 * present: the set of present interfaces, the path at an index, and COpenByGuid, which opens that
 * path. Each box is a boxsim process under a temporary root, started with a trace file that the
 * test reads to see what the box received and when it saw a handle close.
 */
#include "link/uDevIntf.h"

#include "link/uDeviceInterface.h"
#include "link/uDeviceInterfaceClass.h"
#include "platform/system/DeviceInterface.h"
#include "support/BoxSim.h"

#include <gtest/gtest.h>

namespace {

class DevIntfTest : public ::testing::Test {
 protected:
  // Starts a simulated box at this index that traces to "trace<index>" in the root.
  std::unique_ptr<boxsim::Process> StartBox(int index) {
    return std::make_unique<boxsim::Process>(boxsim::BuiltExecutable(), FRoot.Path(), index,
                                             std::vector<std::string>{"--trace", Trace(index)});
  }
  [[nodiscard]] std::string Trace(int index) const {
    return FRoot.File("trace" + std::to_string(index));
  }

  boxsim::TempDeviceRoot FRoot;
};

TEST_F(DevIntfTest, WithoutABoxNothingOpens) {
  // err starts at -7, so each check sees a value the constructor wrote.
  int err = -7;
  const CDeviceInterfaceClass set(BoxInterfaceGuid, err);
  EXPECT_EQ(err, 0);  // an empty set of present interfaces
  ASSERT_TRUE(set.FDevInfo.has_value());
  EXPECT_TRUE(set.FDevInfo->empty());

  // Index 0 of an empty set reports kDeviceErrNoMoreItems and no path.
  const CDeviceInterface device(set, err, 0);
  EXPECT_EQ(err, platform::kDeviceErrNoMoreItems);
  EXPECT_EQ(device.DevicePath(), nullptr);

  const COpenByGuid open(BoxInterfaceGuid, err, 0);
  EXPECT_EQ(open.FHandle, -1);
  EXPECT_EQ(err, platform::kDeviceErrNoMoreItems);
}

TEST_F(DevIntfTest, OneBoxOpensAtIndexZeroOnly) {
  auto box = StartBox(0);
  int err = -7;
  const CDeviceInterfaceClass set(BoxInterfaceGuid, err);
  const CDeviceInterface device(set, err, 0);
  EXPECT_EQ(err, 0);
  ASSERT_NE(device.DevicePath(), nullptr);
  EXPECT_EQ(std::string(device.DevicePath()), FRoot.Entry(0));
  {
    const COpenByGuid open(BoxInterfaceGuid, err, 0);
    EXPECT_GE(open.FHandle, 0);
    EXPECT_EQ(err, 0);
  }
  // Only index 0 is present, so index 1 gives no handle and a nonzero error.
  const COpenByGuid second(BoxInterfaceGuid, err, 1);
  EXPECT_EQ(second.FHandle, -1);
  EXPECT_NE(err, 0);
  // The first handle was closed when its object went.
  EXPECT_TRUE(boxsim::WaitForText(Trace(0), "close 1"));
}

TEST_F(DevIntfTest, TwoBoxesOpenAtTheirIndexes) {
  auto box0 = StartBox(0);
  auto box1 = StartBox(1);
  int err0 = -7, err1 = -7;
  const COpenByGuid first(BoxInterfaceGuid, err0, 0);
  const COpenByGuid second(BoxInterfaceGuid, err1, 1);
  ASSERT_GE(first.FHandle, 0);
  ASSERT_GE(second.FHandle, 0);
  // The trace shows a word's four bytes in order, so stop appears as "08000000". Box 0 must never
  // see box 1's start word, which shows each handle reaches its own box.
  const unsigned char stop[4] = {0, 0, 0, 0x08};
  const unsigned char start[4] = {0, 0, 0, 0x07};
  EXPECT_TRUE(platform::WriteDevice(first.FHandle, stop, 4));
  EXPECT_TRUE(platform::WriteDevice(second.FHandle, start, 4));
  EXPECT_TRUE(boxsim::WaitForText(Trace(0), "recv 1 08000000"));
  EXPECT_TRUE(boxsim::WaitForText(Trace(1), "recv 1 07000000"));
  EXPECT_EQ(boxsim::ReadFile(Trace(0)).find("07000000"), std::string::npos);
}

TEST_F(DevIntfTest, ABoxThatEndedHasRemovedItsEntry) {
  auto box = StartBox(0);
  // Once Stop returns 0 the entry is gone, and opening index 0 fails.
  EXPECT_EQ(box->Stop(), 0);
  int err = 0;
  const COpenByGuid open(BoxInterfaceGuid, err, 0);
  EXPECT_EQ(open.FHandle, -1);
  EXPECT_FALSE(std::filesystem::exists(FRoot.Entry(0)));
}

}  // namespace
