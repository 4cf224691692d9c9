// The global UI state: the dragged list and its broadcast, the keyboard
// holder, and the screen-coordinate flag before the desktop exists.
#include "vemo/ui/uistate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "uitesting.h"
#include "vemo/gfx/camera.h"

namespace {

using vemo::CRect;
using vemo::ui::CMouseEvent;
using vemo::ui::IEvent;
using vemo::ui::IEventBase;

// A receiver that writes its name and may act during its call.
class CReceiver : public IEventBase {
 public:
  CReceiver(vemo_test::CJournal* journal, std::string name)
      : m_journal(journal), m_name(std::move(name)) {}
  // The drag broadcast calls OnMouseEvent directly, so this answer plays no part in these tests.
  bool HandleEvent(IEvent&) override { return false; }
  void OnMouseEvent(CMouseEvent&) override {
    // The name is written before the hook runs, so the journal shows the call even when the hook
    // takes this receiver off the list.
    m_journal->Add(m_name);
    // Calling an empty std::function throws, and receivers without an action have one.
    if (onEvent) onEvent();
  }
  std::function<void()> onEvent;

 private:
  vemo_test::CJournal* m_journal;
  std::string m_name;
};

class UiStateTest : public vemo_test::UiFixture {};

TEST_F(UiStateTest, DraggedListBroadcastSurvivesReceiversLeaving) {
  CReceiver a(&events, "a"), b(&events, "b"), c(&events, "c");
  struct BroadcastCase {
    const char* name;
    std::function<void()> aDoes;
    const char* journal;
    bool bStays;
  };
  // A receiver that leaves during its own call must not make the next one be skipped, and one
  // taken out before its turn must not be called, although it was on the list when the broadcast
  // began.
  const BroadcastCase kCases[] = {
      {"a leaves itself", [&] { vemo::ui::RemoveDraggedWidget(&a); }, "a b c", true},
      {"a takes b out", [&] { vemo::ui::RemoveDraggedWidget(&b); }, "a c", false},
      {"a empties the list",
       [&] {
         vemo::ui::RemoveDraggedWidget(&a);
         vemo::ui::RemoveDraggedWidget(&b);
         vemo::ui::RemoveDraggedWidget(&c);
       },
       "a", false},
  };
  for (const auto& kase : kCases) {
    SCOPED_TRACE(kase.name);
    for (CReceiver* r : {&a, &b, &c}) {
      // Added twice on purpose: the list holds one entry per receiver, so the journal shows each
      // name once and a single removal below is enough.
      vemo::ui::AddDraggedWidget(r);
      vemo::ui::AddDraggedWidget(r);
    }
    a.onEvent = kase.aDoes;
    CMouseEvent move(IEvent::event_mouse_move, 1, 2, 0, nullptr);
    vemo::ui::SendToDraggedWidgets(move);
    EXPECT_EQ(events.Take(), kase.journal);
    EXPECT_EQ(vemo::ui::IsDraggedWidget(&b), kase.bStays);
    // Cleared so that the later broadcast runs no removal of its own.
    a.onEvent = nullptr;
    for (CReceiver* r : {&a, &b, &c}) vemo::ui::RemoveDraggedWidget(r);
    // Removing a receiver that is no longer listed does nothing.
    vemo::ui::RemoveDraggedWidget(&a);
    vemo::ui::SendToDraggedWidgets(move);
    EXPECT_EQ(events.Take(), "");
  }
}

TEST_F(UiStateTest, ReceiverGivesBackKeyboardAndDragWhenItDies) {
  // Asking with null answers whether nobody holds the keyboard.
  EXPECT_TRUE(vemo::ui::IsKeyboardHolder(nullptr));
  {
    // The block ends the receiver's life while it still holds the keyboard and is being dragged.
    CReceiver holder(&events, "holder");
    vemo::ui::SetKeyboardHolder(&holder);
    vemo::ui::AddDraggedWidget(&holder);
    EXPECT_FALSE(vemo::ui::IsKeyboardHolder(nullptr));
    EXPECT_TRUE(vemo::ui::IsKeyboardHolder(&holder));
    // A release by someone other than the holder leaves the holder in place.
    vemo::ui::ReleaseKeyboardHolder(nullptr);
    EXPECT_TRUE(vemo::ui::IsKeyboardHolder(&holder));
  }
  EXPECT_TRUE(vemo::ui::IsKeyboardHolder(nullptr));
  CMouseEvent move(IEvent::event_mouse_move, 1, 2, 0, nullptr);
  // Were the dead receiver still listed, this would call into a destroyed object.
  vemo::ui::SendToDraggedWidgets(move);
  EXPECT_EQ(events.Take(), "");

  vemo::ui::CWidget widget;
  vemo::ui::SetFocusedWidget(&widget);
  // Setting the focused widget hands it the keyboard as well, and clearing the focus takes both
  // back.
  EXPECT_EQ(vemo::ui::GetKeyboardHolder(), &widget);
  vemo::ui::SetFocusedWidget(nullptr);
  EXPECT_TRUE(vemo::ui::IsKeyboardHolder(nullptr));
  EXPECT_EQ(vemo::ui::GetFocusedWidget(), nullptr);
}

TEST_F(UiStateTest, ScreenCoordinatesOffBeforeTheDesktopExistsMakesTheWorldDesktop) {
  ASSERT_FALSE(vemo::ui::CDesktopWidget::HasInstance());
  EXPECT_EQ(vemo::ui::GetUiSettings().defaultDesktopWidth, 1024);
  EXPECT_EQ(vemo::ui::GetUiSettings().defaultDesktopHeight, 768);
  // Has to come before the first use of the desktop, which is made at that moment and takes its
  // size from this flag.
  vemo::ui::SetUseScreenCoordinates(false);
  EXPECT_FALSE(vemo::ui::UsesScreenCoordinates());
  // Twenty times the default size, centred on the origin: 1024 * 20 = 20480, starting at -10240,
  // and 768 * 20 = 15360, starting at -7680.
  EXPECT_EQ(vemo::ui::CDesktopWidget::GetSingletonPtr()->GetRect(),
            CRect<int>(-10240, -7680, 20480, 15360));
}

TEST_F(UiStateTest, PositionsGoThroughTheCameraWhileScreenCoordinatesAreOff) {
  // A camera that shifts the scene by (1000, 0).
  class CShiftCamera : public vemo::CCameraNull {
   public:
    // Turns the pointer's (10, 10) into (1010, 10), which lies inside the widget at x = 1000.
    vemo::CVector2<int> InverseTransform(const vemo::CVector2<int>& p) const override {
      return vemo::CVector2<int>(p.x + 1000, p.y);
    }
  } camera;
  vemo::ui::SetUseScreenCoordinates(false);
  auto* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  auto* widget =
      new vemo_test::CRecordingWidget(&events, desktop, CRect<int>(1000, 0, 50, 50), "w");
  Gfx::SetCamera(&camera);
  auto press = Mouse(IEvent::event_mouse_button_down, 10, 10, 1);
  desktop->HandleEvent(press);
  // The camera is a local object, so it must be taken out before the test returns. The press
  // brings an enter (3) ahead of it (4), since the widget was not hovered yet.
  Gfx::SetCamera(nullptr);
  // The event keeps the engine's position; the hit test used the scene's.
  EXPECT_EQ(events.Take(), "w:3@10,10/1 w:4@10,10/1");
  (void)widget;
}

}  // namespace
