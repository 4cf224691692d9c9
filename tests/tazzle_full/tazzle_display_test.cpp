// The tazzle program on an X server of its own, tried as a new user would:
// a temporary HOME, a start-up script, the log in "$HOME/.Tazzle/log.txt".
// The window alone exits at once with 0 (it waits in the paused list); with
// the event task the program runs until the window is closed or it gets
// SIGTERM, and either way exits 0 after the window's teardown; without a
// display (none named, or none answering) it exits non-zero with its own
// line and SDL's error lines in the log, and never by a crash. A SIGTERM at
// any moment of the start-up, or the window task stopped while the game
// runs, ends it with 0. A test program built the same way shows the global
// time advancing through a timed task.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "programlog.h"
#include "support/xvfbsession.h"
#include "tazzle_full/programdisplay.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

// Xlib last: its macros clash with the headers above.
#include <X11/Xlib.h>

namespace {

using tazzle_test::IsOptionsStartLine;
using tazzle_test::Lines;
using tazzle_test::Listing;

using tazzle_test::Contains;
using tazzle_test::WindowAndEvents;

class TazzleDisplay : public tazzle_test::CProgramOnDisplay {};

TEST_F(TazzleDisplay, WindowAloneOpensAndEndsWithZeroAndTheTeardown) {
  ASSERT_TRUE(xvfb.IsRunning());
  // The size alone: the window keeps its own mode and caption.
  tazzle_test::SPlatformTasks tasks;
  tasks.title.clear();
  tasks.keepRunningWithoutFocus = false;
  tasks.event = false;
  tasks.mouse = false;
  tasks.gfx = false;
  Script(tazzle_test::PlatformTasks(tasks));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  EXPECT_EQ(run.WaitForExit(), 0) << run.Output();
  const std::string log = run.Log();
  EXPECT_TRUE(Contains(log, "Initializing video [OK]\n")) << log;
  EXPECT_TRUE(Contains(log, "New window created succesfully\n")) << log;
  EXPECT_TRUE(Contains(log, "Window closed, SDL shut down\n")) << log;
}

TEST_F(TazzleDisplay, WithoutADisplayTheWindowFailsAndTheProgramExitsNonZero) {
  Script(WindowAndEvents());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt", false);
  const int code = run.WaitForExit();
  EXPECT_NE(code, 0);
  EXPECT_NE(code, -1) << "still running";
  const std::string log = run.Log();
  EXPECT_TRUE(Contains(log, "Error on initialing video or timer.")) << log;
  EXPECT_TRUE(Contains(log, "Exiting on error")) << log;
}

// The whole shipped start-up with no X server, as a player may start it:
// DISPLAY unset or naming a display where no server listens, and neither
// Qt's platform nor SDL's video driver chosen. Every task starts, none may
// draw into the window that is not there. The program's own failure code
// (a signal reads as 128 + its number; a sanitizer's report of a crash
// also exits 1, hence the look at the output), its own lines, no terminal
// control sequence (SDL's text-mode drivers) and the graphics teardown.
TEST_F(TazzleDisplay, WithoutADisplayTheShippedStartUpExitsWithItsErrorAndNoCrash) {
  // A display number no server has taken.
  int unused = 170;
  std::error_code ignored;
  while (std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(unused), ignored) ||
         std::filesystem::exists("/tmp/.X" + std::to_string(unused) + "-lock", ignored))
    ++unused;
  const std::string kNoServer = ":" + std::to_string(unused);
  struct Case {
    const char* display;  // null: DISPLAY unset
    const char* line;
  };
  const Case kCases[] = {
      {nullptr, "No X display: DISPLAY is not set."},
      {kNoServer.c_str(), "No X display: none answers at DISPLAY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    if (c.display != nullptr) setenv("TAZZLE_TEST_NO_DISPLAY", c.display, 1);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "autoexec.txt", false,
                               TAZZLE_SHIPPED_GAME_DIR);
    unsetenv("TAZZLE_TEST_NO_DISPLAY");
    EXPECT_EQ(run.WaitForExit(120.0), 1) << run.Output();
    const std::string output = run.Output();
    EXPECT_FALSE(Contains(output, "Sanitizer")) << output;
    EXPECT_FALSE(Contains(output, "\x1b")) << output;
    EXPECT_TRUE(Contains(output, c.line)) << output;
    EXPECT_TRUE(Contains(output, "The window could not be opened; the program ends.")) << output;
    const std::string log = run.Log();
    EXPECT_TRUE(Contains(log, c.line)) << log;
    EXPECT_TRUE(Contains(log, "Error on initialing video or timer.")) << log;
    EXPECT_TRUE(Contains(log, "The window could not be opened; the program ends.")) << log;
    EXPECT_TRUE(Contains(log, "GfxShutDown complete\n")) << log;
  }
}

TEST_F(TazzleDisplay, SigtermEndsTheProgramWithZeroAfterTheTeardown) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(WindowAndEvents());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt");
  ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
  // Still running: the event task keeps the program alive.
  EXPECT_FALSE(run.WaitForExit(0.5) == 0);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
}

// Whether the program has its own handler of SIGTERM in place (SigCgt in
// /proc/<pid>/status); before that the signal's default ends it at once.
bool CatchesSigterm(pid_t pid) {
  std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (status == nullptr) return false;
  char line[256];
  unsigned long long caught = 0;
  bool found = false;
  while (!found && std::fgets(line, sizeof line, status) != nullptr)
    found = std::sscanf(line, "SigCgt: %llx", &caught) == 1;
  std::fclose(status);
  return found && (caught & (1ULL << (SIGTERM - 1))) != 0;
}

// The shipped start-up stopped at moments all through it: right when the
// program has taken the signal over, a little later while the script still
// starts SDL, the window and the game, and once the event pump runs. Each
// run ends with 0 and the window's teardown (the bound only catches a run
// that goes on).
TEST_F(TazzleDisplay, SigtermAtAnyMomentOfTheStartUpEndsTheProgramWithZero) {
  ASSERT_TRUE(xvfb.IsRunning());
  struct SMoment {
    const char* name;
    double secondsAfterTakingTheSignal;
    bool afterThePump;
  };
  const SMoment kMoments[] = {
      {"at once", 0.0, false},
      {"0.05 s", 0.05, false},
      {"0.15 s", 0.15, false},
      {"0.3 s", 0.3, false},
      {"after the pump started", 0.0, true},
  };
  for (const SMoment& moment : kMoments) {
    SCOPED_TRACE(moment.name);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "autoexec.txt", true,
                               TAZZLE_SHIPPED_GAME_DIR);
    if (moment.afterThePump) {
      ASSERT_TRUE(run.WaitForLogLine("Event pump started")) << run.Log();
    } else {
      ASSERT_TRUE(vemo_test::WaitUntil(
          [&] { return CatchesSigterm(run.Pid()) || run.HasExited(); }, 30.0));
      ASSERT_FALSE(run.HasExited()) << run.Output();
      std::this_thread::sleep_for(std::chrono::duration<double>(moment.secondsAfterTakingTheSignal));
    }
    const bool pumpRan = Contains(run.Log(), "Event pump started");
    EXPECT_EQ(run.Stop(SIGTERM, 60.0), 0) << "pump ran before: " << pumpRan << "\n" << run.Output();
    EXPECT_FALSE(Contains(run.Output(), "Sanitizer")) << run.Output();
  }
}

// "stoptask(Window)" typed while the game runs (here bound to a key, the
// path a line of the developer console takes too): nothing is drawn into
// the window that is gone, and the game ends cleanly with 0.
TEST_F(TazzleDisplay, StoppingTheWindowTaskWhileTheGameRunsEndsItWithZero) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script("load(autoexec.txt)\nKeyboard::Bind(q, \"stoptask(Window)\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]")) << run.Log();
  const bool ended = vemo_test::WaitUntil(
      [&] {
        xvfb.Xdotool("search --name '^Tazzle$' windowfocus mousemove --window %1 100 100 key q");
        return run.HasExited() || Contains(run.Log(), "Window closed, SDL shut down");
      },
      60.0);
  EXPECT_TRUE(ended);
  EXPECT_EQ(run.WaitForExit(60.0), 0) << run.Output();
  EXPECT_FALSE(Contains(run.Output(), "Sanitizer")) << run.Output();
  EXPECT_TRUE(Contains(run.Log(), "The window is gone: quitting\n")) << run.Log();
}

// A key bound to "quit" ends the program as a new player's key press would.
TEST_F(TazzleDisplay, KeyBoundToQuitEndsTheProgramWithZero) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(WindowAndEvents() +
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
  Script(WindowAndEvents());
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
