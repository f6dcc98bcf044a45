/*
 * Tests how command shortcuts are loaded from the ShortCutKeys section of an ini file. The form
 * assigns them when it is first shown, or when LoadShortCutKeys is called directly. A key is found
 * under several spellings: "^" or "Ctrl+", any letter case in the section, key names and
 * modifiers, and short names such as Esc and PgUp. Values that name no key, and commands outside
 * the form's table, give no shortcut. Each load replaces every shortcut. ShortCuts turns the
 * form's actions into a name-to-key map, so each test compares the whole outcome in one EXPECT_EQ.
 */
#include "platform/files/IniFile.h"
#include "ui/MainWindowFixture.h"

#include <QAction>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using uitest::MainWindowTest;

// Every command's shortcut, by command name, for those that have one.
std::map<std::string, QKeySequence> ShortCuts(const TfrmMain& form) {
  // Keyed by each action's objectName. Actions with an empty shortcut are left out, so an empty
  // map means no command has a key. std::map keeps its keys sorted, so the comparison does not
  // depend on the order of ActionList1.
  std::map<std::string, QKeySequence> r;
  for (QAction* a : form.ActionList1) {
    if (!a->shortcut().isEmpty())
      r[a->objectName().toStdString()] = a->shortcut();
  }
  return r;
}

// The file is written before Create, yet no action has a key until show(). The shortcuts are
// therefore applied on the first showing, not at construction.
TEST_F(MainWindowTest, TheShortcutFileGivesTheNamedCommandsTheirKeysAtTheFirstShowing) {
  WriteFile("key.ini", "[ShortCutKeys]\nOpen=Ctrl+O\nStart=F5\n");
  TfrmMain& form = Create();
  EXPECT_TRUE(ShortCuts(form).empty());
  form.show();
  const std::map<std::string, QKeySequence> expected = {
      {"ActionOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"ActionStart", QKeySequence(Qt::Key_F5)},
  };
  EXPECT_EQ(ShortCuts(form), expected);
}

TEST_F(MainWindowTest, EveryKeyOfTheShortcutFileReachesItsCommand) {
  // One distinct key per row, in the notation's various spellings.
  const std::pair<const char*, const char*> rows[] = {
      {"New", "^N"},
      {"Open", "ctrl+o"},
      {"Save", "Ctrl+S"},
      {"SaveAs", "Shift+Ctrl+S"},
      {"LoadOptions", "Alt+L"},
      {"SaveOptions", "Alt+S"},
      {"Exit", "Alt+X"},
      {"Start", "F5"},
      {"Stop", "F6"},
      {"Ring", "F7"},
      {"ModeLong", "F8"},
      {"Help", "F1"},
      {"About", "Shift+F1"},
      {"Find", "^F"},
      {"FindPrev", "Shift+F3"},
      {"FindNext", "F3"},
      {"Jump", "^J"},
      {"CommSetting", "F9"},
      {"ViewModeHeap", "^1"},
      {"ViewModeSeparateTarget", "^2"},
      {"viewmodecr", "^3"},
      {"ViewModeLF", "^4"},
      {"ViewHex", "Alt+1"},
      {"ViewDec", "Alt+2"},
      {"ViewAscii", "Alt+3"},
      {"ViewKanji", "Alt+4"},
      {"ViewKanjiBin", "Alt+5"},
      {"ViewIdle", "Alt+I"},
      {"ViewTime", "Alt+T"},
      {"ViewLineState", "Alt+M"},
      {"AutoScroll", "End"},
      {"ViewSetting", "F10"},
      {"Print", "^P"},
      {"PrintPreview", "Shift+^P"},
      {"PrintPreviewEnd", "Esc"},
      {"PreviewZoomUp", "PgUp"},
      {"PreviewZoomDown", "PgDn"},
      {"PrintSetting", "F11"},
  };
  // The section header is lowercase and the key names are written as the table has them, one of
  // them in lowercase ("viewmodecr"). The expected map still has every row, so section and key
  // lookup ignore letter case.
  std::string text = "[shortcutkeys]\n";
  for (const auto& [key, value] : rows)
    text += std::string(key) + "=" + value + "\n";
  // Commands without a key in the table get none, whatever the file says.
  text += "Export=F12\nPagePrev=Ins\nViewStayOnTop=Del\n";
  // CreateShown both builds and shows the form, so the file is already on disk when the first
  // showing reads it.
  WriteFile("key.ini", text);
  TfrmMain& form = CreateShown();

  // Each row matches one line written above. "^" becomes Ctrl, "Esc" becomes Escape, "PgUp" and
  // "PgDn" become PageUp and PageDown. Export, PagePrev and ViewStayOnTop are absent even though
  // the file names keys for them.
  const std::map<std::string, QKeySequence> expected = {
      {"ActionNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"ActionOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"ActionSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
      {"ActionSaveAs", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S)},
      {"ActionLoadOptions", QKeySequence(Qt::ALT | Qt::Key_L)},
      {"ActionSaveOptions", QKeySequence(Qt::ALT | Qt::Key_S)},
      {"ActionExit", QKeySequence(Qt::ALT | Qt::Key_X)},
      {"ActionStart", QKeySequence(Qt::Key_F5)},
      {"ActionStop", QKeySequence(Qt::Key_F6)},
      {"ActionRing", QKeySequence(Qt::Key_F7)},
      {"ActionModeLong", QKeySequence(Qt::Key_F8)},
      {"ActionHelp", QKeySequence(Qt::Key_F1)},
      {"ActionAbout", QKeySequence(Qt::SHIFT | Qt::Key_F1)},
      {"ActionFind", QKeySequence(Qt::CTRL | Qt::Key_F)},
      {"ActionFindPrev", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
      {"ActionFindNext", QKeySequence(Qt::Key_F3)},
      {"ActionJump", QKeySequence(Qt::CTRL | Qt::Key_J)},
      {"ActionCommSetting", QKeySequence(Qt::Key_F9)},
      {"ActionViewModeHeap", QKeySequence(Qt::CTRL | Qt::Key_1)},
      {"ActionViewModeSeparateTarget", QKeySequence(Qt::CTRL | Qt::Key_2)},
      {"ActionViewModeCr", QKeySequence(Qt::CTRL | Qt::Key_3)},
      {"ActionViewModeLf", QKeySequence(Qt::CTRL | Qt::Key_4)},
      {"ActionViewHex", QKeySequence(Qt::ALT | Qt::Key_1)},
      {"ActionViewDec", QKeySequence(Qt::ALT | Qt::Key_2)},
      {"ActionViewAscii", QKeySequence(Qt::ALT | Qt::Key_3)},
      {"ActionViewKanji", QKeySequence(Qt::ALT | Qt::Key_4)},
      {"ActionViewKanjiBin", QKeySequence(Qt::ALT | Qt::Key_5)},
      {"ActionViewIdle", QKeySequence(Qt::ALT | Qt::Key_I)},
      {"ActionViewTime", QKeySequence(Qt::ALT | Qt::Key_T)},
      {"ActionViewLineState", QKeySequence(Qt::ALT | Qt::Key_M)},
      {"ActionAutoScroll", QKeySequence(Qt::Key_End)},
      {"ActionViewSetting", QKeySequence(Qt::Key_F10)},
      {"ActionPrint", QKeySequence(Qt::CTRL | Qt::Key_P)},
      {"ActionPrintPreview", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_P)},
      {"ActionPrintPreviewEnd", QKeySequence(Qt::Key_Escape)},
      {"ActionPreviewZoomUp", QKeySequence(Qt::Key_PageUp)},
      {"ActionPreviewZoomDown", QKeySequence(Qt::Key_PageDown)},
      {"ActionPrintSetting", QKeySequence(Qt::Key_F11)},
  };
  EXPECT_EQ(ShortCuts(form), expected);
}

TEST_F(MainWindowTest, ValuesThatNameNoKeyAndAMissingFileGiveNoShortcut) {
  // The form is created but not shown, so the shortcuts come only from the explicit
  // LoadShortCutKeys call below.
  TfrmMain& form = Create();
  WriteFile("bad.ini", "[ShortCutKeys]\nOpen=Ctrl+Foo\nSave=\nStart=F5\nStop=Meta+S\n");
  // Of the four entries only Start=F5 survives. Ctrl+Foo, the empty Save value and Meta+S all
  // leave their command without a key.
  form.LoadShortCutKeys(Dir() + "bad.ini");
  EXPECT_EQ(ShortCuts(form),
            (std::map<std::string, QKeySequence>{{"ActionStart", QKeySequence(Qt::Key_F5)}}));
  // Loading again replaces every shortcut, so a missing file leaves none.
  form.LoadShortCutKeys(Dir() + "missing.ini");
  EXPECT_TRUE(ShortCuts(form).empty());
}

// ReadShortCut is static and reads one entry of the ShortCutKeys section. Jump exists only under
// [Other], so it yields an empty sequence. The lowercase "^f" still gives Ctrl+F.
TEST_F(MainWindowTest, ReadShortCutReadsOneKeyOfTheSection) {
  WriteFile("k.ini", "[ShortCutKeys]\nFind=^f\n[Other]\nJump=F2\n");
  const platform::IniFile ini(Dir() + "k.ini");
  EXPECT_EQ(TfrmMain::ReadShortCut(ini, "Find"), QKeySequence(Qt::CTRL | Qt::Key_F));
  EXPECT_TRUE(TfrmMain::ReadShortCut(ini, "Jump").isEmpty());
}

}  // namespace
