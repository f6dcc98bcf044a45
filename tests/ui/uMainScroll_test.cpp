// The line view's scroll bar, its keys and the go-to-line command after the changes of display
// mode, layout and capture that the main window goes through.
#include "CaptureFiles.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "drawing/uDrawParameter.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterCanvas.h"
#include "platform/widgets/PaintBox.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgJump.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QLineEdit>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using uitest::SentCellPixels;

// Lines of 16 words whose direction changes every 4 words: 4 packet lines to a heap line.
std::vector<CaptureWord> Lines(int lines) {
  // Each line is 16 words in four groups of four. (i / 4) % 2 is 1 for i in 4..7 and 12..15, so
  // those words carry the 0x00800000 bit and the others are plain 0x41. Lines(200) therefore gives
  // 3200 words.
  std::vector<CaptureWord> words;
  for (int line = 0; line < lines; ++line) {
    for (int i = 0; i < 16; ++i)
      words.push_back(static_cast<CaptureWord>((i / 4) % 2 == 1 ? 0x00800000 : 0) | 0x41);
  }
  return words;
}

// Each word goes to the analyzer in order, one AddData call per word.
void Feed(const std::vector<CaptureWord>& words) {
  for (CaptureWord w : words)
    gLogAnalyzer->AddData(w);
}

// Builds a wheel event at local point (5, 5) with only a vertical angle delta and no pixel delta.
// sendEvent delivers it synchronously, so the view has already reacted when Wheel returns. A delta
// of -120 is one notch; the test below expects it to move the top line down by one.
void Wheel(QWidget* target, int delta) {
  const QPointF pos(5, 5);
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(target, &event);
}

// The main window on a 600-dpi A4 PDF printer, so that the preview can be entered, over a
// capture of 200 heap lines.
class ScrollViewTest : public uitest::MainWindowTest {
 protected:
  // The base SetUp runs first. The printer then becomes the current one, which platform takes
  // ownership of through the unique_ptr. FJump wraps dlgJump only after the base SetUp has run.
  void SetUp() override {
    MainWindowTest::SetUp();
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(Dir() + "page.pdf"));
    printer->setResolution(600);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(12, 12, 12, 12), QPageLayout::Point);
    platform::SetCurrentPrinter(std::move(printer));
    FJump.emplace(dlgJump);
  }
  // Reverses SetUp: the form is destroyed first, then the jump-dialog wrapper, then the printer
  // document is ended before the printer is cleared, and the base TearDown runs last.
  void TearDown() override {
    Destroy();
    FJump.reset();
    platform::CurrentPrinterCanvas().EndDoc();
    platform::SetCurrentPrinter(nullptr);
    MainWindowTest::TearDown();
  }

  // The resize and processEvents let the layout settle before lines are counted per page.
  // AutoScrollOff keeps the tick from moving the view to the end, and the single Timer1Timer tick
  // takes in the 200 fed lines.
  TfrmMain& Shown() {
    TfrmMain& form = CreateShown();
    form.resize(800, 600);
    QCoreApplication::processEvents();
    Feed(Lines(200));
    form.AutoScrollOff();
    form.Timer1Timer();
    return form;
  }

  // The handler fills in the line number and clicks OK inside the modal dialog that ActionJump
  // opens. A failed ASSERT returns only from this helper, so the caller's test continues.
  void Jump(TfrmMain& form, const char* text) {
    uitest::ModalDialogs<TdlgJump> dialogs({[text](TdlgJump& d) {
      d.edNumber->setText(QString::fromUtf8(text));
      d.OKBtn->click();
    }});
    form.ActionJump->trigger();
    ASSERT_EQ(dialogs.Shown, 1);
  }

  // These read the live screen and line holder, so each call reflects the state after the latest
  // tick or command.
  [[nodiscard]] static std::int32_t Top() { return gDrawingManager->GetScreen().GetTopLine(); }
  [[nodiscard]] static std::int32_t Count() { return gLineItemAnaHolder->GetCount(); }
  [[nodiscard]] static std::int32_t LinesPerPage() {
    return gDrawingManager->GetScreen().GetLinesPerPage();
  }

  // The bar shows the top line, clamped to its range only where the line lies past it.
  static void ExpectBarShowsTop(const TfrmMain& form) {
    // Worked example: with a range of 0..170, a top line of 190 must show 170, while a top line of
    // 50 must show exactly 50.
    const QScrollBar& bar = *form.ScrollBar1;
    EXPECT_EQ(bar.value(), std::clamp(Top(), bar.minimum(), bar.maximum()))
        << "range " << bar.minimum() << ".." << bar.maximum();
  }

  // Held in an optional so that it can be built after the base SetUp and reset in TearDown before
  // the printer is cleared.
  std::optional<uitest::TestForm<TdlgJump>> FJump;
};

TEST_F(ScrollViewTest, TheBarShowsTheTopLineAfterEveryChangeOfModeAndOfTheCapture) {
  // A sentinel for StartTop that stands for the last line, resolved per case as Count() - 1.
  constexpr std::int32_t kLastLine = -1;
  struct Case {
    const char* Name;
    std::int32_t StartTop;
    std::function<void(TfrmMain&)> Change;
  };
  // Each case starts from a fresh 200-line form scrolled to StartTop and then applies its change.
  // The bar is checked right after the change and again after the next tick.
  const Case cases[] = {
      {"preview on", 50, [](TfrmMain& f) { f.ActionPrintPreview->trigger(); }},
      {"preview off", 50,
       [](TfrmMain& f) {
         f.ActionPrintPreview->trigger();
         f.ActionPrintPreviewEnd->trigger();
       }},
      {"preview off after the next page", 50,
       [](TfrmMain& f) {
         f.ActionPrintPreview->trigger();
         f.ActionPageNext->trigger();
         f.ActionPrintPreviewEnd->trigger();
       }},
      {"ring view on", kLastLine, [](TfrmMain& f) { f.ActionRing->trigger(); }},
      {"ring view off with its words merged", kLastLine,
       [](TfrmMain& f) {
         f.ActionRing->trigger();
         Feed(Lines(300));
         f.ActionRing->trigger();
       }},
      {"re-split into more lines", kLastLine,
       [](TfrmMain& f) { f.ActionViewModeSeparateTarget->trigger(); }},
      {"re-split into fewer lines", 700,
       [](TfrmMain& f) {
         f.ActionViewModeSeparateTarget->trigger();
         gDrawingManager->ScrollTo(700);
         f.Timer1Timer();
         f.ActionViewModeHeap->trigger();
       }},
      {"open a longer capture", kLastLine,
       [this](TfrmMain& f) {
         // The 500-line capture replaces the 200-line one that the form was showing.
         uitest::WriteCapture(Dir() + "long.pbin", Lines(500));
         f.OpenLogFile(Dir() + "long.pbin");
       }},
      {"new", 50, [](TfrmMain& f) { f.ActionNew->trigger(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmMain& form = Shown();
    gDrawingManager->ScrollTo(c.StartTop == kLastLine ? Count() - 1 : c.StartTop);
    form.Timer1Timer();
    ASSERT_NO_FATAL_FAILURE(ExpectBarShowsTop(form));
    c.Change(form);
    ExpectBarShowsTop(form);
    form.Timer1Timer();
    ExpectBarShowsTop(form);
    // So the next wheel step moves the view by one line, from where it is.
    if (gGlobalVars->DispMode.load() == TDispMode::Normal &&
        form.ScrollBar1->value() < form.ScrollBar1->maximum() && Top() >= 0 &&
        Top() < form.ScrollBar1->maximum()) {
      const std::int32_t before = Top();
      Wheel(form.PaintBox1, -120);
      EXPECT_EQ(Top(), before + 1);
    }
    // Resets the display mode so the next case starts in the normal view, whatever mode this
    // change left behind.
    gGlobalVars->DispMode = TDispMode::Normal;
    // Destroy ends this case's form; the next iteration's Shown() creates a new one.
    Destroy();
  }
}

// Checks that a go-to-line number past the end shows the last page, and that an existing line
// becomes the top line.
TEST_F(ScrollViewTest, GoToLinePastTheLastLineShowsTheLastPage) {
  TfrmMain& form = Shown();
  const std::int32_t count = Count();
  // 200 heap lines are fed, yet the holder reports 201 lines.
  ASSERT_EQ(count, 201);
  const std::int32_t lastPage = count - LinesPerPage();
  ASSERT_GT(lastPage, 100);
  struct Case {
    const char* Text;
    std::int32_t Top;
  } cases[] = {
      {"2147483647", lastPage},
      {"2147483646", lastPage},
      {"2147480000", lastPage},
      {"100000", lastPage},
      {"201", lastPage},
      {"199", 199},
      {"3", 3},
  };
  // The values near 2147483647 check that the largest int32 inputs still give the last page. "201"
  // is one past the last line index of 200, so it also lands there.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    Jump(form, "0");
    form.Timer1Timer();
    Jump(form, c.Text);
    EXPECT_EQ(Top(), c.Top);
    form.Timer1Timer();
    // Checks that the jumped-to view paints cells rather than an empty area.
    EXPECT_GT(SentCellPixels(*form.PaintBox1), 0) << "an empty view";
    ExpectBarShowsTop(form);
  }
}

// Each command moves the view and ends auto-scroll, which would take it back to the end at the
// next tick; it stays there while the capture grows, until the auto-scroll command.
TEST_F(ScrollViewTest, JumpAndTheFirstAndLastPageEndAutoScrollAndTheViewStaysWhereTheyPutIt) {
  // Top is a function so that lastPage is evaluated against the line count at the moment it is
  // needed.
  struct Case {
    const char* Name;
    std::function<void(TfrmMain&)> Command;
    std::function<std::int32_t()> Top;  // where the command puts the view
  };
  // Recomputed on every call, so after Feed(Lines(300)) it gives the new, later last page.
  const auto lastPage = [] { return Count() - LinesPerPage(); };
  const Case cases[] = {
      {"1st page", [](TfrmMain& f) { f.ActionPage1st->trigger(); }, [] { return 0; }},
      {"last page", [](TfrmMain& f) { f.ActionPageLast->trigger(); }, lastPage},
      {"jump", [this](TfrmMain& f) { Jump(f, "100"); }, [] { return 100; }},
      {"jump past the end", [this](TfrmMain& f) { Jump(f, "100000"); }, lastPage},
  };
  for (const Case& c : cases) {
    // Every command runs twice, once starting from auto-scroll on and once from auto-scroll off.
    for (const bool autoScroll : {true, false}) {
      SCOPED_TRACE(std::string(c.Name) + (autoScroll ? ", auto-scroll on" : ", auto-scroll off"));
      TfrmMain& form = Shown();
      gDrawingManager->ScrollTo(50);
      if (autoScroll)
        form.AutoScrollOn();
      form.Timer1Timer();
      // With auto-scroll on, the tick has already moved the view from 50 to the last page.
      ASSERT_EQ(Top(), autoScroll ? lastPage() : 50);
      // Taken before the command so the expected top uses the line count the command sees.
      const std::int32_t top = c.Top();
      c.Command(form);
      EXPECT_EQ(Top(), top);
      EXPECT_FALSE(gDrawingManager->GetAutoScroll());
      EXPECT_FALSE(form.ActionAutoScroll->isChecked());
      form.Timer1Timer();
      EXPECT_EQ(Top(), top);
      // The page is full except near the end. With top 100 and 201 lines, for example, it expects
      // min(LinesPerPage(), 101) rows.
      EXPECT_EQ(uitest::RowsWithALine(*form.PaintBox1, gDrawParameter->LineHeight),
                std::min(LinesPerPage(), Count() - top));
      ExpectBarShowsTop(form);
      // Adds 300 more lines so that auto-scroll, had it stayed on, would move the view at the next
      // tick.
      Feed(Lines(300));
      form.Timer1Timer();
      EXPECT_EQ(Top(), top) << "the growing capture took the view along";
      // Triggering the command turns auto-scroll back on, so the next tick moves the view to the
      // new last page.
      form.ActionAutoScroll->trigger();
      form.Timer1Timer();
      EXPECT_EQ(Top(), lastPage());
      Destroy();
    }
  }
}

// The same commands in the preview end auto-scroll too; the preview shows the page that holds
// the new top line, the last one for the last page and past the end.
TEST_F(ScrollViewTest, InThePreviewJumpAndTheFirstAndLastPageEndAutoScrollAndShowTheirPage) {
  struct Case {
    const char* Name;
    std::function<void(TfrmMain&)> Command;
    bool LastPage;
  };
  const Case cases[] = {
      {"1st page", [](TfrmMain& f) { f.ActionPage1st->trigger(); }, false},
      {"last page", [](TfrmMain& f) { f.ActionPageLast->trigger(); }, true},
      {"jump", [this](TfrmMain& f) { Jump(f, "0"); }, false},
      {"jump past the end", [this](TfrmMain& f) { Jump(f, "100000"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TfrmMain& form = Shown();
    form.AutoScrollOn();
    gDrawingManager->ScrollTo(100);
    form.ActionPrintPreview->trigger();
    ASSERT_EQ(gGlobalVars->DispMode.load(), TDispMode::Print);
    const std::int32_t pages = gDrawingManager->GetPageCount();
    ASSERT_GT(pages, 2);
    c.Command(form);
    EXPECT_FALSE(gDrawingManager->GetAutoScroll());
    EXPECT_FALSE(form.ActionAutoScroll->isChecked());
    // Pages are numbered from 1, so the last page's number equals the page count.
    EXPECT_EQ(gDrawingManager->GetCurrentPage(), c.LastPage ? pages : 1);
    form.ActionPrintPreviewEnd->trigger();
    // After leaving the preview, the tick must not move the top line, which confirms that
    // auto-scroll stayed off.
    const std::int32_t top = Top();
    form.Timer1Timer();
    EXPECT_EQ(Top(), top);
    Destroy();
  }
}

// Checks that Home, End, the page keys and the arrow keys reach the scroll bar from the first
// showing and again after each mode change, while the preview and ring views leave no widget with
// the focus.
TEST_F(ScrollViewTest, TheScrollBarHasTheKeysFromTheFirstShowingAndAfterEveryModeChange) {
  TfrmMain& form = Shown();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  // Offscreen, no window manager activates the window.
  QApplication::setActiveWindow(&form);
  ASSERT_EQ(QApplication::activeWindow(), &form);
  // Sends each key to the widget that holds the focus at that moment.
  const auto press = [](Qt::Key key) {
    // To whichever widget has the focus, as the window system gives keys.
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    QTest::keyClick(focus, key);
  };
  const auto expectKeysScroll = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(QApplication::focusWidget(), form.ScrollBar1);
    form.AutoScrollOn();
    press(Qt::Key_Home);
    EXPECT_EQ(Top(), 0);
    EXPECT_FALSE(form.ActionAutoScroll->isChecked());
    press(Qt::Key_PageDown);
    EXPECT_EQ(Top(), LinesPerPage());
    press(Qt::Key_Down);
    EXPECT_EQ(Top(), LinesPerPage() + 1);
    press(Qt::Key_Up);
    press(Qt::Key_PageUp);
    EXPECT_EQ(Top(), 0);
    press(Qt::Key_End);
    EXPECT_EQ(Top(), Count() - LinesPerPage());
    ExpectBarShowsTop(form);
  };
  expectKeysScroll("first showing");
  // A click into the line view must leave the focus on the scroll bar.
  QTest::mouseClick(form.PaintBox1, Qt::LeftButton, Qt::NoModifier, QPoint(200, 100));
  expectKeysScroll("a click into the line view");

  form.ActionPrintPreview->trigger();
  // In the preview the keys are the form's, which moves the picture.
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  const std::int32_t top = Top();
  // End goes to the form and scrolls the preview picture to its bottom, leaving the line view's
  // top line where it was.
  QTest::keyClick(&form, Qt::Key_End);
  QScrollBar* picture = form.ScrollBox1->verticalScrollBar();
  EXPECT_GT(picture->value(), 0);
  EXPECT_EQ(picture->value(), picture->maximum());
  EXPECT_EQ(Top(), top);
  form.ActionPrintPreviewEnd->trigger();
  expectKeysScroll("the preview left");
  // In the ring view no widget has the focus. Home sent to the form leaves the top line on the
  // last page, where the previous End left it.
  form.ActionRing->trigger();
  EXPECT_EQ(QApplication::focusWidget(), nullptr);
  QTest::keyClick(&form, Qt::Key_Home);
  EXPECT_EQ(Top(), Count() - LinesPerPage());
  form.ActionRing->trigger();
  expectKeysScroll("the ring view left");
  form.ActionViewModeSeparateTarget->trigger();
  expectKeysScroll("a re-split");
  // New empties the capture, so 200 lines are fed and taken in by one tick to give the keys
  // something to scroll.
  form.ActionNew->trigger();
  Feed(Lines(200));
  form.Timer1Timer();
  expectKeysScroll("new");
}

}  // namespace
