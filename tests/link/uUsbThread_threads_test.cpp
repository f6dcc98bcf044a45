#include "link/uUsbThread.h"

#include "RecordingSink.h"
#include "ScriptedBox.h"
#include "platform/text/LocalTime.h"
#include "settings/uAppConst.h"
#include "support/BoxSim.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <memory>

#include <pthread.h>
#include <signal.h>

namespace {

// The clock the capture thread reads, set by the test between two sends.
std::atomic<int> gMonth{12}, gDay{25}, gHour{13}, gMinute{7}, gSecond{30};

platform::TLocalTime TestClock() {
  return {2024, gMonth.load(), gDay.load(), gHour.load(), gMinute.load(), gSecond.load()};
}

void SetClock(int hour, int minute, int second) {
  gHour = hour;
  gMinute = minute;
  gSecond = second;
}

constexpr CaptureWord kStart = 0x07000000;
constexpr CaptureWord kStop = 0x08000000;
constexpr CaptureWord kFiller = 0xFF000000;

class UsbThreadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    uAppConst::AssignTexts(false);
    gDeviceIndex = 0;
    std::filesystem::create_directories(FRoot.Folder());
    platform::SetLocalTimeSource(&TestClock);
    gMonth = 12;
    gDay = 25;
    SetClock(13, 7, 30);
  }
  void TearDown() override {
    FThread.reset();
    platform::SetLocalTimeSource(nullptr);
  }

  // Starts the thread and takes its handle; the box has the start word in hand afterwards.
  void StartThread(std::uint8_t timeStampMode, int entry = 0) {
    FBox = std::make_unique<ScriptedBox>(FRoot.Entry(entry));
    FThread = std::make_unique<CUsbThread>();
    FThread->SetSink(&FSink);
    FThread->FTimeStampMode = timeStampMode;
    FThread->Resume();
    ASSERT_TRUE(FBox->Accept());
    ASSERT_EQ(FBox->ReceiveWord(), kStart);
  }

  // One read's worth: sent, then waited for until the sink holds `total` words.
  void Send(const std::vector<CaptureWord>& words, std::size_t total) {
    FBox->SendWords(words);
    ASSERT_TRUE(FSink.WaitForCount(total));
  }

  // Stops the thread and checks that the stop word is the last thing it wrote.
  void StopAndExpectStopWordLast() {
    FThread->Terminate();
    EXPECT_EQ(FBox->ReceiveWord(), kStop);
    EXPECT_EQ(FBox->ReceiveWord(), std::nullopt);  // closed after the stop word
    FThread->WaitFor();
    EXPECT_TRUE(FThread->Finished());
  }

  boxsim::TempDeviceRoot FRoot;
  RecordingSink FSink;
  std::unique_ptr<ScriptedBox> FBox;
  std::unique_ptr<CUsbThread> FThread;
};

TEST(UsbThreadStampTest, StampLayout) {
  // 25 December, 13:07 (and 13:07:30 for the second stamp).
  const platform::TLocalTime t{2024, 12, 25, 13, 7, 30};
  EXPECT_EQ(CUsbThread::MinuteStamp(t), 0x03319347u);
  EXPECT_EQ(CUsbThread::SecondStamp(t), 0x0464D1DEu);
}

TEST_F(UsbThreadTest, PassesWordsInOrderDropsFillersAndTrailingBytes) {
  StartThread(0);
  Send({0x00000041, kFiller, 0x01000005, kFiller, 0x00800042, 0x0A000123}, 4);
  // Six bytes: one word, two bytes dropped.
  FBox->SendBytes({0x43, 0x00, 0x00, 0x00, 0x44, 0x00});
  ASSERT_TRUE(FSink.WaitForCount(5));
  Send({0x00000045}, 6);
  EXPECT_EQ(FSink.Words(), (std::vector<CaptureWord>{0x00000041, 0x01000005, 0x00800042, 0x0A000123,
                                                     0x00000043, 0x00000045}));
  StopAndExpectStopWordLast();
}

TEST_F(UsbThreadTest, SecondStampsOncePerSecondBeforeTheWordsOfTheRead) {
  StartThread(2);
  Send({0x00000041}, 2);
  Send({0x00000042}, 3);  // same second: no stamp
  Send({0x00000043}, 4);
  SetClock(13, 7, 31);
  // Six bytes in a new second: the stamp still comes first.
  FBox->SendBytes({0x44, 0x00, 0x00, 0x00, 0xEE, 0xEE});
  ASSERT_TRUE(FSink.WaitForCount(6));
  EXPECT_EQ(FSink.Words(), (std::vector<CaptureWord>{0x0464D1DE, 0x00000041, 0x00000042, 0x00000043,
                                                     0x0464D1DF, 0x00000044}));
  StopAndExpectStopWordLast();
}

TEST_F(UsbThreadTest, MinuteStampsCompareTheMinuteOnly) {
  StartThread(1);
  SetClock(9, 0, 10);
  Send({0x00000041}, 1);  // minute 0 equals the initial last stamp: none
  SetClock(9, 5, 0);
  Send({0x00000042}, 3);
  SetClock(10, 5, 0);
  Send({0x00000043}, 4);  // 10:05 after 09:05: same minute, none
  SetClock(10, 6, 0);
  Send({kFiller, kFiller}, 5);  // fillers only: the sink gets just the stamp
  EXPECT_EQ(FSink.Words(),
            (std::vector<CaptureWord>{0x00000041, 0x03319245, 0x00000042, 0x00000043, 0x03319286}));
  StopAndExpectStopWordLast();
}

TEST_F(UsbThreadTest, UnknownTimeStampModeGivesNoStamps) {
  StartThread(3);
  Send({0x00000041}, 1);
  SetClock(14, 0, 0);
  Send({0x00000042}, 2);
  EXPECT_EQ(FSink.Words(), (std::vector<CaptureWord>{0x00000041, 0x00000042}));
  StopAndExpectStopWordLast();
}

TEST_F(UsbThreadTest, StopsWhileTheBoxIsSilent) {
  StartThread(0);
  StopAndExpectStopWordLast();
  EXPECT_EQ(FSink.GetCount(), 0);
}

TEST_F(UsbThreadTest, FailingSinkEndsTheCaptureAndStillStopsTheBox) {
  FSink.ThrowAt(2);
  StartThread(0);
  FBox->SendWords({0x00000041, 0x00000042, 0x00000043});
  // No terminate flag: the sink's failure alone ends the loop.
  EXPECT_EQ(FBox->ReceiveWord(), kStop);
  EXPECT_EQ(FBox->ReceiveWord(), std::nullopt);
  FThread->WaitFor();
  EXPECT_TRUE(FThread->Finished());
  EXPECT_EQ(FSink.Words(), std::vector<CaptureWord>{0x00000041});
}

TEST_F(UsbThreadTest, DestroyingARunningThreadStopsTheBoxFirst) {
  StartThread(0);
  Send({0x00000041}, 1);
  FThread.reset();
  EXPECT_EQ(FBox->ReceiveWord(), kStop);
  EXPECT_EQ(FBox->ReceiveWord(), std::nullopt);
}

TEST_F(UsbThreadTest, WithoutABoxTheThreadEndsAtOnce) {
  FThread = std::make_unique<CUsbThread>();
  FThread->SetSink(&FSink);
  FThread->Resume();
  FThread->WaitFor();  // no terminate flag needed
  EXPECT_TRUE(FThread->Finished());
  EXPECT_EQ(FSink.GetCount(), 0);
}

// The system's termination signals are left to the other threads: one taken on the capture
// thread would cut its read of the box short.
TEST_F(UsbThreadTest, TheCaptureThreadNeverTakesTheSystemsTerminationSignals) {
  class MaskSink : public RecordingSink {
   public:
    void AddData(CaptureWord w) override {
      sigset_t mask;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask);
      for (int s : {SIGTERM, SIGHUP, SIGINT}) {
        if (sigismember(&mask, s) != 1)
          FTakes = true;
      }
      RecordingSink::AddData(w);
    }
    std::atomic<bool> FTakes{false};
  } sink;
  FBox = std::make_unique<ScriptedBox>(FRoot.Entry(0));
  FThread = std::make_unique<CUsbThread>();
  FThread->SetSink(&sink);
  FThread->Resume();
  ASSERT_TRUE(FBox->Accept());
  ASSERT_EQ(FBox->ReceiveWord(), kStart);
  FBox->SendWords({0x00000041});
  ASSERT_TRUE(sink.WaitForCount(1));
  EXPECT_FALSE(sink.FTakes);
  // The thread ends before its sink goes.
  FThread.reset();
}

TEST_F(UsbThreadTest, OpensTheBoxOfTheInstanceIndex) {
  ScriptedBox first(FRoot.Entry(0));
  gDeviceIndex = 1;
  StartThread(0, 1);  // box1, the second entry by name
  Send({0x00000041}, 1);
  StopAndExpectStopWordLast();
  gDeviceIndex = 0;
}

}  // namespace
