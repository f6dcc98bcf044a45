// The current printer at its own resolution, through the real CUPS queues of
// scripts/test-printers: PelidromTest (A4) and PelidromTestLetter (Letter), whose PPD gives
// 300 dpi, and PelidromTestRaw, a queue without a driver that reports no resolution.
#include "platform/print/Printer.h"
#include "platform/print/PrinterResolution.h"

#include "support/NoPrintServer.h"
#include "ui/UiTestSupport.h"

#include <QPrinter>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>

namespace {

constexpr const char* kA4Queue = "PelidromTest";
constexpr const char* kLetterQueue = "PelidromTestLetter";
constexpr const char* kRawQueue = "PelidromTestRaw";

// Skipped without the queues; the default printer is the test's, for this process only.
class QueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A missing or empty variable skips the test rather than failing it.
    const char* out = std::getenv("PELIDROM_TEST_PRINT_OUT");
    if (out == nullptr || *out == '\0')
      GTEST_SKIP() << "no print queue: run scripts/test-printers up <dir> and set "
                      "PELIDROM_TEST_PRINT_OUT (./test does)";
    uitest::Application();
    // Cleared here and in TearDown, so a printer chosen in one test never carries over into the
    // next.
    platform::SetCurrentPrinter(nullptr);
  }
  void TearDown() override {
    platform::SetCurrentPrinter(nullptr);
    FDefault.reset();
  }

  void UseDefaultPrinter(const char* queue) {
    // The old setting is undone before the new one is made, since make_unique builds the new
    // object before the assignment drops the old one.
    FDefault.reset();
    FDefault = std::make_unique<uitest::ScopedEnv>("LPDEST", queue);
  }

  std::unique_ptr<uitest::ScopedEnv> FDefault;
};

struct ResolutionCase {
  const char* Queue;
  std::optional<int> Dpi;
};

// gtest prints a parameter through this; the empty queue name shows as "(no name)".
void PrintTo(const ResolutionCase& c, std::ostream* os) {
  *os << (*c.Queue != '\0' ? c.Queue : "(no name)");
}

class QueueResolutionTest : public QueueTest,
                            public ::testing::WithParamInterface<ResolutionCase> {};

TEST_P(QueueResolutionTest, IsTheDefaultThatTheQueueReports) {
  // The raw queue, a name no queue has, and an empty name all expect no resolution; the A4 and
  // Letter queues expect 300.
  EXPECT_EQ(platform::QueueDefaultResolution(GetParam().Queue), GetParam().Dpi);
}

INSTANTIATE_TEST_SUITE_P(Queues, QueueResolutionTest,
                         ::testing::Values(ResolutionCase{kA4Queue, 300},
                                           ResolutionCase{kLetterQueue, 300},
                                           ResolutionCase{kRawQueue, std::nullopt},
                                           ResolutionCase{"PelidromTestNoSuchQueue", std::nullopt},
                                           ResolutionCase{"", std::nullopt}));

TEST_F(QueueTest, NoResolutionWhenTheSchedulerCannotBeReached) {
  const test_support::NoPrintServer none;
  // While this is alive, even the A4 queue that otherwise reports 300 gives no resolution.
  EXPECT_EQ(platform::QueueDefaultResolution(kA4Queue), std::nullopt);
}

// The sheet in dots at the queue's resolution: A4 is 595 x 842 points, Letter 612 x 792; the raw
// queue has Qt's default paper, A4.
struct SheetCase {
  const char* Queue;
  bool Landscape;
  // Width and Height are points times Dpi / 72: A4 at 300 is 595 * 300 / 72 = 2479.2 and 842 * 300
  // / 72 = 3508.3, Letter is 2550 by 3300, and the raw queue at 600 gives 4958.3 by 7016.7;
  // EXPECT_NEAR allows 1 for the rounding.
  int Dpi;
  int Width;
  int Height;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.Queue << (c.Landscape ? " landscape" : " portrait");
}

class SheetTest : public QueueTest, public ::testing::WithParamInterface<SheetCase> {};

TEST_P(SheetTest, TheDefaultPrinterMeasuresItsSheetAtItsOwnResolution) {
  const SheetCase& c = GetParam();
  UseDefaultPrinter(c.Queue);
  // Landscape swaps width and height, as the landscape cases expect.
  platform::SetPrinterOrientation(c.Landscape);
  const platform::PrinterMetrics metrics = platform::GetPrinterMetrics();
  EXPECT_EQ(platform::CurrentPrinter().printerName(), c.Queue);
  EXPECT_EQ(metrics.LogPixelsX, c.Dpi);
  EXPECT_EQ(metrics.LogPixelsY, c.Dpi);
  EXPECT_NEAR(metrics.PhysicalWidth, c.Width, 1);
  EXPECT_NEAR(metrics.PhysicalHeight, c.Height, 1);
  EXPECT_EQ(metrics.Landscape, c.Landscape);
}

// The raw queue reports no resolution of its own, yet the sheet is measured at 600.
INSTANTIATE_TEST_SUITE_P(
    Queues, SheetTest,
    ::testing::Values(SheetCase{kA4Queue, false, 300, 2479, 3508},
                      SheetCase{kA4Queue, true, 300, 3508, 2479},
                      SheetCase{kLetterQueue, false, 300, 2550, 3300},
                      SheetCase{kLetterQueue, true, 300, 3300, 2550},
                      SheetCase{kRawQueue, false, 600, 4958, 7017}),
    [](const ::testing::TestParamInfo<SheetCase>& info) {
      const QString queue = QString::fromUtf8(info.param.Queue);
      // All three queue names share a 12-character prefix; mid(12) keeps the rest, so the Letter
      // queue gives "Letter" and "Raw" is left for the raw queue, while the A4 queue, with nothing
      // left, is named "A4", giving names such as "LetterLandscape".
      return (queue.mid(12).isEmpty() ? QString("A4") : queue.mid(12)).toStdString() +
             (info.param.Landscape ? "Landscape" : "Portrait");
    });

TEST_F(QueueTest, AQueuePutInPlaceOfTheCurrentOneBringsItsOwnResolution) {
  UseDefaultPrinter(kA4Queue);
  QPrinter& printer = platform::CurrentPrinter();
  ASSERT_EQ(platform::GetPrinterMetrics().LogPixelsY, 300);
  // As the print dialog does when another printer is picked in it.
  printer.setPrinterName(kRawQueue);
  EXPECT_EQ(platform::GetPrinterMetrics().LogPixelsY, 600);
  // Changing the name does not make a new current printer.
  EXPECT_EQ(&platform::CurrentPrinter(), &printer);
  printer.setPrinterName(kLetterQueue);
  EXPECT_EQ(platform::GetPrinterMetrics().LogPixelsY, 300);
}

TEST_F(QueueTest, APrinterSetFromOutsideKeepsItsResolution) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  printer->setPrinterName(kA4Queue);
  // NativeFormat means output goes to the printer queue and not to a file.
  ASSERT_EQ(printer->outputFormat(), QPrinter::NativeFormat);
  platform::SetCurrentPrinter(std::move(printer));
  // 1200, not the queue's 300: a printer handed in keeps its own resolution.
  EXPECT_EQ(platform::GetPrinterMetrics().LogPixelsY, 1200);
  // Returns false here, and the check after it shows the 1200 is untouched.
  EXPECT_FALSE(platform::RefreshCurrentPrinter());
  EXPECT_EQ(platform::GetPrinterMetrics().LogPixelsY, 1200);
}

}  // namespace
