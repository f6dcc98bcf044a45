#pragma once

#include <QKeySequence>

#include <string_view>

namespace platform {

// The menu system's shortcut notation: any of the prefixes "Shift+", "Ctrl+" (also "^") and
// "Alt+", then one key name: a letter, a digit, "F1" to "F24", "BkSp", "Tab", "Esc", "Enter",
// "Space", "PgUp", "PgDn", "End", "Home", "Left", "Up", "Right", "Down", "Ins" or "Del", all
// without regard to case. A text that names no key gives an empty sequence.
[[nodiscard]] QKeySequence TextToShortCut(std::string_view text);

}  // namespace platform
