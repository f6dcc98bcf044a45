#include "analysis/uLineItemAna.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "platform/widgets/StatusBar.h"
#include "search/uFind.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/dialogs/uDlgJump.h"
#include "views/uDrawingManager.h"
#include "views/uVirtualScreen.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using uitest::MainWindowTest;

constexpr CaptureWord kParity = 0x80000;
constexpr CaptureWord kFraming = 0x100000;
constexpr CaptureWord kSD = 0x8000;
constexpr CaptureWord kIdle = 0x01000005;

// Runs Act on the dialog from inside its modal loop, once it is shown; counts the openings.
class WhenShown {
 public:
  WhenShown(QDialog& dialog, std::function<void()> act) : FDialog(dialog), FAct(std::move(act)) {
    QObject::connect(&FTimer, &QTimer::timeout, [this] {
      if (!FDialog.isVisible() || FDialog.property("seen").toBool())
        return;
      FDialog.setProperty("seen", true);
      ++Openings;
      FAct();
    });
    FTimer.start(1);
  }
  ~WhenShown() { FDialog.setProperty("seen", false); }
  WhenShown(const WhenShown&) = delete;
  WhenShown& operator=(const WhenShown&) = delete;

  int Openings = 0;

 private:
  QDialog& FDialog;
  std::function<void()> FAct;
  QTimer FTimer;
};

// The main window shown with its find and go-to-line dialogs, over a capture of 4000 words:
// "0" characters with "A" "B" at 1000 and 2000, an idle gap inside "A" "B" at 3000, a parity
// error at 1500, a framing error at 2500 and the SD signal set at 3500 only.
class FindCommandTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FFind = std::make_unique<TdlgFind>();
    dlgFind = FFind.get();
    FJump = std::make_unique<TdlgJump>();
    dlgJump = FJump.get();
    TfrmMain& form = CreateShown();
    form.AutoScrollOff();
    for (CaptureWord i = 0; i < 4000; ++i) {
      CaptureWord w = '0';
      if (i == 1000 || i == 2000 || i == 3000)
        w = 'A';
      else if (i == 1001 || i == 2001)
        w = 'B';
      else if (i == 3001)
        w = kIdle;
      else if (i == 3002)
        w = 'B';
      else if (i == 1500)
        w |= kParity;
      else if (i == 2500)
        w |= kFraming;
      else if (i == 3500)
        w |= kSD;
      gLogAnalyzer->AddData(w);
    }
    form.Timer1Timer();
  }
  void TearDown() override {
    Destroy();
    dlgFind = nullptr;
    dlgJump = nullptr;
    FFind.reset();
    FJump.reset();
    if (gGlobalVars != nullptr)
      gGlobalVars->DispMode = TDispMode::Normal;
    MainWindowTest::TearDown();
  }

  TfrmMain& Form() { return *FForm; }
  [[nodiscard]] QString Status() const { return FForm->StatusBar1->PanelText(0); }
  [[nodiscard]] static int TopLine() { return gDrawingManager->GetScreen().GetTopLine(); }
  // The display line that holds a word: sixteen words to a line in the heap view.
  [[nodiscard]] static int LineOf(int word) { return word / 16; }

  // Runs the find command, filling the dialog on the given page and pressing a find button.
  void Find(int page, const std::function<void()>& fill, bool down = true, bool fromEdge = true) {
    WhenShown when(*dlgFind, [&] {
      dlgFind->PageControl1->setCurrentIndex(page);
      (fromEdge ? dlgFind->radStartDataEdge : dlgFind->radStartCursorPos)->setChecked(true);
      fill();
      (down ? dlgFind->btnFindNext : dlgFind->btnFindPrevious)->click();
    });
    Form().ActionFind->trigger();
    ASSERT_EQ(when.Openings, 1);
  }
  void FindWords(const char* text, int mode = 0, bool down = true, bool fromEdge = true) {
    Find(
        0,
        [&] {
          dlgFind->SetBaseModeIndex(mode);
          dlgFind->FPrevBaseMode = mode;
          dlgFind->cbWords->setEditText(QString::fromUtf8(text));
        },
        down, fromEdge);
  }

  std::unique_ptr<TdlgFind> FFind;
  std::unique_ptr<TdlgJump> FJump;
};

TEST_F(FindCommandTest, AWordSearchFramesTheHitReportsItAndScrollsThere) {
  struct Case {
    const char* Text;
    int Mode;
  };
  // The same bytes in each form of the dialog.
  for (const Case c : {Case{"41 42", 0}, Case{"65 66", 1}, Case{"AB", 2}}) {
    Form().AutoScrollOn();
    FindWords(c.Text, c.Mode);
    EXPECT_EQ(gHitStart, 1000) << c.Text;
    EXPECT_EQ(gHitEnd, 1001);
    EXPECT_EQ(Status(), QString("Find Down Words=[") + c.Text + "]");
    EXPECT_EQ(TopLine(), LineOf(1000));
    EXPECT_FALSE(Form().ActionAutoScroll->isChecked());
  }
  // Up from the edge: the last hit first, with the idle gap inside it.
  FindWords("41 42", 0, false);
  EXPECT_EQ(gHitStart, 3000);
  EXPECT_EQ(gHitEnd, 3002);
  EXPECT_EQ(Status(), QStringLiteral("Find Up Words=[41 42]"));
  EXPECT_EQ(TopLine(), LineOf(3000));
}

TEST_F(FindCommandTest, FindDownAndFindUpRepeatTheSearchAndReportTheDialogsDirection) {
  FindWords("41 42");
  ASSERT_EQ(gHitStart, 1000);
  Form().ActionFindNext->trigger();
  EXPECT_EQ(gHitStart, 2000);
  EXPECT_EQ(TopLine(), LineOf(2000));
  Form().ActionFindNext->trigger();
  EXPECT_EQ(gHitStart, 3000);
  EXPECT_EQ(gHitEnd, 3002);
  Form().ActionFindNext->trigger();
  EXPECT_EQ(gHitEnd, -1);
  EXPECT_EQ(Status(), QStringLiteral("not found"));
  // Up after the miss meets the last hit again, reported with the dialog's direction.
  Form().ActionFindPrev->trigger();
  EXPECT_EQ(gHitStart, 3000);
  EXPECT_EQ(Status(), QStringLiteral("Find Down Words=[41 42]"));
  Form().ActionFindPrev->trigger();
  EXPECT_EQ(gHitStart, 2000);
  EXPECT_EQ(TopLine(), LineOf(2000));

  // From the cursor, down: the next one after the current hit.
  FindWords("41 42", 0, true, false);
  EXPECT_EQ(gHitStart, 3000);
}

TEST_F(FindCommandTest, ErrorAndLineStatusSearchesFindTheirWords) {
  Find(1, [] {
    dlgFind->chkParity->setChecked(true);
    dlgFind->chkFraming->setChecked(true);
  });
  EXPECT_EQ(gHitStart, 1500);
  EXPECT_EQ(gHitEnd, 1500);
  EXPECT_EQ(Status(), QStringLiteral("Find Down Find=[ PE FE ]"));
  EXPECT_EQ(TopLine(), LineOf(1500));

  // Find Down repeats the error search without the dialog.
  {
    WhenShown when(*dlgFind, [] { dlgFind->CancelBtn->click(); });
    Form().ActionFindNext->trigger();
    EXPECT_EQ(when.Openings, 0);
  }
  EXPECT_EQ(gHitStart, 2500);

  Find(1, [] {
    dlgFind->chkParity->setChecked(false);
    dlgFind->chkFraming->setChecked(true);
  });
  EXPECT_EQ(gHitStart, 2500);
  EXPECT_EQ(Status(), QStringLiteral("Find Down Find=[ FE ]"));

  Form().SetStatusMessage("before");
  Find(2, [] {
    for (QComboBox* box : dlgFind->cbSignals)
      box->setCurrentIndex(0);
    dlgFind->cbSignals[0]->setCurrentIndex(2);
  });
  EXPECT_EQ(gHitStart, 3500);
  EXPECT_EQ(gHitEnd, 3500);
  EXPECT_TRUE(Status().isEmpty());
  EXPECT_EQ(TopLine(), LineOf(3500));

  // Neither error chosen: nothing is ever found.
  Find(1, [] {
    dlgFind->chkParity->setChecked(false);
    dlgFind->chkFraming->setChecked(false);
  });
  EXPECT_EQ(gHitEnd, -1);
  EXPECT_EQ(Status(), QStringLiteral("not found"));
}

TEST_F(FindCommandTest, BeforeTheFirstWordSearchFindDownAndUpOpenTheDialog) {
  for (QAction* action : {Form().ActionFindNext, Form().ActionFindPrev}) {
    WhenShown when(*dlgFind, [] { dlgFind->CancelBtn->click(); });
    action->trigger();
    EXPECT_EQ(when.Openings, 1);
    EXPECT_EQ(gHitEnd, -1);
    EXPECT_TRUE(Status().isEmpty());
  }
  // Cancel leaves the current searcher: still the empty word search.
  EXPECT_TRUE(gFinder->FParam.FWords.empty());
}

TEST_F(FindCommandTest, ANotFoundSearchIsReportedAndTheFormerHitIsNoLongerMarked) {
  FindWords("41 42");
  ASSERT_EQ(gHitStart, 1000);
  const int top = TopLine();
  FindWords("43");
  EXPECT_EQ(Status(), QStringLiteral("not found"));
  EXPECT_EQ(gHitEnd, -1);
  EXPECT_EQ(TopLine(), top);
  // The hit-free view is drawn at the next tick: every visible line again.
  EXPECT_FALSE(gLineItemAnaHolder->GetItem(top)->Complete);
}

TEST_F(FindCommandTest, BadBytesAreReportedAndChangeNothing) {
  FindWords("41 42");
  ASSERT_EQ(gHitStart, 1000);
  {
    // A bad hexadecimal text fails in the dialog, which still closes with OK; the search then
    // runs with the words collected before.
    uitest::ModalBoxes boxes;
    FindWords("4G", 0, true, false);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'$4G' は整数ではありません"));
  }
  EXPECT_EQ(gFinder->FParam.FWords, "65 66");
  EXPECT_EQ(dlgFind->cbWords->itemText(0), QStringLiteral("4G"));
  EXPECT_EQ(gHitStart, 2000);
  EXPECT_EQ(Status(), QStringLiteral("Find Down Words=[4G]"));

  Form().SetStatusMessage("before");
  {
    // A decimal token that is no number: the searcher fails once it reaches the token; the
    // status and the view stay.
    uitest::ModalBoxes boxes;
    FindWords("65 zz", 1, true, false);
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'zz' は整数ではありません"));
  }
  EXPECT_EQ(Status(), QStringLiteral("before"));
  EXPECT_EQ(TopLine(), LineOf(2000));
  EXPECT_EQ(gHitEnd, -1);
  EXPECT_EQ(gFinder->FParam.FWords, "65 zz");
}

TEST_F(FindCommandTest, GoToLineScrollsToANumberAndRefusesText) {
  const auto jump = [this](const char* text, bool ok = true) {
    WhenShown when(*dlgJump, [&] {
      EXPECT_TRUE(dlgJump->edNumber->text().isEmpty());
      dlgJump->edNumber->setText(text);
      (ok ? dlgJump->OKBtn : dlgJump->CancelBtn)->click();
    });
    Form().ActionJump->trigger();
    EXPECT_EQ(when.Openings, 1);
  };
  jump("100");
  EXPECT_EQ(TopLine(), 100);
  jump("0");
  EXPECT_EQ(TopLine(), 0);
  jump(" 42");
  EXPECT_EQ(TopLine(), 42);
  jump("10", false);
  EXPECT_EQ(TopLine(), 42);
  jump("-5");
  EXPECT_EQ(TopLine(), 42);
  // Past the last line the last page shows, not an empty view.
  jump("100000");
  const std::int32_t count = gLineItemAnaHolder->GetCount();
  ASSERT_LT(count, 100000);
  EXPECT_EQ(TopLine(), count - gDrawingManager->GetScreen().GetLinesPerPage());
  jump("7");
  for (const char* bad : {"", "abc", "12x", "1e3"}) {
    uitest::ModalBoxes boxes;
    jump(bad);
    ASSERT_EQ(boxes.Boxes.size(), 1U) << bad;
    EXPECT_EQ(boxes.Boxes[0].Text,
              QString::fromUtf8("'") + bad + QString::fromUtf8("' は整数ではありません"));
    EXPECT_EQ(TopLine(), 7);
  }
}

}  // namespace
