#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QCompleter;
class QEvent;
class QFileSystemModel;
class QHideEvent;
class QLineEdit;
class QShowEvent;
class QWidget;

namespace platform {

// The program's file dialog, kept and shown again by later commands. It takes the name in its
// field as the user typed it, at the moment the dialog is accepted: keys that come after Return
// (a fast typist, a busy program) never change it, and a double quote is part of a name, not
// the toolkit's quoting of several names. The chosen name is clean and absolute ("." and ".."
// taken away lexically, links kept as the user named them). Its field's completion list closes
// with the dialog and stays closed until it shows again.
//
// It is always the toolkit's own widget dialog, never the desktop's chooser (a platform theme
// such as gtk3 or the desktop portal would hand it over): the typed-name rules above, the
// completion and the toolkit's translations all live in the widget dialog, and a chooser of the
// desktop gives neither its field nor the moment of Return.
//
// That list is a popup window of its own that does not close with the dialog, and the file
// system model, loading folders in a thread, makes it show again once a folder has loaded,
// after the dialog has gone: a list left so takes the keyboard from the window below. The
// completer keeps its field throughout, as the popup may still have keys in hand when the
// dialog hides and hands each of them to that field; while the dialog is hidden the completer
// hears nothing of loaded folders instead.
//
// A busy program reads the keys typed behind Return only after the dialog has closed, before its
// loop ends; they reach the hidden dialog and are dropped there: a second Return would choose the
// name as they changed it, Escape would cancel what Return chose, and letters would stand in the
// field at the next showing.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, AcceptMode mode);

  // The file of the last accepted showing: the typed name as it stood, a relative one in the
  // folder shown ("/" for the list of the computer's roots; "~" and "~user" names in that
  // user's home unless the folder holds such a name), or the file picked in the list when the
  // field holds nothing else. Empty when nothing was chosen.
  [[nodiscard]] const QString& ChosenFile() const { return FChosen; }

  // The toolkit's own parts that the rules above read (its name field, list and completer, and
  // the completer's reaction to loaded folders, tied to the file system model) were found. Without
  // them the dialog accepts as the toolkit does, having said so once on the log.
  [[nodiscard]] bool ReadsTheToolkitsParts() const { return FField != nullptr; }

 protected:
  void accept() override;
  void done(int result) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FindToolkitParts();
  // Passes the model's loaded folders on to the completer while the dialog shows, in place of
  // the toolkit's own tie that FindToolkitParts undid.
  void RelayLoadedFolders();
  // The files picked in the dialog's list, by their full names.
  [[nodiscard]] QStringList PickedInList() const;
  [[nodiscard]] QString InShownFolder(const QString& typed) const;
  void HideCompletion() const;

  QString FChosen;
  QLineEdit* FField = nullptr;
  QAbstractItemView* FList = nullptr;
  QCompleter* FCompleter = nullptr;
  QFileSystemModel* FFiles = nullptr;
};

}  // namespace platform
