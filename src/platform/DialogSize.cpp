#include "platform/DialogSize.h"

#include <QDialog>
#include <QEvent>
#include <QObject>

namespace platform {
namespace {

// Lives as the dialog's child and refits it whenever its layout's needs may have changed.
class DialogFit : public QObject {
 public:
  DialogFit(QDialog& dialog, QSize designed)
      : QObject(&dialog), FDialog(dialog), FDesigned(designed) {
    Fit();
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &FDialog) {
      switch (event->type()) {
        // Show comes before the dialog centres itself, so it centres the fitted size.
        case QEvent::Show:
        case QEvent::LayoutRequest:
        case QEvent::FontChange:
        case QEvent::StyleChange:
          Fit();
          break;
        default:
          break;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Fit() {
    // The minimum, not the preferred size: a combo box holding long history entries prefers
    // more room than its field needs, and the dialog should not grow with them.
    const QSize wanted = FDesigned.expandedTo(FDialog.minimumSizeHint());
    if (FDialog.minimumSize() != wanted || FDialog.maximumSize() != wanted)
      FDialog.setFixedSize(wanted);
  }

  QDialog& FDialog;
  QSize FDesigned;
};

}  // namespace

void FitDialogToContents(QDialog& dialog, QSize designedClientSize) {
  new DialogFit(dialog, designedClientSize);
}

}  // namespace platform
