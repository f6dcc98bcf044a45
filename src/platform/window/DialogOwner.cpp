#include "platform/window/DialogOwner.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QVariant>
#include <QWidget>
#include <QWindow>

namespace platform {
namespace {

// Marks a window given its owner here; a window given one by its creator keeps it.
constexpr const char* kOwnedHere = "platformOwnedHere";

bool IsDialog(const QWindow& window) {
  const Qt::WindowType type = window.type();
  return type == Qt::Dialog || type == Qt::Sheet;
}

// Lives as the main window's child and watches the application's windows: a window's own show
// event comes after its widget has placed itself and before it is mapped, when the owner it is
// mapped with (WM_TRANSIENT_FOR) is still open to change.
class DialogOwnership : public QObject {
 public:
  explicit DialogOwnership(QWidget& mainWindow) : QObject(&mainWindow), FMainWindow(mainWindow) {
    QCoreApplication::instance()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Hide) && watched->isWindowType()) {
      auto* window = static_cast<QWindow*>(watched);
      if (type == QEvent::Show)
        Own(*window);
      else
        GiveUp(*window);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Own(QWindow& window) {
    if (!IsDialog(window) || window.transientParent() != nullptr)
      return;
    QWindow* owner = QGuiApplication::focusWindow();
    if (owner == nullptr || owner == &window || !owner->isVisible() || !owner->isTopLevel() ||
        (owner->type() != Qt::Window && !IsDialog(*owner)))
      owner = FMainWindow.windowHandle();
    if (owner == nullptr || owner == &window)
      return;
    window.setTransientParent(owner);
    window.setProperty(kOwnedHere, true);
  }

  static void GiveUp(QWindow& window) {
    if (!window.property(kOwnedHere).toBool())
      return;
    window.setProperty(kOwnedHere, false);
    window.setTransientParent(nullptr);
  }

  QWidget& FMainWindow;
};

}  // namespace

void OwnDialogsBy(QWidget& mainWindow) {
  new DialogOwnership(mainWindow);
}

}  // namespace platform
