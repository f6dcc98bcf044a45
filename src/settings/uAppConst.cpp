/*
 * Defines the language-dependent message strings and a table that pairs each with its English and
 * Japanese text. AssignTexts copies one language into every variable; Texts exposes the whole
 * table to callers that need both languages. Until AssignTexts runs, every variable is an empty
 * string.
 */
#include "settings/uAppConst.h"

#include <array>

// Plain globals, empty from static initialisation until AssignTexts fills them.
std::string AppName;
std::string MsgNotFound;
std::string MsgFindLabel;
std::string MsgWordsLabel;
std::string MsgFindDown;
std::string MsgFindUp;
std::string MsgNoTitle;
std::string MsgOverWrite;
std::string MsgActive;
std::string MsgStop;
std::string MsgHex;
std::string MsgDec;
std::string MsgAscii;
std::string MsgSjis;
std::string MsgSjisHex;
std::string MsgFileNotFound;
std::string MsgExitConfirm;
std::string MsgClearLog;
std::string MsgE008;
std::string MsgE009;
std::string MsgE001;
std::string MsgE002;
std::string MsgE003;
std::string MsgE004;
std::string MsgE005;
std::string MsgE006;
std::string MsgE007;

namespace uAppConst {
namespace {

// The size must equal the number of rows listed, one row per variable above and in the header's
// declaration order; a row that is added without raising the count does not compile.
const std::array<TAppText, 27> kTexts{{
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
}};

}  // namespace

// The span refers to static storage, so it stays valid for the whole run.
std::span<const TAppText> Texts() {
  return kTexts;
}

// Each call overwrites all 27 variables from the literals, so a later call with the other flag
// replaces every text at once.
void AssignTexts(bool japanese) {
  for (const TAppText& t : kTexts)
    *t.Variable = japanese ? t.Japanese : t.English;
}

}  // namespace uAppConst
