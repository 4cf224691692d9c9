// The UI task between the event bridge and the widget desktop, with the real
// keyboard state: mouse and key events become ui events, the held-button
// mask and the movement of the ui mouse, and the key guard that holds key
// bindings back while a widget has the keyboard.
#include "vemo/input/uitask.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "inputtestsupport.h"
#include "vemo/input/keyboard.h"
#include "vemo/input/keynames.h"
#include "vemo/input/vemotouimouse.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/keyboardevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"

namespace {

using vemo::CEventBridge;
using vemo::CRect;
using vemo::ui::CDesktopWidget;

// A widget on the desktop that records its ui events and can hold the
// keyboard.
class CStubWidget : public vemo::ui::CWidget {
 public:
  // The desktop is the parent, which is how events sent through the bridge can find the stub.
  CStubWidget(std::string* journal, const CRect<int>& rect)
      : CWidget(CDesktopWidget::GetSingletonPtr(), rect, false, "stub", ""), m_journal(journal) {}
  void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
    // Mouse entries read type@x,y/buttons with a closing space, so several events in one step stay
    // apart: "3@100,50/0 1@100,50/0 ".
    std::ostringstream entry;
    entry << event.type << '@' << event.x << ',' << event.y << '/' << event.buttons << ' ';
    *m_journal += entry.str();
  }
  void OnKeyboardEvent(vemo::ui::CKeyboardEvent& event) override {
    *m_journal += std::to_string(event.type) + "#" + std::to_string(event.key) + " ";
  }

 private:
  // Points at the fixture's string, so the record can still be read after the desktop has deleted
  // the widget.
  std::string* m_journal;
};

// A key binding that counts its firings.
class CCountingKeyEvent : public vemo::IKeyEvent {
 public:
  // The count lives in the test because the binding itself is handed to a smart pointer.
  explicit CCountingKeyEvent(int* fired) : m_fired(fired) {}
  void Fire() override { ++*m_fired; }

 private:
  int* m_fired;
};

class UiTaskTest : public vemo::testing::InputTaskFixture {
 protected:
  void SetUp() override {
    InputTaskFixture::SetUp();
    // A desktop left by an earlier test would bring its widgets along, and they could take events
    // meant for the stub.
    if (CDesktopWidget::HasInstance()) delete CDesktopWidget::GetSingletonPtr();
    vemo::ui::SetFocusedWidget(nullptr);
    ASSERT_TRUE(task.Init());
    // Nothing here deletes the stub; it goes with the desktop when the task exits. The step
    // positions from (100, 50) to (130, 60) lie inside its rectangle, while (0, 0) lies outside.
    stub = new CStubWidget(&journal, CRect<int>(50, 20, 200, 100));
  }
  void TearDown() override {
    // Also runs after a test that has already called Exit, so a second Exit has to be harmless.
    task.Exit();
    InputTaskFixture::TearDown();
  }

  std::string Take() {
    // Swapping empties the journal, so each call returns only what arrived since the last one.
    std::string text;
    text.swap(journal);
    return text;
  }

  vemo::CUiTask task;
  std::string journal;
  CStubWidget* stub = nullptr;
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
};

TEST_F(UiTaskTest, MouseEventsCarryThePositionAndTheHeldButtons) {
  // A press before any move arrives at (0, 0), outside the stub.
  bridge->SendMouseButtonDown(1);
  // Releasing the button brings the held mask back to 0 before the steps start.
  bridge->SendMouseButtonUp(1);
  EXPECT_EQ(Take(), "");

  struct StepCase {
    const char* step;
    int x;
    int y;
    int button;
    const char* journal;
  };
  // Moves carry the mask of held buttons, but presses and releases carry just the button
  // concerned. With 2 held, pressing 1 reports 1 and not 3; releasing 2 reports 2, and the next
  // move shows the remaining 1. The first move yields two events, type 3 and then type 1, because
  // the mouse has just come onto the stub.
  const StepCase kSteps[] = {
      {"move", 100, 50, 0, "3@100,50/0 1@100,50/0 "},
      {"down", 0, 0, 2, "4@100,50/2 "},
      {"move", 110, 60, 0, "1@110,60/2 "},
      {"down", 0, 0, 1, "4@110,60/1 "},
      {"up", 0, 0, 2, "5@110,60/2 "},
      {"move", 120, 60, 0, "1@120,60/1 "},
      {"up", 0, 0, 1, "5@120,60/1 "},
      {"move", 130, 60, 0, "1@130,60/0 "},
  };
  for (const auto& s : kSteps) {
    const std::string step = s.step;
    SCOPED_TRACE(step + " " + std::to_string(s.x) + " " + std::to_string(s.button));
    // Only move rows use x and y. Button rows leave them at 0, and their events take the position
    // of the last move.
    if (step == "move") bridge->SendMouseMove(s.x, s.y, 7, 7);
    if (step == "down") bridge->SendMouseButtonDown(s.button);
    if (step == "up") bridge->SendMouseButtonUp(s.button);
    EXPECT_EQ(Take(), s.journal);
  }
}

TEST_F(UiTaskTest, MovementIsThePreviousPositionMinusTheCurrentOne) {
  bridge->SendMouseMove(10, 10, 0, 0);
  // From (10, 10) to (13, 8) gives 10 - 13 = -3 and 10 - 8 = 2. The last two arguments are 0, so
  // the movement must come from the positions.
  bridge->SendMouseMove(13, 8, 0, 0);
  const vemo::CVector2<int> movement = task.GetUiMouse()->GetMovement();
  EXPECT_EQ(movement.x, -3);
  EXPECT_EQ(movement.y, 2);
}

TEST_F(UiTaskTest, BindingsWaitWhileAWidgetHoldsTheKeyboard) {
  int fired = 0;
  vemo::CSmartPtr<vemo::IKeyEvent> binding(new CCountingKeyEvent(&fired));
  const int key = vemo::KeyNameToCode("q");
  vemo::CKeyboard::GetSingletonPtr()->BindKey(key, binding, 10);

  vemo::ui::SetFocusedWidget(stub);
  bridge->SendKeyDown(key, 'q');
  bridge->SendKeyUp(key, 'q');
  // Bindings fire in Update and not when the key event arrives, so without this call the zero
  // below would prove nothing.
  vemo::CKeyboard::GetSingletonPtr()->Update();
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(Take(), "6#" + std::to_string(key) + " 7#" + std::to_string(key) + " ");

  vemo::ui::SetFocusedWidget(nullptr);
  bridge->SendKeyDown(key, 'q');
  vemo::CKeyboard::GetSingletonPtr()->Update();
  // Exactly one firing: the press made while the stub had the focus was not saved up for later.
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(Take(), "");
}

TEST_F(UiTaskTest, WindowEventsLeaveTheDesktopSizeAndFocusLossForgetsHeldKeys) {
  bridge->SendResize(800, 600);
  EXPECT_EQ(CDesktopWidget::GetSingletonPtr()->GetRect(), CRect<int>(0, 0, 1024, 768));

  bridge->SendKeyDown(vemo::KeyNameToCode("a"), 'a');
  EXPECT_EQ(CDesktopWidget::GetSingletonPtr()->GetHeldKeyCount(), 1);
  // No key-up is sent for "a", so the count can only fall to 0 through the loss of focus.
  bridge->SendFocus(false);
  EXPECT_EQ(CDesktopWidget::GetSingletonPtr()->GetHeldKeyCount(), 0);
}

TEST_F(UiTaskTest, OnlyPasteTextIsTakenAndItTypesNothing) {
  // With the focus on the stub, any typed text would show up in its journal.
  vemo::ui::SetFocusedWidget(stub);
  EXPECT_TRUE(task.ExecuteCommand("PasteText()"));
  // The command text is compared exactly; one space before the brackets is enough to refuse it.
  EXPECT_FALSE(task.ExecuteCommand("PasteText ()"));
  EXPECT_FALSE(task.ExecuteCommand("Other()"));
  EXPECT_EQ(Take(), "");
}

TEST_F(UiTaskTest, ExitDeletesTheDesktopAndItsWidgets) {
  task.Exit();
  EXPECT_FALSE(CDesktopWidget::HasInstance());
  // Input after the desktop went makes a fresh, empty one.
  bridge->SendMouseMove(100, 50, 0, 0);
  // This position would have hit the stub, so an empty journal shows that it went with the old
  // desktop.
  EXPECT_EQ(Take(), "");
  EXPECT_TRUE(CDesktopWidget::GetSingletonPtr()->HasNoChildren());
}

TEST_F(UiTaskTest, StartedByTheConsoleAsUi) {
  ASSERT_EQ(Run("starttask(ui, UI, 30)"), "ui started");
  vemo::CTask* started = vemo::CTaskFactory::GetSingletonPtr()->GetTask("UI");
  ASSERT_NE(dynamic_cast<vemo::CUiTask*>(started), nullptr);
  EXPECT_EQ(Run("UI::PasteText()"), "");
  vemo::CKernel::GetSingletonPtr()->KillTask(started);
}

}  // namespace
