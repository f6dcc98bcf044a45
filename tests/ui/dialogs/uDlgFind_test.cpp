/*
 * Tests the find dialog and the go-to-line dialog beside a main window fixture that creates the
 * settings object. Each opening of the find dialog reads the [Find] section of the settings file
 * into the word history, the form radio group, the error check boxes and the eight signal lists.
 * Pressing Find Up or Find Down collects the parameters of the page shown into FWords, FErrorMask
 * or the status mask and value, and a word search writes the section back. The static conversions
 * between hexadecimal, decimal and character text are tested on their own. A parameterized suite
 * checks the texts both dialogs get in English and in Japanese.
 */
#include "ui/dialogs/uDlgFind.h"
#include "platform/files/IniFile.h"
#include "platform/text/ConvertError.h"
#include "settings/uGlobalVars.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgJump.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using uitest::MainWindowTest;

// The find dialog beside a main window (which makes the settings object), opened without a
// modal loop: showing it runs its opening as the command's modal showing does.
class FindDialogTest : public MainWindowTest {
 protected:
  // Create builds the main window before the dialog is made. TearDown destroys the dialog before
  // the base teardown runs.
  void SetUp() override {
    MainWindowTest::SetUp();
    Create();
    FDlg = std::make_unique<TdlgFind>();
  }
  void TearDown() override {
    FDlg.reset();
    MainWindowTest::TearDown();
  }

  // Hiding first turns every call into a fresh show, so the opening code runs again and reloads
  // the section, as it does at each opening through the command.
  TdlgFind& Open() {
    FDlg->hide();
    FDlg->show();
    return *FDlg;
  }

  // Returns the settings file from the [Find] header to its end, or an empty string when the
  // header is absent, so searches in it cannot match keys of the sections before it.
  [[nodiscard]] std::string Section() const {
    const std::string ini = ReadFile("pelidrom.ini");
    const std::size_t at = ini.find("[Find]");
    return at == std::string::npos ? std::string() : ini.substr(at);
  }

  std::unique_ptr<TdlgFind> FDlg;
};

QStringList Items(const QComboBox& box) {
  QStringList items;
  for (int i = 0; i < box.count(); ++i)
    items.append(box.itemText(i));
  return items;
}

// Returns the form radio button at the index among the group's direct children, or null when there
// is none (QList::value).
QRadioButton* BaseModeButton(TdlgFind& dlg, int index) {
  const QList<QRadioButton*> buttons =
      dlg.radiosBaseMode->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly);
  return buttons.value(index);
}

TEST_F(FindDialogTest, WithoutASectionTheDialogOpensWithTheDefaults) {
  TdlgFind& dlg = Open();
  EXPECT_EQ(dlg.cbWords->count(), 0);
  EXPECT_TRUE(dlg.cbWords->currentText().isEmpty());
  EXPECT_EQ(dlg.BaseModeIndex(), 0);
  EXPECT_TRUE(dlg.chkCase->isChecked());
  EXPECT_FALSE(dlg.chkCase->isVisible());
  EXPECT_TRUE(dlg.chkParity->isChecked());
  EXPECT_FALSE(dlg.chkFraming->isChecked());
  for (QComboBox* box : dlg.cbSignals)
    EXPECT_EQ(box->currentIndex(), 0);
  EXPECT_TRUE(dlg.radStartCursorPos->isChecked());
  EXPECT_TRUE(dlg.IsWordsPage());
  EXPECT_TRUE(dlg.btnFindNext->isDefault());
}

TEST_F(FindDialogTest, TheSectionFindComesBackAtEveryOpeningAndAWordSearchWritesIt) {
  // Key 1 is empty and skipped, and key 10 lies beyond the ten keys read. So the history holds the
  // values of keys 0, 3 and 9 in key order. CI=5 is not an item of its list, so that list opens
  // with no selection.
  WriteFile("pelidrom.ini",
            "[Find]\n0=41 42\n1=\n3=AB\n9=last\n10=never\nbase_mode=2\ncase=0\nParity=0\n"
            "Framing=1\nSD=2\nRD=1\nCI=5\n");
  TdlgFind& dlg = Open();
  EXPECT_EQ(Items(*dlg.cbWords), (QStringList{"41 42", "AB", "last"}));
  EXPECT_EQ(dlg.cbWords->currentText(), QStringLiteral("41 42"));
  EXPECT_EQ(dlg.BaseModeIndex(), 2);
  EXPECT_EQ(dlg.FPrevBaseMode, 2);
  EXPECT_FALSE(dlg.chkCase->isChecked());
  EXPECT_FALSE(dlg.chkParity->isChecked());
  EXPECT_TRUE(dlg.chkFraming->isChecked());
  EXPECT_EQ(dlg.cbSignals[0]->currentIndex(), 2);
  EXPECT_EQ(dlg.cbSignals[1]->currentIndex(), 1);
  EXPECT_EQ(dlg.cbSignals[7]->currentIndex(), -1);

  // A text in the history moves to the top; the section is written in the table's order.
  dlg.cbWords->setEditText("AB");
  // base_mode=2 is the character form, so "AB" searches the bytes 65 66. The press moves AB to the
  // top, and the section is rewritten with its entries renumbered from key 0.
  dlg.btnFindPrevious->click();
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.FWords, "65 66");
  EXPECT_FALSE(dlg.FForward);
  EXPECT_TRUE(dlg.FFromCursor);
  EXPECT_EQ(Items(*dlg.cbWords), (QStringList{"AB", "41 42", "last"}));
  const std::string section = Section();
  EXPECT_NE(section.find("0=AB\n1=41 42\n"), std::string::npos) << section;
  EXPECT_NE(section.find("base_mode=2"), std::string::npos);
  EXPECT_NE(section.find("case=0"), std::string::npos);
  EXPECT_NE(section.find("Parity=0"), std::string::npos);
  EXPECT_NE(section.find("Framing=1"), std::string::npos);
  EXPECT_NE(section.find("SD=2"), std::string::npos);
  // The CI list has no selection, so it is written back as -1, not as the 5 that was read.
  EXPECT_NE(section.find("CI=-1"), std::string::npos);

  // Choices off the words page are not stored: they come back at the next opening.
  dlg.chkParity->setChecked(true);
  dlg.PageControl1->setCurrentIndex(1);
  dlg.btnFindNext->click();
  // Parity and framing together give 0x180000. Framing alone gives 0x100000 further down, which
  // leaves 0x080000 for parity.
  EXPECT_EQ(dlg.FErrorMask, 0x180000U);
  // The reopening reloads the section, which still holds Parity=0 from the word search, while the
  // page shown stays the error page.
  Open();
  EXPECT_FALSE(dlg.chkParity->isChecked());
  EXPECT_TRUE(dlg.IsErrorPage());
}

TEST_F(FindDialogTest, APastedTextWithLineBreaksAddsNoSectionToTheSettingsFile) {
  WriteFile("pelidrom.ini", "[Comm]\nBaudrate=9600\n");
  TdlgFind& dlg = Open();
  dlg.chkFraming->setChecked(true);
  // The history shown afterwards holds only "41", the part before the first line break, so the
  // pasted lines never reach the file as keys of their own.
  dlg.cbWords->setEditText("41\n[Comm]\nBaudrate=5");
  {
    uitest::ModalBoxes boxes;  // not hexadecimal
    dlg.btnFindNext->click();
    EXPECT_EQ(boxes.Boxes.size(), 1U);
  }
  EXPECT_EQ(ReadFile("pelidrom.ini").find("Baudrate=5"), std::string::npos);
  EXPECT_EQ(platform::IniFile(Dir() + "pelidrom.ini").ReadInteger("Comm", "Baudrate", 0), 9600);
  // The keys written after the text stay in the section: they come back at the next opening.
  Open();
  EXPECT_EQ(Items(*dlg.cbWords), QStringList{"41"});
  EXPECT_TRUE(dlg.chkFraming->isChecked());
}

TEST_F(FindDialogTest, TheHistoryKeepsTheNewestTenAtTheNextOpening) {
  // Ten entries fill keys 0 to 9 with the values 10 to 19.
  std::string ini = "[Find]\n";
  for (int i = 0; i < 10; ++i)
    ini += std::to_string(i) + "=" + std::to_string(i + 10) + "\n";
  WriteFile("pelidrom.ini", ini);
  TdlgFind& dlg = Open();
  ASSERT_EQ(dlg.cbWords->count(), 10);
  dlg.cbWords->setEditText("41");
  dlg.btnFindNext->click();
  EXPECT_EQ(dlg.FWords, "65");
  EXPECT_TRUE(dlg.FForward);
  // Putting "41" on top writes eleven entries, keys 0 to 10, and pushes 19 down to key 10. The
  // next opening reads only keys 0 to 9, so 19 drops out and 18 is last.
  EXPECT_NE(Section().find("10=19\n"), std::string::npos);
  Open();
  EXPECT_EQ(dlg.cbWords->count(), 10);
  EXPECT_EQ(dlg.cbWords->itemText(0), QStringLiteral("41"));
  EXPECT_EQ(dlg.cbWords->itemText(9), QStringLiteral("18"));
}

TEST_F(FindDialogTest, EachPageCollectsItsOwnParameters) {
  TdlgFind& dlg = Open();
  dlg.cbWords->setEditText("10 300");
  // In the decimal form the text is already decimal, so FWords takes it as typed. The data edge
  // start clears FFromCursor.
  dlg.SetBaseModeIndex(1);
  dlg.radStartDataEdge->setChecked(true);
  dlg.btnFindNext->click();
  EXPECT_EQ(dlg.FWords, "10 300");
  EXPECT_FALSE(dlg.FFromCursor);

  // An empty text writes nothing and keeps the words.
  std::remove((Dir() + "pelidrom.ini").c_str());
  dlg.cbWords->setEditText("");
  dlg.btnFindNext->click();
  EXPECT_EQ(dlg.FWords, "10 300");
  EXPECT_FALSE(Exists("pelidrom.ini"));

  dlg.PageControl1->setCurrentIndex(1);
  dlg.chkParity->setChecked(false);
  dlg.chkFraming->setChecked(false);
  dlg.btnFindNext->click();
  // With both boxes cleared the mask is 0.
  EXPECT_EQ(dlg.FErrorMask, 0U);
  dlg.chkFraming->setChecked(true);
  dlg.btnFindNext->click();
  EXPECT_EQ(dlg.FErrorMask, 0x100000U);

  dlg.PageControl1->setCurrentIndex(2);
  EXPECT_TRUE(dlg.IsStatusPage());
  dlg.btnFindNext->click();
  EXPECT_EQ(dlg.FErrorMask, 0U);
  EXPECT_EQ(dlg.FStatusMask, 0U);
  EXPECT_EQ(dlg.FStatusValue, 0U);
  // SD "1", RD "0", CI "1", the rest "-" or none.
  dlg.cbSignals[0]->setCurrentIndex(2);
  dlg.cbSignals[1]->setCurrentIndex(1);
  dlg.cbSignals[2]->setCurrentIndex(-1);
  dlg.cbSignals[7]->setCurrentIndex(2);
  dlg.btnFindPrevious->click();
  // SD and CI set to "1" put their bits into both the mask and the value. RD set to "0" puts its
  // bit into the mask only. Lists at "-" or with no selection add nothing.
  EXPECT_EQ(dlg.FStatusMask, 0x8000U | 0x4000U | 0x1000U);
  EXPECT_EQ(dlg.FStatusValue, 0x8000U | 0x1000U);
  EXPECT_FALSE(dlg.FForward);
  EXPECT_EQ(dlg.FWords, "10 300");
}

TEST_F(FindDialogTest, EnterInTheTextFindsDownAndEscapeCancels) {
  TdlgFind& dlg = Open();
  dlg.activateWindow();
  // Return in the text box acts as Find Down, the default button. Typed in the default hexadecimal
  // form, "41 42" gives 65 66.
  QTest::keyClicks(dlg.cbWords, "41 42");
  QTest::keyClick(dlg.cbWords, Qt::Key_Return);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.FWords, "65 66");
  EXPECT_TRUE(dlg.FForward);
  EXPECT_EQ(dlg.cbWords->count(), 1);

  Open();
  QTest::keyClick(dlg.cbWords, Qt::Key_Escape);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(FindDialogTest, EnterSearchesTheTextAsTypedWhateverItsCaseInTheHistory) {
  struct Case {
    const char* history;
    int baseMode;
    const char* typed;
    const char* words;
  } cases[] = {
      {"AB", 2, "ab", "97 98"},
      {"ab", 2, "AB", "65 66"},
      {"Ab", 2, "aB", "97 66"},
      {"0A", 0, "0a", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    WriteFile("pelidrom.ini", std::string("[Find]\n0=") + c.history +
                                  "\nbase_mode=" + std::to_string(c.baseMode) + "\n");
    TdlgFind& dlg = Open();
    dlg.activateWindow();
    ASSERT_EQ(dlg.cbWords->currentText(), QString::fromUtf8(c.history));
    QTest::keyClicks(dlg.cbWords, c.typed);  // replaces the selected history text
    QTest::keyClick(dlg.cbWords, Qt::Key_Return);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.FWords, c.words);
    // The typed text goes on top as an entry of its own. An entry that differs only in case is
    // kept beside it, even in the hexadecimal form, where 0A and 0a give the same byte 10.
    EXPECT_EQ(Items(*dlg.cbWords),
              (QStringList{QString::fromUtf8(c.typed), QString::fromUtf8(c.history)}));
  }
}

TEST_F(FindDialogTest, ABadHexadecimalTextIsReportedAndTheDialogStillClosesWithOk) {
  TdlgFind& dlg = Open();
  dlg.cbWords->setEditText("41 42");
  dlg.btnFindNext->click();
  ASSERT_EQ(dlg.FWords, "65 66");
  Open();
  // The leading space makes the first token empty. The message names that token as '$' alone, just
  // as "zz" below is reported as '$zz'.
  dlg.cbWords->setEditText(" 41");
  {
    uitest::ModalBoxes boxes;
    dlg.btnFindPrevious->click();
    ASSERT_EQ(boxes.Boxes.size(), 1U);
    EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("'$' は整数ではありません"));
    EXPECT_EQ(boxes.Boxes[0].Icon, QMessageBox::Critical);
  }
  // The box is shown, but the press still accepts. FWords keeps 65 66 from the earlier search, and
  // the refused text still goes to the top of the history.
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.FWords, "65 66");
  // The failed press leaves the direction of the one before.
  EXPECT_TRUE(dlg.FForward);
  EXPECT_EQ(dlg.cbWords->itemText(0), QStringLiteral(" 41"));
}

TEST_F(FindDialogTest, ChangingTheFormConvertsTheText) {
  TdlgFind& dlg = Open();
  struct Step {
    int From;  // -1: go on from the text the step before left
    const char* Before;
    int To;
    const char* After;
  };
  const Step steps[] = {
      {0, "41 42", 2, "AB"},       {-1, nullptr, 0, "41 42"},
      {-1, nullptr, 1, "65 66"},   {1, "10 300", 0, "0A 12C"},
      {0, "41 00 0D 42", 2, "AB"}, {0, "82 A0", 2, "あ"},
      {-1, nullptr, 0, "82 A0"},   {0, "82", 2, ""},
      {2, "AB", 1, "65 66"},
  };
  // A step with a start sets its own text and form, and sets FPrevBaseMode too, so that the click
  // converts from that form. A step without one goes on from the last text. For example, "41 00 0D
  // 42" in the character form drops the zero and carriage return bytes and gives AB, and a lone 82
  // gives an empty text.
  for (const Step& s : steps) {
    if (s.From >= 0) {
      dlg.SetBaseModeIndex(s.From);
      dlg.FPrevBaseMode = s.From;
      dlg.cbWords->setEditText(QString::fromUtf8(s.Before));
    }
    BaseModeButton(dlg, s.To)->click();
    EXPECT_EQ(dlg.cbWords->currentText(), QString::fromUtf8(s.After)) << s.After;
    EXPECT_EQ(dlg.FPrevBaseMode, s.To);
  }
}

TEST_F(FindDialogTest, TheCharacterFormKeepsTheBytesItWasGiven) {
  // Each text goes to characters and back; then it is searched in the character form, and once
  // more from the history of the next opening.
  struct Case {
    const char* hex;
    const char* words;
  } cases[] = {
      {"82 20", "130 32"},               // a lead byte before a byte outside the trail range
      {"82 7F", "130 127"},              // ... and before a control character
      {"85 40 41", "133 64 65"},         // an unassigned pair
      {"ED 40", "237 64"},               // a second code of the character of FA 5C
      {"87 90", "135 144"},              // a second code of the character of 81 E0
      {"82 0D 82 0A", "130 13 130 10"},  // line breaks as trail bytes
      {"82 A0 41", "130 160 65"},        // what has a character of its own
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hex);
    TdlgFind& dlg = Open();
    dlg.SetBaseModeIndex(0);
    dlg.FPrevBaseMode = 0;
    dlg.cbWords->setEditText(c.hex);
    // Going to characters and back must give the same hexadecimal text. The character text must
    // then survive a second round trip unchanged.
    BaseModeButton(dlg, 2)->click();
    const QString chars = dlg.cbWords->currentText();
    BaseModeButton(dlg, 0)->click();
    EXPECT_EQ(dlg.cbWords->currentText().toStdString(), c.hex);
    BaseModeButton(dlg, 2)->click();
    EXPECT_EQ(dlg.cbWords->currentText(), chars);
    dlg.btnFindNext->click();
    EXPECT_EQ(dlg.FWords, c.words);

    // Reopening brings the character text and form back from the history, and searching that text
    // again must give the same bytes.
    Open();
    ASSERT_EQ(dlg.cbWords->currentText(), chars);
    ASSERT_EQ(dlg.BaseModeIndex(), 2);
    dlg.FWords.clear();
    dlg.btnFindNext->click();
    EXPECT_EQ(dlg.FWords, c.words);
  }
}

TEST(FindDialogConversions, TextsConvertTokenByToken) {
  EXPECT_EQ(TdlgFind::StrToHex("AB"), "41 42");
  EXPECT_EQ(TdlgFind::StrToHex("\x82\xA0"), "82 A0");
  EXPECT_EQ(TdlgFind::StrToHex(""), "");
  EXPECT_EQ(TdlgFind::HexToDec("41 0a"), "65 10");
  EXPECT_EQ(TdlgFind::HexToDec("41   42  "), "65 66");
  // Tokens are 32-bit: FFFFFFFF wraps to -1 and 80000000 to -2147483648. Leading zeros are allowed
  // beyond eight digits, as 000000041 gives 65.
  EXPECT_EQ(TdlgFind::HexToDec("FFFFFFFF 80000000 000000041"), "-1 -2147483648 65");
  EXPECT_EQ(TdlgFind::HexToDec(""), "");
  EXPECT_EQ(TdlgFind::DecToHex("10 300"), "0A 12C");
  // Each number is written with two hex digits at least, and -1 takes its 32-bit pattern.
  EXPECT_EQ(TdlgFind::DecToHex("-1 0"), "FFFFFFFF 00");
  EXPECT_EQ(TdlgFind::HexToStr("41 00 0D 42"), "AB");
  EXPECT_EQ(TdlgFind::HexToStr("82 A0"), "\x82\xA0");
  EXPECT_EQ(TdlgFind::HexToStr("81 00 41"), "\x81");
  // A token wider than a byte keeps its low byte, so 141 gives 41.
  EXPECT_EQ(TdlgFind::HexToStr("E0 141 A1"), "\xE0\x41\xA1");

  // Three hundred 41 tokens give only 255 bytes, because the output stops at 255.
  std::string many;
  for (int i = 0; i < 300; ++i)
    many += "41 ";
  EXPECT_EQ(TdlgFind::HexToStr(many), std::string(255, 'A'));
  std::string pair;
  for (int i = 0; i < 254; ++i)
    pair += "41 ";
  // The pair that would cross the limit is dropped.
  EXPECT_EQ(TdlgFind::HexToStr(pair + "82 A0"), std::string(254, 'A'));
  // With 253 bytes before it, the pair ends exactly at byte 255 and is kept.
  EXPECT_EQ(TdlgFind::HexToStr(pair.substr(3) + "82 A0"), std::string(253, 'A') + "\x82\xA0");

  // Refused: a leading space, a non-hex digit, a 0x prefix, more than eight significant digits and
  // a sign.
  for (const char* bad : {" 41", "4G", "0x41", "100000000", "-1"})
    EXPECT_THROW((void)TdlgFind::HexToDec(bad), platform::EConvertError) << bad;
  // A final lead byte with no byte after it is refused.
  EXPECT_THROW((void)TdlgFind::HexToStr("41 82"), platform::EConvertError);
  EXPECT_THROW((void)TdlgFind::DecToHex("12 ab"), platform::EConvertError);
  try {
    (void)TdlgFind::HexToDec("41 zz");
    ADD_FAILURE();
  } catch (const platform::EConvertError& e) {
    EXPECT_STREQ(e.what(), "'$zz' は整数ではありません");
  }
}

TEST_F(FindDialogTest, TheLineStatusPageShowsTheCurrentSignalNames) {
  TdlgFind& dlg = Open();
  // After each switch of the global signal names, the status page is shown again before its labels
  // are checked against the new names.
  gGlobalVars->SetSignalNameJis(false);
  dlg.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(dlg.LabelSignals[0]->text(), QString::fromStdString(gGlobalVars->SignalNames[0]));
  EXPECT_EQ(dlg.LabelSignals[7]->text(), QString::fromStdString(gGlobalVars->SignalNames[7]));
  EXPECT_EQ(dlg.LabelSignals[0]->text(), QStringLiteral("TxD"));
  gGlobalVars->SetSignalNameJis(true);
  dlg.PageControl1->setCurrentIndex(0);
  dlg.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(dlg.LabelSignals[0]->text(), QStringLiteral("SD"));
  EXPECT_EQ(dlg.LabelSignals[7]->text(), QStringLiteral("CI"));
}

TEST_F(FindDialogTest, TabGoesThroughTheButtonsAndTheStartPositionToThePagesOwnControls) {
  // The page control comes after the three buttons and the start group; the controls of the
  // page shown follow it.
  const std::vector<std::string> common{"btnFindNext", "btnFindPrevious", "CancelBtn",
                                        "radStartCursorPos", "qt_tabwidget_tabbar"};
  struct Case {
    int Page;
    std::vector<std::string> Own;
  } cases[] = {
      {0, {"cbWords", "16進"}},
      {1, {"chkParity", "chkFraming"}},
      {2, {"cbSD", "cbRD", "cbRS", "cbCS", "cbDR", "cbCD", "cbER", "cbCI"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Page);
    FDlg = std::make_unique<TdlgFind>();
    TdlgFind& dlg = Open();
    dlg.PageControl1->setCurrentIndex(c.Page);
    std::vector<std::string> expected = common;
    expected.insert(expected.end(), c.Own.begin(), c.Own.end());
    // qt_tabwidget_tabbar is the object name Qt gives a tab widget's tab bar. The controls of the
    // page shown follow it.
    EXPECT_EQ(uitest::TabStops(dlg, dlg.btnFindNext), expected);
  }
}

TEST_F(FindDialogTest, TabInTheGoToLineDialogGoesFromTheNumberToOkAndCancel) {
  TdlgJump jump;
  EXPECT_EQ(uitest::TabStops(jump, jump.edNumber),
            (std::vector<std::string>{"edNumber", "OKBtn", "CancelBtn"}));
}

TEST_F(FindDialogTest, TheGoToLineDialogAlwaysOpensEmpty) {
  TdlgJump jump;
  // The form holds 1, but showing clears the number every time, also after an accepted entry.
  EXPECT_EQ(jump.edNumber->text(), QStringLiteral("1"));
  jump.show();
  EXPECT_TRUE(jump.edNumber->text().isEmpty());
  jump.edNumber->setText("12");
  jump.OKBtn->click();
  EXPECT_EQ(jump.result(), QDialog::Accepted);
  jump.show();
  EXPECT_TRUE(jump.edNumber->text().isEmpty());
}

}  // namespace

namespace {

class SearchDialogTextsTest : public uitest::MainWindowTest,
                              public ::testing::WithParamInterface<bool> {
 protected:
  // The test points dlgFind and dlgJump at dialogs on its own stack, so they are cleared here and
  // do not keep addresses of dialogs that are already gone.
  void TearDown() override {
    Destroy();
    dlgFind = nullptr;
    dlgJump = nullptr;
    MainWindowTest::TearDown();
  }
};

TEST_P(SearchDialogTextsTest, TheFirstShowingGivesBothDialogsTheirTexts) {
  const bool japanese = GetParam();
  SetJapanese(japanese);
  TdlgFind find;
  dlgFind = &find;
  TdlgJump jump;
  dlgJump = &jump;
  // The form's own texts before the table overwrites them.
  EXPECT_EQ(find.btnFindNext->text(), QString::fromUtf8("下検索(&N)"));
  EXPECT_EQ(find.BaseModeIndex(), 0);
  // Showing the main window sets the texts of the chosen language on both dialogs registered
  // above.
  CreateShown();
  const auto text = [japanese](const char* english, const char* jap) {
    return QString::fromUtf8(japanese ? jap : english);
  };
  EXPECT_EQ(find.windowTitle(), text("Find", "検索"));
  EXPECT_EQ(find.PageControl1->tabText(0), text("Word", "単語検索"));
  EXPECT_EQ(find.PageControl1->tabText(1), text("Error", "エラー検索"));
  EXPECT_EQ(find.PageControl1->tabText(2), text("Line Status", "ラインステータス検索"));
  EXPECT_EQ(find.LabelWords->text(), text("Word&s", "検索語(&S)"));
  EXPECT_EQ(find.radiosBaseMode->title(), text("Mode", "検索データの表現"));
  EXPECT_EQ(find.BaseModeItems(), (QStringList{text("Hexadecimal", "16進"), text("Decimal", "10進"),
                                               text("Ascii", "文字列")}));
  EXPECT_EQ(find.GroupBoxStart->title(), text("Find Start At", "検索開始位置"));
  EXPECT_EQ(find.radStartCursorPos->text(), text("Cursor Position", "カーソル位置から"));
  EXPECT_EQ(find.radStartDataEdge->text(), text("An End", "全データの端から"));
  EXPECT_EQ(find.btnFindPrevious->text(), text("Find &Up", "上検索(&U)"));
  EXPECT_EQ(find.btnFindNext->text(), text("Find &Down", "下検索(&D)"));
  EXPECT_EQ(find.CancelBtn->text(), text("Cancel", "キャンセル"));
  EXPECT_EQ(find.chkParity->text(), text("Parity Error", "パリティエラー"));
  EXPECT_EQ(find.chkFraming->text(), text("Framing Error", "フレーミングエラー"));
  // The case box and the OK button keep one text in both languages, and the signal lists keep
  // their item texts.
  EXPECT_EQ(find.chkCase->text(), QStringLiteral("Case"));
  EXPECT_EQ(find.cbSignals[0]->itemText(1), QStringLiteral("0"));
  EXPECT_EQ(jump.windowTitle(), text("Jump", "指定行への移動"));
  EXPECT_EQ(jump.LabelLineNumber->text(), text("&Line Number", "行番号(&L)"));
  EXPECT_EQ(jump.CancelBtn->text(), text("Cancel", "キャンセル"));
  EXPECT_EQ(jump.OKBtn->text(), QStringLiteral("OK"));

  // The new items have no selection until the opening gives them the stored one.
  EXPECT_EQ(find.BaseModeIndex(), -1);
  WriteFile("pelidrom.ini", "[Find]\nbase_mode=1\n");
  find.show();
  // The stored base_mode=1 selects the decimal form at the opening, after the language texts left
  // the group with no selection.
  EXPECT_EQ(find.BaseModeIndex(), 1);
  find.hide();
}

// Names the two instances English and Japanese after the parameter.
INSTANTIATE_TEST_SUITE_P(BothLanguages, SearchDialogTextsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Japanese" : "English");
                         });

}  // namespace
