#include "platform/window/DialogPlacement.h"

#include "platform/window/WindowFrame.h"
#include "platform/window/WindowOpening.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QShowEvent>
#include <QWindow>

namespace platform {
namespace {

// The screen the main window is on: the root of the dialog's owners, which are given before
// the dialog is mapped. The dialog's own last position may lie on a screen that is gone or on
// another one.
const QScreen* OwnersScreen(const QWindow& window) {
  const QWindow* owner = window.transientParent();
  if (owner == nullptr)
    return nullptr;
  while (owner->transientParent() != nullptr)
    owner = owner->transientParent();
  return owner->screen();
}

// Lives as the dialog's child. The dialog's widget has its size at its own show event, and
// the toolkit centres it there after every event filter; the placement follows at the show
// event of its window, which comes after that and before the window is mapped. Once the
// window manager has framed the window, the frame is known; a guess that was wrong is mended
// then, at the first opening only.
class ScreenCentre : public QObject {
 public:
  explicit ScreenCentre(QDialog& dialog) : QObject(&dialog), FDialog(dialog) {
    dialog.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Show && !IsOpening(*static_cast<QShowEvent*>(event)))
      return QObject::eventFilter(watched, event);
    if (watched == &FDialog && type == QEvent::Show && FDialog.windowHandle() != FWindow) {
      // The toolkit may make the dialog a new window of the window system at any opening.
      FWindow = FDialog.windowHandle();
      if (FWindow != nullptr)
        FWindow->installEventFilter(this);
    } else if (watched == FWindow && FWindow != nullptr) {
      if (type == QEvent::Show) {
        FPlacedWith = FFrame.isNull() ? FrameOfOtherWindows(*FWindow) : FFrame;
        Place(FPlacedWith);
        FAwaitingFrame = true;
      } else if (type == QEvent::Expose && FAwaitingFrame && FWindow->isExposed()) {
        MendPlacement();
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  // At the first exposure after an opening, before the user can have moved or resized it.
  void MendPlacement() {
    const QMargins known = FWindow->frameMargins();
    if (known.isNull())
      return;
    FAwaitingFrame = false;
    FFrame = known;
    if (known != FPlacedWith && FDialog.windowState() == Qt::WindowNoState)
      Place(known);
  }

  void Place(const QMargins& frame) {
    // Without an owner: the screen the dialog is on, where the toolkit's own placement put it at
    // its first opening.
    const QScreen* screen = OwnersScreen(*FWindow);
    if (screen == nullptr)
      screen = QGuiApplication::screenAt(FDialog.geometry().center());
    if (screen == nullptr)
      screen = FWindow->screen();
    if (screen == nullptr)
      return;
    const QRect area = screen->availableGeometry();
    const QSize outer = FDialog.size().grownBy(frame);
    const QPoint frameTopLeft(area.x() + (area.width() - outer.width()) / 2,
                              area.y() + (area.height() - outer.height()) / 2);
    FDialog.setGeometry(QRect(frameTopLeft + QPoint(frame.left(), frame.top()), FDialog.size()));
  }

  QDialog& FDialog;
  // The window goes when the dialog's window of the window system is remade.
  QPointer<QWindow> FWindow;
  // The dialog's frame as the window manager last drew it; none before the first opening.
  QMargins FFrame;
  QMargins FPlacedWith;
  bool FAwaitingFrame = false;
};

}  // namespace

void CentreOnScreen(QDialog& dialog) {
  new ScreenCentre(dialog);
}

}  // namespace platform
