#include "platform/FileDialogPopups.h"

#include <QCompleter>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QWidget>

namespace platform {
namespace {

// Lives as the dialog's child. While the dialog is hidden its fields' completers have no
// widget: a completer without one neither shows its list nor starts a completion when a folder
// has loaded, and giving up the widget closes a list that is open.
class CompletionTie : public QObject {
 public:
  explicit CompletionTie(QFileDialog& dialog) : QObject(&dialog), FDialog(dialog) {
    dialog.installEventFilter(this);
    if (!dialog.isVisible())
      Tie(false);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FDialog) {
      // Show comes before the dialog takes any key, Hide as soon as it is done.
      if (event->type() == QEvent::Show)
        Tie(true);
      else if (event->type() == QEvent::Hide)
        Tie(false);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // Gives each field's completer its field back, or takes it away; a completer that serves
  // another widget is left alone.
  void Tie(bool attached) {
    for (QLineEdit* edit : FDialog.findChildren<QLineEdit*>()) {
      QCompleter* completer = edit->completer();
      QWidget* const before = attached ? nullptr : edit;
      if (completer != nullptr && completer->widget() == before)
        completer->setWidget(attached ? edit : nullptr);
    }
  }

  QFileDialog& FDialog;
};

}  // namespace

void CloseCompletionWithDialog(QFileDialog& dialog) {
  new CompletionTie(dialog);
}

}  // namespace platform
