#pragma once

#include <QFileDialog>
#include <QString>
#include <QStringList>

class QHideEvent;
class QShowEvent;
class QWidget;

namespace platform {

// The program's file dialog, kept and shown again by later commands. It takes the name in its
// field as the user typed it, at the moment the dialog is accepted: keys that come after Return
// (a fast typist, a busy program) never change it, and a double quote is part of a name, not
// the toolkit's quoting of several names. Its field's completion list closes with the dialog
// and stays closed until it shows again.
//
// That list is a popup window of its own that does not close with the dialog, and the file
// system model, loading folders in a thread, makes it show again once a folder has loaded,
// after the dialog has gone: a list left so takes the keyboard from the window below. The
// completer keeps its field throughout, as the popup may still have keys in hand when the
// dialog hides and hands each of them to that field; while the dialog is hidden the completer
// hears nothing of loaded folders instead.
class FileDialog : public QFileDialog {
 public:
  FileDialog(QWidget* parent, AcceptMode mode);

  // The file of the last accepted showing: the typed name as it stood, a relative one in the
  // folder shown ("~/" names in the home folder unless the folder holds such a name), or the
  // file picked in the list when the field holds nothing else. Empty when nothing was chosen.
  [[nodiscard]] const QString& ChosenFile() const { return FChosen; }

 protected:
  void accept() override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // Lets the name field's completer complete and show its list, or makes it hide the list and
  // pay no heed to loaded folders.
  void TieCompletion(bool shown);
  // The files picked in the dialog's list, by their full names.
  [[nodiscard]] QStringList PickedInList() const;
  [[nodiscard]] QString InShownFolder(const QString& typed) const;

  QString FChosen;
};

}  // namespace platform
