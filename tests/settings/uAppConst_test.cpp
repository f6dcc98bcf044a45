/*
 * Checks the message texts of uAppConst: each variable is empty until assigned, the table that
 * uAppConst::Texts returns names every variable with its English and Japanese text in declaration
 * order, and AssignTexts copies one language's column into the variables. kRows repeats that table
 * by hand, so a row added, dropped or moved on either side fails the comparison.
 */
#include "settings/uAppConst.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The variable is held by address, so one row checks both which variable the table names and what
// AssignTexts later writes into it.
struct Row {
  std::string* variable;
  const char* english;
  const char* japanese;
};

// In declaration order, as the users show them.
const Row kRows[] = {
    {&AppName, "Pelidrom", "ペリドロム"},
    {&MsgNotFound, "not found", "見つかりませんでした"},
    {&MsgFindLabel, "Find=[", "検索=[ "},
    {&MsgWordsLabel, "Words=[", "検索語=["},
    {&MsgFindDown, "Find Down", "下検索"},
    {&MsgFindUp, "Find Up", "上検索"},
    {&MsgNoTitle, "(no title)", "(無題)"},
    {&MsgOverWrite, "Over Write?", "上書きしますか?"},
    {&MsgActive, "Active", "動作中"},
    {&MsgStop, "Stop", "停止"},
    {&MsgHex, "Hexadecimal", "16進表示"},
    {&MsgDec, "Decimal", "10進表示"},
    {&MsgAscii, "Ascii", "ASCII表示"},
    {&MsgSjis, "SJIS", "SJIS表示"},
    {&MsgSjisHex, "SJIS+Hexadecimal", "SJIS+16進表示"},
    {&MsgFileNotFound, "file not found", "ファイルが見つかりません!!"},
    {&MsgExitConfirm, "OK to exit from Pelidrom?", "ペリドロムを終了しますか?"},
    {&MsgClearLog, "Clear LOG. OK?", "ログをクリアします。良いですか?"},
    {&MsgE008, "E008:Long Time Logging Faild", "E008:長時間ログ保存に失敗!!"},
    {&MsgE009, "E009:Temporary File Write Faild", "E009:テンポラリ書込み失敗!!"},
    {&MsgE001, "E001:USB Open Faild", "E001:USBのオープンに失敗!!"},
    {&MsgE002, "E002:Pelidrom Boxtype Acquisition Faild(Write)",
     "E002:ペリドロムボックスの種別取得に失敗!!(Write)"},
    {&MsgE003, "E003:Pelidrom Boxtype Acquisition Faild(Read)",
     "E003:ペリドロムボックスの種別取得に失敗!!(Read)"},
    {&MsgE004, "E004:Pelidrom Box mismatch", "E004:通常版のペリドロムボックスを接続してください。"},
    {&MsgE005, "E005:Firmware Version Acquisition Faild(Write)",
     "E005:ファームウェアバージョンの取得に失敗!!(Write)"},
    {&MsgE006, "E006:Firmware Version Acquisition Faild(Read)",
     "E006:ファームウェアバージョンの取得に失敗!!(Read)"},
    {&MsgE007, "E007:Monitor Setup Faild", "E007:モニタ設定に失敗!!"},
};

// Taken before any test runs: the texts are empty until the text table assigns them.
const bool kEmptyAtStart = [] {
  for (const Row& row : kRows) {
    // One non-empty text is enough to make the flag false.
    if (!row.variable->empty())
      return false;
  }
  return true;
}();

// The flag was fixed during static initialisation, so this holds whatever order the tests run in,
// even after AssignTexts has run.
TEST(AppConstTest, EmptyUntilAssigned) {
  EXPECT_TRUE(kEmptyAtStart);
}

TEST(AppConstTest, BothLanguagesInOneTable) {
  const auto texts = uAppConst::Texts();
  // A count mismatch stops here, before the loop would index past the end of kRows.
  ASSERT_EQ(texts.size(), std::size(kRows));
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // Compares addresses, not contents: the row must point at that very variable.
    EXPECT_EQ(texts[i].Variable, kRows[i].variable) << i;
    EXPECT_STREQ(texts[i].English, kRows[i].english) << i;
    EXPECT_STREQ(texts[i].Japanese, kRows[i].japanese) << i;
  }
  uAppConst::AssignTexts(false);
  for (const Row& row : kRows)
    EXPECT_EQ(*row.variable, row.english);
  // One variable named directly, so a row pointing at the wrong variable in both tables still
  // fails.
  EXPECT_EQ(MsgSjisHex, "SJIS+Hexadecimal");
  uAppConst::AssignTexts(true);
  for (const Row& row : kRows)
    EXPECT_EQ(*row.variable, row.japanese);
  // Both search labels open a bracket that the search result closes; the Japanese error label
  // has a blank after it.
  for (bool japanese : {false, true}) {
    uAppConst::AssignTexts(japanese);
    // find_last_not_of(' ') finds the last non-blank, the bracket: on the Japanese label it keeps
    // "[ ", on "Find=[" it keeps "[".
    EXPECT_EQ(MsgFindLabel.substr(MsgFindLabel.find_last_not_of(' ')), japanese ? "[ " : "[");
    // The words label ends right at the bracket in both languages, with no blank after it.
    EXPECT_EQ(MsgWordsLabel.back(), '[') << japanese;
  }
}

}  // namespace
