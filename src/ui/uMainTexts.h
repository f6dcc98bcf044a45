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

// The find dialog's page captions, page 0 to 2, and the items of its radiosBaseMode in order.
[[nodiscard]] std::span<const TTextRow> FindDialogPages();
[[nodiscard]] std::span<const TTextRow> FindDialogBaseModes();

// The line-parameter dialog's refusal of a rate the box cannot be told; %1 is the typed text.
inline constexpr TTextRow kBaudrateRefused{
    "", "'%1' is no rate the box can be set to: type a whole number below 1048576, or CUSTOM.",
    "'%1' は設定できない通信速度です。1048576未満の整数か CUSTOM を入力してください。"};

// The file dialogs' filters ("description|pattern") and the title of the export dialog.
inline constexpr TTextRow kFilterCapture{"", "Pelidrom Binary(*.pbin)|*.pbin",
                                         "ペリドロムバイナリ(*.pbin)|*.pbin"};
inline constexpr TTextRow kFilterText{"", "Text(*.txt)|*.txt", "テキスト(*.txt)|*.txt"};
inline constexpr TTextRow kFilterIni{"", "Ini File(*.ini)|*.ini", "Ini File(*.ini)|*.ini"};
inline constexpr TTextRow kExportTitle{"", "Export", "形式を変えて保存"};

// A capture file that was read or written only in part; %1 is the file name, %2 the number of
// words the capture holds.
inline constexpr TTextRow kPartlyRead{
    "", "Only part of \"%1\" could be read: the capture holds its first %2 words.",
    "\"%1\" は一部しか読み込めませんでした。キャプチャには先頭の %2 ワードだけがあります。"};
inline constexpr TTextRow kPartlyWritten{
    "", "\"%1\" could not be written whole: it holds only the first part of the capture.",
    "\"%1\" にキャプチャの全体を書き込めませんでした。ファイルには先頭の一部だけがあります。"};

// What a Wayland desktop does not give the main window, said once a run (the log and the status
// bar's message panel, which they fit).
inline constexpr TTextRow kNoStayOnTop{"", "Wayland: Stay On Top does not work here.",
                                       "Wayland: 最前面に表示は使えません。"};
inline constexpr TTextRow kNoPlacement{"", "Wayland: the saved window position is not used.",
                                       "Wayland: 保存したウィンドウの位置は使えません。"};

// A picture (the line view's, the ring view's or the preview's page) whose pixels cannot be
// allocated; %1 and %2 are its width and height in pixels.
inline constexpr TTextRow kNoPictureMemory{
    "",
    "There is not enough memory for a picture of %1 x %2 pixels: it cannot be shown. A smaller "
    "window or zoom needs less.",
    "%1 x %2 ピクセルの画像に必要なメモリが足りないため、表示できません。ウィンドウや拡大率を"
    "小さくすると必要なメモリが減ります。"};

// The version text; the same in both languages.
inline constexpr const char* kVersion = " Version 1.21";
// Follows the version text in the second instance's window title, before the box number.
inline constexpr TTextRow kBoxNumber{"", " [Pelidrom box No.", " [ペリドロムボックス No."};

}  // namespace uMainTexts
