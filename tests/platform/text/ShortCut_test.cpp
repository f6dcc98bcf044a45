/*
 * Tests TextToShortCut on menu notation: modifiers, F-keys and short key names become a
 * QKeySequence, and any text that names no key gives an empty sequence.
 */
#include "platform/text/ShortCut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
  const char* Text;
  QKeySequence Expected;
};

TEST(TextToShortCut, ReadsTheMenuNotation) {
  // Modifiers match in any case, and "^" stands for Ctrl, even right before another modifier as in
  // "Shift+^Alt+7". "Enter" maps to Key_Return.
  const Case cases[] = {
      {"Ctrl+O", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"^O", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"ctrl+o", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"CTRL+O", QKeySequence(Qt::CTRL | Qt::Key_O)},
      {"F5", QKeySequence(Qt::Key_F5)},
      {"f12", QKeySequence(Qt::Key_F12)},
      {"F24", QKeySequence(Qt::Key_F24)},
      {"Shift+Ctrl+S", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_S)},
      {"Alt+X", QKeySequence(Qt::ALT | Qt::Key_X)},
      {"Shift+^Alt+7", QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::ALT | Qt::Key_7)},
      {"PgUp", QKeySequence(Qt::Key_PageUp)},
      {"PgDn", QKeySequence(Qt::Key_PageDown)},
      {"BkSp", QKeySequence(Qt::Key_Backspace)},
      {"Ins", QKeySequence(Qt::Key_Insert)},
      {"Del", QKeySequence(Qt::Key_Delete)},
      {"Ctrl+Del", QKeySequence(Qt::CTRL | Qt::Key_Delete)},
      {"Tab", QKeySequence(Qt::Key_Tab)},
      {"Esc", QKeySequence(Qt::Key_Escape)},
      {"Enter", QKeySequence(Qt::Key_Return)},
      {"Space", QKeySequence(Qt::Key_Space)},
      {"End", QKeySequence(Qt::Key_End)},
      {"Home", QKeySequence(Qt::Key_Home)},
      {"Left", QKeySequence(Qt::Key_Left)},
      {"Up", QKeySequence(Qt::Key_Up)},
      {"Right", QKeySequence(Qt::Key_Right)},
      {"Down", QKeySequence(Qt::Key_Down)},
      {"0", QKeySequence(Qt::Key_0)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::TextToShortCut(c.Text), c.Expected) << c.Text;
}

TEST(TextToShortCut, GivesNothingForTextsThatNameNoKey) {
  // Refused: a modifier with no key, F0, F25 and F01, Meta, '-' as separator, a doubled letter,
  // long names like Delete or PageUp, and a modifier after the key.
  for (const char* text : {"", "Ctrl+", "^", "Foo", "Ctrl+Foo", "F0", "F25", "F01", "Meta+O",
                           "Ctrl-O", "Ctrl+OO", "+", "Delete", "PageUp", "O+Ctrl"}) {
    EXPECT_TRUE(platform::TextToShortCut(text).isEmpty()) << text;
  }
}

}  // namespace
