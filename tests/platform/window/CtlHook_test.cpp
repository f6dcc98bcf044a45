/*
 * Tests TControlHook, which passes the events of one widget through its WndProc before the widget
 * gets them, and TDropDst, built on it. For htControl the hooked widget is the control, or none
 * when there is no control; for htForm it is the first window among the owners of the control, or
 * of the component when there is no control, and an error is raised if none is found. When the
 * hooked window is destroyed, a queued note later hooks the control's new window, or shows the
 * error in a message box; a note still queued goes with the hook.
 */
#include "platform/window/CtlHook.h"

#include "platform/window/DropDst.h"
#include "support/GuiApp.h"
#include "ui/UiTestSupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Records the events of its hooked widget and takes those of one type.
class RecordingHook : public TControlHook {
 public:
  using TControlHook::TControlHook;
  // The types of all events WndProc received, in order.
  std::vector<QEvent::Type> Seen;
  // Events of this type are taken; with None every event goes on to the widget.
  QEvent::Type Taken = QEvent::None;

 protected:
  // Returning true takes the event, so the widget never gets it.
  bool WndProc(QEvent* Message) override {
    Seen.push_back(Message->type());
    return Message->type() == Taken;
  }
};

// Counts the events that reach it.
class CountingWidget : public QWidget {
 public:
  using QWidget::QWidget;
  int Reached = 0;

 protected:
  bool event(QEvent* e) override {
    // Only User events are counted, so the other events Qt sends to a widget do not change the
    // count.
    if (e->type() == QEvent::User)
      ++Reached;
    return QWidget::event(e);
  }
};

class ControlHookTest : public ::testing::Test {
 protected:
  void SetUp() override { test_support::EnsureGuiApp(); }
};

TEST_F(ControlHookTest, EventsOfTheHookedWidgetPassThroughWndProcAndGoOnUnlessTaken) {
  CountingWidget form;
  RecordingHook hook(&form);
  // By default the target is the control, and without a control nothing is hooked.
  EXPECT_EQ(hook.Target(), THookTarget::htControl);
  EXPECT_EQ(hook.HookedWidget(), nullptr);
  hook.SetTarget(THookTarget::htForm);
  EXPECT_EQ(hook.HookedWidget(), &form);
  QEvent user(QEvent::User);
  QCoreApplication::sendEvent(&form, &user);
  EXPECT_EQ(form.Reached, 1);
  ASSERT_FALSE(hook.Seen.empty());
  EXPECT_EQ(hook.Seen.back(), QEvent::User);
  hook.Taken = QEvent::User;
  QCoreApplication::sendEvent(&form, &user);
  // The taken event was still recorded by the hook but never reached the widget, so the count
  // stays 1.
  EXPECT_EQ(form.Reached, 1);
  // Unhooked, it sees nothing more.
  hook.SetTarget(THookTarget::htControl);
  EXPECT_EQ(hook.HookedWidget(), nullptr);
  const std::size_t seen = hook.Seen.size();
  QCoreApplication::sendEvent(&form, &user);
  // Unhooked, the event reaches the widget and the hook's record does not grow.
  EXPECT_EQ(form.Reached, 2);
  EXPECT_EQ(hook.Seen.size(), seen);
}

TEST_F(ControlHookTest, TheFormIsTheFirstWindowAmongTheOwnersOfTheControlOrOfTheComponent) {
  QWidget form;
  auto* panel = new QWidget(&form);
  auto* edit = new QWidget(panel);
  QWidget other;
  TControlHook hook(&other);
  hook.SetControl(edit);
  EXPECT_EQ(hook.HookedWidget(), edit);
  hook.SetTarget(THookTarget::htForm);
  // The form is found through the panel: the first window among edit's owners.
  EXPECT_EQ(hook.GetTargetControl(), &form);
  EXPECT_EQ(hook.HookedWidget(), &form);
  hook.SetControl(nullptr);
  // Without a control, the search starts from the component's owner, which is itself a window.
  EXPECT_EQ(hook.HookedWidget(), &other);
}

TEST_F(ControlHookTest, AFormToBeHookedThatCannotBeFoundRaises) {
  QObject owner;
  TControlHook hook(&owner);
  try {
    hook.SetTarget(THookTarget::htForm);
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    // The error carries this fixed text, the same one the message box shows below.
    EXPECT_EQ(std::string(e.what()), "フック先を特定できません。");
  }
  EXPECT_EQ(hook.HookedWidget(), nullptr);
  // Without a control nothing is hooked, and nothing is said.
  hook.SetTarget(THookTarget::htControl);
  EXPECT_EQ(hook.HookedWidget(), nullptr);
  // TDropDst's Loaded, with no control and the htControl target, hooks nothing and raises nothing.
  TDropDst drop(&owner);
  drop.Loaded();
  EXPECT_EQ(drop.HookedWidget(), nullptr);
}

TEST_F(ControlHookTest, AReplacedWindowIsHookedOnceTheNoteOfTheDestructionArrives) {
  QObject owner;
  auto first = std::make_unique<QWidget>();
  QWidget second;
  auto* control = new QWidget(first.get());
  TDropDst drop(&owner);
  drop.SetControl(control);
  drop.SetTarget(THookTarget::htForm);
  // Hooking for drops also makes the hooked window accept them.
  drop.Loaded();
  ASSERT_EQ(drop.HookedWidget(), first.get());
  EXPECT_TRUE(first->acceptDrops());

  // The control moves to a new window and the old one goes.
  control->setParent(&second);
  first.reset();
  // The destruction unhooks at once; the control, moved away before, is kept.
  EXPECT_EQ(drop.HookedWidget(), nullptr);
  EXPECT_EQ(drop.Control(), control);
  // The queued note is handled here and hooks the control's new window.
  QCoreApplication::processEvents();
  EXPECT_EQ(drop.HookedWidget(), &second);
  EXPECT_TRUE(second.acceptDrops());

  // The control goes: the hook forgets it and keeps its window.
  delete control;
  EXPECT_EQ(drop.Control(), nullptr);
  // Deleting the control clears Control but leaves its window hooked.
  EXPECT_EQ(drop.HookedWidget(), &second);
}

TEST_F(ControlHookTest, AFailedHookAfterTheDestructionIsShownAndLeavesItUnhooked) {
  QObject owner;
  auto form = std::make_unique<QWidget>();
  auto* control = new QWidget(form.get());
  TControlHook hook(&owner);
  hook.SetControl(control);
  hook.SetTarget(THookTarget::htForm);
  ASSERT_EQ(hook.HookedWidget(), form.get());
  form.reset();
  // The control was a child of the form, so it went with it.
  EXPECT_EQ(hook.Control(), nullptr);
  // Collects the message boxes shown while it lives, so the note's error box is caught instead of
  // waiting for a user.
  uitest::ModalBoxes boxes;
  QCoreApplication::processEvents();
  ASSERT_EQ(boxes.Boxes.size(), 1u);
  EXPECT_EQ(boxes.Boxes[0].Text, QString::fromUtf8("フック先を特定できません。"));
  EXPECT_EQ(hook.HookedWidget(), nullptr);
}

TEST_F(ControlHookTest, ANoteStillQueuedGoesWithTheComponent) {
  auto form = std::make_unique<QWidget>();
  QObject owner;
  auto hook = std::make_unique<TControlHook>(&owner);
  hook->SetControl(new QWidget(form.get()));
  hook->SetTarget(THookTarget::htForm);
  form.reset();
  // The hook goes before events are processed, so its queued note is dropped and no box appears.
  hook.reset();
  uitest::ModalBoxes boxes;
  QCoreApplication::processEvents();
  EXPECT_TRUE(boxes.Boxes.empty());
}

}  // namespace
