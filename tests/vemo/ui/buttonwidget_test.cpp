// The push button and the modified button: looks and clicks, double-click
// timing, drag offsets and drag ends, the dragged list, the identifier on
// every signal and the selected looks.
#include "vemo/ui/buttonwidget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slotrecorder.h"
#include "uitesting.h"
#include "vemo/ui/modifiedbuttonwidget.h"

namespace {

using vemo::CRect;
using vemo::ui::CButtonWidget;
using vemo::ui::CDesktopWidget;
using vemo::ui::CModifiedButtonWidget;
using vemo::ui::IEvent;
using vemo_test::CSlotRecorder;
using vemo_test::TakeLooks;

constexpr int kMove = IEvent::event_mouse_move;
constexpr int kLeave = IEvent::event_mouse_leave;
constexpr int kEnter = IEvent::event_mouse_enter;
constexpr int kDown = IEvent::event_mouse_button_down;
constexpr int kUp = IEvent::event_mouse_button_up;
// Button values for the mouse events. A release carries the button that was let go, so a left
// click is kDown and kUp, both with kLeft.
constexpr int kLeft = 1;
constexpr int kRight = 4;

// Reads the grab offset, which only a drag start sets.
class CButtonProbe : public CButtonWidget {
 public:
  using CButtonWidget::CButtonWidget;
  int GrabX() const { return grabOffsetX; }
  int GrabY() const { return grabOffsetY; }
};

// Holds the one recorder that every signal is connected to. It writes into the fixture's event
// record, so a test can check the order across different signals with a single string.
class ButtonTest : public vemo_test::UiFixture {
 protected:
  // A button at (100, 50, 40, 20) with every signal recorded.
  std::unique_ptr<CButtonProbe> MakeButton() {
    // Without a parent the button is outside the desktop's tree, so it sees only the events that
    // Send hands to it.
    auto button =
        std::make_unique<CButtonProbe>(nullptr, CRect<int>(100, 50, 40, 20), false, "b", "button");
    recorder.Connect0(button->onClick, &CSlotRecorder::Click);
    recorder.Connect0(button->onDoubleClick, &CSlotRecorder::DoubleClick);
    recorder.Connect0(button->onDragEnd, &CSlotRecorder::DragEnd);
    button->onDrag.Connect(&recorder, &CSlotRecorder::Drag, recorder.holder);
    // Empties the journal after construction, so that later checks see only the looks caused by
    // the test's own events.
    sprites.journal.Take();
    return button;
  }
  // Calls the handler directly, with no routing by position. The test therefore has to send enter
  // and leave itself, and the type of the event decides what happens.
  void Send(CButtonWidget& button, int type, int x, int y, int buttons) {
    auto event = Mouse(type, x, y, buttons);
    button.OnMouseEvent(event);
  }

  CSlotRecorder recorder{&events};
};

struct MouseStep {
  int type;
  int buttons;
};

// Every step uses the point (110, 60), which lies inside the button, even for a leave. After a
// leave, the release gives neither a click nor a mouse_button_up look, because the press has been
// forgotten; entering again does not bring it back.
TEST_F(ButtonTest, LooksAndClicksFollowPressLeaveAndRelease) {
  struct Case {
    const char* name;
    std::vector<MouseStep> steps;
    const char* looks;
    const char* signals;
  };
  const Case cases[] = {
      {"click",
       {{kEnter, 0}, {kDown, kLeft}, {kUp, kLeft}, {kLeave, 0}},
       "mouse_over mouse_button_down mouse_button_up mouse_out",
       "click"},
      {"leave cancels",
       {{kDown, kLeft}, {kLeave, kLeft}, {kEnter, kLeft}, {kUp, kLeft}},
       "mouse_button_down mouse_out mouse_over",
       ""},
      {"right button ignored", {{kDown, kRight}, {kUp, kRight}, {kDown, kRight}}, "", ""},
      {"release without press", {{kUp, kLeft}}, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new button for each case keeps a press left open by one case, such as the last right
    // press, out of the next.
    auto button = MakeButton();
    for (const MouseStep& step : c.steps) Send(*button, step.type, 110, 60, step.buttons);
    EXPECT_EQ(TakeLooks(sprites, "button"), c.looks);
    EXPECT_EQ(events.Take(), c.signals);
  }
}

// The double click is signalled on the second press and that press's release still clicks, hence
// "click double click" for two presses. The limit is exclusive: 299 counts and 300 does not. A
// pair is used up either way: at 0/250/400 the third press comes 150 after the second but only
// arms, and at 0/300/350 the late second press does not arm for the third.
TEST_F(ButtonTest, DoubleClickIsDecidedAtTheSecondPressWithin300Milliseconds) {
  struct Case {
    const char* name;
    std::vector<unsigned int> pressTimes;
    bool enabled;
    const char* signals;
  };
  const Case cases[] = {
      {"0/250", {0, 250}, true, "click double click"},
      {"0/250/400 arms again at 400", {0, 250, 400}, true, "click double click click"},
      {"0/300/350 too late, then only arms", {0, 300, 350}, true, "click click click"},
      {"0/299 just in time", {0, 299}, true, "click double click"},
      {"disabled", {0, 100, 150}, false, "click click click"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a newly installed clock, since its press times start at 0 again. The release
    // happens at the same time as its press, so only the gaps between presses matter.
    vemo_test::CFakeClock* clock = InstallClock();
    auto button = MakeButton();
    button->SetDoubleClickEnabled(c.enabled);
    for (unsigned int time : c.pressTimes) {
      clock->now = time;
      Send(*button, kDown, 110, 60, kLeft);
      Send(*button, kUp, 110, 60, kLeft);
    }
    EXPECT_EQ(events.Take(), c.signals);
  }
}

// The test never moves the clock on, so a time limit cannot explain the missing double click; only
// the leave can. The second press is not released, which is why a single click is recorded.
TEST_F(ButtonTest, LeavingBetweenPressesDisarmsTheDoubleClick) {
  InstallClock();
  auto button = MakeButton();
  Send(*button, kDown, 110, 60, kLeft);
  Send(*button, kUp, 110, 60, kLeft);
  Send(*button, kLeave, 200, 60, 0);
  Send(*button, kEnter, 110, 60, 0);
  Send(*button, kDown, 110, 60, kLeft);
  EXPECT_EQ(events.Take(), "click");
}

TEST_F(ButtonTest, DragReportsTheOffsetThatKeepsTheGrabbedPointUnderThePointer) {
  auto button = MakeButton();
  // The recorder was connected to onDrag in MakeButton and stays connected, so each offset is both
  // recorded and applied to the button.
  button->SetDraggable(true);
  // The slot moves the button by the reported offset, as a window's would.
  button->onDrag.Connect(static_cast<vemo::ui::CWidget*>(button.get()),
                         &vemo::ui::CWidget::MoveByXY, recorder.holder);

  // The grab offset is the button's corner minus the pointer: 100 - 110 = -10 and 50 - 60 = -10.
  // Each move reports pointer plus grab offset minus the current corner, so (130, 75) gives 130 -
  // 10 - 100 = 20 and 75 - 10 - 50 = 15.
  Send(*button, kDown, 110, 60, kLeft);
  EXPECT_EQ(button->GrabX(), -10);
  EXPECT_EQ(button->GrabY(), -10);
  EXPECT_TRUE(vemo::ui::IsDraggedWidget(button.get()));
  Send(*button, kMove, 130, 75, kLeft);
  EXPECT_EQ(button->GetRect(), CRect<int>(120, 65, 40, 20));
  // The button now stands at (120, 65), so one pixel of pointer travel reports 131 - 10 - 120 = 1
  // and not the distance from the press.
  Send(*button, kMove, 131, 75, kLeft);
  Send(*button, kUp, 131, 75, kLeft);
  // The left button both clicks and drags here, so the release gives a click even after the button
  // was moved, and the click comes before the drag end.
  EXPECT_EQ(events.Take(), "drag20,15 drag1,0 click dragend");
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(button.get()));

  // Nothing connected moves it: the second move reports from the same place.
  auto still = MakeButton();
  still->SetDraggable(true);
  Send(*still, kDown, 110, 60, kLeft);
  // A move that goes nowhere is still reported, as 0,0; slots must accept a zero offset.
  Send(*still, kMove, 110, 60, kLeft);
  Send(*still, kMove, 130, 75, kLeft);
  EXPECT_EQ(events.Take(), "drag0,0 drag20,15");
}

// SetDragButtons replaces the default choice: the right button now drags, while the left one keeps
// its click and no longer starts a drag. Looks and clicks stay tied to the left button, so the
// right press changes no look.
TEST_F(ButtonTest, RightButtonDragsWithoutLooksOrClick) {
  auto button = MakeButton();
  button->SetDraggable(true);
  button->SetDragButtons(kRight);
  Send(*button, kDown, 110, 60, kRight);
  EXPECT_TRUE(vemo::ui::IsDraggedWidget(button.get()));
  Send(*button, kMove, 120, 60, kRight);
  Send(*button, kUp, 120, 60, kRight);
  EXPECT_EQ(TakeLooks(sprites, "button"), "");
  EXPECT_EQ(events.Take(), "drag10,0 dragend");

  // A left click on it is still a click and starts no drag.
  Send(*button, kDown, 110, 60, kLeft);
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(button.get()));
  Send(*button, kUp, 110, 60, kLeft);
  // A drag button's release ends a drag that never started, too.
  Send(*button, kUp, 110, 60, kRight);
  EXPECT_EQ(events.Take(), "click dragend");
}

// The press goes through the desktop, and the button is deleted while it is still being dragged.
// The move and release that follow must find no entry for it, since a leftover one would make the
// desktop call a freed widget.
TEST_F(ButtonTest, ButtonDeletedDuringItsDragLeavesTheDraggedList) {
  CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
  desktop->ResizeXY(1024, 768);
  auto* button = new CButtonWidget(desktop, CRect<int>(100, 50, 40, 20), false, "b", "button");
  button->SetDraggable(true);
  button->onDrag.Connect(&recorder, &CSlotRecorder::Drag, recorder.holder);
  auto press = Mouse(kDown, 110, 60, kLeft);
  desktop->HandleEvent(press);
  ASSERT_TRUE(vemo::ui::IsDraggedWidget(button));

  delete button;
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(button));
  auto move = Mouse(kMove, 300, 300, kLeft);
  desktop->HandleEvent(move);
  auto release = Mouse(kUp, 300, 300, kLeft);
  desktop->HandleEvent(release);
  EXPECT_EQ(events.Take(), "");
}

// Both moves land outside the button's rectangle at that moment: (150, 100) is below and right of
// the button at (100, 50). They reach it only because it is on the dragged list. With the grab
// offset of -10, the corner ends at 300 - 10 = 290 and 200 - 10 = 190.
TEST_F(ButtonTest, DraggedThroughTheDesktopTheButtonFollowsThePointer) {
  CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
  desktop->ResizeXY(1024, 768);
  auto* button = new CButtonWidget(desktop, CRect<int>(100, 50, 40, 20), false, "b", "button");
  button->SetDraggable(true);
  button->onDrag.Connect(static_cast<vemo::ui::CWidget*>(button), &vemo::ui::CWidget::MoveByXY,
                         recorder.holder);
  recorder.Connect0(button->onDragEnd, &CSlotRecorder::DragEnd);
  recorder.Connect0(button->onClick, &CSlotRecorder::Click);
  for (const auto& [type, x, y] : std::vector<std::tuple<int, int, int>>{
           {kDown, 110, 60}, {kMove, 150, 100}, {kMove, 300, 200}, {kUp, 300, 200}}) {
    auto event = Mouse(type, x, y, kLeft);
    desktop->HandleEvent(event);
  }
  EXPECT_EQ(button->GetRect(), CRect<int>(290, 190, 40, 20));
  // The release reaches it from the dragged list and again through the tree.
  EXPECT_EQ(events.Take(), "click dragend dragend");
}

// Repeats the button checks for signals that carry an identifier. The slots record the signal's
// name followed by the id, as in "down7"; onDrag passes its two offsets and onDragEnd passes
// nothing.
class ModifiedButtonTest : public ButtonTest {
 protected:
  std::unique_ptr<CModifiedButtonWidget> MakeModified(int id) {
    auto button = std::make_unique<CModifiedButtonWidget>(nullptr, CRect<int>(100, 50, 40, 20),
                                                          false, "m", "modified", id);
    button->onMouseOver.Connect(&recorder, &CSlotRecorder::OverId, recorder.holder);
    button->onMouseOut.Connect(&recorder, &CSlotRecorder::OutId, recorder.holder);
    button->onMouseDown.Connect(&recorder, &CSlotRecorder::DownId, recorder.holder);
    button->onMouseUp.Connect(&recorder, &CSlotRecorder::UpId, recorder.holder);
    button->onClick.Connect(&recorder, &CSlotRecorder::ClickId, recorder.holder);
    button->onDoubleClick.Connect(&recorder, &CSlotRecorder::DoubleId, recorder.holder);
    button->onDrag.Connect(&recorder, &CSlotRecorder::Drag, recorder.holder);
    recorder.Connect0(button->onDragEnd, &CSlotRecorder::DragEnd);
    sprites.journal.Take();
    return button;
  }
};

// On release the click comes before the mouse-up signal, so a click slot runs first. A leave
// between press and release drops both of them.
TEST_F(ModifiedButtonTest, EverySignalCarriesTheIdInOrder) {
  struct Case {
    const char* name;
    std::vector<MouseStep> steps;
    const char* signals;
  };
  const Case cases[] = {
      {"click",
       {{kEnter, 0}, {kDown, kLeft}, {kUp, kLeft}, {kLeave, 0}},
       "over7 down7 click7 up7 out7"},
      {"press, leave, release", {{kDown, kLeft}, {kLeave, kLeft}, {kUp, kLeft}}, "down7 out7"},
      {"right button", {{kDown, kRight}, {kUp, kRight}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto button = MakeModified(7);
    for (const MouseStep& step : c.steps) Send(*button, step.type, 110, 60, step.buttons);
    EXPECT_EQ(events.Take(), c.signals);
  }

  // Both presses happen without moving the clock, so they count as a pair. The second press
  // signals down before double, and double clicks are on here without a call to
  // SetDoubleClickEnabled.
  InstallClock();
  auto button = MakeModified(7);
  for (int i = 0; i < 2; ++i) {
    Send(*button, kDown, 110, 60, kLeft);
    Send(*button, kUp, 110, 60, kLeft);
  }
  EXPECT_EQ(events.Take(), "down7 click7 up7 down7 double7 click7 up7");
}

// The offsets are signed: 125 - 10 - 100 = 15 and 40 - 10 - 50 = -20. The id 3 does not appear
// among them.
TEST_F(ModifiedButtonTest, DragOffsetsReachATwoIntSlot) {
  auto button = MakeModified(3);
  button->SetDraggable(true);
  button->SetDragButtons(kRight);
  Send(*button, kDown, 110, 60, kRight);
  Send(*button, kMove, 125, 40, kRight);
  Send(*button, kUp, 125, 40, kRight);
  EXPECT_EQ(events.Take(), "drag15,-20 dragend");
}

TEST_F(ModifiedButtonTest, SelectedStateChangesTheEnterAndLeaveLooks) {
  auto button = MakeModified(1);
  button->SetSelected(true);
  // Setting the same state again must not start the look a second time, so one select_mouse_out is
  // expected for the two calls.
  button->SetSelected(true);
  EXPECT_EQ(TakeLooks(sprites, "modified"), "select_mouse_out");
  Send(*button, kEnter, 110, 60, 0);
  Send(*button, kDown, 110, 60, kLeft);
  Send(*button, kUp, 110, 60, kLeft);
  Send(*button, kLeave, 200, 60, 0);
  // Only the enter and leave looks have a selected form; press and release use the ordinary ones.
  // The click also leaves the selection as it was.
  EXPECT_EQ(TakeLooks(sprites, "modified"),
            "select_mouse_over mouse_button_down mouse_button_up select_mouse_out");
  EXPECT_TRUE(button->IsSelected());
  button->SetSelected(false);
  Send(*button, kEnter, 110, 60, 0);
  // Deselecting switches to the plain mouse_out look at once, before any mouse event, and the
  // following enter then uses the plain mouse_over.
  EXPECT_EQ(TakeLooks(sprites, "modified"), "mouse_out mouse_over");
}

}  // namespace
