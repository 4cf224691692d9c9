// The desktop: key repeat on a fake clock, the focus on left presses, the
// dragged widgets' broadcast, clamping of children and the world-sized
// desktop of a program that does not use screen coordinates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uitesting.h"
#include "vemo/ui/desktopwidget.h"

namespace {

using vemo::CRect;
using vemo::ui::CDesktopWidget;
using vemo::ui::CKeyboardEvent;
using vemo::ui::IEvent;
using vemo_test::CRecordingWidget;

class DesktopTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    clock = InstallClock();
    desktop = CDesktopWidget::GetSingletonPtr();
    desktop->ResizeXY(1024, 768);
    holder = new CRecordingWidget(&events, desktop, CRect<int>(0, 0, 100, 100), "holder");
    holder->TakeFocusEvents();
    vemo::ui::SetFocusedWidget(holder);
  }

  void Key(int type, int key, char character = 0) {
    CKeyboardEvent event(type, key, static_cast<unsigned char>(character));
    desktop->HandleEvent(event);
  }

  // Runs the key repeat every 10 ms up to `until`; returns the times of the
  // passes that sent something, with what they sent.
  std::vector<std::string> RunRepeatUntil(unsigned int until) {
    std::vector<std::string> passes;
    while (clock->now < until) {
      clock->now += 10;
      desktop->UpdateKeyRepeat();
      const std::string sent = events.Take();
      if (!sent.empty()) passes.push_back(std::to_string(clock->now) + ": " + sent);
    }
    return passes;
  }

  vemo_test::CFakeClock* clock = nullptr;
  CDesktopWidget* desktop = nullptr;
  CRecordingWidget* holder = nullptr;
};

TEST_F(DesktopTest, HeldKeyRepeatsAfter650MsInPassesAtLeast26MsApart) {
  Key(IEvent::event_key_down, 97, 'a');
  EXPECT_EQ(events.Take(), "holder:6#97'a'");
  const std::vector<std::string> passes = RunRepeatUntil(1000);
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes.front(), "660: holder:6#97'a'");
  unsigned int previous = 0;
  for (const std::string& pass : passes) {
    const unsigned int at = static_cast<unsigned int>(std::stoul(pass));
    EXPECT_GT(at, 650u) << pass;
    if (previous != 0) {
      EXPECT_GE(at - previous, 26u) << pass;
    }
    EXPECT_EQ(pass.substr(pass.find(':')), ": holder:6#97'a'");
    previous = at;
  }
  EXPECT_EQ(passes.size(), 12u);

  // The release stops the repeats at once and reaches the holder.
  Key(IEvent::event_key_up, 97, 'a');
  EXPECT_EQ(events.Take(), "holder:7#97'a'");
  EXPECT_TRUE(RunRepeatUntil(1200).empty());
}

TEST_F(DesktopTest, WakingWhenTheRepeatSaysSendsWhatPollingEachMillisecondSends) {
  // The same held keys, once polled every millisecond and once woken only
  // when MillisecondsUntilKeyRepeat says, as the main loop does.
  std::vector<std::string> runs[2];
  for (int waking = 0; waking < 2; ++waking) {
    SCOPED_TRACE(waking);
    if (waking) {
      TearDown();
      SetUp();
    }
    events.Take();
    EXPECT_EQ(desktop->MillisecondsUntilKeyRepeat(), ~0u);  // nothing held
    Key(IEvent::event_key_down, 97, 'a');
    clock->now = 40;
    Key(IEvent::event_key_down, 98, 'b');
    events.Take();
    while (clock->now < 800) {
      desktop->UpdateKeyRepeat();
      const std::string sent = events.Take();
      if (!sent.empty()) runs[waking].push_back(std::to_string(clock->now) + ": " + sent);
      const unsigned int wait = waking ? desktop->MillisecondsUntilKeyRepeat() : 1u;
      ASSERT_GT(wait, 0u);
      ASSERT_NE(wait, ~0u);
      clock->now += wait;
    }
    Key(IEvent::event_key_up, 97);
    Key(IEvent::event_key_up, 98);
    EXPECT_EQ(desktop->MillisecondsUntilKeyRepeat(), ~0u);
  }
  ASSERT_FALSE(runs[0].empty());
  EXPECT_EQ(runs[1], runs[0]);
}

TEST_F(DesktopTest, KeysRepeatIndependentlyInKeyCodeOrder) {
  Key(IEvent::event_key_down, 120, 'x');
  clock->now = 100;
  Key(IEvent::event_key_down, 98, 'b');
  events.Take();
  std::vector<std::string> passes = RunRepeatUntil(770);
  ASSERT_GE(passes.size(), 2u);
  EXPECT_EQ(passes.front(), "680: holder:6#120'x'");
  EXPECT_EQ(passes.back(), "770: holder:6#98'b' holder:6#120'x'");

  // Releasing one leaves the other repeating.
  Key(IEvent::event_key_up, 120);
  events.Take();
  passes = RunRepeatUntil(830);
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes.back(), "830: holder:6#98'b'");
}

TEST_F(DesktopTest, StrayKeyUpOrFocusLossDoNotStopLaterRepeats) {
  // Releases of keys never pressed, and of codes beyond the table, still
  // reach the holder but do not count.
  Key(IEvent::event_key_up, 50);
  Key(IEvent::event_key_up, 50);
  Key(IEvent::event_key_up, 400);
  EXPECT_EQ(events.Take(), "holder:7#50 holder:7#50 holder:7#400");
  EXPECT_EQ(desktop->GetHeldKeyCount(), 0);

  Key(IEvent::event_key_down, 100, 'd');
  Key(IEvent::event_key_down, 100, 'd');
  EXPECT_EQ(desktop->GetHeldKeyCount(), 1);
  events.Take();
  EXPECT_FALSE(RunRepeatUntil(700).empty());

  desktop->ReleaseHeldKeys();
  EXPECT_TRUE(RunRepeatUntil(1500).empty());
  Key(IEvent::event_key_down, 101, 'e');
  events.Take();
  EXPECT_EQ(RunRepeatUntil(2200).back(), "2200: holder:6#101'e'");
}

TEST_F(DesktopTest, LeftPressMovesOrTakesAwayTheFocus) {
  auto* other = new CRecordingWidget(&events, desktop, CRect<int>(200, 0, 100, 100), "other");
  other->TakeFocusEvents();
  events.Take();
  struct PressCase {
    int x;
    int buttons;
    const char* journal;
    const char* focused;
  };
  const PressCase kCases[] = {
      // A right press on empty space leaves the focus alone.
      {500, 4, "", "holder"},
      {500, 1, "holder:9@0,0", ""},
      {250, 1, "other:3@250,10/1 other:4@250,10/1 other:8@250,10", "other"},
      {50, 1, "other:2@50,10/1 holder:3@50,10/1 holder:4@50,10/1 other:9@0,0 holder:8@50,10",
       "holder"},
      // Pressing the focused widget again sends no focus event.
      {60, 1, "holder:4@60,10/1", "holder"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    auto press = Mouse(IEvent::event_mouse_button_down, c.x, 10, c.buttons);
    desktop->HandleEvent(press);
    EXPECT_EQ(events.Take(), c.journal);
    vemo::ui::CWidget* focused = vemo::ui::GetFocusedWidget();
    EXPECT_EQ(focused != nullptr ? focused->GetName() : "", c.focused);
    EXPECT_EQ(vemo::ui::IsKeyboardHolder(nullptr), focused == nullptr);
  }
}

TEST_F(DesktopTest, DraggedWidgetGetsMovesFromBroadcastAndDispatch) {
  auto* slider = new CRecordingWidget(&events, desktop, CRect<int>(300, 300, 50, 20), "slider");
  vemo::ui::AddDraggedWidget(slider);
  auto under = Mouse(IEvent::event_mouse_move, 310, 305);
  desktop->HandleEvent(under);
  EXPECT_EQ(events.Take(), "slider:1@310,305/0 slider:3@310,305/0 slider:1@310,305/0");
  auto away = Mouse(IEvent::event_mouse_move, 900, 700);
  desktop->HandleEvent(away);
  // The dispatch reaches the desktop itself, so the slider is also left.
  EXPECT_EQ(events.Take(), "slider:1@900,700/0 slider:2@900,700/0");
}

TEST_F(DesktopTest, ClampingKeepsChildrenInsideTheDesktop) {
  struct ClampCase {
    CRect<int> rect;
    int moveToX;
    CRect<int> expected;
  };
  const ClampCase kCases[] = {
      {CRect<int>(10, 10, 100, 50), -50, CRect<int>(0, 10, 100, 50)},
      {CRect<int>(0, 0, 2000, 50), 0, CRect<int>(1024 - 2000, 0, 2000, 50)},
      {CRect<int>(10, 10, 100, 50), 2000, CRect<int>(924, 10, 100, 50)},
  };
  for (const auto& c : kCases) {
    auto* child = new vemo::ui::CWidget(desktop, c.rect, false, "c", "");
    child->MoveToXY(c.moveToX, child->GetRect().y);
    EXPECT_EQ(child->GetRect(), c.expected);
    delete child;
  }
  desktop->SetClampChildren(false);
  auto* free = new vemo::ui::CWidget(desktop, CRect<int>(-50, 10, 100, 50), false, "c", "");
  EXPECT_EQ(free->GetRect(), CRect<int>(-50, 10, 100, 50));
}

TEST_F(DesktopTest, WorldDesktopWhileScreenCoordinatesAreOff) {
  vemo::ui::SetUseScreenCoordinates(false);
  const CRect<int> world(-10240, -7680, 20480, 15360);
  EXPECT_EQ(desktop->GetRect(), world);
  auto* child = new vemo::ui::CWidget(desktop, CRect<int>(10, 20, 30, 40), false, "c", "");
  // Twice: moved once only; resizes are refused.
  vemo::ui::SetUseScreenCoordinates(false);
  desktop->ResizeXY(1024, 768);
  EXPECT_EQ(desktop->GetRect(), world);
  EXPECT_EQ(child->GetRect(), CRect<int>(10, 20, 30, 40));

  // A desktop made while the flag is off starts as the world area.
  delete desktop;
  EXPECT_EQ(CDesktopWidget::GetSingletonPtr()->GetRect(), world);
  // Turning it on only stores the flag.
  vemo::ui::SetUseScreenCoordinates(true);
  EXPECT_EQ(CDesktopWidget::GetSingletonPtr()->GetRect(), world);
}

}  // namespace
