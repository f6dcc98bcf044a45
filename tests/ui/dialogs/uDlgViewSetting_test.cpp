/*
 * Drives the view-setting dialog through the main window's command and checks what OK and Cancel
 * do to the global settings, the main timer, the ini file's "Vars" section, the line split and the
 * ring view. Each test builds the main window through the fixture and sets globals. It then opens
 * the dialog with Run, whose answer callback reads and edits the controls and clicks a button
 * while the dialog is modal. ShowWithWords feeds 32 characters, so Lines() shows whether a new
 * column count split the data again. Helpers read the ini file back and list the line-status
 * captions.
 */
#include "ui/dialogs/uDlgViewSetting.h"
#include "analysis/uLineItemAnaHolder.h"
#include "analysis/uLogAnalyzer.h"
#include "analysis/uRingView.h"
#include "drawing/uDrawParameter.h"
#include "platform/draw/Bitmap.h"
#include "platform/files/IniFile.h"
#include "platform/system/Timer.h"
#include "platform/widgets/RadioGroup.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "views/uDrawingManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Lists the captions of the line-status check boxes in the order LineStatusBoxes gives them, so
// they can be compared with kJis or kEia.
std::vector<std::string> Captions(const TdlgViewSetting& dialog) {
  std::vector<std::string> captions;
  for (const QCheckBox* box : dialog.LineStatusBoxes())
    captions.push_back(box->text().toStdString());
  return captions;
}

// The captions for each signal-name style, one per check box in LineStatusBoxes order; the EIA
// list also matches SignalNames as the tests read them, e.g. index 0 "TxD", 6 "DTR", 7 "RI".
const std::vector<std::string> kJis = {"SD", "RD", "RS", "CS", "DR", "CD", "ER", "CI"};
const std::vector<std::string> kEia = {"TxD", "RxD", "RTS", "CTS", "DSR", "DCD", "DTR", "RI"};

// Owns a fresh dialog for each test and publishes it through dlgViewSetting while the test runs.
class ViewSettingTest : public uitest::MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    FDialog = std::make_unique<TdlgViewSetting>();
    dlgViewSetting = FDialog.get();
  }

  // A test that switched to print preview gets the normal mode back before the base teardown.
  // dlgViewSetting is cleared before the dialog it points to is destroyed, so the global never
  // points at a freed dialog.
  void TearDown() override {
    if (gGlobalVars != nullptr)
      gGlobalVars->DispMode = TDispMode::Normal;
    MainWindowTest::TearDown();
    dlgViewSetting = nullptr;
    FDialog.reset();
  }

  // Shown, with 32 sent characters: two full lines of 16 and the empty line being filled.
  TfrmMain& ShowWithWords() {
    // Lines() therefore starts at 3, the figure later tests compare against to see whether OK
    // split the data again.
    TfrmMain& form = CreateShown();
    for (int i = 0; i < 32; ++i)
      gLogAnalyzer->AddData('A');
    return form;
  }

  // Opens the dialog through its command; the answer closes it.
  bool Run(TfrmMain& form, std::function<void(TdlgViewSetting&)> answer) {
    // The driver answers the shown TdlgViewSetting with the callback. The result is true only if
    // exactly one dialog was shown and none was left unanswered, so a callback that never closes
    // the dialog, or a second dialog, fails the test.
    uitest::ModalDialogs<TdlgViewSetting> driver({std::move(answer)});
    form.ActionViewSetting->trigger();
    return driver.Shown == 1 && driver.Unanswered == 0;
  }

  // Reads a key of the "Vars" section from pelidrom.ini in the test folder; "(none)" means the key
  // was never written, as after Cancel.
  [[nodiscard]] std::string Vars(const std::string& key) const {
    return platform::IniFile(Dir() + "pelidrom.ini").ReadString("Vars", key, "(none)");
  }

  // Number of analysed lines, used to tell whether the data was split again after the column count
  // changed.
  [[nodiscard]] static int Lines() { return gLineItemAnaHolder->GetCount(); }

  std::unique_ptr<TdlgViewSetting> FDialog;
};

// The four edits at the end follow the two buttons, so their place after OK and Cancel in the
// chain is checked as well.
TEST_F(ViewSettingTest, TabGoesThroughTheControlsInTheFormsOrder) {
  Create();
  // A radio group is one stop, at its chosen button.
  EXPECT_EQ(uitest::TabStops(*FDialog, FDialog->UpDownFontSize),
            (std::vector<std::string>{"UpDownFontSize", "edIdleTime", "chkSD", "chkRD", "chkRS",
                                      "chkCS", "chkDR", "chkCD", "chkER", "chkCI", "rgSignalName_0",
                                      "rgLineNumber_0", "OKBtn", "CancelBtn", "edRefreshRate",
                                      "edNumOfCol", "edRingCol", "edRingRow"}));
}

TEST_F(ViewSettingTest, TheDialogShowsEverySettingAndCancelChangesNothing) {
  TfrmMain& form = ShowWithWords();
  // These three bits check the first, fourth and eighth boxes, as the answer below asserts.
  gGlobalVars->SetVisibleLineStatus(0x8000 | 0x0200 | 0x1000);
  gGlobalVars->SetIdleTime(25);
  gGlobalVars->DisplayFontSize = 14;
  gGlobalVars->SetSignalNameJis(false);
  gGlobalVars->LineNumber = false;
  form.Timer1->SetInterval(250);
  gGlobalVars->NumOfCol = 8;
  gGlobalVars->RingCol = 60;
  gGlobalVars->RingRow = 20;
  // Splits the data with the 8 columns set above, so the line count taken next and the one after
  // Cancel rest on the same split.
  gDrawingManager->Reanalyze();
  const int lines = Lines();

  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    std::vector<bool> checks;
    for (const QCheckBox* box : d.LineStatusBoxes())
      checks.push_back(box->isChecked());
    EXPECT_EQ(checks, (std::vector<bool>{true, false, false, true, false, false, false, true}));
    EXPECT_EQ(Captions(d), kEia);
    EXPECT_EQ(d.edIdleTime->text(), QStringLiteral("25"));
    EXPECT_EQ(d.UpDownFontSize->value(), 14);
    EXPECT_EQ(d.edFontSize->text(), QStringLiteral("14"));
    EXPECT_EQ(d.rgSignalName->ItemIndex(), 1);
    EXPECT_EQ(d.rgLineNumber->ItemIndex(), 1);
    EXPECT_EQ(d.edRefreshRate->text(), QStringLiteral("250"));
    EXPECT_EQ(d.edNumOfCol->text(), QStringLiteral("8"));
    EXPECT_EQ(d.edRingCol->text(), QStringLiteral("60"));
    EXPECT_EQ(d.edRingRow->text(), QStringLiteral("20"));
    // Every control is changed before Cancel, so that each unchanged setting afterwards shows that
    // nothing was taken.
    for (QCheckBox* box : d.LineStatusBoxes())
      box->setChecked(true);
    d.UpDownFontSize->setValue(30);
    d.rgSignalName->Button(0)->click();
    d.rgLineNumber->Button(0)->click();
    for (QLineEdit* edit : {d.edIdleTime, d.edRefreshRate, d.edNumOfCol, d.edRingCol, d.edRingRow})
      edit->setText(QStringLiteral("3"));
    d.CancelBtn->click();
  }));
  EXPECT_EQ(gGlobalVars->VisibleLineStatus, 0x8000 | 0x0200 | 0x1000);
  EXPECT_EQ(gGlobalVars->IdleTime.load(), 25);
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 14);
  EXPECT_FALSE(gGlobalVars->SignalNameJis);
  EXPECT_EQ(gGlobalVars->SignalNames[0], "TxD");
  EXPECT_FALSE(gGlobalVars->LineNumber);
  EXPECT_EQ(form.Timer1->Interval(), 250U);
  EXPECT_EQ(gGlobalVars->NumOfCol.load(), 8);
  EXPECT_EQ(gGlobalVars->RingCol.load(), 60);
  EXPECT_EQ(gGlobalVars->RingRow.load(), 20);
  EXPECT_EQ(Lines(), lines);
  // No key was written at all, so Cancel leaves the ini file alone.
  EXPECT_EQ(Vars("DisplayFontSize"), "(none)");
}

TEST_F(ViewSettingTest, OkAppliesEveryFieldAndWritesVarsBeforeTheLaterOnes) {
  TfrmMain& form = ShowWithWords();
  gGlobalVars->SetSignalNameJis(true);
  gGlobalVars->SetVisibleIdle(true);
  ASSERT_EQ(Lines(), 3);
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    for (QCheckBox* box : d.LineStatusBoxes())
      box->setChecked(box == d.chkRD || box == d.chkDR);
    d.UpDownFontSize->setValue(20);
    d.rgSignalName->Button(1)->click();
    d.rgLineNumber->Button(1)->click();
    d.edIdleTime->setText(QStringLiteral("7"));
    d.edRefreshRate->setText(QStringLiteral("333"));
    d.edNumOfCol->setText(QStringLiteral("4"));
    d.edRingCol->setText(QStringLiteral("40"));
    d.edRingRow->setText(QStringLiteral("10"));
    d.OKBtn->click();
  }));
  EXPECT_EQ(gGlobalVars->VisibleLineStatus, 0x4000 | 0x0400);
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 20);
  // In the normal display mode the dialog edits the display font, so the print font keeps its
  // value of 30.
  EXPECT_EQ(gGlobalVars->PrintFontSize, 30);
  EXPECT_FALSE(gGlobalVars->SignalNameJis);
  EXPECT_EQ(gGlobalVars->SignalNames[7], "RI");
  EXPECT_FALSE(gGlobalVars->LineNumber);
  EXPECT_EQ(gGlobalVars->IdleTime.load(), 7);
  EXPECT_EQ(form.Timer1->Interval(), 333U);
  EXPECT_EQ(gGlobalVars->NumOfCol.load(), 4);
  EXPECT_EQ(gGlobalVars->RingCol.load(), 40);
  EXPECT_EQ(gGlobalVars->RingRow.load(), 10);
  // Laid out with the new font, and split again into lines of 4.
  EXPECT_EQ(gDrawParameter->FontSize, 20);
  // 32 characters in lines of 4 give eight full lines plus the empty one being filled, 9 in all.
  EXPECT_EQ(Lines(), 9);
  // The section holds the line status and the font size with the earlier values of the rest.
  EXPECT_EQ(Vars("VisibleLineStatus"), "17408");
  EXPECT_EQ(Vars("DisplayFontSize"), "20");
  // SignalNameJis and LineNumber were turned off in the dialog but still read "1", and the four
  // keys below hold their earlier 1, 16, 80 and 24: the section was written before OK took those
  // fields.
  EXPECT_EQ(Vars("SignalNameJis"), "1");
  EXPECT_EQ(Vars("LineNumber"), "1");
  EXPECT_EQ(Vars("IdleTime"), "1");
  EXPECT_EQ(Vars("NumOfCol"), "16");
  EXPECT_EQ(Vars("RingCol"), "80");
  EXPECT_EQ(Vars("RingRow"), "24");
  // The refresh period reaches "Main" when that section is written.
  Destroy();
  EXPECT_EQ(platform::IniFile(Dir() + "pelidrom.ini").ReadInteger("Main", "RefreshRate", 0), 333);
}

TEST_F(ViewSettingTest, OkWithoutAChangeWritesVarsButSplitsNothingAgain) {
  TfrmMain& form = ShowWithWords();
  // Changed behind the dialog's back: the dialog shows 4, and OK leaves it as it is.
  gGlobalVars->NumOfCol = 4;
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) { d.OKBtn->click(); }));
  // The dialog's 4 equals the stored 4, so OK does not split again and Lines() stays at 3,
  // although the data was split with 16 columns.
  EXPECT_EQ(Lines(), 3);
  EXPECT_EQ(Vars("NumOfCol"), "4");
}

TEST_F(ViewSettingTest, WhileIdleCellsAreHiddenANewIdleTimeIsDropped) {
  TfrmMain& form = ShowWithWords();
  // Idle cells are hidden by default, so OK drops the typed 99 and the idle time keeps its earlier
  // 1.
  ASSERT_FALSE(gGlobalVars->VisibleIdle.load());
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    d.edIdleTime->setText(QStringLiteral("99"));
    d.OKBtn->click();
  }));
  EXPECT_EQ(gGlobalVars->IdleTime.load(), 1);
  EXPECT_EQ(Lines(), 3);
  // Records the message boxes shown from here on, so the complaint about the bad text can be read.
  uitest::ModalBoxes boxes;
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    EXPECT_EQ(d.edIdleTime->text(), QStringLiteral("1"));
    // Still, it must be a number.
    d.edIdleTime->setText(QStringLiteral("soon"));
    d.OKBtn->click();
  }));
  // The text is still converted: a non-integer raises exactly one message box and leaves the idle
  // time as it was.
  ASSERT_EQ(boxes.Boxes.size(), 1U);
  EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'soon' は整数ではありません"));
  EXPECT_EQ(gGlobalVars->IdleTime.load(), 1);
}

TEST_F(ViewSettingTest, AFieldThatIsNoIntegerEndsOkThereWithTheEarlierStepsApplied) {
  TfrmMain& form = ShowWithWords();
  // Idle cells shown, so a valid idle time would be applied and the first field can show a partial
  // OK.
  gGlobalVars->SetVisibleIdle(true);
  // The fields in the order OK reads them.
  QLineEdit* TdlgViewSetting::*const fields[] = {
      &TdlgViewSetting::edIdleTime, &TdlgViewSetting::edRefreshRate, &TdlgViewSetting::edNumOfCol,
      &TdlgViewSetting::edRingCol, &TdlgViewSetting::edRingRow};
  // For each bad index, the fields before it are applied and the fields from it on are not, which
  // the expectations below read off with bad > n.
  for (std::size_t bad = 0; bad < std::size(fields); ++bad) {
    SCOPED_TRACE(bad);
    // Every round starts from the same values, since the previous round applied some fields before
    // it stopped.
    gGlobalVars->SetIdleTime(1);
    form.Timer1->SetInterval(1000);
    gGlobalVars->NumOfCol = 16;
    gGlobalVars->RingCol = 80;
    gGlobalVars->RingRow = 24;
    gDrawingManager->Reanalyze();
    uitest::ModalBoxes boxes;
    ASSERT_TRUE(Run(form, [&](TdlgViewSetting& d) {
      // Checking chkSD adds its bit to the line status that the ini file holds below.
      d.chkSD->setChecked(true);
      d.edIdleTime->setText(QStringLiteral("5"));
      d.edRefreshRate->setText(QStringLiteral("500"));
      d.edNumOfCol->setText(QStringLiteral("8"));
      d.edRingCol->setText(QStringLiteral("30"));
      d.edRingRow->setText(QStringLiteral("12"));
      (d.*fields[bad])->setText(QStringLiteral("1x"));
      d.OKBtn->click();
    }));
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'1x' は整数ではありません"));
    EXPECT_EQ(gGlobalVars->IdleTime.load(), bad > 0 ? 5 : 1);
    EXPECT_EQ(form.Timer1->Interval(), bad > 1 ? 500U : 1000U);
    EXPECT_EQ(gGlobalVars->NumOfCol.load(), bad > 2 ? 8 : 16);
    EXPECT_EQ(gGlobalVars->RingCol.load(), bad > 3 ? 30 : 80);
    // RingRow is read last: when it is the bad field it is not taken, and in every other round OK
    // stops earlier, so 24 remains each time.
    EXPECT_EQ(gGlobalVars->RingRow.load(), 24);
    // Written before the first conversion; the split and the rest did not happen.
    EXPECT_EQ(Vars("VisibleLineStatus"), std::to_string(0x8000 | 0x0F00));
    EXPECT_EQ(Lines(), 3);
  }
}

TEST_F(ViewSettingTest, NumbersPassAsTheyAreExceptRowsBeyondTheRingView) {
  TfrmMain& form = ShowWithWords();
  gGlobalVars->SetVisibleIdle(true);
  // Each reader widens its value to 64 bits, so signed and unsigned settings compare against one
  // Expected type.
  const auto idle = [] { return static_cast<std::int64_t>(gGlobalVars->IdleTime.load()); };
  const auto refresh = [&form] { return static_cast<std::int64_t>(form.Timer1->Interval()); };
  const auto cols = [] { return static_cast<std::int64_t>(gGlobalVars->NumOfCol.load()); };
  const auto ringCol = [] { return static_cast<std::int64_t>(gGlobalVars->RingCol.load()); };
  const auto ringRow = [] { return static_cast<std::int64_t>(gGlobalVars->RingRow.load()); };
  struct Case {
    QLineEdit* TdlgViewSetting::*Field;
    const char* Text;
    std::function<std::int64_t()> Read;
    std::int64_t Expected;
  };
  // A ring row above 100 becomes 100, and other values pass unchecked, negative or zero. " 0x10 "
  // shows that the conversion takes surrounding spaces and a hex prefix. 4294967295 wraps to -1 in
  // the signed idle time.
  const Case cases[] = {
      {&TdlgViewSetting::edRingRow, "250", ringRow, 100},
      {&TdlgViewSetting::edRingRow, "100", ringRow, 100},
      {&TdlgViewSetting::edRingRow, "-3", ringRow, -3},
      {&TdlgViewSetting::edRingCol, "-1", ringCol, -1},
      {&TdlgViewSetting::edNumOfCol, "0", cols, 0},
      {&TdlgViewSetting::edNumOfCol, " 0x10 ", cols, 16},
      {&TdlgViewSetting::edRefreshRate, "0", refresh, 0},
      // Shown unsigned, so read back unsigned too.
      {&TdlgViewSetting::edRefreshRate, "3000000000", refresh, 3000000000},
      {&TdlgViewSetting::edIdleTime, "4294967295", idle, -1},
      {&TdlgViewSetting::edIdleTime, "-5", idle, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    // Each case is its own opening of the dialog, which shows the values the earlier cases left in
    // the other fields.
    ASSERT_TRUE(Run(form, [&c](TdlgViewSetting& d) {
      (d.*c.Field)->setText(QString::fromLatin1(c.Text));
      d.OKBtn->click();
    }));
    EXPECT_EQ(c.Read(), c.Expected);
  }
  // What the dialog shows for the idle time of -1 reads back without a complaint.
  uitest::ModalBoxes boxes;
  // An idle time of -1 is shown in its unsigned form 4294967295, and OK must turn that text back
  // into -1.
  gGlobalVars->SetIdleTime(-1);
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    EXPECT_EQ(d.edIdleTime->text(), QStringLiteral("4294967295"));
    d.OKBtn->click();
  }));
  EXPECT_TRUE(boxes.Boxes.empty());
  EXPECT_EQ(gGlobalVars->IdleTime.load(), -1);
}

TEST_F(ViewSettingTest, TheFontSizeStaysWithinSevenToSixty) {
  TfrmMain& form = CreateShown();
  // A stored 100 is shown as 60 and 3 as 7, and OK then stores the clamped value; 33 passes
  // unchanged.
  for (const auto& [stored, shown] :
       std::vector<std::pair<int, int>>{{100, 60}, {3, 7}, {33, 33}}) {
    SCOPED_TRACE(stored);
    gGlobalVars->DisplayFontSize = stored;
    ASSERT_TRUE(Run(form, [shown = shown](TdlgViewSetting& d) {
      EXPECT_EQ(d.UpDownFontSize->value(), shown);
      d.OKBtn->click();
    }));
    EXPECT_EQ(gGlobalVars->DisplayFontSize, shown);
  }
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    // The spin box keeps the range itself: setting a value past either end, or stepping past it,
    // stays at 60 or 7.
    d.UpDownFontSize->setValue(61);
    EXPECT_EQ(d.UpDownFontSize->value(), 60);
    d.UpDownFontSize->stepUp();
    EXPECT_EQ(d.UpDownFontSize->value(), 60);
    d.UpDownFontSize->setValue(6);
    EXPECT_EQ(d.UpDownFontSize->value(), 7);
    d.UpDownFontSize->stepDown();
    EXPECT_EQ(d.UpDownFontSize->value(), 7);
    d.OKBtn->click();
  }));
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 7);
}

TEST_F(ViewSettingTest, InThePrintPreviewTheDialogEditsThePrintFontSize) {
  TfrmMain& form = CreateShown();
  // Kept to show that a change made in print mode leaves the screen layout's font alone.
  const std::int32_t screenFont = gDrawParameter->FontSize;
  gGlobalVars->DispMode = TDispMode::Print;
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    // In print mode the spin box shows the print font, 30, instead of the display font.
    EXPECT_EQ(d.UpDownFontSize->value(), 30);
    d.UpDownFontSize->setValue(40);
    d.OKBtn->click();
  }));
  EXPECT_EQ(gGlobalVars->PrintFontSize, 40);
  EXPECT_EQ(gGlobalVars->DisplayFontSize, 12);
  // The line view is laid out only in the normal display mode.
  EXPECT_EQ(gDrawParameter->FontSize, screenFont);
  gGlobalVars->DispMode = TDispMode::Normal;
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    // Back in the normal mode the dialog shows the display font, still the 12 it had.
    EXPECT_EQ(d.UpDownFontSize->value(), 12);
    d.CancelBtn->click();
  }));
}

TEST_F(ViewSettingTest, TheCheckBoxesFollowTheSignalNameStyleChosenInTheDialog) {
  TfrmMain& form = CreateShown();
  // The signal names start in the JIS style.
  ASSERT_TRUE(gGlobalVars->SignalNameJis);
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    EXPECT_EQ(Captions(d), kJis);
    // The captions change as soon as a radio button is clicked, before OK.
    d.rgSignalName->Button(1)->click();
    EXPECT_EQ(Captions(d), kEia);
    d.rgSignalName->Button(0)->click();
    EXPECT_EQ(Captions(d), kJis);
    d.rgSignalName->Button(1)->click();
    // Cancel after switching to EIA leaves the settings on JIS.
    d.CancelBtn->click();
  }));
  EXPECT_TRUE(gGlobalVars->SignalNameJis);
  EXPECT_EQ(gGlobalVars->SignalNames[0], "SD");
  // Opened again, the boxes take the names of the settings.
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    EXPECT_EQ(Captions(d), kJis);
    EXPECT_EQ(d.rgSignalName->ItemIndex(), 0);
    d.rgSignalName->Button(1)->click();
    d.OKBtn->click();
  }));
  EXPECT_FALSE(gGlobalVars->SignalNameJis);
  EXPECT_EQ(gGlobalVars->SignalNames[6], "DTR");
}

TEST_F(ViewSettingTest, OkEmptiesTheRingViewAndSizesItAnewCancelLeavesIt) {
  TfrmMain& form = CreateShown();
  // A local ring view is installed as gRingView and removed again before it goes out of scope.
  CRingView ring(nullptr);
  gRingView = &ring;
  for (char c : {'a', 'b', 'c'})
    ring.AddWord(static_cast<CaptureWord>(c));
  // Cancel keeps the three words, so the current column stays at 3.
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) { d.CancelBtn->click(); }));
  EXPECT_EQ(ring.GetCurCol(), 3);
  // Height with the default 24 rows; OK with 12 rows must give half of it.
  const std::int32_t height = ring.GetBitmap().Height();
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& d) {
    d.edRingRow->setText(QStringLiteral("12"));
    d.OKBtn->click();
  }));
  // Cleared before ring is destroyed, so the global does not outlive the object it points to.
  gRingView = nullptr;
  EXPECT_EQ(ring.GetCurCol(), 0);
  EXPECT_EQ(ring.GetBitmap().Height(), height / 2);
}

// A label's object name with its expected English and Japanese texts.
struct TextRow {
  const char* Control;
  const char* English;
  const char* Japanese;
};

// The parameter true runs the test in Japanese, false in English.
class ViewSettingTextTest : public ViewSettingTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ViewSettingTextTest, TheFirstShowingGivesTheDialogItsTextsInTheChosenLanguage) {
  const bool japanese = GetParam();
  // Chosen before the window is created, since the dialog gets its texts at the first showing.
  SetJapanese(japanese);
  TfrmMain& form = CreateShown();
  TdlgViewSetting& d = *dlgViewSetting;
  const auto pick = [japanese](const char* en, const char* ja) {
    return QString::fromUtf8(japanese ? ja : en);
  };
  EXPECT_EQ(d.windowTitle(), pick("Setup View", "表示設定"));
  EXPECT_EQ(d.rgSignalName->title(), pick("Signal Name", "信号名"));
  EXPECT_EQ(d.rgSignalName->Items(), QStringList({pick("JIS(SD,RD)", "JIS略号 (SD,RD)"),
                                                  pick("EIA(RxD,TxD)", "慣用略号 (RxD,TxD)")}));
  EXPECT_EQ(d.rgLineNumber->title(), pick("Line Number", "行番号"));
  EXPECT_EQ(d.rgLineNumber->Items(),
            QStringList({pick("Decimal", "10進"), pick("Hexadecimal", "16進")}));
  EXPECT_EQ(d.GroupBoxLineStatus->title(), pick("Line Status", "ラインステータス"));
  const TextRow labels[] = {
      {"LabelFontSize", "&Font Size", "フォントサイズ(&F)"},
      {"LabelIdleTime", "&Idle Time", "アイドルタイム最小時間(&I)"},
      {"LabelRefresh", "%Refresh Cycle", "表示更新間隔(&R)"},
      {"LabelNumOfCol", "Num Of Column", "表示桁数(&C)"},
      {"LabelRingSize", "Ring View Size", "リング表示サイズ"},
  };
  for (const TextRow& row : labels) {
    SCOPED_TRACE(row.Control);
    EXPECT_EQ(d.findChild<QLabel*>(row.Control)->text(), pick(row.English, row.Japanese));
  }
  EXPECT_EQ(d.CancelBtn->text(), pick("Cancel", "キャンセル"));
  // The same in both languages.
  EXPECT_EQ(d.OKBtn->text(), QStringLiteral("OK"));
  EXPECT_EQ(d.findChild<QLabel*>("LabelIdleTimeUnit")->text(), QStringLiteral("msec"));
  EXPECT_EQ(d.findChild<QLabel*>("LabelRefreshUnit")->text(), QStringLiteral("msec"));
  EXPECT_EQ(d.findChild<QLabel*>("LabelRingX")->text(), QStringLiteral("X"));
  EXPECT_EQ(Captions(d), kJis);
  // Setting the items cleared the selection; opening the dialog selects from the settings.
  EXPECT_EQ(d.rgSignalName->ItemIndex(), -1);
  EXPECT_EQ(d.rgLineNumber->ItemIndex(), -1);
  // LineNumber false must select the second item, Hexadecimal, when the dialog opens.
  gGlobalVars->LineNumber = false;
  ASSERT_TRUE(Run(form, [](TdlgViewSetting& dialog) {
    EXPECT_EQ(dialog.rgSignalName->ItemIndex(), 0);
    EXPECT_EQ(dialog.rgLineNumber->ItemIndex(), 1);
    EXPECT_EQ(dialog.size(), QSize(360, 384));
    dialog.CancelBtn->click();
  }));
}

// Runs the text test once per language, named English and Japanese.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ViewSettingTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Japanese" : "English");
                         });

}  // namespace
