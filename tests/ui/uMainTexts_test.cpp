/*
 * Tests the language texts of the main window for both languages chosen by SetJapanese.
 * SetLanguageTexts writes each command's caption and hint and each menu title from a text table,
 * and the expected tables here restate it. Each hint must equal its caption as StripAccelerator
 * returns it, which drops the first accelerator marker and a "(&X)" group. The window and
 * application titles depend on the language and on gDeviceIndex. The texts must already be in
 * place when the line view paints its first pixels. TextTableTest and TitleTest are parameterized,
 * so every check runs in English and in Japanese.
 */
#include "platform/widgets/ErrorBox.h"
#include "platform/widgets/PaintBox.h"
#include "ui/MainWindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using uitest::MainWindowTest;

// One target widget, named by its objectName, with its expected English and Japanese text.
struct Row {
  const char* Target;
  const char* English;
  const char* Japanese;
};

// Written out from the text table, with the hint of each command.
const std::vector<Row> kCommands = {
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
    {"ActionFind", "&Find", "検索(&F)"},
    {"ActionFindPrev", "Find &Up", "上検索(&U)"},
    {"ActionFindNext", "Find &Down", "下検索(&D)"},
    {"ActionJump", "&Jump", "指定行へ移動(&J)"},
    {"ActionPage1st", "1st Page", "最初の頁"},
    {"ActionPagePrev", "Previous Page", "前の頁"},
    {"ActionPageNext", "Next Page", "次の頁"},
    {"ActionPageLast", "Last Page", "最後の頁"},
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
    {"ActionStart", "Star&t", "開始(&T)"},
    {"ActionStop", "Sto&p", "停止(&P)"},
    {"ActionRing", "&Ring Buffer", "リングバッファ(&R)"},
    {"ActionModeLong", "&Long Time Monitor", "長時間モニタ(&L)"},
    {"ActionCommSetting", "&Setup Comm", "モニタ設定(&S)"},
    {"ActionHelp", "&Help", "ヘルプ(&H)"},
    {"ActionAbout", "&About Pelidrom", "ペリドロムについて(&A)"},
};

// Same layout as Row, but the texts are expected in an action's tooltip rather than its caption.
struct Hint {
  const char* Target;
  const char* English;
  const char* Japanese;
};

// A sample of hints: plain captions, captions with a trailing "(&X)" and captions with an embedded
// "&". The full rule is checked for every command in
// EveryHintIsItsCaptionWithoutTheAcceleratorMarker.
const std::vector<Hint> kHints = {
    {"ActionNew", "New", "新規"},
    {"ActionSaveAs", "Save As", "名前を付けて保存"},
    {"ActionViewHex", "Hexadecimal 16", "16進表示"},
    {"ActionViewTime", "Show Time Stamp", "タイムスタンプ表示"},
    {"ActionViewKanji", "SJIS", "SJIS表示"},
    {"ActionPage1st", "1st Page", "最初の頁"},
    {"ActionPagePrev", "Previous Page", "前の頁"},
    {"ActionPageNext", "Next Page", "次の頁"},
    {"ActionPageLast", "Last Page", "最後の頁"},
    {"ActionViewModeCr", "New-line CR", "CRで改行"},
    {"ActionViewModeLf", "New-line LF", "LFで改行"},
    {"ActionAbout", "About Pelidrom", "ペリドロムについて"},
};

// Targets here are QMenu object names, checked through title() rather than text().
const std::vector<Row> kMenus = {
    {"MenuFile", "&File", "ファイル(&F)"}, {"MenuFind", "Find(&S)", "検索(&S)"},
    {"MenuView", "&View", "表示(&V)"},     {"MenuMonitor", "&Monitor", "モニタ(&M)"},
    {"MenuHelp", "&Help", "ヘルプ(&H)"},   {"miSettings", "Setup", "設定"},
};

// The literals are UTF-8, so this decoding is needed for the Japanese texts to compare equal as
// QString.
QString U(const char* s) {
  return QString::fromUtf8(s);
}

// The parameter is true for Japanese and false for English.
class TextTableTest : public MainWindowTest, public ::testing::WithParamInterface<bool> {};

// All targets are blanked before SetLanguageTexts, so any text read afterwards can only have come
// from that one call.
TEST_P(TextTableTest, EveryRowOfTheMainWindowIsAssignedInTheChosenLanguage) {
  const bool japanese = GetParam();
  SetJapanese(japanese);
  TfrmMain& form = Create();
  // Checks that the form picks up the language chosen through SetJapanese before it was created.
  EXPECT_EQ(form.Japanese(), japanese);
  // Blank every target, so that only the text table can have written what is read below.
  for (QAction* a : form.ActionList1) {
    a->setText(QString());
    a->setToolTip(QString());
  }
  for (const Row& m : kMenus)
    form.findChild<QMenu*>(m.Target)->setTitle(QString());

  form.SetLanguageTexts();

  for (const Row& r : kCommands) {
    auto* a = form.findChild<QAction*>(r.Target);
    // Asserting here stops the row before a missing action is dereferenced on the next line.
    ASSERT_NE(a, nullptr) << r.Target;
    EXPECT_EQ(a->text(), U(japanese ? r.Japanese : r.English)) << r.Target;
  }
  for (const Hint& h : kHints) {
    EXPECT_EQ(form.findChild<QAction*>(h.Target)->toolTip(), U(japanese ? h.Japanese : h.English))
        << h.Target;
  }
  for (const Row& m : kMenus)
    EXPECT_EQ(form.findChild<QMenu*>(m.Target)->title(), U(japanese ? m.Japanese : m.English));
  // The two commands that no menu shows keep their form texts.
  EXPECT_TRUE(form.ActionLongStart->text().isEmpty());
  EXPECT_TRUE(form.ActionLongStop->text().isEmpty());
  // The shared message texts come first, from their own table.
  EXPECT_EQ(MsgE009, japanese ? "E009:テンポラリ書込み失敗!!" : "E009:Temporary File Write Faild");
  EXPECT_EQ(AppName, japanese ? "ペリドロム" : "Pelidrom");
}

// Runs on a shown form, so the texts are the ones the form sets itself rather than ones from an
// explicit SetLanguageTexts call.
TEST_P(TextTableTest, EveryHintIsItsCaptionWithoutTheAcceleratorMarker) {
  SetJapanese(GetParam());
  TfrmMain& form = CreateShown();
  int commands = 0;
  for (QAction* a : form.ActionList1) {
    if (a == form.ActionLongStart || a == form.ActionLongStop)
      continue;
    // Counts every command that was checked. ActionLongStart and ActionLongStop are skipped
    // because their texts stay empty.
    ++commands;
    EXPECT_EQ(a->toolTip().toStdString(), TfrmMain::StripAccelerator(a->text().toStdString()));
    // StripAccelerator removes only the first marker, so this check also catches a caption that
    // holds a second "&".
    EXPECT_FALSE(a->toolTip().contains('&')) << a->objectName().toStdString();
  }
  // kCommands has 44 rows. Together with the two skipped actions, this pins the size of
  // ActionList1 to the commands the text table covers.
  EXPECT_EQ(commands, 44);
}

// The name generator gives the instances readable suffixes instead of the parameter index.
INSTANTIATE_TEST_SUITE_P(BothLanguages, TextTableTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Japanese" : "English");
                         });

// Traced cases: "(&N)" is removed as a whole group, while "1&6" loses only the "&". In "A&B&C" the
// second marker stays. A trailing "(&" with no letter is still dropped. A group at the start
// leaves the following space in place. An empty caption stays empty.
TEST(StripAccelerator, RemovesTheFirstMarker) {
  const std::pair<const char*, const char*> cases[] = {
      {"新規(&N)", "新規"},
      {"&New", "New"},
      {"Hexadecimal 1&6", "Hexadecimal 16"},
      {"Show Time Stamp(&M)", "Show Time Stamp"},
      {"Previous Page", "Previous Page"},
      {"A&B&C", "AB&C"},
      {"x(&", "x"},
      {"(&N) and &M", " and &M"},
      {"", ""},
  };
  for (const auto& [caption, hint] : cases)
    EXPECT_EQ(TfrmMain::StripAccelerator(caption), hint) << caption;
}

// Language, instance index, and the expected window and application titles for that pair.
struct TitleCase {
  bool Japanese;
  int DeviceIndex;
  const char* WindowTitle;
  const char* ApplicationTitle;
};

class TitleTest : public MainWindowTest, public ::testing::WithParamInterface<TitleCase> {};

// In the expected titles below, index 0 gets no suffix, while index 1 appears as "No.2" in both
// the window title and the application title.
TEST_P(TitleTest, TheTitlesNameTheVersionAndTheBoxOfTheSecondInstance) {
  const TitleCase& c = GetParam();
  SetJapanese(c.Japanese);
  gDeviceIndex = c.DeviceIndex;
  TfrmMain& form = CreateShown();
  EXPECT_EQ(form.windowTitle(), U(c.WindowTitle));
  EXPECT_EQ(platform::ApplicationTitle(), c.ApplicationTitle);
  // The about box shows the version alone.
  EXPECT_EQ(dlgAbout->LabelAppVersion->text(), QStringLiteral(" Version 1.21"));
  // The first call of SetFileTitle replaces it.
  form.SetFileTitle("");
  EXPECT_EQ(form.windowTitle(), U(c.Japanese ? "(無題) - ペリドロム" : "(no title) - Pelidrom"));
}

INSTANTIATE_TEST_SUITE_P(
    BothInstancesBothLanguages, TitleTest,
    ::testing::Values(TitleCase{false, 0, "Pelidrom  Version 1.21", "Pelidrom"},
                      TitleCase{true, 0, "ペリドロム  Version 1.21", "ペリドロム"},
                      TitleCase{false, 1, "Pelidrom  Version 1.21 [Pelidrom box No.2]",
                                "Pelidrom No.2"},
                      TitleCase{true, 1, "ペリドロム  Version 1.21 [ペリドロムボックス No.2]",
                                "ペリドロム No.2"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) {
      return std::string(info.param.Japanese ? "Japanese" : "English") + "Instance" +
             std::to_string(info.param.DeviceIndex);
    });

// The form is created in English but not shown. The probe then captures the caption and menu title
// at the first Paint event the line view receives.
TEST_F(MainWindowTest, EveryTextIsInTheChosenLanguageWhenTheWindowIsFirstPainted) {
  SetJapanese(false);
  TfrmMain& form = Create();
  // Records what the window holds when its first pixels are painted.
  struct Probe : QObject {
    TfrmMain* Form = nullptr;
    QString Open;
    QString File;
    bool eventFilter(QObject* o, QEvent* e) override {
      // Open.isEmpty() makes the probe record only the first paint; later paints leave the values
      // alone.
      if (o == Form->PaintBox1 && e->type() == QEvent::Paint && Open.isEmpty()) {
        Open = Form->ActionOpen->text();
        File = Form->MenuFile->title();
      }
      // Returning false lets the paint event reach the widget, so the probe observes without
      // changing what is drawn.
      return false;
    }
  } probe;
  probe.Form = &form;
  form.PaintBox1->installEventFilter(&probe);
  form.show();
  // Waits up to 5000 ms for the offscreen window to paint. If it never does, the two checks below
  // fail on empty strings.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !probe.Open.isEmpty(); }, 5000));
  // Removed before the test returns, so the form keeps no filter pointing at the local probe once
  // the probe is destroyed.
  form.PaintBox1->removeEventFilter(&probe);
  EXPECT_EQ(probe.Open, QStringLiteral("&Open"));
  EXPECT_EQ(probe.File, QStringLiteral("&File"));
}

}  // namespace
