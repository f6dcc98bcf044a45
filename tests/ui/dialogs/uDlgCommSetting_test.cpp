/*
 * Tests the serial settings dialog. Setup loads a CCommParam into the lists. Button1Click checks
 * the typed and chosen entries, then either stores them and accepts or shows an error box and
 * keeps the dialog open. CommParam returns what the dialog holds. The fixture builds one dialog
 * per test after the application object and sets the application title that error boxes carry. The
 * helpers build parameters and flatten them into comparable Fields, so one expectation checks a
 * whole parameter set.
 */
#include "ui/dialogs/uDlgCommSetting.h"

#include "platform/widgets/ErrorBox.h"
#include "ui/UiTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a parameter through its setters, narrowing each code to a byte, then sets the custom flag
// field directly.
CCommParam Param(std::uint32_t rate, int byteSize, int parity, int stopBits, int timeStamp,
                 bool custom) {
  CCommParam p;
  p.SetBaudrate(rate);
  p.SetByteSize(static_cast<std::uint8_t>(byteSize));
  p.SetParity(static_cast<std::uint8_t>(parity));
  p.SetStopBits(static_cast<std::uint8_t>(stopBits));
  p.SetTimeStamp(static_cast<std::uint8_t>(timeStamp));
  p.FCustom = custom;
  return p;
}

// A plain copy of a parameter's public fields. The defaulted equality compares them member by
// member, so a mismatch in any one field fails the expectation that compares two of them.
struct Fields {
  std::uint32_t Rate;
  int ByteSize, Parity, StopBits, TimeStamp;
  bool Custom;
  friend bool operator==(const Fields&, const Fields&) = default;
};

Fields Of(const CCommParam& p) {
  return {p.FBaudrate, p.FByteSize, p.FParity, p.FStopBits, p.FTimeStamp, p.FCustom};
}

// Collects a combo box's item texts in list order, so a whole list can be compared at once.
QStringList Items(const QComboBox* combo) {
  QStringList items;
  for (int i = 0; i < combo->count(); ++i)
    items << combo->itemText(i);
  return items;
}

class CommSettingTest : public ::testing::Test {
 protected:
  // Error boxes take this title, which the refusal test checks. TearDown clears it so the title
  // does not carry over into later tests.
  void SetUp() override { platform::SetApplicationTitle("Pelidrom"); }
  void TearDown() override { platform::SetApplicationTitle(""); }

  // The application exists before the dialog is built.
  QApplication& FApp = uitest::Application();
  TdlgCommSetting FDialog;
};

TEST_F(CommSettingTest, TheFormHoldsItsListsInTabOrder) {
  EXPECT_EQ(Items(FDialog.cmbBps),
            QString("50 75 100 110 135 150 200 300 600 1200 1800 2000 2400 3200 3600 4800 7200 "
                    "8000 9600 10400 12000 12800 14400 16000 16800 19200 24000 26400 28800 32000 "
                    "33600 38400 46000 48000 50000 56000 57600 64000 72000 76800 115200 153600 "
                    "230400")
                .split(' '));
  EXPECT_EQ(Items(FDialog.cmbDataBits), QStringList({"7", "8"}));
  EXPECT_EQ(Items(FDialog.cmbParity), QStringList({"None", "Odd", "Even"}));
  EXPECT_EQ(Items(FDialog.cmbStopBits), QStringList({"1", "1.5", "2"}));
  EXPECT_EQ(Items(FDialog.cmbTimeStamp), QStringList({"None", "Date", "Time"}));
  EXPECT_TRUE(FDialog.cmbBps->isEditable());
  EXPECT_TRUE(FDialog.cmbDataBits->isEditable());
  EXPECT_FALSE(FDialog.cmbParity->isEditable());
  EXPECT_FALSE(FDialog.cmbStopBits->isEditable());
  EXPECT_FALSE(FDialog.cmbTimeStamp->isEditable());
  EXPECT_TRUE(FDialog.Button1->isDefault());
  EXPECT_EQ(FDialog.Button1->text(), QStringLiteral("OK"));
  EXPECT_EQ(FDialog.Button2->text(), QStringLiteral("Cancel"));

  // The form's own texts are the Japanese ones.
  EXPECT_EQ(FDialog.windowTitle(), QStringLiteral("モニタ設定"));
  EXPECT_EQ(FDialog.LabelTimeStamp->text(), QStringLiteral("タイムスタンプ(&T)"));
  EXPECT_EQ(FDialog.LabelBps->buddy(), FDialog.cmbBps);
  EXPECT_EQ(FDialog.LabelDataBits->buddy(), FDialog.cmbDataBits);
  EXPECT_EQ(FDialog.LabelParity->buddy(), FDialog.cmbParity);
  EXPECT_EQ(FDialog.LabelStopBits->buddy(), FDialog.cmbStopBits);
  EXPECT_EQ(FDialog.LabelTimeStamp->buddy(), FDialog.cmbTimeStamp);

  std::vector<QWidget*> order;
  QWidget* w = FDialog.cmbBps;
  // Walks the focus chain from the rate box and records seven stops. The inner loop skips widgets
  // that take no focus, widgets that hand their focus to a proxy, and line edits, because the
  // editable combo boxes put their own line edits into the chain.
  for (int i = 0; i < 7; ++i) {
    order.push_back(w);
    do {
      w = w->nextInFocusChain();
    } while (w->focusPolicy() == Qt::NoFocus || w->focusProxy() != nullptr ||
             qobject_cast<QLineEdit*>(w) != nullptr);
  }
  EXPECT_EQ(order, (std::vector<QWidget*>{FDialog.cmbBps, FDialog.cmbDataBits, FDialog.cmbParity,
                                          FDialog.cmbStopBits, FDialog.cmbTimeStamp,
                                          FDialog.Button1, FDialog.Button2}));
}

TEST_F(CommSettingTest, SetupShowsTheParameters) {
  struct Case {
    CCommParam Source;
    QString Rate, DataBits;
    int Parity, StopBits, TimeStamp;
  } cases[] = {
      {CCommParam(), "9600", "8", 0, 0, 0},
      {Param(115200, 8, 1, 1, 2, false), "115200", "8", 1, 1, 2},
      // The custom rate shows as CUSTOM; the rate kept behind it is not shown.
      {Param(19200, 7, 2, 2, 1, true), "CUSTOM", "7", 2, 2, 1},
      // Codes only a hand-edited file brings select nothing.
      {Param(4000000, 9, 5, 7, 3, false), "4000000", "9", -1, -1, -1},
  };
  // Each case sets up the dialog and checks that CommParam gives back the source unchanged, even
  // the rate hidden behind CUSTOM and codes that no list holds. The lists show only what maps to
  // an item; an index of -1 means no selection.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Source.ToText());
    FDialog.Setup(c.Source);
    EXPECT_EQ(Of(FDialog.CommParam()), Of(c.Source));
    EXPECT_EQ(FDialog.cmbBps->currentText(), c.Rate);
    EXPECT_EQ(FDialog.cmbDataBits->currentText(), c.DataBits);
    EXPECT_EQ(FDialog.cmbParity->currentIndex(), c.Parity);
    EXPECT_EQ(FDialog.cmbStopBits->currentIndex(), c.StopBits);
    EXPECT_EQ(FDialog.cmbTimeStamp->currentIndex(), c.TimeStamp);
  }
}

TEST_F(CommSettingTest, OkTakesWhatWasTypedAndChosen) {
  struct Case {
    CCommParam Source;
    QString Rate, DataBits;
    int Parity, StopBits, TimeStamp;
    Fields Expected;
  } cases[] = {
      {CCommParam(), "115200", "8", 1, 1, 0, {115200, 8, 1, 1, 0, false}},
      // CUSTOM in any case keeps the rate; a rate not among the items is taken as it stands.
      {Param(4800, 8, 0, 0, 0, false), "custom", "7", 2, 2, 1, {4800, 7, 2, 2, 1, true}},
      {Param(4800, 8, 0, 0, 0, true), "250000", "8", 0, 0, 2, {250000, 8, 0, 0, 2, false}},
      {CCommParam(), "1048575", "8", 0, 0, 0, {1048575, 8, 0, 0, 0, false}},
      {CCommParam(), " 0x100 ", "8", 0, 0, 0, {256, 8, 0, 0, 0, false}},
      // Data bits have no range: 9 stays 9, 263 keeps its low eight bits.
      {CCommParam(), "9600", "9", 0, 0, 0, {9600, 9, 0, 0, 0, false}},
      {CCommParam(), "9600", "263", 0, 0, 0, {9600, 7, 0, 0, 0, false}},
      // A list without a selection keeps the code it was set up with.
      {Param(300, 8, 5, 7, 3, false), "300", "8", -1, -1, -1, {300, 8, 5, 7, 3, false}},
  };
  // Captures every message box raised in the loop; none may appear for these inputs.
  uitest::ModalBoxes boxes;
  // Worked cases: "custom" matches CUSTOM whatever its case, sets the flag and keeps the set-up
  // rate 4800. " 0x100 " is trimmed and read as hexadecimal, giving 256. 1048575 is still
  // accepted, while 1048576 is refused in the next test. 263 data bits is 256 + 7 and keeps 7.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rate.toStdString());
    FDialog.Setup(c.Source);
    FDialog.cmbBps->setEditText(c.Rate);
    FDialog.cmbDataBits->setEditText(c.DataBits);
    // In the last case Setup left the three lists with no selection for the codes 5, 7 and 3, and
    // they are not touched, so OK writes those codes back unchanged.
    if (c.Parity >= 0) {
      FDialog.cmbParity->setCurrentIndex(c.Parity);
      FDialog.cmbStopBits->setCurrentIndex(c.StopBits);
      FDialog.cmbTimeStamp->setCurrentIndex(c.TimeStamp);
    }
    // Setting Rejected first makes the later Accepted check prove that this click set the result.
    FDialog.setResult(QDialog::Rejected);
    FDialog.Button1Click();
    EXPECT_EQ(FDialog.result(), QDialog::Accepted);
    EXPECT_EQ(Of(FDialog.CommParam()), c.Expected);
  }
  EXPECT_TRUE(boxes.Boxes.empty());
}

TEST_F(CommSettingTest, ARateTheBoxCannotBeToldIsRefusedAndTheDialogStaysOpen) {
  const CCommParam source = Param(38400, 7, 2, 0, 1, false);
  struct Case {
    QString Rate, DataBits, Message;
    QWidget* Focus;
  } cases[] = {
      {"1048576", "8", "'1048576' は設定できない通信速度です。", FDialog.cmbBps},
      {"2000000", "8", "'2000000' は設定できない通信速度です。", FDialog.cmbBps},
      {"fast", "8", "'fast' は設定できない通信速度です。", FDialog.cmbBps},
      {"", "8", "'' は設定できない通信速度です。", FDialog.cmbBps},
      {"-1", "8", "'-1' は設定できない通信速度です。", FDialog.cmbBps},
      {"CUSTOM2", "8", "'CUSTOM2' は設定できない通信速度です。", FDialog.cmbBps},
      // Data bits that are no number: the conversion error of the class library.
      {"9600", "eight", "'eight' は整数ではありません", FDialog.cmbDataBits},
  };
  // The dialog is shown so that the focus moving to the refused box can be observed.
  FDialog.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&FDialog));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rate.toStdString());
    FDialog.Setup(source);
    FDialog.cmbBps->setEditText(c.Rate);
    FDialog.cmbDataBits->setEditText(c.DataBits);
    FDialog.cmbParity->setCurrentIndex(0);
    FDialog.setResult(QDialog::Rejected);
    // A fresh capture for each case, so each refusal must raise exactly one box of its own.
    uitest::ModalBoxes boxes;
    FDialog.Button1Click();
    ASSERT_EQ(boxes.Boxes.size(), 1u);
    EXPECT_TRUE(boxes.Boxes[0].Text.startsWith(c.Message)) << boxes.Boxes[0].Text.toStdString();
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(boxes.Boxes[0].Title, QStringLiteral("Pelidrom"));
    // A refusal neither accepts nor closes: the result stays Rejected and the dialog stays
    // visible.
    EXPECT_EQ(FDialog.result(), QDialog::Rejected);
    EXPECT_TRUE(FDialog.isVisible());
    EXPECT_EQ(FDialog.focusWidget(), c.Focus);
    // Nothing was taken, not even the entries before the refused one.
    EXPECT_EQ(Of(FDialog.CommParam()), Of(source));
  }
}

TEST_F(CommSettingTest, OkAndCancelCloseTheShownDialog) {
  FDialog.Setup(CCommParam());
  {
    // Each block's action edits the rate and presses a button while exec runs. The rate stored
    // afterwards shows whether that press took the entry.
    uitest::ModalDialogs<TdlgCommSetting> answers({[](TdlgCommSetting& d) {
      d.cmbBps->setEditText("57600");
      QTest::mouseClick(d.Button1, Qt::LeftButton);
    }});
    EXPECT_EQ(FDialog.exec(), QDialog::Accepted);
  }
  EXPECT_EQ(FDialog.CommParam().FBaudrate, 57600u);
  {
    uitest::ModalDialogs<TdlgCommSetting> answers({[](TdlgCommSetting& d) {
      d.cmbBps->setEditText("300");
      QTest::mouseClick(d.Button2, Qt::LeftButton);
    }});
    // Cancel returns Rejected, and 57600 stays stored although 300 was typed.
    EXPECT_EQ(FDialog.exec(), QDialog::Rejected);
  }
  EXPECT_EQ(FDialog.CommParam().FBaudrate, 57600u);
  {
    // Enter in the rate box confirms, as the OK button is the default one.
    uitest::ModalDialogs<TdlgCommSetting> answers({[](TdlgCommSetting& d) {
      d.cmbBps->setFocus();
      d.cmbBps->setEditText("1200");
      QTest::keyClick(d.cmbBps->lineEdit(), Qt::Key_Return);
    }});
    EXPECT_EQ(FDialog.exec(), QDialog::Accepted);
  }
  EXPECT_EQ(FDialog.CommParam().FBaudrate, 1200u);
  // 43 is the number of rates in the list, so confirming the typed rates 57600 and 1200, both
  // already items, added no item.
  EXPECT_EQ(FDialog.cmbBps->count(), 43);
}

TEST_F(CommSettingTest, TheTimeStampAcceleratorMovesTheFocusToItsList) {
  FDialog.show();
  FDialog.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&FDialog));
  FDialog.cmbBps->setFocus();
  // Alt+T reaches the time stamp list through its label, whose buddy is that list and whose text
  // holds &T. Alt+B then brings the focus back to the rate box.
  QTest::keyClick(&FDialog, Qt::Key_T, Qt::AltModifier);
  EXPECT_EQ(FDialog.focusWidget(), FDialog.cmbTimeStamp);
  QTest::keyClick(&FDialog, Qt::Key_B, Qt::AltModifier);
  EXPECT_TRUE(FDialog.cmbBps->hasFocus());
}

}  // namespace
