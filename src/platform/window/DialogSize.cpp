#include "platform/window/DialogSize.h"

#include "platform/window/WindowOpening.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLayoutItem>
#include <QMessageBox>
#include <QObject>
#include <QShowEvent>
#include <QSizePolicy>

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

// A message box sizes itself to its layout at each showing, so the room for the title is an
// empty item of the title's width in its layout, laid across its first row.
void KeepTitleRoom(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (grid == nullptr)
    return;
  const int wanted = TitleBarWidth(box);
  for (int i = 0; i < grid->count(); ++i) {
    const QSpacerItem* room = grid->itemAt(i)->spacerItem();
    if (room != nullptr && room->sizeHint().width() == wanted)
      return;
  }
  grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0, 1,
                grid->columnCount());
}

// Lives as the owner's child and watches the application's widgets: a message box's own show
// event, which sizes it, comes after this filter.
class MessageBoxTitles : public QObject {
 public:
  explicit MessageBoxTitles(QObject& owner) : QObject(&owner) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && IsOpening(*static_cast<QShowEvent*>(event))) {
      if (auto* box = qobject_cast<QMessageBox*>(watched))
        KeepTitleRoom(*box);
    }
    return QObject::eventFilter(watched, event);
  }
};

}  // namespace

void FitDialogToContents(QDialog& dialog, QSize designedClientSize) {
  new DialogFit(dialog, designedClientSize);
}

void FitMessageBoxesToTitles(QObject& owner) {
  new MessageBoxTitles(owner);
}

}  // namespace platform
