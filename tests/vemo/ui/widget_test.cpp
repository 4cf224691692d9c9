// The widget base: depths and sprite z, hit testing with ignore lists, leave
// and enter, focus requests, moving and resizing subtrees under the parent's
// constraint, relative construction and destruction.
#include "vemo/ui/widget.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "uitesting.h"
#include "vemo/ui/depthcontext.h"
#include "vemo/ui/focusevent.h"

namespace {

using vemo::CRect;
using vemo::CVector2;
using vemo::ui::CFocusEvent;
using vemo::ui::CWidget;
using vemo::ui::IEvent;
using vemo_test::CRecordingWidget;

// The tests build small widget trees and read two journals: the stub sprites' calls in
// sprites.journal and the received ui events in events. Children are made with new and belong to
// their parent, so a test holds just the root. Take empties a journal, and tests call it after the
// setup so that the next comparison sees the step under test alone.
class WidgetTest : public vemo_test::UiFixture {
 protected:
  // A widget with a stub sprite named after it.
  CWidget* Make(CWidget* parent, const CRect<int>& rect, const std::string& name) {
    // The name doubles as the sprite's file name, so journal entries start with the widget's name,
    // and a name beginning with "anim" gets the animated kind. The rectangle is absolute, not
    // relative to the parent.
    return new CWidget(parent, rect, false, name, name);
  }
  CRecordingWidget* Record(CWidget* parent, const CRect<int>& rect, const std::string& name) {
    // No sprite is loaded, so these widgets leave the sprite journal alone.
    return new CRecordingWidget(&events, parent, rect, name);
  }
  // "name=depth/z" for each widget, z read from its stub sprite.
  std::string Depths(const std::vector<CWidget*>& widgets) {
    std::string text;
    for (CWidget* widget : widgets) {
      if (!text.empty()) text += ' ';
      text += widget->GetName() + "=" + std::to_string(widget->GetDepth()) + "/" +
              std::to_string(widget->GetSprite()->GetZ());
    }
    return text;
  }
};

TEST_F(WidgetTest, NestedSpansPackBelowTheParentAndSetSpriteZ) {
  std::unique_ptr<CWidget> root(Make(nullptr, CRect<int>(0, 0, 100, 100), "root"));
  CWidget* back = Make(root.get(), CRect<int>(0, 0, 50, 50), "back");
  CWidget* backBack = Make(back, CRect<int>(0, 0, 10, 10), "backBack");
  CWidget* backFront = Make(back, CRect<int>(0, 0, 10, 10), "backFront");
  CWidget* front = Make(root.get(), CRect<int>(0, 0, 50, 50), "front");

  // The root has depth 25 and its children count down from there, the oldest at the back. A child
  // takes its own depth and those below it for its subtree: back holds 24 to 22, so front gets 21.
  EXPECT_EQ(Depths({back, backBack, backFront, front}),
            "back=24/24 backBack=23/23 backFront=22/22 front=21/21");
  // A span is one for the widget plus its children's spans: 1 + 3 + 1.
  EXPECT_EQ(root->GetDepthSpan(), 5);
  EXPECT_EQ(back->GetDepthSpan(), 3);
  // A widget without a parent gets no z until a sprite or context applies it.
  EXPECT_EQ(sprites.journal.Take().find("root.z"), std::string::npos);

  vemo::ui::CDepthContext raised{100, true};
  root->SetDepth(&raised);
  // The context's base 100 plus the root's own depth 25.
  EXPECT_EQ(root->GetSprite()->GetZ(), 125);
}

TEST_F(WidgetTest, NewChildIsFrontMostAndBringToFrontShiftsTheOthersBack) {
  std::unique_ptr<CWidget> root(Make(nullptr, CRect<int>(0, 0, 100, 100), "root"));
  CWidget* a = Make(root.get(), CRect<int>(), "a");
  CWidget* b = Make(root.get(), CRect<int>(), "b");
  CWidget* c = Make(root.get(), CRect<int>(), "c");
  CWidget* d = Make(root.get(), CRect<int>(), "d");
  EXPECT_EQ(Depths({a, b, c, d}), "a=24/24 b=23/23 c=22/22 d=21/21");

  // Give the back-most child a span of 2, then bring it to the front.
  CWidget* aChild = Make(a, CRect<int>(), "aChild");
  // The new grandchild takes 23, so b, c and d each move one step forward.
  EXPECT_EQ(Depths({a, aChild, b, c, d}), "a=24/24 aChild=23/23 b=22/22 c=21/21 d=20/20");
  a->BringToFront();
  // The child list runs from front to back.
  EXPECT_EQ(root->GetChildren().front(), a);
  // The subtree moves as one block: b, c and d close the gap from 24 down, and a with its child
  // takes 21 and 20.
  EXPECT_EQ(Depths({b, c, d, a, aChild}), "b=24/24 c=23/23 d=22/22 a=21/21 aChild=20/20");
  EXPECT_EQ(root->GetDepthSpan(), 6);
}

TEST_F(WidgetTest, DestructionDeletesTheSubtreeAndPacksTheSiblings) {
  std::unique_ptr<CWidget> root(Make(nullptr, CRect<int>(0, 0, 100, 100), "root"));
  CWidget* a = Make(root.get(), CRect<int>(), "a");
  CWidget* b = Make(root.get(), CRect<int>(), "b");
  Make(b, CRect<int>(), "b1");
  Make(b, CRect<int>(), "b2");
  CWidget* c = Make(root.get(), CRect<int>(), "c");
  // The span of b is 3, from 23 to 21, which pushes c to 20.
  EXPECT_EQ(Depths({a, b, c}), "a=24/24 b=23/23 c=20/20");
  sprites.journal.Take();

  // Deleting a child directly is allowed: it takes its own children along and unlinks itself from
  // the root, so the root's later destruction does not reach it again.
  delete b;
  const std::string journal = sprites.journal.Take();
  for (const char* gone : {"~b2", "~b1", "~b"}) EXPECT_NE(journal.find(gone), std::string::npos);
  // The three depths of b are free again, and c moves from 20 to 23.
  EXPECT_EQ(Depths({a, c}), "a=24/24 c=23/23");
  EXPECT_EQ(root->GetDepthSpan(), 3);

  // Removing a widget that is not a child changes nothing.
  CWidget stranger;
  root->RemoveChild(&stranger);
  EXPECT_EQ(root->GetChildren().size(), 2u);
}

TEST_F(WidgetTest, PressGoesToTheFirstWidgetUnderThePointerThatDoesNotIgnoreIt) {
  struct IgnoreCase {
    const char* name;
    bool frontIgnores;
    bool behindExists;
    const char* pressGoesTo;
  };
  const IgnoreCase kCases[] = {
      {"front takes it", false, true, "front"},
      {"behind takes it", true, true, "behind"},
      {"parent takes it", true, false, "parent"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Clears the hovered widget and the focus, so no case depends on the one before.
    vemo_test::ResetUiState();
    std::unique_ptr<CRecordingWidget> parent(Record(nullptr, CRect<int>(0, 0, 200, 200), "parent"));
    if (c.behindExists) Record(parent.get(), CRect<int>(0, 0, 100, 100), "behind");
    // Made after "behind", which puts it in front where the two overlap.
    CRecordingWidget* front = Record(parent.get(), CRect<int>(0, 0, 50, 50), "front");
    if (c.frontIgnores) front->SetEventIgnored(IEvent::event_mouse_button_down, true);
    events.Take();

    auto press = Mouse(IEvent::event_mouse_button_down, 10, 10, 1);
    parent->HandleEvent(press);
    const std::string journal = events.Take();
    // Searched for, not compared as a whole, because an enter event can stand in the journal next
    // to the press.
    EXPECT_NE(journal.find(std::string(c.pressGoesTo) + ":4@10,10/1"), std::string::npos)
        << journal;
    // A widget ignoring presses still gets moves.
    auto move = Mouse(IEvent::event_mouse_move, 12, 10);
    parent->HandleEvent(move);
    // The ignore list works per event type: type 1, the move, still reaches the front widget.
    EXPECT_NE(events.Take().find("front:1@12,10"), std::string::npos);
  }
}

TEST_F(WidgetTest, LeaveAndEnterComeBeforeTheMoveOnlyWhenTheWidgetChanges) {
  std::unique_ptr<CRecordingWidget> root(Record(nullptr, CRect<int>(0, 0, 300, 100), "root"));
  Record(root.get(), CRect<int>(0, 0, 100, 100), "a");
  Record(root.get(), CRect<int>(100, 0, 100, 100), "b");
  struct MoveCase {
    int x;
    const char* journal;
  };
  // Type 3 is enter, 2 is leave and 1 is the move itself. Crossing from a to b sends the leave
  // first, with the new position. At 170 there is no enter, because b stayed hovered while the
  // pointer was outside the root.
  const MoveCase kCases[] = {
      {10, "a:3@10,0/1 a:1@10,0/1"},
      {20, "a:1@20,0/1"},
      {150, "a:2@150,0/1 b:3@150,0/1 b:1@150,0/1"},
      {160, "b:1@160,0/1"},
      // Outside the root: no leave, and b stays hovered.
      {500, ""},
      {170, "b:1@170,0/1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    auto move = Mouse(IEvent::event_mouse_move, c.x, 0, 1);
    root->HandleEvent(move);
    EXPECT_EQ(events.Take(), c.journal);
  }
  EXPECT_EQ(vemo::ui::GetHoveredWidget(), root->FindByName("b"));
}

TEST_F(WidgetTest, FocusRequestGoesToTheFirstWidgetThatTakesFocus) {
  std::unique_ptr<CRecordingWidget> root(Record(nullptr, CRect<int>(0, 0, 200, 200), "root"));
  CRecordingWidget* input = Record(root.get(), CRect<int>(0, 0, 100, 100), "input");
  // Lies over the input and ignores focus, as widgets do by default, so a request at (10, 10) has
  // to pass on to the input beneath.
  CRecordingWidget* cover = Record(input, CRect<int>(0, 0, 50, 50), "cover");
  input->TakeFocusEvents();

  CFocusEvent missed(IEvent::event_focus_gained, 150, 150);
  root->HandleEvent(missed);
  // At (150, 150) there is just the root, which ignores focus too, so the request stays unhandled.
  EXPECT_FALSE(missed.handled);

  CFocusEvent request(IEvent::event_focus_gained, 10, 10);
  root->HandleEvent(request);
  EXPECT_TRUE(request.handled);
  // Type 8 is the gain, and it keeps the request's position.
  EXPECT_EQ(events.Take(), "input:8@10,10");
  EXPECT_EQ(vemo::ui::GetFocusedWidget(), input);
  EXPECT_TRUE(vemo::ui::IsKeyboardHolder(input));

  // Landing on the focused widget only sets the flag.
  CFocusEvent again(IEvent::event_focus_gained, 60, 60);
  root->HandleEvent(again);
  EXPECT_TRUE(again.handled);
  EXPECT_EQ(events.Take(), "");

  // SetFocus sends lost to the holder and gained at (0, 0), asking no list.
  root->SetFocus(cover);
  // The loss (9) comes before the gain (8). The cover gets the gain although it still ignores
  // focus events, which a request through HandleEvent would have respected.
  EXPECT_EQ(events.Take(), "input:9@0,0 cover:8@0,0");
  EXPECT_EQ(vemo::ui::GetFocusedWidget(), cover);
}

TEST_F(WidgetTest, MovingAndResizingCarryTheSubtreeAndItsSprites) {
  std::unique_ptr<CWidget> root(Make(nullptr, CRect<int>(0, 0, 1000, 1000), "root"));
  CWidget* panel = Make(root.get(), CRect<int>(100, 50, 200, 100), "panel");
  // With the relative flag set, (10, 10) is added to the panel's (100, 50).
  CWidget* label = new CWidget(panel, CRect<int>(10, 10, 20, 20), true, "label", "label");
  EXPECT_EQ(label->GetRect(), CRect<int>(110, 60, 20, 20));
  sprites.journal.Take();

  panel->MoveByXY(5, -5);
  // The parent's sprite is updated before the child's, and position and size are both written even
  // though this is just a move.
  EXPECT_EQ(sprites.journal.Take(),
            "panel.pos=105,45 panel.size=200x100 label.pos=115,55 label.size=20x20");
  panel->MoveByXY(0, 0);
  panel->ResizeXY(200, 100);
  // A move by zero and a resize to the same size stop early and do not touch the sprites.
  EXPECT_EQ(sprites.journal.Take(), "");

  EXPECT_TRUE(root->FindDeepestAt(CVector2<int>(116, 56)) == label);
  // The right edge is not part of the rectangle: a root of width 1000 ends at x = 999.
  EXPECT_TRUE(root->FindDeepestAt(CVector2<int>(1000, 56)) == nullptr);

  // A sprite of the animated kind keeps its frames' size.
  CWidget* icon = Make(panel, CRect<int>(105, 45, 10, 10), "animIcon");
  sprites.journal.Take();
  icon->ResizeXY(30, 30);
  // The resize writes the position again but no size.
  EXPECT_EQ(sprites.journal.Take(), "animIcon.pos=105,45");

  // The search goes below the direct children: the icon belongs to the panel.
  EXPECT_TRUE(root->FindByName("animIcon") == icon);
}

// A parent that keeps its children inside itself, or refuses every move.
class CConstrainingWidget : public CWidget {
 public:
  CConstrainingWidget(const CRect<int>& rect, bool refuse)
      : CWidget(nullptr, rect, false, "box", ""), m_refuse(refuse) {}
  // Receives the rectangle a child asks for and returns the one it gets, so returning the child's
  // present rectangle refuses the change.
  CRect<int> ConstrainChildRect(const CRect<int>& rect) override {
    if (m_refuse) return frozen;
    return vemo::ui::ClampRectInside(rect, GetRect());
  }
  CRect<int> frozen;

 private:
  bool m_refuse;
};

TEST_F(WidgetTest, ParentConstraintLimitsMovesAndARefusedMoveLeavesTheChildren) {
  CConstrainingWidget box(CRect<int>(0, 0, 100, 100), false);
  CWidget* child = Make(&box, CRect<int>(10, 10, 20, 20), "child");
  CWidget* grandChild = Make(child, CRect<int>(12, 12, 5, 5), "grandChild");
  child->MoveByXY(500, 0);
  // x = 510 is cut to 100 - 20 = 80.
  EXPECT_EQ(child->GetRect(), CRect<int>(80, 10, 20, 20));
  // The grandchild follows by the 70 pixels the child really moved, not by the 500 asked for: 12 +
  // 70 = 82.
  EXPECT_EQ(grandChild->GetRect(), CRect<int>(82, 12, 5, 5));

  CConstrainingWidget refusing(CRect<int>(0, 0, 100, 100), true);
  // Has to match the rectangle of the child made next, so that its position is the same before and
  // after the refused move.
  refusing.frozen = CRect<int>(10, 10, 20, 20);
  CWidget* stuck = Make(&refusing, CRect<int>(10, 10, 20, 20), "stuck");
  CWidget* stuckChild = Make(stuck, CRect<int>(12, 12, 5, 5), "stuckChild");
  sprites.journal.Take();
  stuck->MoveByXY(30, 30);
  EXPECT_EQ(stuck->GetRect(), CRect<int>(10, 10, 20, 20));
  EXPECT_EQ(stuckChild->GetRect(), CRect<int>(12, 12, 5, 5));
  // With no actual shift, neither the widget nor its child writes to a sprite.
  EXPECT_EQ(sprites.journal.Take(), "");
}

TEST_F(WidgetTest, IgnoreListKeepsOneEntryAndFocusIsIgnoredByDefault) {
  CWidget widget;
  EXPECT_TRUE(widget.IsEventIgnored(IEvent::event_focus_gained));
  EXPECT_TRUE(widget.IsEventIgnored(IEvent::event_focus_lost));
  widget.SetEventIgnored(IEvent::event_mouse_move, true);
  widget.SetEventIgnored(IEvent::event_mouse_move, true);
  // One removal undoes two additions, because a type is listed at most once.
  widget.SetEventIgnored(IEvent::event_mouse_move, false);
  EXPECT_FALSE(widget.IsEventIgnored(IEvent::event_mouse_move));
  // Taking out a type that was not listed is harmless.
  widget.SetEventIgnored(IEvent::event_key_down, false);
  EXPECT_FALSE(widget.IsEventIgnored(IEvent::event_key_down));
}

TEST_F(WidgetTest, ScreenContextDrawsWithoutCameraAndEmptyFileGivesNoSprite) {
  std::unique_ptr<CWidget> root(Make(nullptr, CRect<int>(0, 0, 10, 10), "root"));
  // The 0 comes from the screen coordinates the fixture turns on. No z is written for a widget
  // without a parent.
  EXPECT_EQ(sprites.journal.Take(), "root.camera=0 root.pos=0,0 root.size=10x10");
  CWidget* bare = new CWidget(root.get(), CRect<int>(1, 1, 2, 2), false, "bare", "");
  EXPECT_FALSE(bare->GetSprite());
  // Moving must work without a sprite, since the rectangle belongs to the widget.
  bare->MoveByXY(1, 1);
  EXPECT_EQ(bare->GetRect(), CRect<int>(2, 2, 2, 2));
}

TEST_F(WidgetTest, DestroyingFocusedOrHoveredWidgetClearsTheGlobalState) {
  std::unique_ptr<CRecordingWidget> root(Record(nullptr, CRect<int>(0, 0, 100, 100), "root"));
  CRecordingWidget* input = Record(root.get(), CRect<int>(0, 0, 50, 50), "input");
  // Focus, hover and drag are all put on the same widget, so that its destructor has every global
  // reference to clear.
  root->SetFocus(input);
  auto move = Mouse(IEvent::event_mouse_move, 10, 10);
  root->HandleEvent(move);
  vemo::ui::AddDraggedWidget(input);
  ASSERT_EQ(vemo::ui::GetHoveredWidget(), input);

  delete input;
  EXPECT_EQ(vemo::ui::GetFocusedWidget(), nullptr);
  EXPECT_TRUE(vemo::ui::IsKeyboardHolder(nullptr));
  EXPECT_EQ(vemo::ui::GetHoveredWidget(), nullptr);
  // The pointer is dangling by now; it is compared as an address and not followed.
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(input));
}

}  // namespace

namespace {

TEST_F(WidgetTest, SetParentMovesTheWidgetUnderTheNewParentsConstraint) {
  std::unique_ptr<CWidget> oldParent(Make(nullptr, CRect<int>(0, 0, 100, 100), "old"));
  // x = -40 lies outside the old parent, which does not constrain its children.
  CWidget* moving = Make(oldParent.get(), CRect<int>(-40, 10, 20, 20), "moving");
  Make(oldParent.get(), CRect<int>(), "stays");
  auto* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  // A fresh desktop is 0 x 0 and clamps its children, so it needs its size before the widget
  // arrives.
  desktop->ResizeXY(1024, 768);

  moving->SetParent(desktop);
  EXPECT_EQ(moving->GetParent(), desktop);
  EXPECT_EQ(oldParent->GetChildren().size(), 1u);
  // The remaining child moves up from 23 to the depth that became free.
  EXPECT_EQ(oldParent->GetChildren().front()->GetDepth(), 24);
  // The desktop clamps x from -40 to 0; y and the size already fit.
  EXPECT_EQ(moving->GetRect(), CRect<int>(0, 10, 20, 20));
  EXPECT_EQ(moving->GetDepth(), 24);
  // Depth and sprite z are worked out anew under the desktop, where the widget is the first child.
  EXPECT_EQ(moving->GetSprite()->GetZ(), 24);
}

}  // namespace
