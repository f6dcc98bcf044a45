#include "platform/files/Drives.h"
#include "platform/widgets/RadioGroup.h"
#include "support/TextRoom.h"
#include "ui/MainWindowFixture.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/dialogs/uDlgJump.h"
#include "ui/dialogs/uDlgLongLog.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "ui/dialogs/uDlgViewSetting.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using uitest::MainWindowTest;

struct DialogText {
  QWidget* Dialog;
  const char* Control;
  const char* English;
  const char* Japanese;
};

TEST_F(MainWindowTest, TheFirstShowingGivesTheDialogsTheirTextsInTheChosenLanguage) {
  for (bool japanese : {false, true}) {
    SCOPED_TRACE(japanese);
    SetJapanese(japanese);
    CreateShown();
    const std::vector<DialogText> rows = {
        {dlgAbout, "", "&About Pelidrom", "ペリドロムについて"},
        {dlgCommSetting, "", "Setup Monitor", "モニタ設定"},
        {dlgCommSetting, "LabelBps", "&Baud Rate", "通信速度(&B)"},
        {dlgCommSetting, "LabelDataBits", "&Data", "データ長(&D)"},
        {dlgCommSetting, "LabelParity", "&Parity", "パリティ(&P)"},
        {dlgCommSetting, "LabelStopBits", "&Stop", "ストップビット(&S)"},
        {dlgCommSetting, "LabelTimeStamp", "&Time Stamp", "タイムスタンプ(&T)"},
    };
    for (const DialogText& row : rows) {
      SCOPED_TRACE(row.Control);
      const QString expected = QString::fromUtf8(japanese ? row.Japanese : row.English);
      if (*row.Control == '\0')
        EXPECT_EQ(row.Dialog->windowTitle(), expected);
      else
        EXPECT_EQ(row.Dialog->findChild<QLabel*>(row.Control)->text(), expected);
    }
    // Neither language changes the buttons and the list items.
    EXPECT_EQ(dlgCommSetting->Button2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(dlgAbout->OKBtn->text(), QStringLiteral("OK"));
    EXPECT_EQ(dlgCommSetting->cmbParity->itemText(1), QStringLiteral("Odd"));
    EXPECT_EQ(dlgCommSetting->MsgBaudrateRefused,
              japanese ? "'%1' は設定できない通信速度です。1048576未満の整数か CUSTOM "
                         "を入力してください。"
                       : "'%1' is no rate the box can be set to: type a whole number below "
                         "1048576, or CUSTOM.");
    Destroy();
  }
}

// Every dialog in both languages, with the fonts the program uses: no caption or field is cut,
// and none is smaller than it was designed (the designed client size, where there is one) or
// can be resized.
TEST_F(MainWindowTest, EveryDialogShowsEveryCaptionAndFieldWholeInBothLanguages) {
  struct Designed {
    const char* Name;
    QSize Size;
  };
  const Designed designed[] = {{"dlgFind", {296, 364}},        {"dlgJump", {186, 72}},
                               {"dlgViewSetting", {360, 384}}, {"dlgPrintSetting", {277, 173}},
                               {"dlgAbout", {0, 0}},           {"dlgCommSetting", {0, 0}}};
  // The long-time dialog's drive box offers the root only: the machine's own mount points (other
  // tests mount disks of their own at long paths) are shortened there on purpose, and are no
  // text of the dialog.
  platform::SetLogDrivesSource([] { return std::vector<std::string>{"/"}; });
  for (const bool japanese : {false, true}) {
    SCOPED_TRACE(japanese ? "Japanese" : "English");
    SetJapanese(japanese);
    auto find = std::make_unique<TdlgFind>();
    auto jump = std::make_unique<TdlgJump>();
    auto view = std::make_unique<TdlgViewSetting>();
    auto print = std::make_unique<TdlgPrintSetting>();
    auto longLog = std::make_unique<TdlgLongLog>();
    dlgLongLog = longLog.get();
    dlgFind = find.get();
    dlgJump = jump.get();
    dlgViewSetting = view.get();
    dlgPrintSetting = print.get();
    CreateShown();
    const std::vector<QDialog*> dialogs = {dlgFind,         dlgJump,  dlgViewSetting,
                                           dlgPrintSetting, dlgAbout, dlgCommSetting};
    for (std::size_t i = 0; i < dialogs.size(); ++i) {
      QDialog& dialog = *dialogs[i];
      SCOPED_TRACE(dialog.objectName().toStdString());
      ASSERT_EQ(dialog.objectName().toStdString(), designed[i].Name);
      dialog.show();
      std::vector<std::string> cut = test_support::CutTexts(dialog);
      if (&dialog == dlgViewSetting) {
        // The check boxes also name the signals in the other style.
        dlgViewSetting->rgSignalName->Button(1)->click();
        for (const std::string& c : test_support::CutTexts(dialog))
          cut.push_back("EIA names: " + c);
      }
      EXPECT_EQ(cut, std::vector<std::string>{});
      EXPECT_GE(dialog.width(), designed[i].Size.width());
      EXPECT_GE(dialog.height(), designed[i].Size.height());
      EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
      EXPECT_EQ(dialog.minimumSize(), dialog.size());
      dialog.hide();
    }
    // The long-time dialog can be resized: its layout keeps it from shrinking below its texts.
    dlgLongLog->show();
    EXPECT_EQ(test_support::CutTexts(*dlgLongLog), std::vector<std::string>{});
    dlgLongLog->resize(1, 1);
    EXPECT_EQ(test_support::CutTexts(*dlgLongLog), std::vector<std::string>{});
    dlgLongLog->hide();
    Destroy();
    dlgLongLog = nullptr;
    dlgFind = nullptr;
    dlgJump = nullptr;
    dlgViewSetting = nullptr;
    dlgPrintSetting = nullptr;
  }
}

}  // namespace
