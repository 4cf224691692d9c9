// The UI task on a display of its own: window, event, keyboard and ui tasks
// and a probe widget at (100, 100, 200, 100) of the 1024 x 768 desktop. A
// click inside it reaches the widget as a press at the internal position and
// gives it the focus; a click outside takes the focus away again.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

const char kScript[] =
    "taskload(opengl)\n"
    "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
    "starttask(event, Event, 0)\n"
    "starttask(keyboard, Keyboard, 20)\n"
    "starttask(ui, UI, 30)\n"
    "starttask(uiprobe, Probe, 40)\n";

// Moves the pointer to a place of the window (in window pixels) and clicks
// the left button there.
int ClickInWindow(const vemo_test::CXvfbSession& xvfb, int x, int y) {
  return xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + std::to_string(x) + " " +
                      std::to_string(y) + " sleep 0.2 click 1");
}

TEST(UiTaskDisplay, ClickReachesTheWidgetAndAClickOutsideTakesTheFocusAway) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_UI_PROBE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Probe ready, sprite at 100,100,200,100")) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();

  // The window shows the 1024 x 768 desktop in 640 x 480 pixels: (125, 94)
  // is about (200, 150) inside the widget.
  ASSERT_TRUE(vemo_test::WaitUntil([&] {
    ClickInWindow(xvfb, 125, 94);
    return run.WaitForLogLine("Probe focus 8", 1.0);
  })) << run.Log();
  const std::string log = run.Log();
  const std::string::size_type press = log.find("Probe mouse 4 at ");
  ASSERT_NE(press, std::string::npos) << log;
  int x = 0, y = 0, buttons = 0;
  ASSERT_EQ(std::sscanf(log.c_str() + press, "Probe mouse 4 at %d,%d buttons %d", &x, &y, &buttons),
            3)
      << log;
  EXPECT_NEAR(x, 200, 2) << log;
  EXPECT_NEAR(y, 150, 2) << log;
  EXPECT_EQ(buttons, 1);
  EXPECT_NE(log.find("Probe mouse 5 at "), std::string::npos) << log;

  ASSERT_EQ(ClickInWindow(xvfb, 500, 400), 0);
  EXPECT_TRUE(run.WaitForLogLine("Probe focus 9", 10.0)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
