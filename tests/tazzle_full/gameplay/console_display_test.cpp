// The developer console and the frame-rate box in the built game, as a
// developer meets them in a level: the game under Xvfb in its 640 x 480
// window (the internal screen of 1024 x 768 scaled into it), a level open,
// f12 opens the "Dev-tool" window at the top left. What is typed shows in the
// input line as it is typed, inside the window's frame and above the level's
// star counter; a press on the window never reaches the level (no stroke is
// drawn, no ball is kicked); the frame-rate box stands whole in the window.
// In a 1024 x 768 window the keys typed after f12 reach the input line and
// the log's top line is whole; in the main menu, whose camera looks away
// from the scene's origin, the typed line and the title show too.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>

#include <cstdlib>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

using vemo_test::CScreenshot;

const char kLevel[] = "data/levels/level_02.xml";

// The tasks of the shipped start-up script for a level: the platform tasks,
// keys, the widget desktop, the developer aid with its f12 binding, and the
// game task on a level.
std::string LevelScript() {
  return tazzle_test::PlatformTasks() +
         "starttask(keyboard, Keyboard, 20)\n"
         "starttask(ui, UI, 30)\n"
         "starttask(debug, Debug, 1)\n"
         "Keyboard::Bind(f12, \"Debug::ToggleConsole()\")\n"
         "starttask(game, Game, 50, \"" +
         kLevel + "\")\n";
}

// A returning player: the first two levels completed, so the map opens.
std::string PlayerList() {
  std::string text =
      "<LevelList show_map=\"1\" version=\"2\">\n"
      "  <LastPlayedLevel>data/levels/tutorial_draw_a_box.xml</LastPlayedLevel>\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string file = i == 1 ? std::string("data/levels/tutorial_draw_a_box.xml")
                                    : "data/levels/level_" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ".xml";
    text += "  <Level position=\"" + std::to_string(i) + "\" filename=\"" + file +
            "\" completed=\"" + (i <= 2 ? "1" : "0") + "\"/>\n";
  }
  return text + "</LevelList>\n";
}

// The shipped script itself, leaving its main menu for the level map at once.
const char kMapScript[] =
    "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\nsetfocuslose(0)\n";

// The shipped script itself, going from its main menu to a level at once.
const std::string kShippedLevelScript = std::string("load(autoexec.txt)\nGame::StartSubTask( Game, \"") +
                                        kLevel + "\");\nsetfocuslose(0)\n";

// The window shows the internal screen of 1024 x 768 scaled by 640 / 1024.
int ToWindow(int internal) {
  return internal * 640 / 1024;
}
// The console window's frame (10, 10, 400, 200), its input line (the bottom
// 20 pixels of the client area, which starts 2 pixels inside the frame), in
// window pixels.
const int kLeft = ToWindow(10);
const int kTop = ToWindow(10);
const int kRight = ToWindow(410);
const int kBottom = ToWindow(210);
const int kInputTop = ToWindow(188);
const int kInputBottom = ToWindow(208);
const int kClientLeft = ToWindow(12);

int Difference(const CScreenshot::SRgb& a, const CScreenshot::SRgb& b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}
int Changed(const CScreenshot& a, const CScreenshot& b, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += Difference(a.At(x, y), b.At(x, y)) > 60 ? 1 : 0;
  return count;
}
// The console's dark ink on its light paper.
bool IsInk(const CScreenshot::SRgb& p) {
  return p.r < 120 && p.g < 120 && p.b < 130 && p.r + p.g + p.b < 300;
}
int InkIn(const CScreenshot& s, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += IsInk(s.At(x, y)) ? 1 : 0;
  return count;
}
// The console window's slate-blue bar along its title row.
bool ConsoleTitleBarShown(const CScreenshot& s) {
  for (int x = 120; x < 340; x += 4) {
    const CScreenshot::SRgb p = s.At(x, 22);
    if (!(p.b > p.r + 15 && p.b > 80 && p.r < 130)) return false;
  }
  return true;
}
// The light paper of the console and of the game's pages.
bool IsPaper(const CScreenshot::SRgb& p) {
  return p.r > 180 && p.g > 170 && p.b > 130;
}
int PaperIn(const CScreenshot& s, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += IsPaper(s.At(x, y)) ? 1 : 0;
  return count;
}
// The window's slate-blue title bar along the row through its middle.
bool TitleBarIn(const CScreenshot& s) {
  const int y = ToWindow(22);
  for (int x = ToWindow(120); x < ToWindow(340); ++x) {
    const CScreenshot::SRgb p = s.At(x, y);
    if (!(p.b > p.r + 15 && p.b > 80 && p.r < 130)) return false;
  }
  return true;
}
// The leftmost column of ink in the input line's rows, -1 when none.
int LeftmostInk(const CScreenshot& s) {
  for (int x = kLeft; x < kRight; ++x)
    for (int y = kInputTop + 2; y < kInputBottom - 1; ++y)
      if (IsInk(s.At(x, y))) {
        // The frame's own dark border column runs the whole height of the
        // window; a glyph does not.
        if (IsInk(s.At(x, kTop + (kBottom - kTop) / 2))) break;
        return x;
      }
  return -1;
}
// The yellow of the star counter's star.
int YellowIn(const CScreenshot& s, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const CScreenshot::SRgb p = s.At(x, y);
      count += (p.r > 200 && p.g > 160 && p.b < 120) ? 1 : 0;
    }
  return count;
}
// The frame-rate box's red glyphs.
bool IsRateInk(const CScreenshot::SRgb& p) {
  return p.r > 120 && p.g < 90 && p.b < 90;
}

class ConsoleDisplay : public ::testing::Test {
 protected:
  void Start(const std::string& script, const std::string& shownLine, int windowWidth = 640) {
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameplayoptions.xml",
                         "<GameplayOptions><drawingAnimationDuration>0</drawingAnimationDuration>"
                         "</GameplayOptions>\n");
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, windowWidth);
    vemo_test::WriteFile(home.Path() + "/start.txt", script);
    run.reset(new vemo_test::CProgramRun(xvfb, TAZZLE_EXECUTABLE, home.Path(),
                                         home.Path() + "/start.txt", true,
                                         TAZZLE_SHIPPED_GAME_DIR));
    ASSERT_TRUE(run->WaitForLogLine(shownLine, 120.0)) << run->Log();
    // Without a window manager the keys go where the pointer is.
    xvfb.Xdotool("search --name '^Tazzle$' windowfocus mousemove 600 450");
    // Past the fade-in: the screen's paper shows.
    ASSERT_TRUE(ShotWhen("shown", [](const CScreenshot& s) {
                  return PaperIn(s, 300, 600, 100, 300) > 300 * 200 / 2;
                }, 30.0).IsValid());
  }
  // The exit code is not checked (see the debug display tests: the leak
  // checker's report on Mesa's software renderer).
  void TearDown() override {
    if (run) {
      EXPECT_NE(run->Stop(SIGTERM, 120.0), -1) << run->Output();
    }
  }
  void Pause(double seconds) {
    vemo_test::WaitUntil([] { return false; }, seconds);
  }
  template <class Condition>
  CScreenshot ShotWhen(const std::string& name, Condition done, double seconds = 60.0) {
    CScreenshot shot;
    vemo_test::WaitUntil(
        [&] {
          shot = xvfb.Screenshot(name);
          return shot.IsValid() && done(shot);
        },
        seconds);
    return shot;
  }
  // The picture once the log and the input line are the same in two shots in
  // a row, and it `fits`: the log's last line scrolls in across the input
  // line's rows, and a program held up on a busy machine draws no new frame
  // for a while, so two alike pictures may still show it on its way.
  template <class Fits>
  CScreenshot InputLineAtRest(const std::string& name, Fits fits) {
    CScreenshot previous;
    return ShotWhen(name, [&](const CScreenshot& s) {
      const bool still = previous.IsValid() &&
                         Changed(s, previous, kLeft, kRight, ToWindow(40), kInputBottom) == 0;
      previous = s;
      return still && fits(s);
    });
  }
  CScreenshot InputLineAtRest(const std::string& name) {
    return InputLineAtRest(name, [](const CScreenshot&) { return true; });
  }

  // f12, then the window at its place: its frame's paper beside the title.
  CScreenshot OpenTheConsole(const std::string& name) {
    EXPECT_EQ(xvfb.Xdotool("key F12"), 0);
    return ShotWhen(name, [](const CScreenshot& s) {
      const int area = (kRight - 4 - kClientLeft - 2) * (kInputTop - ToWindow(40));
      return TitleBarIn(s) && InkIn(s, kClientLeft + 2, kRight - 4, ToWindow(40), kInputTop) > 100 &&
             PaperIn(s, kClientLeft + 2, kRight - 4, ToWindow(40), kInputTop) > area / 2;
    });
  }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
  std::unique_ptr<vemo_test::CProgramRun> run;
};

TEST_F(ConsoleDisplay, TheTypedLineShowsAsItIsTypedInsideTheWindow) {
  Start(LevelScript(), "Loaded level: ");
  const CScreenshot open = OpenTheConsole("console_open");
  ASSERT_TRUE(open.IsValid());
  // The caret stands at the line's start: the input line has the keyboard.
  EXPECT_LT(InkIn(open, kClientLeft + 6, kRight - 2, kInputTop, kInputBottom), 10)
      << "the input line is empty";
  ASSERT_EQ(xvfb.Xdotool("mousemove 150 " + std::to_string((kInputTop + kInputBottom) / 2) +
                         " sleep 0.2 click 1 sleep 0.3"),
            0);
  // Each key shows before the next is pressed: the ink of the line grows,
  // from the input line once it stands still (the log above it may still be
  // scrolling its last line in when the window has opened).
  const CScreenshot focused = InputLineAtRest("console_focused", [](const CScreenshot& s) {
    return InkIn(s, kClientLeft + 6, kRight - 2, kInputTop, kInputBottom) == 0;
  });
  EXPECT_EQ(InkIn(focused, kClientLeft + 6, kRight - 2, kInputTop, kInputBottom), 0)
      << "the input line holds only its caret, the log's last line past it";
  int ink = InkIn(focused, kClientLeft, kRight - 2, kInputTop, kInputBottom);
  for (const char* key : {"W", "i", "n", "d", "o", "w"}) {
    SCOPED_TRACE(key);
    ASSERT_EQ(xvfb.Xdotool(std::string("key ") + key), 0);
    const CScreenshot shot = ShotWhen(std::string("console_key_") + key, [&](const CScreenshot& s) {
      return InkIn(s, kClientLeft, kRight - 2, kInputTop, kInputBottom) > ink;
    });
    const int now = InkIn(shot, kClientLeft, kRight - 2, kInputTop, kInputBottom);
    EXPECT_GT(now, ink) << "the key's letter shows";
    ink = now;
  }
  // A line far longer than the window, typed to its end: the shown part
  // scrolls and stays inside the frame, clear of its left border.
  ASSERT_EQ(xvfb.Xdotool("type --delay 20 '::GetFullscreen() and a long tail of text that runs "
                         "far past the width of the window'"),
            0);
  const CScreenshot typed = InputLineAtRest("console_long_line");
  ASSERT_TRUE(typed.IsValid());
  EXPECT_GT(InkIn(typed, kClientLeft, kRight - 2, kInputTop, kInputBottom), 100)
      << "a row of text";
  // Where the log lines above start: 4 pixels inside the client area.
  EXPECT_GE(LeftmostInk(typed), ToWindow(12 + 3)) << "the text keeps clear of the left border";
  EXPECT_EQ(Changed(typed, open, kRight, kRight + 40, kInputTop, kInputBottom), 0)
      << "nothing beyond the right edge";
  EXPECT_EQ(Changed(typed, open, 0, kLeft, kInputTop, kInputBottom), 0)
      << "nothing beyond the left edge";
}

// At 1024 x 768 (the shipped game with that size stored), one window pixel
// per scene pixel: the keys typed right after f12 go to the input line, not
// to the game's bindings (r restarts the level), and the log's top line is
// whole, not the lower rows of a line cut by the window's title bar.
TEST_F(ConsoleDisplay, At1024x768TheKeysGoToTheInputLineAndTheTopLineIsWhole) {
  Start(kShippedLevelScript, "Loaded level: ", 1024);
  const auto loads = [this] {
    const std::string log = run->Log();
    int count = 0;
    for (size_t at = log.find("Loaded level: "); at != std::string::npos;
         at = log.find("Loaded level: ", at + 1))
      ++count;
    return count;
  };
  const int loaded = loads();
  ASSERT_EQ(xvfb.Xdotool("mousemove 700 600 key F12"), 0);
  // The window open at its place, its log lines shown (scene 14..400 wide,
  // the input line at 188..208).
  vemo_test::SScreenRegion window;
  window.x0 = 0;
  window.x1 = 420;
  window.y0 = 0;
  window.y1 = 215;
  const CScreenshot open = vemo_test::WaitForStillPicture(
      xvfb, "console_1024_open", "the console open with its log lines",
      [](const CScreenshot& s) {
        // The title bar first: the level's wall shows through where the
        // console is not yet, and counts as ink.
        return ConsoleTitleBarShown(s) && InkIn(s, 14, 400, 40, 180) > 200;
      },
      60.0, window, 0.2);
  ASSERT_EQ(xvfb.Xdotool("type --delay 80 'rrr'"), 0);
  const CScreenshot typed = vemo_test::WaitForPicture(
      xvfb, "console_1024_typed", "the typed letters in the input line",
      [&](const CScreenshot& s) {
        return InkIn(s, 14, 400, 190, 207) > InkIn(open, 14, 400, 190, 207) + 20;
      });
  ASSERT_TRUE(open.IsValid() && typed.IsValid());
  EXPECT_EQ(loads(), loaded) << "the typed r reached the game's binding";
  // The input line: the bottom 20 rows of the client area (scene 188..208).
  EXPECT_GT(InkIn(typed, 14, 400, 190, 207), InkIn(open, 14, 400, 190, 207) + 20)
      << "the typed letters show in the input line";
  // The first rows of ink under the title bar (the client area starts at
  // row 32) are one whole line of the built-in font, at least its x-height.
  int first = -1;
  int last = -1;
  for (int y = 32; y < 60; ++y) {
    const bool ink = InkIn(typed, 14, 400, y, y + 1) > 0;
    if (ink && first < 0) first = y;
    if (!ink && first >= 0) {
      last = y - 1;
      break;
    }
  }
  ASSERT_GE(first, 0) << "the log shows";
  EXPECT_GE(last - first + 1, 5) << "the top line is cut: only rows " << first << " to " << last;
}

// The shipped game's main menu, its window grown from 640 x 480 to the
// stored 1024 x 768 and its camera at the end of its flight: a click on the
// input line and the letters typed then show in the line, and the window's
// title shows on its bar, whatever the camera beneath looks at.
TEST_F(ConsoleDisplay, At1024x768InTheMainMenuAClickedInputLineShowsWhatIsTyped) {
  Start("load(autoexec.txt)\nsetfocuslose(0)\n", "Main menu shown", 1024);
  ASSERT_TRUE(run->WaitForLogLine("Setting screen mode: 1024, 768", 1.0)) << run->Log();
  Pause(3.0);
  ASSERT_EQ(xvfb.Xdotool("mousemove 700 600 key F12"), 0);
  // The window at its place: the slate-blue bar along its title row.
  const auto barShown = ConsoleTitleBarShown;
  const CScreenshot shown = ShotWhen("menu_console_shown", barShown);
  ASSERT_TRUE(shown.IsValid() && barShown(shown)) << "the console opens";
  const CScreenshot open =
      vemo_test::WaitForPicture(xvfb, "menu_console_open", "the console's title bar", barShown);
  ASSERT_TRUE(open.IsValid() && barShown(open));
  ASSERT_EQ(xvfb.Xdotool("mousemove 100 198 sleep 0.3 click 1 sleep 0.5"), 0);
  ASSERT_EQ(xvfb.Xdotool("type --delay 80 'Window'"), 0);
  const CScreenshot typed = ShotWhen("menu_console_typed", [&](const CScreenshot& s) {
    return InkIn(s, 14, 400, 190, 207) > InkIn(open, 14, 400, 190, 207) + 20;
  });
  ASSERT_TRUE(typed.IsValid());
  // The input line: the bottom 20 rows of the client area (scene 188..208).
  EXPECT_GT(InkIn(typed, 14, 400, 190, 207), InkIn(open, 14, 400, 190, 207) + 20)
      << "the typed letters show in the input line";
  // "Dev-tool" in white on the dark bar (scene rows 12..32), right of the
  // bar's hatching at its left end.
  int white = 0;
  for (int y = 14; y < 30; ++y)
    for (int x = 40; x < 120; ++x) {
      const CScreenshot::SRgb p = open.At(x, y);
      white += p.r > 200 && p.g > 200 && p.b > 200 ? 1 : 0;
    }
  EXPECT_GT(white, 30) << "the title shows";
}

TEST_F(ConsoleDisplay, APressOnTheConsoleNeverReachesTheLevel) {
  Start(LevelScript(), "Loaded level: ");
  ASSERT_TRUE(OpenTheConsole("press_open").IsValid());
  const CScreenshot before =
      vemo_test::WaitForStillPicture(xvfb, "press_before", "the console over the level, at rest");
  ASSERT_TRUE(before.IsValid());
  // Presses on the log, the input line and the title bar, each dragged out
  // over the level's paper and released there: a press that reached the
  // level would draw a stroke to the release (which then falls as a body),
  // or kick the ball.
  const std::string x0 = std::to_string(ToWindow(200));
  for (const int y : {ToWindow(100), ToWindow(198), ToWindow(20)}) {
    const std::string yy = std::to_string(y);
    ASSERT_EQ(xvfb.Xdotool("mousemove " + x0 + " " + yy + " sleep 0.2 mousedown 1 sleep 0.2 "
                           "mousemove 300 200 sleep 0.1 mousemove 420 240 sleep 0.1 "
                           "mousemove 470 260 sleep 0.2 mouseup 1 sleep 0.3 "
                           "mousemove " + x0 + " " + yy + " sleep 0.2 click 1 sleep 0.3"),
              0);
  }
  ASSERT_EQ(xvfb.Xdotool("mousemove 630 470"), 0);
  // At rest again: a press that reached the level would have drawn or moved
  // something by now.
  const CScreenshot after =
      vemo_test::WaitForStillPicture(xvfb, "press_after", "the level after the presses, at rest");
  ASSERT_TRUE(after.IsValid());
  // The level beside and below the console, the pointer's corner left out.
  EXPECT_LT(Changed(after, before, kRight + 4, 600, 0, 440), 30) << "the level to the right";
  EXPECT_LT(Changed(after, before, 0, kRight + 4, kBottom + 4, 440), 30) << "the level below";
  EXPECT_EQ(run->Log().find("Level finished"), std::string::npos);
}

TEST_F(ConsoleDisplay, TheConsoleStandsInFrontOfTheMapsStarCounter) {
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", PlayerList());
  Start(kMapScript, "Map opened at: ");
  // The counter's star at the top left, inside the console's rectangle.
  const CScreenshot map = ShotWhen("map_counter", [](const CScreenshot& s) {
    return YellowIn(s, kLeft, kRight, kTop, kBottom) > 100;
  }, 30.0);
  ASSERT_GT(YellowIn(map, kLeft, kRight, kTop, kBottom), 100) << "the counter shows";
  const CScreenshot open = OpenTheConsole("map_console");
  ASSERT_TRUE(open.IsValid());
  const CScreenshot shot = vemo_test::WaitForPicture(
      xvfb, "map_console_settled", "the star counter behind the console",
      [&](const CScreenshot& s) { return YellowIn(s, kLeft, kRight, kTop, kBottom) == 0; });
  EXPECT_EQ(YellowIn(shot, kLeft, kRight, kTop, kBottom), 0) << "the counter is behind it";
}

TEST_F(ConsoleDisplay, TheFrameRateBoxIsWholeInsideTheWindow) {
  tazzle_test::WriteDebugOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR, "runningDebug", "1");
  Start(LevelScript(), "Loaded level: ");
  // The red "Fps: <n>" at the top left, its glyphs whole: the first row of
  // the window holds none of them, and they are as tall as the built-in
  // font's capitals scaled into the window.
  const auto bounds = [](const CScreenshot& s, int* top, int* bottom) {
    *top = -1;
    *bottom = -1;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x)
        if (IsRateInk(s.At(x, y))) {
          if (*top < 0) *top = y;
          *bottom = y;
        }
  };
  int top = -1;
  int bottom = -1;
  const CScreenshot shot = ShotWhen("fps_box", [&](const CScreenshot& s) {
    bounds(s, &top, &bottom);
    return top >= 0;
  });
  ASSERT_GE(top, 0) << "the red text shows";
  // The built-in font's capitals are 8 pixels tall, 3 below the line's top;
  // the box stands 4 pixels in from the corner.
  EXPECT_GE(top, ToWindow(4 + 3)) << "clear of the window's top edge";
  EXPECT_GE(bottom - top + 1, ToWindow(8) - 1) << "the glyphs' full height";
  EXPECT_LT(bottom, ToWindow(4 + 25)) << "inside its 25-pixel box";
}

// The shipped game shows no frame-rate box, and no key brings it up; the
// developer's debug option does.
TEST_F(ConsoleDisplay, TheFrameRateBoxShowsOnlyWithTheDebugOption) {
  const auto rateInk = [](const CScreenshot& s) {
    int count = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 80; ++x) count += IsRateInk(s.At(x, y)) ? 1 : 0;
    return count;
  };
  Start(kShippedLevelScript, "Loaded level: ");
  ASSERT_EQ(xvfb.Xdotool("key F11"), 0);
  // The key's line, if any, has run by the next frame's end; a few frames
  // are looked at.
  int shippedInk = 0;
  vemo_test::WaitUntil(
      [&] {
        const CScreenshot shot = xvfb.Screenshot("fps_box_shipped");
        shippedInk = std::max(shippedInk, shot.IsValid() ? rateInk(shot) : 0);
        return shippedInk > 0;
      },
      2.0);
  EXPECT_EQ(shippedInk, 0) << "no frame-rate box in the shipped game";
  ASSERT_NE(run->Stop(SIGTERM, 120.0), -1) << run->Output();
  run.reset();

  tazzle_test::WriteDebugOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR, "runningDebug", "1");
  Start(kShippedLevelScript, "Loaded level: ");
  EXPECT_GT(rateInk(ShotWhen("fps_box_debug", [&](const CScreenshot& s) { return rateInk(s) > 20; })),
            20);
}

}  // namespace
