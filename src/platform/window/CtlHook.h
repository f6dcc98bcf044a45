#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <cstdint>

class QEvent;
class QWidget;

enum class THookTarget : std::uint8_t {
  // The widget given as Control; nothing when there is none.
  htControl = 0,
  // The first window among the owners, from Control or, without one, from the component.
  htForm = 1,
};

// Lets a form receive events its own code does not handle, without the form being written for
// it: an event filter on the chosen widget, through which every event goes on to the widget
// unless WndProc takes it. The component lives on a form as a child object (its owner).
//
// When the hooked widget is destroyed the hook forgets it and posts a note to itself; the note
// arrives once the destruction is over and finds and hooks the target again, so a target that
// was replaced by a new widget is hooked on that one. A note still queued when the component
// goes is dropped with it.
class TControlHook : public QObject {
 public:
  explicit TControlHook(QObject* Owner);
  ~TControlHook() override;
  TControlHook(const TControlHook&) = delete;
  TControlHook& operator=(const TControlHook&) = delete;

  // Runs once the owning form has built its components: hooks again with every property set.
  virtual void Loaded();

  [[nodiscard]] THookTarget Target() const { return FTarget; }
  // Unhook, store, hook; raises with htForm when no window is found.
  void SetTarget(THookTarget Value);
  [[nodiscard]] QWidget* Control() const { return FControl; }
  void SetControl(QWidget* Value);

  // The widget to be hooked now, or none.
  [[nodiscard]] QWidget* GetTargetControl() const;
  [[nodiscard]] QWidget* HookedWidget() const { return FHookedWnd; }
  // True hooks the target (without unhooking first), false unhooks.
  void SetHooked(bool Value);

  // The message of the error raised when a form is to be hooked and none can be found.
  static const char* const kNoTargetMessage;

 protected:
  // Reason 1: the control was removed; any other: find and hook the target again.
  virtual void TargetChanged(int Reason);
  // An event of the hooked widget; true when it is handled and goes no further.
  virtual bool WndProc(QEvent* Message);

  bool eventFilter(QObject* watched, QEvent* event) override;
  bool event(QEvent* event) override;

 private:
  // The hooked widget is being destroyed.
  void HookedDestroyed();
  void WatchControl();

  THookTarget FTarget = THookTarget::htControl;
  QPointer<QWidget> FControl;
  QPointer<QWidget> FHookedWnd;
  QMetaObject::Connection FHookedWatch;
  QMetaObject::Connection FControlWatch;
};
