// The tazzle program's start against displays that misbehave: an X server that
// refuses its first connections (as a loaded one does) and one that stops
// answering between the program's display check and the dialog toolkit, made
// by a gate in front of a real Xvfb; and a dialog toolkit platform named in
// QT_QPA_PLATFORM that cannot start, with and without a display. The program
// either opens its window or ends with its own status 1 and its lines; never
// by a signal (a signal reads as 128 + its number, SIGABRT as 134).
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <string>

#include "support/xconnectiongate.h"
#include "support/xvfbsession.h"
#include "tazzle_full/programdisplay.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::Contains;
using tazzle_test::WindowAndEvents;

// Sets an environment variable for the programs started while it lives.
class CScopedEnv {
 public:
  CScopedEnv(const char* name, const std::string& value) : m_name(name) {
    setenv(name, value.c_str(), 1);
  }
  ~CScopedEnv() { unsetenv(m_name); }
  CScopedEnv(const CScopedEnv&) = delete;
  CScopedEnv& operator=(const CScopedEnv&) = delete;

 private:
  const char* m_name;
};

class TazzleStart : public tazzle_test::CProgramOnDisplay {};

// The program's connections in order: its display check (one per try while
// they are refused, six at most), then (when the check found the display and
// the toolkit is to use it) the dialog toolkit's, then SDL's video start: its
// look for the display (one per try while they are refused), then its own
// connection. A check refused for a moment finds the display on a later try,
// and the toolkit runs on xcb; refused through SDL's first try, the window
// opens on a later one; the toolkit falls back to offscreen when the display
// stops answering after the check. No DISPLAY in the environment but the
// gate's, and no platform chosen but offscreen in the last case (the failure
// seen under load: SDL's own connection refused), as a player starts the game.
TEST_F(TazzleStart, TheWindowOpensOnALaterTryWhenTheDisplayRefusesItsFirstConnections) {
  ASSERT_TRUE(xvfb.IsRunning());
  struct SCase {
    const char* name;
    const char* qtPlatform;  // null: none named
    int forwardedFirst;      // connections let through before the refusals
    int refused;             // connections refused after them
    int checkTry;            // the check's try that finds the display; 0: none
    bool toolkitFallsBack;
    int sdlTry;              // SDL's try that starts its video
    const char* sdlError;    // SDL's error on its first try when that failed
  };
  const SCase kCases[] = {
      {"refused to the check's first two tries", nullptr, 0, 2, 3, false, 1, ""},
      {"refused from the check's first try to SDL's first look", nullptr, 0, 7, 0, false, 2,
       "No available video device"},
      {"answers the check, then refuses the toolkit and SDL's first look", nullptr, 1, 2, 1, true,
       2, "No available video device"},
      {"answers the check and SDL's look, refuses SDL's own connection", "offscreen", 2, 1, 1,
       false, 2, "Couldn't open X11 display"},
  };
  Script(WindowAndEvents());
  for (const SCase& c : kCases) {
    SCOPED_TRACE(c.name);
    vemo_test::CXConnectionGate gate(xvfb.Display(), [&c](int connection) {
      return connection < c.forwardedFirst || connection >= c.forwardedFirst + c.refused;
    });
    ASSERT_TRUE(gate.IsListening());
    CScopedEnv display("TAZZLE_TEST_NO_DISPLAY", gate.Display());
    if (c.qtPlatform != nullptr) setenv("TAZZLE_TEST_QT_PLATFORM", c.qtPlatform, 1);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt", false);
    unsetenv("TAZZLE_TEST_QT_PLATFORM");
    ASSERT_TRUE(run.WaitForLogLine("Event pump started", 120.0)) << run.Output();
    const std::string log = run.Log();
    EXPECT_EQ(Contains(log, "No X display: none answers at DISPLAY " + gate.Display() +
                                " (6 tries in "),
              c.checkTry == 0)
        << log;
    EXPECT_EQ(Contains(log, "The X display answered on try "), c.checkTry > 1) << log;
    if (c.checkTry > 1) {
      EXPECT_TRUE(Contains(log, "The X display answered on try " + std::to_string(c.checkTry) +
                                    " of 6, after "))
          << log;
    }
    if (c.sdlTry == 1) {
      EXPECT_TRUE(Contains(log, "Initializing video [OK]\n")) << log;
      EXPECT_FALSE(Contains(log, "SDL's video did not start")) << log;
    } else {
      EXPECT_TRUE(
          Contains(log, "SDL's video did not start (try 1 of 6): " + std::string(c.sdlError)))
          << log;
      EXPECT_TRUE(Contains(log, "Initializing video [OK] on try 2 of 6, after ")) << log;
    }
    // Refused after the check, the toolkit takes the list's offscreen.
    EXPECT_EQ(Contains(log,
                       "The dialogs' toolkit could not start on \"xcb\" and runs on "
                       "\"offscreen\""),
              c.toolkitFallsBack)
        << log;
    EXPECT_EQ(gate.Refused(), c.refused);
    // The window is on the real server behind the gate.
    EXPECT_TRUE(
        vemo_test::WaitUntil([&] { return xvfb.Xdotool("search --name '^Tazzle$'") == 0; }, 30.0));
    EXPECT_EQ(run.Stop(SIGTERM, 60.0), 0) << run.Output();
    EXPECT_FALSE(Contains(run.Output(), "Sanitizer")) << run.Output();
    EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
  }
}

// A display that never lets the program in, answering each connection as
// refused or dropping it unanswered: the check and SDL's video start are each
// tried six times, then the program ends with its message and 1. A dropped
// connection can leave the program writing into a closed socket (SIGPIPE,
// 141); the runs are repeated to give that a chance.
TEST_F(TazzleStart, ADisplayThatRefusesEveryConnectionEndsTheProgramWithItsMessage) {
  ASSERT_TRUE(xvfb.IsRunning());
  struct SCase {
    const char* name;
    bool drop;
    int runs;
  };
  const SCase kCases[] = {{"refused", false, 1}, {"dropped", true, 4}};
  Script(WindowAndEvents());
  for (const SCase& c : kCases) {
    for (int runNumber = 1; runNumber <= c.runs; ++runNumber) {
      SCOPED_TRACE(std::string(c.name) + ", run " + std::to_string(runNumber));
      vemo_test::CXConnectionGate gate(
          xvfb.Display(), [](int) { return false; }, c.drop);
      ASSERT_TRUE(gate.IsListening());
      CScopedEnv display("TAZZLE_TEST_NO_DISPLAY", gate.Display());
      vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt", false);
      EXPECT_EQ(run.WaitForExit(120.0), 1) << run.Output();
      const std::string log = run.Log();
      EXPECT_TRUE(Contains(log, "SDL's video did not start (try 5 of 6)")) << log;
      EXPECT_TRUE(Contains(log, "Gave up after 6 tries in ")) << log;
      EXPECT_TRUE(Contains(log, "The window could not be opened; the program ends.")) << log;
      EXPECT_TRUE(Contains(run.Output(), "The window could not be opened; the program ends."))
          << run.Output();
      EXPECT_FALSE(Contains(run.Output(), "Sanitizer")) << run.Output();
      // The check's six tries, then one connection per try of SDL's.
      EXPECT_TRUE(Contains(log, "No X display: none answers at DISPLAY " + gate.Display() +
                                    " (6 tries in "))
          << log;
      EXPECT_EQ(gate.Refused(), 12);
    }
  }
}

// QT_QPA_PLATFORM naming a platform whose plugin is not installed (wayland) or
// one that cannot start here (eglfs, no DRM device): with a display the
// toolkit runs on xcb and the game starts; without one the program ends with
// its own lines and 1.
TEST_F(TazzleStart, AToolkitPlatformThatCannotStartIsSetAsideWithAndWithoutADisplay) {
  ASSERT_TRUE(xvfb.IsRunning());
  Script(WindowAndEvents());
  const char* const kPlatforms[] = {"wayland", "eglfs"};
  for (const char* platform : kPlatforms) {
    for (const bool withDisplay : {true, false}) {
      SCOPED_TRACE(std::string(platform) + (withDisplay ? " with a display" : " without"));
      CScopedEnv qt("TAZZLE_TEST_QT_PLATFORM", platform);
      vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), "start.txt", withDisplay);
      const std::string setAside = "QT_QPA_PLATFORM: \"" + std::string(platform) + "\" is not used";
      if (withDisplay) {
        ASSERT_TRUE(run.WaitForLogLine("Event pump started", 120.0)) << run.Output();
        EXPECT_TRUE(Contains(run.Log(), setAside + " (the game's window is on X11); the "
                                                   "dialogs' toolkit tries \"xcb;offscreen\""))
            << run.Log();
        // Qt is on xcb, the first of its list, and the window is open.
        EXPECT_FALSE(Contains(run.Log(), "The dialogs' toolkit could not start")) << run.Log();
        EXPECT_TRUE(Contains(run.Log(), "CALLING REFRESHWINDOW()")) << run.Log();
        EXPECT_EQ(run.Stop(SIGTERM, 60.0), 0) << run.Output();
        EXPECT_TRUE(Contains(run.Log(), "Window closed, SDL shut down\n")) << run.Log();
      } else {
        EXPECT_EQ(run.WaitForExit(120.0), 1) << run.Output();
        const std::string output = run.Output();
        EXPECT_TRUE(Contains(output, "No X display: DISPLAY is not set.")) << output;
        EXPECT_TRUE(Contains(output, "The window could not be opened; the program ends."))
            << output;
        EXPECT_TRUE(Contains(run.Log(), setAside + " (there is no X display)")) << run.Log();
        EXPECT_TRUE(Contains(run.Log(), "Gave up after 1 try in ")) << run.Log();
      }
      EXPECT_FALSE(Contains(run.Output(), "Sanitizer")) << run.Output();
    }
  }
}

}  // namespace
