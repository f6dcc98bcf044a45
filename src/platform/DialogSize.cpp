#include "platform/DialogSize.h"

#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QObject>

namespace platform {
namespace {

// What a window manager's title bar takes besides the title: window managers centre the title
// between the frame's icon on the left and its buttons on the right (many keep minimise and
// maximise buttons on every dialog, whatever the window asks for), which takes 104 pixels in
// the usual themes.
constexpr int kTitleBarRoom = 104;

// The width a title bar needs to show the title whole: the title in the desktop's title font
// in bold, which is what window managers draw titles with, or larger.
int TitleBarWidth(const QDialog& dialog) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  return QFontMetrics(font).horizontalAdvance(dialog.windowTitle()) + kTitleBarRoom;
}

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
        case QEvent::WindowTitleChange:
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
    const QSize wanted = FDesigned.expandedTo(FDialog.minimumSizeHint())
                             .expandedTo(QSize(TitleBarWidth(FDialog), 0));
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
