// The window: its frame laid out by expressions, edges and resize cursors,
// resizing from edges under the minimum size, maximise and restore, raising
// on a press and the close request.
#include "vemo/ui/windowwidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "uitesting.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/uimouse.h"

namespace {

using vemo::CRect;
using vemo::CVector2;
using vemo::ui::CDesktopWidget;
using vemo::ui::CWidget;
using vemo::ui::CWindowWidget;
using vemo::ui::IEvent;

constexpr int kMove = IEvent::event_mouse_move;
constexpr int kDown = IEvent::event_mouse_button_down;
constexpr int kUp = IEvent::event_mouse_button_up;
constexpr int kLeft = 1;

// The base fixture is set up first, then the desktop gets a fixed 1024 by 768 size, which the
// maximise tests read back as the window's rectangle. The window starts at (10, 10) with size 400
// by 200, so it covers x 10 to 409 and y 10 to 209; the pointer positions in the tests are picked
// from these numbers.
class WindowTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    desktop = CDesktopWidget::GetSingletonPtr();
    desktop->ResizeXY(1024, 768);
    window = new CWindowWidget(desktop, CRect<int>(10, 10, 400, 200), false, "window",
                               "data/gui/background.png");
  }
  // Through the desktop, as the UI task sends it.
  void Send(int type, int x, int y, int buttons = 0) {
    vemo::ui::CMouseEvent event(type, x, y, buttons, &mouse);
    desktop->HandleEvent(event);
  }
  // Leaves the left button held at the target, so the caller has to send the release. The first
  // move, without a button, brings the pointer over the starting point before the press.
  void Drag(int fromX, int fromY, int toX, int toY) {
    Send(kMove, fromX, fromY);
    Send(kDown, fromX, fromY, kLeft);
    Send(kMove, toX, toY, kLeft);
  }

  CDesktopWidget* desktop = nullptr;
  CWindowWidget* window = nullptr;
  vemo_test::CCursorMouse mouse;
};

TEST_F(WindowTest, FrameIsLaidOutOverTheWindowAndFollowsIt) {
  struct Case {
    const char* name;
    CWidget* part;
    CRect<int> rect;
    CRect<int> afterResize;
  };
  // The parts keep fixed distances to the window's edges. The close button starts 25 left of the
  // right edge: 10 + 400 - 25 = 385, and after the move and resize 50 + 300 - 25 = 325. The client
  // area is inset by 2 at the sides and 22 at the top, and is 24 lower in height than the window:
  // 200 - 24 = 176.
  const Case cases[] = {
      {"title bar", window->GetTitleBar(), {12, 12, 396, 20}, {52, 32, 296, 20}},
      {"maximize", window->GetMaximizeButton(), {360, 12, 20, 20}, {300, 32, 20, 20}},
      {"close", window->GetCloseButton(), {385, 12, 20, 20}, {325, 32, 20, 20}},
      {"client area", window->GetClientArea(), {12, 32, 396, 176}, {52, 52, 296, 126}},
  };
  for (const Case& c : cases) EXPECT_EQ(c.part->GetRect(), c.rect) << c.name;
  window->MoveToXY(50, 30);
  window->ResizeXY(300, 150);
  for (const Case& c : cases) EXPECT_EQ(c.part->GetRect(), c.afterResize) << c.name;
  EXPECT_EQ(sprites.made.count("data/gui/titlebar.png"), 1u);
  EXPECT_EQ(sprites.made.count("data/gui/maximize.png"), 1u);
  EXPECT_EQ(sprites.made.count("data/gui/close.png"), 1u);
}

TEST_F(WindowTest, EdgesAndCursorsOfTheBorder) {
  struct Case {
    CVector2<int> point;
    int edges;
    int cursor;
  };
  // Edges are bits that add up at corners: 1 left, 2 right, 4 top, 8 bottom, so (11, 25) gives 1 +
  // 4 = 5. That point is 15 below the top, so a corner reaches further along the side than the
  // border is thick; x = 13 is already off it. The right side is exclusive: 10 + 400 = 410 is
  // outside. Opposite corners share a cursor, 8 for 5 and 10, 9 for 6 and 9.
  const Case cases[] = {
      {{11, 100}, 1, 6},  {{11, 25}, 5, 8},   {{409, 205}, 10, 8}, {{200, 11}, 4, 7},
      {{200, 100}, 0, 0}, {{408, 100}, 2, 6}, {{408, 15}, 6, 9},   {{15, 208}, 9, 9},
      {{200, 209}, 8, 7}, {{9, 100}, 0, 0},   {{410, 100}, 0, 0},  {{13, 100}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.point.x) + "," + std::to_string(c.point.y));
    EXPECT_EQ(window->EdgesAt(c.point), c.edges);
    EXPECT_EQ(window->CursorAt(c.point), c.cursor);
  }

  // Moves over the border switch the cursor; off it the arrow comes back.
  Send(kMove, 11, 100);
  Send(kMove, 11, 25);
  Send(kMove, 200, 100);
  // A second move off the border adds nothing to the record: the arrow, 1, is set once on leaving
  // the edge and not again.
  Send(kMove, 200, 150);
  EXPECT_EQ(mouse.Take(), "6 8 1");
}

TEST_F(WindowTest, ResizingFromAnEdgeStopsAtTheMinimumSize) {
  struct Case {
    const char* name;
    CVector2<int> press;
    std::vector<std::pair<CVector2<int>, CRect<int>>> moves;
  };
  // The opposite edge stays put while the size is held at 100 by 50 or more. Pulling the left edge
  // to 400 would leave about 11 of width, so x stops at 410 - 100 = 310. The left edge keeps the
  // one pixel between press and edge, 111 - 1 = 110, whereas the right and bottom follow the
  // pointer itself: 509 - 10 = 499 and 305 - 10 = 295.
  const Case cases[] = {
      {"left edge",
       {11, 100},
       {{{111, 100}, {110, 10, 300, 200}}, {{400, 100}, {310, 10, 100, 200}}}},
      {"right edge", {408, 100}, {{{50, 100}, {10, 10, 100, 200}}}},
      {"bottom right corner", {409, 205}, {{{509, 305}, {10, 10, 499, 295}}}},
      {"top edge below the minimum", {200, 11}, {{{200, 300}, {10, 160, 400, 50}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same rectangle, because the one before left the window resized.
    window->MoveToXY(10, 10);
    window->ResizeXY(400, 200);
    Send(kMove, c.press.x, c.press.y);
    Send(kDown, c.press.x, c.press.y, kLeft);
    for (const auto& [point, rect] : c.moves) {
      Send(kMove, point.x, point.y, kLeft);
      EXPECT_EQ(window->GetRect(), rect);
    }
    Send(kUp, c.moves.back().first.x, c.moves.back().first.y, kLeft);
    EXPECT_FALSE(vemo::ui::IsDraggedWidget(window));
  }
  // The last case left the window at (10, 160) with height 50, so the client area shrinks to 50 -
  // 24 = 26 and starts at 160 + 22 = 182.
  EXPECT_EQ(window->GetClientArea()->GetRect(), CRect<int>(12, 182, 396, 26));
}

TEST_F(WindowTest, ReleaseRestoresTheArrowEvenOnTheEdge) {
  Drag(11, 100, 111, 100);
  EXPECT_EQ(window->GetRect(), CRect<int>(110, 10, 300, 200));
  // Drops the cursors recorded during the drag, so the next check sees the release alone.
  mouse.Take();
  // The left edge is now at 110, so the pointer at 111 is still on the border. The release sets
  // the arrow all the same, and the resize cursor returns with the next move.
  Send(kUp, 111, 100, kLeft);
  EXPECT_EQ(mouse.Take(), "1");
  Send(kMove, 111, 101);
  EXPECT_EQ(mouse.Take(), "6");
  // A leave restores too.
  Send(kMove, 600, 600);
  EXPECT_EQ(mouse.Take(), "1");
}

TEST_F(WindowTest, MaximizeCoversTheParentAndRestoreIsExact) {
  auto* back = new CWindowWidget(desktop, CRect<int>(500, 300, 200, 100), false, "back", "");
  // Puts the window in front first, so that finding the other one there at the end shows that the
  // press raised it.
  window->BringToFront();
  ASSERT_EQ(desktop->GetChildren().front(), window);

  // The maximize button: press and release on it.
  Send(kMove, 365, 20);
  Send(kDown, 365, 20, kLeft);
  Send(kUp, 365, 20, kLeft);
  EXPECT_TRUE(window->IsMaximized());
  EXPECT_EQ(window->GetRect(), CRect<int>(0, 0, 1024, 768));
  EXPECT_EQ(window->GetCloseButton()->GetRect(), CRect<int>(999, 2, 20, 20));

  // Resize cursors still show, but a press on the border resizes nothing.
  mouse.Take();
  Send(kMove, 1, 400);
  EXPECT_EQ(mouse.Take(), "6");
  Send(kDown, 1, 400, kLeft);
  Send(kMove, 200, 400, kLeft);
  Send(kUp, 200, 400, kLeft);
  EXPECT_EQ(window->GetRect(), CRect<int>(0, 0, 1024, 768));

  // The maximize button has moved with the frame: 1024 - 50 = 974, so x = 980 hits it.
  Send(kMove, 980, 10);
  Send(kDown, 980, 10, kLeft);
  Send(kUp, 980, 10, kLeft);
  EXPECT_FALSE(window->IsMaximized());
  EXPECT_EQ(window->GetRect(), CRect<int>(10, 10, 400, 200));
  EXPECT_EQ(window->GetClientArea()->GetRect(), CRect<int>(12, 32, 396, 176));

  // A press anywhere in the back window raises it.
  Send(kMove, 600, 350);
  Send(kDown, 600, 350, kLeft);
  Send(kUp, 600, 350, kLeft);
  EXPECT_EQ(desktop->GetChildren().front(), back);
}

TEST_F(WindowTest, DoubleClickOnTheTitleBarTogglesMaximize) {
  vemo_test::CFakeClock* clock = InstallClock();
  for (bool expected : {true, false}) {
    // Both times are computed before the clock changes. The clicks of a pair are 100 apart and
    // count as a double click; the next pair begins 1000 later, so its first click is not joined
    // to the previous one. The point (100, 15) lies on the title bar in both states.
    for (unsigned int time : {clock->now + 1000, clock->now + 1100}) {
      clock->now = time;
      Send(kMove, 100, 15);
      Send(kDown, 100, 15, kLeft);
      Send(kUp, 100, 15, kLeft);
    }
    EXPECT_EQ(window->IsMaximized(), expected);
  }
  EXPECT_EQ(window->GetRect(), CRect<int>(10, 10, 400, 200));
}

TEST_F(WindowTest, CloseClickSetsTheRequestForGood) {
  EXPECT_FALSE(window->IsCloseRequested());
  // The second round shows that another click does not take the request back, and that the window
  // is still there to receive it.
  for (int i = 0; i < 2; ++i) {
    Send(kMove, 390, 20);
    Send(kDown, 390, 20, kLeft);
    Send(kUp, 390, 20, kLeft);
    EXPECT_TRUE(window->IsCloseRequested());
  }
  EXPECT_EQ(window->GetRect(), CRect<int>(10, 10, 400, 200));
}

TEST_F(WindowTest, WindowWithoutParentMaximizesInPlace) {
  CWindowWidget lonely(nullptr, CRect<int>(5, 5, 200, 100), false, "lonely", "");
  // With no parent there is no area to cover: the state changes and resizing is turned off, but
  // the rectangle stays as it was.
  lonely.ToggleMaximize();
  EXPECT_TRUE(lonely.IsMaximized());
  EXPECT_FALSE(lonely.IsResizable());
  EXPECT_EQ(lonely.GetRect(), CRect<int>(5, 5, 200, 100));
  lonely.ToggleMaximize();
  EXPECT_EQ(lonely.GetRect(), CRect<int>(5, 5, 200, 100));
}

}  // namespace
