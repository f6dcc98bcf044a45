#pragma once

#include <span>

// The main window's rows of the bilingual text table: each names its target by the component's
// form name. The forms are laid out with the Japanese texts, so the form captions come from here
// as well.
namespace uMainTexts {

struct TTextRow {
  const char* Target;
  const char* English;
  const char* Japanese;
};

// The captions of the 44 commands that menus show, grouped by menu in menu order; a command's
// hint is its caption without the accelerator marker.
[[nodiscard]] std::span<const TTextRow> CommandCaptions();
// The captions of the six entries of the main menu, in menu-bar order.
[[nodiscard]] std::span<const TTextRow> MenuCaptions();

// The version text; the same in both languages.
inline constexpr const char* kVersion = " Version 1.21";
// Follows the version text in the second instance's window title, before the box number.
inline constexpr TTextRow kBoxNumber{"", " [Pelidrom box No.", " [ペリドロムボックス No."};

}  // namespace uMainTexts
