#include "platform/window/CtlHook.h"

#include "platform/widgets/ErrorBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <stdexcept>

namespace {

// The note a component posts to itself when its hooked widget is destroyed.
QEvent::Type RehookEvent() {
  static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

}  // namespace

const char* const TControlHook::kNoTargetMessage = "フック先を特定できません。";

TControlHook::TControlHook(QObject* Owner) : QObject(Owner) {}

TControlHook::~TControlHook() {
  SetHooked(false);
}

void TControlHook::Loaded() {
  SetControl(Control());
}

void TControlHook::SetTarget(THookTarget Value) {
  SetHooked(false);
  FTarget = Value;
  SetHooked(true);
}

void TControlHook::SetControl(QWidget* Value) {
  SetHooked(false);
  FControl = Value;
  WatchControl();
  SetHooked(true);
}

void TControlHook::WatchControl() {
  disconnect(FControlWatch);
  FControlWatch = {};
  if (FControl != nullptr) {
    FControlWatch =
        connect(FControl.data(), &QObject::destroyed, this, [this] { TargetChanged(1); });
  }
}

QWidget* TControlHook::GetTargetControl() const {
  if (FTarget == THookTarget::htControl)
    return FControl;
  const QObject* object = FControl != nullptr ? static_cast<const QObject*>(FControl.data()) : this;
  for (; object != nullptr; object = object->parent()) {
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (widget != nullptr && widget->isWindow())
      return const_cast<QWidget*>(widget);
  }
  return nullptr;
}

void TControlHook::SetHooked(bool Value) {
  if (!Value) {
    disconnect(FHookedWatch);
    FHookedWatch = {};
    // Event filters chain by themselves, so taking this one out never cuts off another hook.
    if (FHookedWnd != nullptr)
      FHookedWnd->removeEventFilter(this);
    FHookedWnd = nullptr;
    return;
  }
  QWidget* target = GetTargetControl();
  if (target == nullptr) {
    if (FTarget == THookTarget::htForm)
      throw std::runtime_error(kNoTargetMessage);
    return;
  }
  FHookedWnd = target;
  FHookedWatch = connect(target, &QObject::destroyed, this, [this] { HookedDestroyed(); });
  target->installEventFilter(this);
}

void TControlHook::HookedDestroyed() {
  // Posted: it is handled after the destruction, when a replacement can be found.
  QCoreApplication::postEvent(this, new QEvent(RehookEvent()));
  disconnect(FHookedWatch);
  FHookedWatch = {};
  FHookedWnd = nullptr;
}

void TControlHook::TargetChanged(int Reason) {
  if (Reason == 1) {
    // Nothing is unhooked: a hooked widget unhooks itself when it is destroyed.
    FControl = nullptr;
    disconnect(FControlWatch);
    FControlWatch = {};
    return;
  }
  SetHooked(true);
}

bool TControlHook::WndProc(QEvent* /*Message*/) {
  return false;
}

bool TControlHook::eventFilter(QObject* watched, QEvent* event) {
  if (FHookedWnd == nullptr || watched != FHookedWnd)
    return false;
  return WndProc(event);
}

bool TControlHook::event(QEvent* event) {
  if (event->type() == RehookEvent()) {
    // Nobody waits on a posted note: an error goes to the standard error box.
    platform::RunGuarded([this] { TargetChanged(2); });
    return true;
  }
  return QObject::event(event);
}
