// The developer aid in the tazzle program, on an X server of its own with a
// temporary HOME, run from the game folder (where the window pictures are) in
// a window as big as the widget desktop, so that screen pixels are desktop
// positions. The frame-rate box shows its text at the top left; f12 opens the
// "Dev-tool" window at (10, 10, 400, 200) with the newest log lines at the
// bottom of its console; a typed line runs on Return and lands in the log
// with its answer; Up brings it back; the close button closes the window.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

using vemo_test::CScreenshot;

const char kScript[] =
    "taskload(opengl)\n"
    "starttask(window, Window, 10, 1024, 768, 0, 0, 1, \"Tazzle\")\n"
    "starttask(event, Event, 0)\n"
    "starttask(keyboard, Keyboard, 20)\n"
    "starttask(mouse, Mouse, 20)\n"
    "starttask(ui, UI, 30)\n"
    "starttask(debug, Debug, 1)\n"
    "Keyboard::Bind(f12, \"Debug::ToggleConsole()\")\n"
    "starttask(gfx, Gfx, 1000)\n";

// The window's frame and its parts in desktop pixels.
constexpr int kLeft = 10;
constexpr int kTop = 10;
constexpr int kRight = 409;
constexpr int kBottom = 209;
// The console shows the log above the 20-pixel input line of the client area
// (12, 32, 396, 176).
constexpr int kConsoleTop = 32;
constexpr int kInputTop = 188;
// The typed text starts 4 pixels inside the client area, where the cursor of
// an empty line stands; its glyphs reach past this column.
constexpr int kAfterCursor = 19;

int Difference(const CScreenshot::SRgb& a, const CScreenshot::SRgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The first and last columns of row y that differ from the desktop colour
// at the screen's right end; -1 when none does.
int FirstOffDesktop(const CScreenshot& shot, int y) {
  const CScreenshot::SRgb desk = shot.At(shot.width - 1, y);
  for (int x = 0; x < shot.width; ++x)
    if (Difference(shot.At(x, y), desk) > 30) return x;
  return -1;
}
int LastOffDesktop(const CScreenshot& shot, int y) {
  const CScreenshot::SRgb desk = shot.At(shot.width - 1, y);
  for (int x = shot.width - 1; x >= 0; --x)
    if (Difference(shot.At(x, y), desk) > 30) return x;
  return -1;
}

// The console's dark ink on the light paper.
bool IsInk(const CScreenshot::SRgb& p) {
  return p.r < 110 && p.g < 110 && p.b < 120;
}
int InkIn(const CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += IsInk(shot.At(x, y)) ? 1 : 0;
  return count;
}
// Pixels that differ between two shots in a region.
int Changed(const CScreenshot& a, const CScreenshot& b, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += Difference(a.At(x, y), b.At(x, y)) > 40 ? 1 : 0;
  return count;
}

class DebugDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
    // The game shows the frame-rate box only with its developer's option.
    vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/debugoptions.xml",
                         "<DebugOptions><runningDebug>1</runningDebug></DebugOptions>\n");
    run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                         home.Path() + "/start.txt", true,
                                         TAZZLE_SHIPPED_GAME_DIR));
    ASSERT_TRUE(run->WaitForLogLine("Event pump started")) << run->Log();
    ASSERT_TRUE(run->WaitForLogLine("New window created succesfully")) << run->Log();
    // Without a window manager the keys go where the pointer is; the window
    // then has the focus, which the console's repainting needs.
    xvfb.Xdotool("search --name '^Tazzle$' windowfocus mousemove 700 600");
  }
  // The exit code is not checked, and the wait is long: once textures are
  // drawn, the sanitized build's leak checker reports two blocks of Mesa's
  // software renderer under a wrong module name (the display suppressions
  // cannot match it), and that report takes a while on a loaded machine.
  void TearDown() override {
    if (run) {
      EXPECT_NE(run->Stop(SIGTERM, 120.0), -1) << run->Output();
    }
  }
  // The whole typed line: the input line's picture (with more than `ink`
  // pixels of ink) no longer changes between two shots once the program has
  // taken every typed key.
  CScreenshot ShotWhenTheInputLineSettles(const std::string& name, int ink) {
    CScreenshot previous;
    return ShotWhen(name, [&](const CScreenshot& s) {
      const bool settled = previous.IsValid() &&
                           Changed(s, previous, 14, 400, kInputTop, kInputTop + 20) == 0 &&
                           InkIn(s, 14, 400, kInputTop, kInputTop + 20) > ink;
      previous = s;
      return settled;
    });
  }
  // Clicks into the input line and waits for its cursor at the left margin:
  // keys typed before the program has taken the click go to no widget, and
  // on a loaded machine it takes the click seconds late.
  void FocusTheInputLine() {
    ASSERT_EQ(xvfb.Xdotool("mousemove 200 198 sleep 0.2 click 1"), 0);
    vemo_test::WaitForPicture(xvfb, "focused", "the input line's cursor",
                              [](const CScreenshot& s) {
                                return InkIn(s, 14, kAfterCursor, kInputTop, kInputTop + 20) > 5;
                              },
                              60.0);
  }
  // Opens the console with f12 and sends `line` from its input line.
  void TypeIntoTheConsole(const std::string& line) {
    ASSERT_EQ(xvfb.Xdotool("key F12"), 0);
    ASSERT_TRUE(ShotWhen("open", [](const CScreenshot& s) {
                  return FirstOffDesktop(s, 100) == kLeft;
                }).IsValid());
    FocusTheInputLine();
    ASSERT_EQ(xvfb.Xdotool("type --delay 60 '" + line + "'"), 0);
    ASSERT_EQ(xvfb.Xdotool("sleep 0.5 key Return"), 0);
  }
  // Waits for a screenshot that meets `done`, which it returns.
  template <class Condition>
  CScreenshot ShotWhen(const std::string& name, Condition done, double seconds = 15.0) {
    CScreenshot shot;
    vemo_test::WaitUntil(
        [&] {
          shot = xvfb.Screenshot(name);
          return shot.IsValid() && done(shot);
        },
        seconds);
    return shot;
  }

  vemo_test::CXvfbSession xvfb{1024, 768};
  vemo_test::CTempFolder home;
  std::unique_ptr<vemo_test::CProgramRun> run;
};

TEST_F(DebugDisplay, TheFrameRateBoxShowsItsTextAtTheTopLeft) {
  // Red glyphs of "Fps: <n>" in the 75 x 20 text at the top left.
  const auto redGlyphs = [](const CScreenshot& s) {
    int red = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 75; ++x) {
        const CScreenshot::SRgb p = s.At(x, y);
        red += (p.r > 150 && p.g < 100 && p.b < 100) ? 1 : 0;
      }
    return red;
  };
  const CScreenshot shot =
      ShotWhen("fps", [&](const CScreenshot& s) { return redGlyphs(s) > 40; });
  ASSERT_TRUE(shot.IsValid());
  EXPECT_GT(redGlyphs(shot), 40) << "the text's red glyphs";
  EXPECT_EQ(Difference(shot.At(200, 50), shot.At(1023, 50)), 0) << "no box beyond it";
}

TEST_F(DebugDisplay, F12OpensTheDevToolWindowWhichRunsTypedLinesAndClosesByItsButton) {
  const CScreenshot closed = xvfb.Screenshot("closed");
  ASSERT_TRUE(closed.IsValid());
  EXPECT_EQ(FirstOffDesktop(closed, 100), -1) << "no window before f12";

  ASSERT_EQ(xvfb.Xdotool("key F12"), 0);
  // The window at its rectangle, with log lines ending near the console's
  // bottom (the console shows the end of the log).
  const CScreenshot open = ShotWhen("open", [](const CScreenshot& s) {
    return FirstOffDesktop(s, 100) == kLeft && InkIn(s, 14, 400, kInputTop - 16, kInputTop) > 30;
  });
  ASSERT_TRUE(open.IsValid());
  EXPECT_EQ(FirstOffDesktop(open, 100), kLeft);
  EXPECT_EQ(LastOffDesktop(open, 100), kRight);
  EXPECT_EQ(FirstOffDesktop(open, 150), kLeft);
  int top = -1;
  for (int y = 0; y < 60 && top < 0; ++y)
    if (Difference(open.At(200, y), open.At(1023, y)) > 30) top = y;
  EXPECT_EQ(top, kTop);
  int bottom = -1;
  for (int y = 300; y > 100 && bottom < 0; --y)
    if (Difference(open.At(200, y), open.At(1023, y)) > 30) bottom = y;
  EXPECT_EQ(bottom, kBottom);
  EXPECT_GT(InkIn(open, 14, 400, kConsoleTop, kInputTop), 200) << "log lines in the console";

  // A typed line runs on Return: the log gets it and its answer, and the
  // console's last lines change.
  FocusTheInputLine();
  ASSERT_EQ(xvfb.Xdotool("type --delay 60 'Window::GetFullscreen()'"), 0);
  const CScreenshot typed = ShotWhenTheInputLineSettles("typed", 40);
  EXPECT_GT(InkIn(typed, 14, 400, kInputTop, kInputTop + 20), 40) << "the typed line shows";
  ASSERT_EQ(xvfb.Xdotool("key Return"), 0);
  ASSERT_TRUE(run->WaitForLogLine("( ) Window::GetFullscreen()\n( ) 0\n", 10.0)) << run->Log();
  // The emptied line keeps only its cursor, at the text's left margin (the
  // columns before kAfterCursor).
  const CScreenshot sent = ShotWhen("sent", [&](const CScreenshot& s) {
    return Changed(s, typed, 14, 400, kConsoleTop, kInputTop) > 50 &&
           InkIn(s, kAfterCursor, 400, kInputTop, kInputTop + 20) < 10;
  });
  EXPECT_GT(Changed(sent, typed, 14, 400, kConsoleTop, kInputTop), 50) << "new last lines";
  EXPECT_LT(InkIn(sent, kAfterCursor, 400, kInputTop, kInputTop + 20), 10)
      << "the input line is empty";

  // Up brings the line back into the input line.
  ASSERT_EQ(xvfb.Xdotool("key Up"), 0);
  const CScreenshot back = ShotWhen("back", [&](const CScreenshot& s) {
    return Changed(s, typed, 14, 400, kInputTop, kInputTop + 20) < 10;
  });
  EXPECT_LT(Changed(back, typed, 14, 400, kInputTop, kInputTop + 20), 10)
      << "the input line shows the line as typed";

  // The close button closes the window at the next update.
  ASSERT_EQ(xvfb.Xdotool("mousemove 395 22 sleep 0.2 click 1"), 0);
  const CScreenshot gone =
      ShotWhen("gone", [](const CScreenshot& s) { return FirstOffDesktop(s, 100) == -1; });
  EXPECT_EQ(FirstOffDesktop(gone, 100), -1) << "the window closed";

  // f12 opens it again.
  ASSERT_EQ(xvfb.Xdotool("mousemove 700 600 sleep 0.2 key F12"), 0);
  const CScreenshot again =
      ShotWhen("again", [](const CScreenshot& s) { return FirstOffDesktop(s, 100) == kLeft; });
  EXPECT_EQ(FirstOffDesktop(again, 100), kLeft);
}

TEST_F(DebugDisplay, TheConsoleShowsTitleAndButtonsAndWrapsALongLineInItsFont) {
  ASSERT_EQ(xvfb.Xdotool("key F12"), 0);
  const CScreenshot open = ShotWhen("console", [](const CScreenshot& s) {
    return FirstOffDesktop(s, 100) == kLeft && InkIn(s, 14, 400, kInputTop - 16, kInputTop) > 30;
  });
  ASSERT_TRUE(open.IsValid());
  // The title bar (12..31) carries the buttons' pictures at its right end:
  // the close button's red cross and the maximise button's light frame, and
  // the window's name in white at its left.
  int red = 0;
  int light = 0;
  int white = 0;
  for (int y = 12; y < 32; ++y) {
    for (int x = 385; x < 405; ++x) {
      const CScreenshot::SRgb p = open.At(x, y);
      red += (p.r > 170 && p.g < 110 && p.b < 110) ? 1 : 0;
    }
    for (int x = 360; x < 380; ++x) {
      const CScreenshot::SRgb p = open.At(x, y);
      light += (p.r > 190 && p.g > 190 && p.b > 170) ? 1 : 0;
    }
    for (int x = 14; x < 90; ++x) {
      const CScreenshot::SRgb p = open.At(x, y);
      white += (p.r > 200 && p.g > 200 && p.b > 200) ? 1 : 0;
    }
  }
  EXPECT_GT(red, 40) << "the close button";
  EXPECT_GT(light, 60) << "the maximise button";
  EXPECT_GT(white, 40) << "the title";
  EXPECT_EQ(Difference(open.At(300, 20), open.At(200, 20)), 0) << "the bar between them is plain";

  // A line of 200 characters, one word: typed into the input line it shows
  // in the console's ink inside the frame; sent, the console shows it cut
  // into rows at its width. No letter follows itself: SDL takes a key's
  // release and its next press within 2 ms of each other for the X server's
  // key repeat and drops both, and an X server that gets xdotool's keys late
  // on a loaded machine stamps them so. Lower case, so that no shift key
  // comes between, and 20 letters at a time, each part in the input line
  // before the next is typed: SDL's queue holds 128 events and drops what
  // comes past that, and a loaded machine holds the program up long enough
  // for 200 letters' presses and releases to pile up. Three letters in turn:
  // the full input line scrolls by each part, and a line of two letters in
  // turn would look the same after 20 more.
  std::string line;
  while (line.size() < 200) line += "mwn";
  line.resize(200);
  FocusTheInputLine();
  CScreenshot before = xvfb.Screenshot("long_typing");
  for (size_t at = 0; at < line.size(); at += 20) {
    ASSERT_EQ(xvfb.Xdotool("type --delay 60 " + line.substr(at, 20)), 0);
    CScreenshot previous;
    before = vemo_test::WaitForPicture(
        xvfb, "long_typing", "the input line with the next letters, standing still",
        [&](const CScreenshot& s) {
          const bool taken = Changed(s, before, 14, 400, kInputTop, kInputTop + 20) > 0 &&
                             previous.IsValid() &&
                             Changed(s, previous, 14, 400, kInputTop, kInputTop + 20) == 0;
          previous = s;
          return taken;
        },
        60.0);
  }
  const CScreenshot typed = ShotWhenTheInputLineSettles("long_typed", 100);
  EXPECT_GT(InkIn(typed, 14, 400, kInputTop, kInputTop + 20), 100) << "the typed line's ink";
  for (int y = kInputTop; y < kInputTop + 20; ++y)
    EXPECT_LE(LastOffDesktop(typed, y), kRight) << "nothing beyond the frame in row " << y;
  EXPECT_EQ(Changed(typed, open, 12, 408, kBottom - 2, kBottom + 1), 0) << "the bottom border";

  ASSERT_EQ(xvfb.Xdotool("key Return"), 0);
  ASSERT_TRUE(run->WaitForLogLine("( ) " + line + "\n", 60.0)) << run->Log();
  // Rows of ink that reach the console's right part: the long line's rows.
  auto rowsReachingTheRight = [](const CScreenshot& s) {
    int rows = 0;
    bool inRow = false;
    for (int y = kConsoleTop; y < kInputTop; ++y) {
      const bool ink = InkIn(s, 330, 400, y, y + 1) > 0;
      if (ink && !inRow) ++rows;
      inRow = ink;
    }
    return rows;
  };
  const CScreenshot sent =
      ShotWhen("long_sent", [&](const CScreenshot& s) { return rowsReachingTheRight(s) >= 4; });
  EXPECT_GE(rowsReachingTheRight(sent), 4) << "the line wrapped into rows";
  for (int y = kConsoleTop; y < kInputTop; ++y)
    EXPECT_LE(LastOffDesktop(sent, y), kRight) << "nothing beyond the frame in row " << y;
}

TEST_F(DebugDisplay, TypedLinesMayStopTheDebugOrUiTaskAndQuitEndsTheProgram) {
  struct Case {
    const char* line;
    bool ends;
  };
  const Case cases[] = {{"stoptask(Debug)", false}, {"stoptask(UI)", false}, {"quit", true}};
  // Each line in a program of its own, each with a home of its own.
  std::vector<std::unique_ptr<vemo_test::CTempFolder>> homes;
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    if (!first) {
      EXPECT_NE(run->Stop(SIGTERM, 120.0), -1) << run->Output();
      // The exit code is the point of the last run: the leak checker, which
      // would give 1 for Mesa's two misnamed blocks (see TearDown), is off
      // there; every other sanitizer finding still ends the run non-zero.
      const char* options = getenv("ASAN_OPTIONS");
      const bool hadOptions = options != nullptr;
      const std::string previousOptions = hadOptions ? options : "";
      if (c.ends) setenv("ASAN_OPTIONS", "detect_leaks=0:abort_on_error=0", 1);
      homes.push_back(std::make_unique<vemo_test::CTempFolder>());
      const std::string folder = homes.back()->Path();
      vemo_test::WriteFile(folder + "/start.txt", kScript);
      run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, folder,
                                           folder + "/start.txt", true, TAZZLE_SHIPPED_GAME_DIR));
      if (c.ends) {
        if (hadOptions) {
          setenv("ASAN_OPTIONS", previousOptions.c_str(), 1);
        } else {
          unsetenv("ASAN_OPTIONS");
        }
      }
      ASSERT_TRUE(run->WaitForLogLine("Event pump started")) << run->Log();
      ASSERT_TRUE(run->WaitForLogLine("New window created succesfully")) << run->Log();
      xvfb.Xdotool("search --name '^Tazzle$' windowfocus mousemove 700 600");
    }
    first = false;
    TypeIntoTheConsole(c.line);
    ASSERT_TRUE(run->WaitForLogLine(std::string("( ) ") + c.line + "\n", 20.0)) << run->Log();
    if (c.ends) {
      EXPECT_EQ(run->WaitForExit(120.0), 0) << run->Output();
      continue;
    }
    // The console goes with its task, or with the desktop of the UI task.
    const CScreenshot gone =
        ShotWhen("stopped", [](const CScreenshot& s) { return FirstOffDesktop(s, 100) == -1; });
    EXPECT_EQ(FirstOffDesktop(gone, 100), -1);
    // The program goes on drawing and taking input for a while.
    ASSERT_EQ(xvfb.Xdotool("mousemove 600 500 sleep 0.5 key F12 sleep 1.5"), 0);
    EXPECT_FALSE(run->HasExited()) << run->Output();
    EXPECT_EQ(run->Output().find("Sanitizer"), std::string::npos) << run->Output();
    EXPECT_EQ(run->Output().find("runtime error"), std::string::npos) << run->Output();
  }
  // Ended before its home goes.
  if (!run->HasExited()) {
    EXPECT_NE(run->Stop(SIGTERM, 120.0), -1) << run->Output();
  }
  run.reset();
}

}  // namespace
