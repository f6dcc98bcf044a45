/*
 * Holds the main window's bilingual texts as fixed-size arrays in an anonymous namespace and hands
 * them out as read-only spans over storage that lives for the whole run. Each row pairs a target,
 * named by its form name, with an English and a Japanese text. Callers walk the spans to apply
 * captions. DialogFormText is the only lookup: a linear scan of the dialog table that returns the
 * Japanese text.
 */
#include "ui/uMainTexts.h"

#include <array>

namespace uMainTexts {
namespace {

// The 44 rows are File 14, Find 8, View 15, Monitor 5 and Help 2. Listing more rows than the array
// size fails to compile. Listing fewer compiles, but the trailing rows are value-initialized with
// null pointers, so a row added or removed needs the size changed with it.
const std::array<TTextRow, 44> kCommandCaptions{{
    // File menu
    {"ActionNew", "&New", "新規(&N)"},
    {"ActionOpen", "&Open", "開く(&O)"},
    {"ActionSave", "&Save", "上書き保存(&S)"},
    {"ActionSaveAs", "Save &As", "名前を付けて保存(&A)"},
    {"ActionExport", "&Export", "形式を変えて保存(&E)"},
    {"ActionPrint", "&Print", "印刷(&P)"},
    {"ActionPrintPreview", "Print Pre&view", "印刷プレビュー(&V)"},
    {"ActionPrintPreviewEnd", "End Print Pre&view", "印刷プレビュー終了(&V)"},
    {"ActionPreviewZoomUp", "Zoom &Up", "拡大(&U)"},
    {"ActionPreviewZoomDown", "Zoom &Down", "縮小(&D)"},
    {"ActionPrintSetting", "&Setup Print", "印刷設定(&S)"},
    {"ActionLoadOptions", "&Load Options", "設定読み込み(&L)"},
    {"ActionSaveOptions", "&Save Options", "設定保存(&S)"},
    {"ActionExit", "E&xit", "終了(&X)"},
    // Find menu
    {"ActionFind", "&Find", "検索(&F)"},
    {"ActionFindPrev", "Find &Up", "上検索(&U)"},
    {"ActionFindNext", "Find &Down", "下検索(&D)"},
    {"ActionJump", "&Jump", "指定行へ移動(&J)"},
    {"ActionPage1st", "1st Page", "最初の頁"},
    {"ActionPagePrev", "Previous Page", "前の頁"},
    {"ActionPageNext", "Next Page", "次の頁"},
    {"ActionPageLast", "Last Page", "最後の頁"},
    // View menu
    {"ActionViewModeHeap", "&Heap View", "ヒープ表示(&H)"},
    {"ActionViewModeSeparateTarget", "&Packet View", "パケット表示(&P)"},
    {"ActionViewModeCr", "New-line CR", "CRで改行"},
    {"ActionViewModeLf", "New-line LF", "LFで改行"},
    {"ActionViewDec", "Decimal &10", "10進表示(&1)"},
    {"ActionViewHex", "Hexadecimal 1&6", "16進表示(&6)"},
    {"ActionViewAscii", "&Ascii", "ASCII表示(&A)"},
    {"ActionViewKanji", "SJIS(&K)", "SJIS表示(&K)"},
    {"ActionViewKanjiBin", "SJIS+BIN(&B)", "SJIS+BIN表示(&B)"},
    {"ActionViewIdle", "Show &Idle", "アイドルタイム表示(&I)"},
    {"ActionViewTime", "Show Time Stamp(&M)", "タイムスタンプ表示(&M)"},
    {"ActionViewLineState", "Show &LineStatus", "ラインステータス表示(&L)"},
    {"ActionAutoScroll", "Auto Scroll(&R)", "自動スクロール(&R)"},
    {"ActionViewStayOnTop", "Stay On &Top", "最前面に表示(&T)"},
    {"ActionViewSetting", "&Setup View", "表示設定(&S)"},
    // Monitor menu
    {"ActionStart", "Star&t", "開始(&T)"},
    {"ActionStop", "Sto&p", "停止(&P)"},
    {"ActionRing", "&Ring Buffer", "リングバッファ(&R)"},
    {"ActionModeLong", "&Long Time Monitor", "長時間モニタ(&L)"},
    {"ActionCommSetting", "&Setup Comm", "モニタ設定(&S)"},
    // Help menu
    {"ActionHelp", "&Help", "ヘルプ(&H)"},
    {"ActionAbout", "&About Pelidrom", "ペリドロムについて(&A)"},
}};

// The sixth row, miSettings, is looked up by its form name like the other five; the array size has
// to match the row count here too.
const std::array<TTextRow, 6> kMenuCaptions{{
    {"MenuFile", "&File", "ファイル(&F)"},
    {"MenuFind", "Find(&S)", "検索(&S)"},
    {"MenuView", "&View", "表示(&V)"},
    {"MenuMonitor", "&Monitor", "モニタ(&M)"},
    {"MenuHelp", "&Help", "ヘルプ(&H)"},
    {"miSettings", "Setup", "設定"},
}};

// Rows of one dialog stay together, with the title row (empty Control) first. Each radio group's
// "[0]" row comes before its "[1]" row, and both follow the group's own caption row. Counted per
// dialog the rows are 1, 7, 11, 3, 14, 5 and 12, for 52.
const std::array<TDialogTextRow, 52> kDialogTexts{{
    {"dlgAbout", "", "&About Pelidrom", "ペリドロムについて"},
    {"dlgCommSetting", "", "Setup Monitor", "モニタ設定"},
    {"dlgCommSetting", "LabelBps", "&Baud Rate", "通信速度(&B)"},
    {"dlgCommSetting", "LabelDataBits", "&Data", "データ長(&D)"},
    {"dlgCommSetting", "LabelParity", "&Parity", "パリティ(&P)"},
    {"dlgCommSetting", "LabelStopBits", "&Stop", "ストップビット(&S)"},
    {"dlgCommSetting", "LabelTimeStamp", "&Time Stamp", "タイムスタンプ(&T)"},
    {"dlgFind", "", "Find", "検索"},
    {"dlgFind", "LabelWords", "Word&s", "検索語(&S)"},
    {"dlgFind", "radiosBaseMode", "Mode", "検索データの表現"},
    {"dlgFind", "GroupBoxStart", "Find Start At", "検索開始位置"},
    {"dlgFind", "radStartCursorPos", "Cursor Position", "カーソル位置から"},
    {"dlgFind", "radStartDataEdge", "An End", "全データの端から"},
    {"dlgFind", "btnFindPrevious", "Find &Up", "上検索(&U)"},
    {"dlgFind", "btnFindNext", "Find &Down", "下検索(&D)"},
    {"dlgFind", "CancelBtn", "Cancel", "キャンセル"},
    {"dlgFind", "chkParity", "Parity Error", "パリティエラー"},
    {"dlgFind", "chkFraming", "Framing Error", "フレーミングエラー"},
    {"dlgJump", "", "Jump", "指定行への移動"},
    {"dlgJump", "LabelLineNumber", "&Line Number", "行番号(&L)"},
    {"dlgJump", "CancelBtn", "Cancel", "キャンセル"},
    {"dlgViewSetting", "", "Setup View", "表示設定"},
    {"dlgViewSetting", "rgSignalName", "Signal Name", "信号名"},
    {"dlgViewSetting", "rgSignalName[0]", "JIS(SD,RD)", "JIS略号 (SD,RD)"},
    {"dlgViewSetting", "rgSignalName[1]", "EIA(RxD,TxD)", "慣用略号 (RxD,TxD)"},
    {"dlgViewSetting", "rgLineNumber", "Line Number", "行番号"},
    {"dlgViewSetting", "rgLineNumber[0]", "Decimal", "10進"},
    {"dlgViewSetting", "rgLineNumber[1]", "Hexadecimal", "16進"},
    {"dlgViewSetting", "GroupBoxLineStatus", "Line Status", "ラインステータス"},
    {"dlgViewSetting", "LabelFontSize", "&Font Size", "フォントサイズ(&F)"},
    {"dlgViewSetting", "LabelIdleTime", "&Idle Time", "アイドルタイム最小時間(&I)"},
    {"dlgViewSetting", "LabelRefresh", "%Refresh Cycle", "表示更新間隔(&R)"},
    {"dlgViewSetting", "LabelNumOfCol", "Num Of Column", "表示桁数(&C)"},
    {"dlgViewSetting", "LabelRingSize", "Ring View Size", "リング表示サイズ"},
    {"dlgViewSetting", "CancelBtn", "Cancel", "キャンセル"},
    {"dlgPrintSetting", "", "Setup Print", "印刷設定"},
    {"dlgPrintSetting", "LabelFontSize", "&Font Size", "フォントサイズ(&F)"},
    {"dlgPrintSetting", "RadioGroupOrientation", "Paper Orientation", "印刷の向き"},
    {"dlgPrintSetting", "RadioGroupOrientation[0]", "&Vertical", "縦(&V)"},
    {"dlgPrintSetting", "RadioGroupOrientation[1]", "&Horizontal", "横(&H)"},
    {"dlgLongLog", "", "Long Time Monitor", "長時間モニタ"},
    {"dlgLongLog", "btnStart", "Start", "開始"},
    {"dlgLongLog", "btnStop", "Stop", "停止"},
    {"dlgLongLog", "btnClose", "Close", "閉じる"},
    {"dlgLongLog", "LabelStartTimeL", "StartTime", "開始時間"},
    {"dlgLongLog", "LabelFileNameL", "FileName", "ファイル名"},
    {"dlgLongLog", "LabelFileSizeL", "FileSize", "サイズ"},
    {"dlgLongLog", "LabelTotalFileSizeL", "NumOfSavedLog", "保存ログ個数"},
    {"dlgLongLog", "edNumOfLogsLabel", "NumOfLogs", "ログ個数"},
    {"dlgLongLog", "LabelDFS", "DiskFreeSpace", "ディスク空容量"},
    {"dlgLongLog", "LabelLS", "LogSpace", "ログ予約容量"},
    {"dlgLongLog", "LabelDR", "DiskRemain", "ログ予約外空き容量"},
}};

// The position is the page index: row 0 captions TabSheet1, the first page.
const std::array<TTextRow, 3> kFindPages{{
    {"TabSheet1", "Word", "単語検索"},
    {"TabSheet2", "Error", "エラー検索"},
    {"TabSheet3", "Line Status", "ラインステータス検索"},
}};

// All three rows share the target radiosBaseMode, so only the position tells which item gets which
// caption. Reordering these rows relabels the items. The group's own caption is the radiosBaseMode
// row in the dialog table.
const std::array<TTextRow, 3> kFindBaseModes{{
    {"radiosBaseMode", "Hexadecimal", "16進"},
    {"radiosBaseMode", "Decimal", "10進"},
    {"radiosBaseMode", "Ascii", "文字列"},
}};

}  // namespace

// Converts the whole array to a span of const rows, title rows included.
std::span<const TDialogTextRow> DialogTexts() {
  return kDialogTexts;
}

// Both names must match exactly, and the first matching row wins, so a duplicate pair further down
// is never returned. An empty control matches only the dialog's title row, because that row's
// Control is "". For example, ("dlgFind", "LabelFontSize") finds nothing, since only the
// view-setting and print-setting dialogs have that control.
const char* DialogFormText(std::string_view dialog, std::string_view control) {
  for (const TDialogTextRow& row : kDialogTexts) {
    // Each comparison builds a string_view from the row's const char* field, which measures the
    // literal.
    if (dialog == row.Dialog && control == row.Control)
      return row.Japanese;
  }
  // A static empty literal rather than nullptr, so a caller can assign the result to a caption
  // without a null check.
  return "";
}

// Index 0 to 2 matches the tab pages TabSheet1 to TabSheet3.
std::span<const TTextRow> FindDialogPages() {
  return kFindPages;
}

// Item i of the radio group takes row i.
std::span<const TTextRow> FindDialogBaseModes() {
  return kFindBaseModes;
}

// The rows are in menu order, grouped by menu.
std::span<const TTextRow> CommandCaptions() {
  return kCommandCaptions;
}

// The rows are in menu-bar order, followed by the miSettings row.
std::span<const TTextRow> MenuCaptions() {
  return kMenuCaptions;
}

}  // namespace uMainTexts
