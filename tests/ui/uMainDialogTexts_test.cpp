#include "ui/MainWindowFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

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

}  // namespace
