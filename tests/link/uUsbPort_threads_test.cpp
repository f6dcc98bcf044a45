#include "link/uUsbPort.h"

#include "RecordingSink.h"
#include "ScriptedBox.h"
#include "link/uCommParam.h"
#include "link/uUsbThread.h"
#include "platform/text/LocalTime.h"
#include "settings/uAppConst.h"
#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// "open", "recv 08000000", "close": a connection's trace without numbers and counts.
std::vector<std::string> Wire(const std::string& trace, int connection) {
  std::vector<std::string> out;
  for (const std::string& line : boxsim::TraceOf(trace, connection)) {
    std::istringstream in(line);
    std::string event, number, word;
    in >> event >> number >> word;
    out.push_back(event == "recv" ? event + " " + word : event);
  }
  return out;
}

const std::vector<std::string> kFirstSetup{
    "open",          "recv 08000000", "recv CF000000", "recv 09000900", "recv 0E000000",
    "recv 0F000000", "recv 05002580", "recv 06002580", "recv 07000000", "close"};
const std::vector<std::string> kCapture{"open", "recv 07000000", "recv 08000000", "close"};

// Words of every kind a capture file holds, none of them a filler.
std::vector<CaptureWord> SampleWords(std::size_t n) {
  std::vector<CaptureWord> words;
  for (std::size_t i = 0; i < n; ++i) {
    const auto c = static_cast<CaptureWord>(i * 37 % 256);
    switch (i % 7) {
      case 0:
        words.push_back(0x01000000 | static_cast<CaptureWord>(i % 50));  // idle gap
        break;
      case 3:
        words.push_back(0x00800000 | 0x4C00 | c);  // received, with line signals
        break;
      case 5:
        words.push_back(0x00380000 | c);  // all three errors
        break;
      default:
        words.push_back(0x0000AF00 | c);
    }
  }
  return words;
}

platform::TLocalTime FixedClock() {
  return {2024, 3, 9, 8, 15, 42};
}

class UsbPortCaptureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uAppConst::AssignTexts(false);
    gDeviceIndex = 0;
  }
  void TearDown() override { platform::SetLocalTimeSource(nullptr); }

  void StartBox(std::vector<std::string> extra) {
    extra.insert(extra.end(), {"--trace", FTrace});
    FBox = std::make_unique<boxsim::Process>(boxsim::BuiltExecutable(), FRoot.Path(), 0, extra);
  }

  boxsim::TempDeviceRoot FRoot;
  std::string FTrace = FRoot.File("trace");
  std::unique_ptr<boxsim::Process> FBox;
  CCommParam FParam;
  RecordingSink FSink;
};

TEST_F(UsbPortCaptureTest, ACaptureDeliversEveryWordAndTheWireIsInOrder) {
  const std::vector<CaptureWord> words = SampleWords(10000);
  const std::string file = FRoot.File("sample.pbin");
  {
    std::ofstream out(file, std::ios::binary);
    for (CaptureWord w : words) {
      const char bytes[4] = {static_cast<char>(w), static_cast<char>(w >> 8),
                             static_cast<char>(w >> 16), static_cast<char>(w >> 24)};
      out.write(bytes, 4);
    }
  }
  StartBox({"--traffic", "replay", "--file", file, "--fast"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  EXPECT_TRUE(port.FActive);
  EXPECT_EQ(port.FCmdForm, 1);
  EXPECT_EQ(port.FFirmVersion, 0x105);
  EXPECT_EQ(port.FDevice, nullptr);
  ASSERT_TRUE(FSink.WaitForCount(words.size()));
  port.Stop();
  EXPECT_FALSE(port.FActive);

  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  EXPECT_EQ(Wire(FTrace, 1), kFirstSetup);
  EXPECT_EQ(Wire(FTrace, 2), kCapture);
  EXPECT_NE(boxsim::ReadFile(FTrace).find("close 2 words=10000 "), std::string::npos);
  EXPECT_EQ(FSink.Words(), words);
}

TEST_F(UsbPortCaptureTest, ALaterStartWaitsForTheOldThreadAndSkipsTheQueries) {
  StartBox({"--traffic", "generated"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  ASSERT_TRUE(FSink.WaitForCount(1));
  port.Stop();

  FParam.SetByteSize(7);
  FParam.SetParity(2);
  FParam.SetStopBits(2);
  FParam.FCustom = true;
  port.Start(FParam, &FSink);  // right away: the old thread is still in its read
  EXPECT_TRUE(port.FActive);
  EXPECT_EQ(port.FCmdForm, 1);
  EXPECT_EQ(port.FFirmVersion, 0x105);
  port.Stop();

  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 4"));
  EXPECT_EQ(Wire(FTrace, 1), kFirstSetup);
  EXPECT_EQ(Wire(FTrace, 2), kCapture);
  EXPECT_EQ(Wire(FTrace, 3),
            (std::vector<std::string>{"open", "recv 08000000", "recv 0E000001", "recv 0F000001",
                                      "recv 05D02580", "recv 06D02580", "recv 07000000", "close"}));
  EXPECT_EQ(Wire(FTrace, 4), kCapture);
}

TEST_F(UsbPortCaptureTest, DestroyingTheLinkDuringACaptureReturnsOnceTheThreadHasEnded) {
  StartBox({"--traffic", "generated", "--fast"});
  auto sink = std::make_unique<RecordingSink>();
  {
    CUSBPort port;
    port.Start(FParam, sink.get());
    ASSERT_TRUE(sink->WaitForCount(50000));
  }
  // Nothing reaches the sink once the link is gone; the sanitizers see any late use.
  sink.reset();
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  EXPECT_EQ(Wire(FTrace, 2), kCapture);
}

TEST_F(UsbPortCaptureTest, StoppingWhileTheLineIsQuietEndsWithinOneRead) {
  StartBox({"--traffic", "quiet"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "recv 2 07000000"));
  const auto before = std::chrono::steady_clock::now();
  port.Stop();
  ASSERT_NE(port.FThread, nullptr);
  port.FThread->WaitFor();
  // One read of at most 100 ms; the margin is for loaded machines, not for a second read.
  EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  EXPECT_EQ(Wire(FTrace, 2), kCapture);
  EXPECT_EQ(FSink.GetCount(), 0);  // fillers only
  port.Stop();
  EXPECT_EQ(port.FThread, nullptr);  // an ended thread is let go
}

TEST_F(UsbPortCaptureTest, ABoxThatVanishesMidCaptureCostsNoSpinningAndStopsNormally) {
  StartBox({"--traffic", "generated", "--fast", "--fault", "vanish:20000"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  ASSERT_TRUE(FBox->Wait(20s));
  ASSERT_TRUE(FSink.WaitForCount(20000));  // all it sent before it went

  // Every failed read costs the device layer's wait, so retrying takes almost no processor.
  const std::clock_t cpu = std::clock();
  std::this_thread::sleep_for(500ms);
  EXPECT_LT(std::clock() - cpu, CLOCKS_PER_SEC / 4);
  EXPECT_EQ(FSink.GetCount(), 20000);

  port.Stop();
  ASSERT_NE(port.FThread, nullptr);
  port.FThread->WaitFor();
  EXPECT_TRUE(port.FThread->Finished());
  try {
    port.Start(FParam, &FSink);
    ADD_FAILURE() << "started without a box";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "E001:USB Open Faild");
  }
  EXPECT_FALSE(port.FActive);
  EXPECT_EQ(port.FThread, nullptr);
}

TEST_F(UsbPortCaptureTest, ABoxWithoutCommandFormatReplyIsAskedForItsFirmware) {
  StartBox({"--traffic", "quiet", "--fault", "no-cmdform-reply"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  EXPECT_TRUE(port.FActive);
  EXPECT_EQ(port.FCmdForm, -1);
  EXPECT_EQ(port.FFirmVersion, 0x105);
  port.Stop();
  ASSERT_TRUE(boxsim::WaitForText(FTrace, "close 2"));
  EXPECT_EQ(Wire(FTrace, 1), kFirstSetup);
}

TEST_F(UsbPortCaptureTest, ABoxWithoutFirmwareReplyIsStillCaptured) {
  StartBox({"--traffic", "generated", "--fast", "--fault", "no-firmware-reply"});
  CUSBPort port;
  port.Start(FParam, &FSink);
  EXPECT_TRUE(port.FActive);
  EXPECT_EQ(port.FCmdForm, 1);
  EXPECT_EQ(port.FFirmVersion, -1);
  EXPECT_TRUE(FSink.WaitForCount(1000));
}

TEST_F(UsbPortCaptureTest, TheThreadStampsWithTheModeOfTheLineParameters) {
  platform::SetLocalTimeSource(&FixedClock);
  StartBox({"--traffic", "generated", "--fast"});
  FParam.SetTimeStamp(2);
  CUSBPort port;
  port.Start(FParam, &FSink);
  ASSERT_TRUE(FSink.WaitForCount(10000));
  port.Stop();
  port.FThread->WaitFor();
  const std::vector<CaptureWord> words = FSink.Words();
  // 9th, 08:15:42, once: the clock stands still.
  EXPECT_EQ(words.front(), 0x042483EAu);
  EXPECT_EQ(std::count_if(words.begin(), words.end(),
                          [](CaptureWord w) { return uPeliData::KindOf(w) == ckSecondStamp; }),
            1);
}

TEST_F(UsbPortCaptureTest, GeneratedTrafficCarriesWhatAMonitorShows) {
  StartBox({"--traffic", "generated", "--fast", "--seed", "7"});
  FParam.SetParity(2);
  CUSBPort port;
  port.Start(FParam, &FSink);
  ASSERT_TRUE(FSink.WaitForCount(200000));
  port.Stop();
  port.FThread->WaitFor();
  const std::vector<CaptureWord> words = FSink.Words();
  auto any = [&](auto predicate) { return std::any_of(words.begin(), words.end(), predicate); };
  using namespace uPeliData;
  EXPECT_FALSE(any([](CaptureWord w) { return KindOf(w) == ckFiller; }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsDataWord(w) && IsSd(w); }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsDataWord(w) && IsRd(w); }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsIdleWord(w) && Low24(w) >= 20; }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsDataWord(w) && IsParityError(w); }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsDataWord(w) && IsFramingError(w); }));
  EXPECT_TRUE(any([](CaptureWord w) { return IsDataWord(w) && IsOverrun(w); }));
  // A Shift-JIS lead byte followed by its trail byte, both received.
  EXPECT_NE(std::adjacent_find(words.begin(), words.end(),
                               [](CaptureWord a, CaptureWord b) {
                                 return IsDataWord(a) && IsRd(a) && LowByte(a) == 0x89 &&
                                        IsDataWord(b) && LowByte(b) == 0xB7;
                               }),
            words.end());
  // The modem lines change: carrier detect and ring indicator are seen both on and off.
  for (CaptureWord bit : {0x2000u, 0x1000u}) {
    EXPECT_TRUE(any([&](CaptureWord w) { return IsDataWord(w) && (w & bit) != 0; })) << bit;
    EXPECT_TRUE(any([&](CaptureWord w) { return IsDataWord(w) && (w & bit) == 0; })) << bit;
  }
}

// A reply read that brings fewer than four bytes is never the reply, whatever was read before.
TEST(UsbPortShortReplyTest, AShortReadIsNoReply) {
  uAppConst::AssignTexts(false);
  gDeviceIndex = 0;
  boxsim::TempDeviceRoot root;
  std::filesystem::create_directories(root.Folder());
  ScriptedBox box(root.Entry(0));
  std::vector<CaptureWord> received;
  std::thread script([&] {
    if (!box.Accept())
      return;
    auto next = [&] {
      const auto w = box.ReceiveWord();
      received.push_back(w.value_or(0));
      return w;
    };
    next();  // stop
    // A data word left from an earlier run. Whether the drain read takes it or, on a loaded
    // machine, the first reply read does, it is no command-format reply; a stray command-format
    // reply here would make the result depend on the timing.
    box.SendWords({0x00000041});
    next();                       // command-format query
    box.SendBytes({0x01, 0x00});  // half a word, then nothing
    next();                       // firmware query
    box.SendWords({0x0A000042});
    for (int i = 0; i < 5; ++i)  // the set-up block
      next();
  });
  RecordingSink sink;
  CCommParam param;
  {
    CUSBPort port;
    try {
      port.Start(param, &sink);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
    script.join();
    EXPECT_EQ(port.FCmdForm, -1);
    EXPECT_EQ(port.FFirmVersion, 0x42);
  }
  EXPECT_EQ(received, (std::vector<CaptureWord>{0x08000000, 0xCF000000, 0x09000900, 0x0E000000,
                                                0x0F000000, 0x05002580, 0x06002580, 0x07000000}));
}

}  // namespace
