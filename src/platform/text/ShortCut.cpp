/*
 * Parses the menu notation in one pass: the text is lowercased, modifier prefixes are taken off in
 * any order, and what remains must be exactly one key name.
 */
#include "platform/text/ShortCut.h"

#include <array>
#include <string>
#include <utility>

namespace platform {
namespace {

// Only ASCII letters change; every other byte stays as it is, so non-ASCII text never matches a
// name.
std::string Lower(std::string_view s) {
  std::string r(s);
  for (char& c : r) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return r;
}

bool TakePrefix(std::string_view& s, std::string_view prefix) {
  if (s.substr(0, prefix.size()) != prefix)
    return false;
  s.remove_prefix(prefix.size());
  return true;
}

// Qt::Key_unknown when the text names no key.
Qt::Key KeyOfName(std::string_view name) {
  if (name.size() == 1) {
    const char c = name.front();
    // Qt numbers Key_A to Key_Z, Key_0 to Key_9 and Key_F1 to Key_F24 consecutively, so an offset
    // from the first gives the key.
    if (c >= 'a' && c <= 'z')
      return static_cast<Qt::Key>(Qt::Key_A + (c - 'a'));
    if (c >= '0' && c <= '9')
      return static_cast<Qt::Key>(Qt::Key_0 + (c - '0'));
    return Qt::Key_unknown;
  }
  // A lone "f" has size 1 and was already taken as the letter F above; "f12" gives n = 12 and so
  // Key_F1 + 11, while "f0" and "f25" are refused.
  if (name.size() >= 2 && name.size() <= 3 && name.front() == 'f') {
    int n = 0;
    for (char c : name.substr(1)) {
      if (c < '0' || c > '9')
        return Qt::Key_unknown;
      n = n * 10 + (c - '0');
    }
    // "F01" is not a key name.
    if (name[1] == '0' || n < 1 || n > 24)
      return Qt::Key_unknown;
    return static_cast<Qt::Key>(Qt::Key_F1 + (n - 1));
  }
  static constexpr std::array<std::pair<std::string_view, Qt::Key>, 15> kNames{{
      {"bksp", Qt::Key_Backspace},
      {"tab", Qt::Key_Tab},
      {"esc", Qt::Key_Escape},
      {"enter", Qt::Key_Return},
      {"space", Qt::Key_Space},
      {"pgup", Qt::Key_PageUp},
      {"pgdn", Qt::Key_PageDown},
      {"end", Qt::Key_End},
      {"home", Qt::Key_Home},
      {"left", Qt::Key_Left},
      {"up", Qt::Key_Up},
      {"right", Qt::Key_Right},
      {"down", Qt::Key_Down},
      {"ins", Qt::Key_Insert},
      {"del", Qt::Key_Delete},
  }};
  for (const auto& [text, key] : kNames) {
    if (name == text)
      return key;
  }
  return Qt::Key_unknown;
}

}  // namespace

QKeySequence TextToShortCut(std::string_view text) {
  const std::string lower = Lower(text);
  std::string_view rest = lower;
  Qt::KeyboardModifiers modifiers;
  // A repeated prefix only sets the same flag again; "^c" and "ctrl+c" both give Ctrl+C.
  for (;;) {
    if (TakePrefix(rest, "shift+"))
      modifiers |= Qt::ShiftModifier;
    else if (TakePrefix(rest, "ctrl+") || TakePrefix(rest, "^"))
      modifiers |= Qt::ControlModifier;
    else if (TakePrefix(rest, "alt+"))
      modifiers |= Qt::AltModifier;
    else
      break;
  }
  const Qt::Key key = KeyOfName(rest);
  // A leftover that names no key, such as the empty rest of "ctrl+" or "+a", gives an empty
  // sequence.
  if (key == Qt::Key_unknown)
    return {};
  return QKeySequence(QKeyCombination(modifiers, key));
}

}  // namespace platform
