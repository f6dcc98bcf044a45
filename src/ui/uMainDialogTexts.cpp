// The dialogs' part of the bilingual text table: their titles and the captions of their
// controls, and the texts the dialogs show in messages of their own.
#include "ui/uMain.h"

#include "platform/widgets/RadioGroup.h"
#include "ui/dialogs/uDlgAbout.h"
#include "ui/dialogs/uDlgCommSetting.h"
#include "ui/dialogs/uDlgFind.h"
#include "ui/dialogs/uDlgJump.h"
#include "ui/dialogs/uDlgLongLog.h"
#include "ui/dialogs/uDlgPrintSetting.h"
#include "ui/dialogs/uDlgViewSetting.h"
#include "ui/uMainTexts.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QStringList>

#include <stdexcept>
#include <string_view>

namespace {

// The dialog instances by their names; null while a dialog does not exist.
QWidget* DialogInstance(std::string_view name) {
  // Compares the name with each of the seven dialog globals in turn. A name not listed here, or a
  // dialog that does not exist yet, gives null, and SetDialogTexts then skips that row.
  if (name == "dlgAbout")
    return dlgAbout;
  if (name == "dlgCommSetting")
    return dlgCommSetting;
  if (name == "dlgFind")
    return dlgFind;
  if (name == "dlgJump")
    return dlgJump;
  if (name == "dlgPrintSetting")
    return dlgPrintSetting;
  if (name == "dlgViewSetting")
    return dlgViewSetting;
  if (name == "dlgLongLog")
    return dlgLongLog;
  return nullptr;
}

// A row "group[i]" names item i of a radio group; item 0 begins the group's items anew.
bool SetRadioItemText(QWidget& dialog, std::string_view control, const QString& text) {
  // For a row "rbMode[2]", open is 5, the group is "rbMode" and the suffix is not "[0]". The
  // group's current items are kept and the text is appended as the next item. Only "[0]" is told
  // apart from other indices, so rows must reach a group in index order. The control is never
  // empty here, because SetDialogTexts sends empty names to the window title.
  const std::size_t open = control.find('[');
  if (open == std::string_view::npos || control.back() != ']')
    return false;
  const QString group = QString::fromUtf8(control.data(), static_cast<qsizetype>(open));
  auto* target = dialog.findChild<platform::RadioGroup*>(group);
  if (target == nullptr)
    return false;
  const bool first = control.substr(open) == "[0]";
  QStringList items = first ? QStringList() : target->Items();
  items.append(text);
  target->SetItems(items);
  return true;
}

// A radio-group row is tried first. Otherwise the control is looked up by object name as a label,
// a button or a group box, in that order. Any other control type, or none by that name, throws a
// logic_error that names both the dialog and the control.
void SetControlText(QWidget& dialog, const char* control, const QString& text) {
  if (SetRadioItemText(dialog, control, text))
    return;
  QObject* target = dialog.findChild<QObject*>(QLatin1String(control));
  if (auto* label = qobject_cast<QLabel*>(target))
    label->setText(text);
  else if (auto* button = qobject_cast<QAbstractButton*>(target))
    button->setText(text);
  else if (auto* group = qobject_cast<QGroupBox*>(target))
    group->setTitle(text);
  else
    throw std::logic_error(dialog.objectName().toStdString() + " has no control " + control);
}

}  // namespace

// Rows are applied in table order, and each is in the language SelectLanguageText picks. After the
// rows, the find dialog's page captions and base-mode list are replaced whole. The baud-rate
// message is stored as text for the dialog to show later.
void TfrmMain::SetDialogTexts() {
  for (const uMainTexts::TDialogTextRow& row : uMainTexts::DialogTexts()) {
    QWidget* dialog = DialogInstance(row.Dialog);
    if (dialog == nullptr)
      continue;
    const QString text = QString::fromStdString(SelectLanguageText(row.Japanese, row.English));
    if (*row.Control == '\0')
      dialog->setWindowTitle(text);
    else
      SetControlText(*dialog, row.Control, text);
  }
  if (dlgFind != nullptr) {
    const auto pages = uMainTexts::FindDialogPages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
      dlgFind->SetPageCaption(static_cast<int>(i), QString::fromStdString(SelectLanguageText(
                                                       pages[i].Japanese, pages[i].English)));
    }
    QStringList items;
    for (const uMainTexts::TTextRow& row : uMainTexts::FindDialogBaseModes())
      items.append(QString::fromStdString(SelectLanguageText(row.Japanese, row.English)));
    dlgFind->SetBaseModeItems(items);
  }
  if (dlgCommSetting != nullptr) {
    dlgCommSetting->MsgBaudrateRefused = SelectLanguageText(uMainTexts::kBaudrateRefused.Japanese,
                                                            uMainTexts::kBaudrateRefused.English);
  }
}
