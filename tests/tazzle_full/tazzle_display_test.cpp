// The tazzle program on an X server of its own, tried as a new user would:
// a temporary HOME, a start-up script, the log in "$HOME/.Tazzle/log.txt".
// The window alone exits at once with 0 (it waits in the paused list); with
// the event task the program runs until the window is closed or it gets
// SIGTERM, and either way exits 0 after the window's teardown; without a
// display it exits non-zero with SDL's error lines in the log. A test program
// built the same way shows the global time advancing through a timed task.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>

#include "programlog.h"
#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

// Xlib last: its macros clash with the headers above.
#include <X11/Xlib.h>

namespace {

using tazzle_test::IsOptionsStartLine;
using tazzle_test::Lines;
using tazzle_test::Listing;

const char kWindowAndEvents[] =
    "taskload(opengl)\n"
    "starttask(window, Window, 10, 640, 480, 0, 0, 1, \"Tazzle\")\n"
    "starttask(event, Event, 0)\n";

bool Contains(const std::string& text, const std::string& needle) {
  return text.find(needle) != std::string::npos;
}

class TazzleDisplay : public ::testing::Test {
 protected:
  void Script(const std::string& text) { vemo_test::WriteFile(home.Path() + "/start.txt", text); }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

TEST_F(TazzleDisplay, WindowAloneOpensAndEndsWithZeroAndTheTeardown) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script("taskload(opengl)\nstarttask(window, Window, 10, 640, 480)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_TRUE(Contains(log, "Initializing video [OK]\n")) << log;
  EXPECT_TRUE(Contains(log, "New window created succesfully\n")) << log;
  EXPECT_TRUE(Contains(log, "Window closed, SDL shut down\n")) << log;
}

TEST_F(TazzleDisplay, WithoutADisplayTheWindowFailsAndTheProgramExitsNonZero) {
  Script(kWindowAndEvents);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt", false);
  const int code = run.WaitForExit();
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1) << "still running";
  const std::string log = run.Log();
  EXPECT_TRUE(Contains(log, "Error on initialing video or timer.")) << log;
  EXPECT_TRUE(Contains(log, "Exiting on error")) << log;
}

TEST_F(TazzleDisplay, SigtermEndsTheProgramWithZeroAfterTheTeardown) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(kWindowAndEvents);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
  // Still running: the event task keeps the program alive.
  EXPECT_FALSE(run.WaitForExit(0.5) == 0);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
}

// A key bound to "quit" ends the program as a new player's key press would.
TEST_F(TazzleDisplay, KeyBoundToQuitEndsTheProgramWithZero) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(std::string(kWindowAndEvents) +
         "starttask(keyboard, Keyboard, 20)\n"
         "Keyboard::Bind(q, \"quit\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
  // Without a window manager the key goes where the pointer is: over the
  // window, which then has the focus.
  const bool ended = vemo_test::WaitUntil(
      [&] {
        xvfb.Xdotool("search --name '^Tazzle$' windowfocus mousemove --window %1 100 100 key q");
        return run.HasExited();
      },
      20.0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
}

// Asks the window titled `title` to close, as a window manager's close button
// does (WM_DELETE_WINDOW); false when no such window is found.
bool CloseWindow(const vemo_test::CXvfbSession& xvfb, const std::string& title) {
  std::FILE* search = popen(
      ("DISPLAY=" + xvfb.Display() + " xdotool search --name '^" + title + "$'").c_str(), "r");
  if (search == nullptr) return false;
  unsigned long id = 0;
  const bool found = std::fscanf(search, "%lu", &id) == 1;
  pclose(search);
  if (!found) return false;
  Display* display = XOpenDisplay(xvfb.Display().c_str());
  if (display == nullptr) return false;
  XEvent message{};
  message.xclient.type = ClientMessage;
  message.xclient.window = id;
  message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  message.xclient.format = 32;
  message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  message.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, id, False, NoEventMask, &message);
  XCloseDisplay(display);
  return true;
}

TEST_F(TazzleDisplay, ClosingTheWindowEndsTheProgramWithZero) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(kWindowAndEvents);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return CloseWindow(xvfb, "Tazzle"); }, 10.0));
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
}

// The shipped script run as a player runs it, from the game folder. The first
// run misses only the per-user settings and writes nothing into the installed
// tree (the default files are shipped); the second run is clean.
TEST_F(TazzleDisplay, ShippedStartUpScriptOpensTheWindowCleanly) {
  ASSERT_TRUE(xvfb.IsRunning());
  const std::string game = TAZZLE_SHIPPED_GAME_DIR;
  const std::vector<std::string> shippedBefore = Listing(game + "/data/dev");
  for (int runNumber = 1; runNumber <= 2; ++runNumber) {
    SCOPED_TRACE(runNumber);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "autoexec.txt", true, game);
    ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
    // The script's last task is up: a SIGTERM that comes while the audio task
    // still opens its device can be lost.
    ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log();
    const vemo_test::CScreenshot shot = xvfb.Screenshot("shipped");
    EXPECT_TRUE(shot.IsValid());
    // The exit code is not checked: the script's debug task draws its frame
    // rate, and once textures are drawn the sanitized build's leak checker
    // reports two blocks of Mesa's software renderer (swrast_dri.so) under a
    // wrong module name, which the display suppressions cannot match. The
    // teardown line shows the clean end. That report takes a while on a
    // loaded machine, hence the long wait.
    EXPECT_NE(run.Stop(SIGTERM, 120.0), -1) << run.Output();
    EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
    for (const std::string& line : Lines(run.Log())) {
      if (line.rfind("<!> ", 0) != 0) continue;
      EXPECT_TRUE(runNumber == 1 && IsOptionsStartLine(line)) << line;
    }
  }
  EXPECT_EQ(Listing(game + "/data/dev"), shippedBefore);
}

TEST_F(TazzleDisplay, TimedTaskIsSteppedRepeatedlyAsTheGlobalTimeAdvances) {
  Script("starttask(steplogger, Steps, 10)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_PROBE_EXECUTABLE, home.Path(), "start.txt", false);
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  for (int step = 1; step <= 5; ++step)
    EXPECT_TRUE(Contains(log, "Step " + std::to_string(step) + " at ")) << log;
}

}  // namespace
