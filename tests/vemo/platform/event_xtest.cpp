// The event task on a real X server, with the window at 1280 x 720 (viewport
// 960 x 720 behind bars 160 pixels wide): pointer positions from xdotool
// arrive in internal coordinates, a click arrives as the masks of button 1,
// and a cursor change through the event bridge (the mouse hardware the task
// installs) shows the hand on the X server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platformsession.h"
#include "vemo/tasks/eventbridge.h"

// Xlib last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

namespace {

class CMouseJournal : public vemo::IMouseListener {
 public:
  CMouseJournal() { vemo::CEventBridge::GetSingletonPtr()->AddMouseListener(this); }
  ~CMouseJournal() override { vemo::CEventBridge::GetSingletonPtr()->RemoveMouseListener(this); }
  void OnMouseMove(int x, int y) override {
    lastX = x;
    lastY = y;
  }
  void OnMouseButtonDown(int mask) override { buttons.push_back("down " + std::to_string(mask)); }
  void OnMouseButtonUp(int mask) override { buttons.push_back("up " + std::to_string(mask)); }
  int lastX = -9999;
  int lastY = -9999;
  std::vector<std::string> buttons;
};

class EventDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(session.xvfb.IsRunning());
    session.Execute("taskload(opengl)");
    session.Execute("starttask(window, Window, 10, 1280, 720)");
    session.Execute("starttask(event, Event, 0)");
    ASSERT_NE(session.Window(), nullptr);
    ASSERT_NE(session.Events(), nullptr);
    // Let the window's first events (expose, focus) pass.
    session.PumpUntil([] { return false; }, 0.3);
  }

  bool MoveTo(int x, int y, int expectedX, int expectedY) {
    session.xvfb.Xdotool("mousemove " + std::to_string(x) + " " + std::to_string(y));
    return session.PumpUntil([&] { return mouse.lastX == expectedX && mouse.lastY == expectedY; },
                             5.0);
  }

  vemo_test::CPlatformSession session;
  CMouseJournal mouse;
};

TEST_F(EventDisplay, PointerPositionsArriveInInternalCoordinates) {
  EXPECT_TRUE(MoveTo(640, 360, 512, 384)) << mouse.lastX << "," << mouse.lastY;
  EXPECT_TRUE(MoveTo(160, 0, 0, 0)) << mouse.lastX << "," << mouse.lastY;
  // The window's last pixel: (1120, 720) itself lies one past the window.
  EXPECT_TRUE(MoveTo(1119, 719, 1022, 766)) << mouse.lastX << "," << mouse.lastY;
  EXPECT_TRUE(MoveTo(80, 100, -85, 106)) << "over the left bar";
}

TEST_F(EventDisplay, ClickArrivesAsMaskOneDownThenUp) {
  ASSERT_TRUE(MoveTo(640, 360, 512, 384));
  session.xvfb.Xdotool("click 1");
  EXPECT_TRUE(session.PumpUntil([&] { return mouse.buttons.size() >= 2; }, 5.0));
  EXPECT_EQ(mouse.buttons, (std::vector<std::string>{"down 1", "up 1"}));
}

TEST_F(EventDisplay, CursorChangeShowsTheHandOnTheServer) {
  ASSERT_TRUE(MoveTo(640, 360, 512, 384));
  vemo::CTaskEventOpenGL* events = session.Events();
  vemo::CEventBridge::GetSingletonPtr()->SetCursor(4);
  vemo::CEventBridge::GetSingletonPtr()->SetCursor(4);
  EXPECT_EQ(events->GetCursorsBuilt(), 1) << "the same type twice builds one cursor";
  session.PumpUntil([] { return false; }, 0.2);

  Display* display = XOpenDisplay(session.xvfb.Display().c_str());
  ASSERT_NE(display, nullptr);
  XFixesCursorImage* image = XFixesGetCursorImage(display);
  ASSERT_NE(image, nullptr);
  int left = image->width, right = -1, top = image->height, bottom = -1;
  for (int y = 0; y < image->height; ++y)
    for (int x = 0; x < image->width; ++x) {
      if ((image->pixels[y * image->width + x] >> 24) == 0) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  EXPECT_EQ(right - left + 1, 17);
  EXPECT_EQ(bottom - top + 1, 21);
  EXPECT_EQ(image->xhot - left, 5);
  EXPECT_EQ(image->yhot - top, 0);
  XFree(image);
  XCloseDisplay(display);

  // Outside 0..9: a warning, and the hand stays.
  vemo::CEventBridge::GetSingletonPtr()->SetCursor(10);
  EXPECT_EQ(events->GetCursorType(), 4);
}

}  // namespace
