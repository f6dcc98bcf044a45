#pragma once

#include <span>
#include <string_view>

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

// A text of a dialog: Control names a component of the dialog by its form name; an empty Control
// is the dialog's own title. Dialog by dialog, in the order the text table assigns them.
struct TDialogTextRow {
  const char* Dialog;
  const char* Control;
  const char* English;
  const char* Japanese;
};

[[nodiscard]] std::span<const TDialogTextRow> DialogTexts();
// The form text of a dialog's title or control (the Japanese one); empty when the table names
// none.
[[nodiscard]] const char* DialogFormText(std::string_view dialog, std::string_view control);
// A radio group's items are rows of their own, named by the group and the item's position, as
// "rgSignalName[0]"; the row of item 0 clears the group's items first.

// The version text; the same in both languages.
inline constexpr const char* kVersion = " Version 1.21";
// Follows the version text in the second instance's window title, before the box number.
inline constexpr TTextRow kBoxNumber{"", " [Pelidrom box No.", " [ペリドロムボックス No."};

}  // namespace uMainTexts
