/*
 * Tests CUSBPort with simulated boxes: the five-word set-up block built from a CCommParam, and
 * Start's failures. Each failure raises a numbered message in the chosen language and leaves the
 * port idle with its handle closed. Each box is a boxsim process that writes a trace, and Wire
 * reduces one connection's trace to its events so the whole exchange can be compared. A
 * RecordingSink stands where Start delivers captured words.
 */
#include "link/uUsbPort.h"

#include "RecordingSink.h"
#include "link/uCommParam.h"
#include "link/uUsbThread.h"
#include "settings/uAppConst.h"
#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// A trace without connection numbers and counts: "open", "recv 08000000", "close", "drop".
std::vector<std::string> Wire(const std::string& trace, int connection) {
  // Each trace line is read as event, connection number, then word, and only "recv" lines keep the
  // word.
  std::vector<std::string> out;
  for (const std::string& line : boxsim::TraceOf(trace, connection)) {
    std::istringstream in(line);
    std::string event, number, word;
    in >> event >> number >> word;
    out.push_back(event == "recv" ? event + " " + word : event);
  }
  return out;
}

TEST(UsbPortSetupBlockTest, PayloadBits) {
  struct Case {
    std::uint32_t baudrate;
    int byteSize, parity, stopBits;
    bool custom;
    // The rate fills the low 20 bits of the 05 and 06 words (9600 is 0x2580, 300 is 0x12C), and
    // line options set bits above it. For example, 7 data bits, even parity and 2 stop bits add
    // 0xD00000. 0xFFFFFFFF is cut to 0xFFFFF, and 1048576 + 9600 loses bit 20 and gives 9600. The
    // 0E and 0F words carry the custom flag in bit 0.
    std::array<CaptureWord, 5> words;
  } cases[] = {
      {9600, 8, 0, 0, false, {0x0E000000, 0x0F000000, 0x05002580, 0x06002580, 0x07000000}},
      {9600, 7, 2, 2, false, {0x0E000000, 0x0F000000, 0x05D02580, 0x06D02580, 0x07000000}},
      {115200, 8, 1, 0, false, {0x0E000000, 0x0F000000, 0x0561C200, 0x0661C200, 0x07000000}},
      // The custom rate still carries the rate.
      {9600, 8, 0, 0, true, {0x0E000001, 0x0F000001, 0x05002580, 0x06002580, 0x07000000}},
      // 5 and 6 data bits and one and a half stop bits set nothing; parity code 5 is "on".
      {300, 6, 5, 1, false, {0x0E000000, 0x0F000000, 0x0540012C, 0x0640012C, 0x07000000}},
      {300, 5, 0, 1, false, {0x0E000000, 0x0F000000, 0x0500012C, 0x0600012C, 0x07000000}},
      // A rate beyond 20 bits never reaches the parameter bits or the kind.
      {0xFFFFFFFF, 8, 0, 0, false, {0x0E000000, 0x0F000000, 0x050FFFFF, 0x060FFFFF, 0x07000000}},
      {1048576 + 9600,
       8,
       0,
       0,
       false,
       {0x0E000000, 0x0F000000, 0x05002580, 0x06002580, 0x07000000}},
  };
  for (const Case& c : cases) {
    CCommParam p;
    p.SetBaudrate(c.baudrate);
    p.SetByteSize(static_cast<std::uint8_t>(c.byteSize));
    p.SetParity(static_cast<std::uint8_t>(c.parity));
    p.SetStopBits(static_cast<std::uint8_t>(c.stopBits));
    p.FCustom = c.custom;
    EXPECT_EQ(CUSBPort::SetupBlock(p), c.words) << p.ToText();
  }
}

class UsbPortErrorTest : public ::testing::Test {
 protected:
  // Every test starts with English texts at device index 0. TearDown resets the texts because some
  // tests switch to Japanese.
  void SetUp() override {
    uAppConst::AssignTexts(false);
    gDeviceIndex = 0;
  }
  void TearDown() override { uAppConst::AssignTexts(false); }

  void StartBox(std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--trace", FTrace});
    FBox = std::make_unique<boxsim::Process>(boxsim::BuiltExecutable(), FRoot.Path(), 0, extra);
  }

  // The text of the failure that Start raised; empty when it succeeded.
  std::string StartError() {
    try {
      FPort.Start(FParam, &FSink);
    } catch (const std::exception& e) {
      return e.what();
    }
    return {};
  }

  // Idle means inactive, with no thread and no device object.
  void ExpectIdle() {
    EXPECT_FALSE(FPort.FActive);
    EXPECT_EQ(FPort.FThread, nullptr);
    EXPECT_EQ(FPort.FDevice, nullptr);
  }

  boxsim::TempDeviceRoot FRoot;
  std::string FTrace = FRoot.File("trace");
  std::unique_ptr<boxsim::Process> FBox;
  CCommParam FParam;
  RecordingSink FSink;
  CUSBPort FPort;
};

// When no box opens, FCmdForm stays 0 and FFirmVersion stays -1.
TEST_F(UsbPortErrorTest, NoBoxRaisesE001) {
  EXPECT_EQ(StartError(), "E001:USB Open Faild");
  EXPECT_EQ(FPort.FCmdForm, 0);
  EXPECT_EQ(FPort.FFirmVersion, -1);
  ExpectIdle();
  uAppConst::AssignTexts(true);
  EXPECT_EQ(StartError(), "E001:USBのオープンに失敗!!");
}

// Start sends stop (08000000), then the command-format query (CF000000), then the firmware query
// (09000900), then the set-up block. Each case fails one step. A failed reply read leaves FCmdForm
// at -1, and the box traces "drop" in place of "close".
TEST_F(UsbPortErrorTest, EveryFailureOfTheExchangeLeavesItsValuesAndClosesTheHandle) {
  struct Case {
    std::vector<std::string> box;
    std::string message;
    int cmdForm, firmVersion;
    std::vector<std::string> wire;
  } cases[] = {
      {{"--fault", "fail-write:cmdform"},
       "E002:Pelidrom Boxtype Acquisition Faild(Write)",
       0,
       -1,
       {"open", "recv 08000000", "close"}},
      {{"--fault", "fail-read:cmdform"},
       "E003:Pelidrom Boxtype Acquisition Faild(Read)",
       -1,
       -1,
       {"open", "recv 08000000", "recv CF000000", "drop"}},
      {{"--cmd-form", "2"},
       "E004:Pelidrom Box mismatch CmdForm=2",
       2,
       -1,
       {"open", "recv 08000000", "recv CF000000", "close"}},
      {{"--fault", "fail-write:firmware"},
       "E005:Firmware Version Acquisition Faild(Write)",
       1,
       -1,
       {"open", "recv 08000000", "recv CF000000", "close"}},
      {{"--fault", "fail-read:firmware"},
       "E006:Firmware Version Acquisition Faild(Read)",
       1,
       -1,
       {"open", "recv 08000000", "recv CF000000", "recv 09000900", "drop"}},
      {{"--fault", "fail-write:setup", "--firmware", "0x123"},
       "E007:Monitor Setup Faild",
       1,
       0x123,
       {"open", "recv 08000000", "recv CF000000", "recv 09000900", "close"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Removing the old trace means connection 1 is always this case's only connection.
    std::filesystem::remove(FTrace);
    StartBox(c.box);
    CUSBPort port;
    try {
      port.Start(FParam, &FSink);
      ADD_FAILURE() << "no failure";
    } catch (const std::exception& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(port.FCmdForm, c.cmdForm);
    EXPECT_EQ(port.FFirmVersion, c.firmVersion);
    EXPECT_FALSE(port.FActive);
    EXPECT_EQ(port.FThread, nullptr);
    EXPECT_EQ(port.FDevice, nullptr);
    // The box sees the end of the handle only when the link has closed it.
    EXPECT_TRUE(boxsim::WaitForText(FTrace, c.wire.back() + " 1"));
    EXPECT_EQ(Wire(FTrace, 1), c.wire);
    // Ending the box before the next case frees entry 0 for the next box.
    FBox.reset();
  }
}

// The second Start opens connection 2 and asks for the command format again instead of keeping the
// 2 from the first Start, as the trace of connection 2 shows.
TEST_F(UsbPortErrorTest, ABoxOfFormatTwoIsAskedAgainAtTheNextStart) {
  StartBox({"--cmd-form", "2"});
  EXPECT_EQ(StartError(), "E004:Pelidrom Box mismatch CmdForm=2");
  uAppConst::AssignTexts(true);
  EXPECT_EQ(StartError(), "E004:通常版のペリドロムボックスを接続してください。 CmdForm=2");
  EXPECT_EQ(FPort.FCmdForm, 2);
  EXPECT_EQ(FPort.FFirmVersion, -1);
  ExpectIdle();
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  EXPECT_EQ(Wire(FTrace, 2),
            (std::vector<std::string>{"open", "recv 08000000", "recv CF000000", "close"}));
}

}  // namespace
