// The first level's tutorial as a new player sees it: the built game under
// Xvfb, started directly on the first level of the shipped level list (no
// map, no fade-in); the level's own start-up script starts the tutorial
// ("Game::TutorialStart()" in its "event_startup"). The page clock counts frames (15 ms
// each), so on a slow machine page time runs behind the clock; the test
// therefore goes by the tutorial's log lines and samples the screen over a
// window of time:
// - every picture taken before the first page is due shows bare paper where
//   the page goes;
// - once it is due, the yellow note of "text_draw_a_box" fades in there;
// - a box drawn with xdotool well after that ends the page, and the second
//   page ("text_click_the_ball", the red ball under the pointer) follows;
// - a click on the ball ends it, and the third page ("text_use_right_click",
//   the mouse with its right key lit) follows.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

const char kFirstPage[] = "data/tutorials/text_draw_a_box.xml";
const char kSecondPage[] = "data/tutorials/text_click_the_ball.xml";
const char kThirdPage[] = "data/tutorials/text_use_right_click.xml";

// The first level: the first entry of the shipped level list.
std::string FirstLevel() {
  const std::string list =
      vemo_test::ReadFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/level_list.xml");
  std::smatch match;
  if (!std::regex_search(list, match, std::regex("filename=\"([^\"]+)\""))) return std::string();
  return match[1];
}

std::string Script(const std::string& level) {
  return tazzle_test::PlatformTasks() + "starttask(game, Game, 50, \"" + level + "\")\n";
}

// A scene point (1024 x 768) in the 640 x 480 window at the screen's corner.
int WindowX(int x) {
  return x * 640 / 1024;
}
int WindowY(int y) {
  return y * 480 / 768;
}

// The pages stand at (232, 64), 560 x 132 in the scene: the strip under
// their text is bare note.
bool ShowsANote(const vemo_test::CScreenshot& shot) {
  return shot.IsValid() &&
         shot.MostlyColour(WindowX(232 + 140), WindowX(232 + 520), WindowY(64 + 104),
                           WindowY(64 + 112), {252, 232, 150}, 30);
}
bool ShowsBarePaper(const vemo_test::CScreenshot& shot) {
  return shot.IsValid() &&
         shot.MostlyColour(WindowX(232 + 140), WindowX(232 + 520), WindowY(64 + 104),
                           WindowY(64 + 112), {236, 228, 208}, 30);
}
// The pixels of the ball's red in a region of a page (page pixels).
int RedPixels(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int red = 0;
  for (int y = WindowY(64 + y0); y < WindowY(64 + y1); ++y)
    for (int x = WindowX(232 + x0); x < WindowX(232 + x1); ++x) {
      const auto p = shot.At(x, y);
      if (p.r > 170 && p.g < 140 && p.b < 120) ++red;
    }
  return red;
}
// The right-click page's mouse has its right key lit in the ball's red.
int RedKeyPixels(const vemo_test::CScreenshot& shot) {
  return RedPixels(shot, 67, 88, 36, 58);
}
// The push page's ball, left of the pointer on it.
int RedBallPixels(const vemo_test::CScreenshot& shot) {
  return RedPixels(shot, 42, 51, 68, 86);
}

bool Has(const vemo_test::CProgramRun& run, const std::string& line) {
  return run.Log().find(line) != std::string::npos;
}

// Takes pictures until `done` holds for one (at most `seconds`); that one,
// or the last taken.
template <class Condition>
vemo_test::CScreenshot ShotUntil(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                 Condition done, double seconds) {
  vemo_test::CScreenshot shot;
  int taken = 0;
  vemo_test::WaitUntil(
      [&] {
        shot = xvfb.Screenshot(name + "_" + std::to_string(taken++));
        return done(shot);
      },
      seconds);
  return shot;
}

TEST(TutorialDisplay, TheFirstLevelShowsItsPagesInTurn) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  const std::string level = FirstLevel();
  ASSERT_FALSE(level.empty());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(level));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + level, 120.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Tutorial started: draw a box", 60.0)) << run.Log();

  // Until its page time passes 2000 ms the page is not there: every picture
  // taken before the log says it is shown has paper in its place.
  const std::string shown = std::string("Tutorial page shown: ") + kFirstPage;
  const std::string quick = home.Path() + "/quick.xwd";
  int early = 0;
  int bare = 0;
  vemo_test::WaitUntil(
      [&] {
        if (Has(run, shown) || run.HasExited()) return true;
        const vemo_test::CScreenshot shot = xvfb.QuickShot(quick);
        if (Has(run, shown)) return true;
        ++early;
        if (ShowsANote(shot)) ADD_FAILURE() << xvfb.Screenshot("early_note").path;
        if (ShowsBarePaper(shot)) ++bare;
        return false;
      },
      180.0);
  // At least one of them shows the level's page already.
  EXPECT_GE(bare, 1) << early << " pictures before the page";
  ASSERT_TRUE(run.WaitForLogLine(shown, 120.0)) << run.Log();

  // It fades in over 1400 ms.
  const vemo_test::CScreenshot first = ShotUntil(xvfb, "first_page", ShowsANote, 60.0);
  ASSERT_TRUE(ShowsANote(first)) << first.path;
  EXPECT_LT(RedKeyPixels(first), 5) << first.path;

  // A box drawn after the page's minimum time: a square stroke on free paper
  // right of the star, where it falls clear of the ball.
  vemo_test::WaitUntil([] { return false; }, 2.0);
  const int left = WindowX(800), right = WindowX(900), top = WindowY(300), bottom = WindowY(400);
  std::string stroke =
      "mousemove " + std::to_string(left) + " " + std::to_string(top) + " sleep 0.3 mousedown 1";
  const int corners[5][2] = {
      {left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
  for (int side = 0; side < 4; ++side)
    for (int step = 1; step <= 8; ++step) {
      const int x = corners[side][0] + (corners[side + 1][0] - corners[side][0]) * step / 8;
      const int y = corners[side][1] + (corners[side + 1][1] - corners[side][1]) * step / 8;
      stroke += " sleep 0.03 mousemove " + std::to_string(x) + " " + std::to_string(y);
    }
  stroke += " sleep 0.2 mouseup 1";
  xvfb.Xdotool(stroke);

  // The level's scripted events tell the tutorial of drawn objects.
  const bool told = run.WaitForLogLine("Tutorial told of a drawn object", 60.0);
  xvfb.Screenshot("box_drawn");
  EXPECT_EQ(run.Log().find("Level finished: "), std::string::npos) << "the box must not win";
  ASSERT_TRUE(told) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine(std::string("Tutorial page ended: ") + kFirstPage, 120.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine(std::string("Tutorial page shown: ") + kSecondPage, 120.0))
      << run.Log();
  const vemo_test::CScreenshot second = ShotUntil(
      xvfb, "second_page",
      [](const vemo_test::CScreenshot& shot) {
        return ShowsANote(shot) && RedBallPixels(shot) >= 20;
      },
      60.0);
  EXPECT_TRUE(ShowsANote(second)) << second.path;
  EXPECT_GE(RedBallPixels(second), 20) << second.path;
  EXPECT_LT(RedKeyPixels(second), 5) << second.path;

  // A click on the ball (scene (256, 576)), as the page says, pushes it.
  vemo_test::WaitUntil([] { return false; }, 2.0);
  xvfb.Xdotool("mousemove " + std::to_string(WindowX(256)) + " " + std::to_string(WindowY(576)) +
               " sleep 0.3 mousemove " + std::to_string(WindowX(257)) + " " +
               std::to_string(WindowY(576)) + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine(std::string("Tutorial page ended: ") + kSecondPage, 120.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine(std::string("Tutorial page shown: ") + kThirdPage, 120.0))
      << run.Log();
  const vemo_test::CScreenshot third = ShotUntil(
      xvfb, "third_page",
      [](const vemo_test::CScreenshot& shot) {
        return ShowsANote(shot) && RedKeyPixels(shot) >= 20;
      },
      60.0);
  EXPECT_TRUE(ShowsANote(third)) << third.path;
  EXPECT_GE(RedKeyPixels(third), 20) << third.path;
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// The pin level's note shows when the level starts, and stays until the
// player has drawn (the pins alone leave it).
TEST(TutorialDisplay, ThePinLevelShowsItsNote) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  const std::string level = "data/levels/level_06.xml";
  vemo_test::WriteFile(home.Path() + "/play.txt", Script(level));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + level, 120.0)) << run.Log();
  ASSERT_TRUE(
      run.WaitForLogLine("Tutorial page shown: data/tutorials/text_pin_the_plank.xml", 120.0))
      << run.Log();
  const vemo_test::CScreenshot note = ShotUntil(xvfb, "pin_the_plank_page", ShowsANote, 60.0);
  EXPECT_TRUE(ShowsANote(note)) << note.path;
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// The rope bridge level's tutorial, under the shipped start-up script and
// key bindings. Its first page ("text_pin_it") says: draw a little circle on
// a shape, no wider than half the ball, to put a pin in it.
// - "r" (the shipped reset) while the page shows: the level starts again and
//   the page stays; it is not shown a second time.
// - A tiny circle drawn on the wall right of the gap, as the page says, makes
//   a pin: the page hears of the pin and ends, and the rope page follows.
TEST(TutorialDisplay, TheRopeBridgeNoteStaysOverAResetAndItsWordsMakeAPin) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string level = "data/levels/level_07.xml";
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nGame::StartSubTask( Game, \"" + level +
                           "\");\nsetfocuslose(0)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + level, 120.0)) << run.Log();
  const std::string pinPage = "Tutorial page shown: data/tutorials/text_pin_it.xml";
  ASSERT_TRUE(run.WaitForLogLine(pinPage, 120.0)) << run.Log();
  const vemo_test::CScreenshot first = ShotUntil(xvfb, "pin_page", ShowsANote, 60.0);
  ASSERT_TRUE(ShowsANote(first)) << first.path;

  // The keys go to the window under the pointer.
  xvfb.Xdotool("mousemove " + std::to_string(WindowX(800)) + " " + std::to_string(WindowY(300)) +
               " sleep 0.3 key r");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return run.LogCount("Loaded level: " + level) >= 2; },
                                   30.0))
      << run.Log();
  // Longer than a new page would take to show (2000 ms of page time).
  vemo_test::WaitUntil([] { return false; }, 5.0);
  const vemo_test::CScreenshot afterReset = xvfb.Screenshot("pin_page_after_reset");
  EXPECT_TRUE(ShowsANote(afterReset)) << afterReset.path;
  EXPECT_EQ(run.LogCount(pinPage), 1) << run.Log();
  EXPECT_EQ(run.LogCount("Tutorial page ended: data/tutorials/text_pin_it.xml"), 0) << run.Log();

  // A little circle, 16 scene pixels across (the ball is 48), on the wall
  // right of the gap.
  const int cx = 820, cy = 640, r = 8;
  std::string stroke = "mousemove " + std::to_string(WindowX(cx + r)) + " " +
                       std::to_string(WindowY(cy)) + " sleep 0.3 mousedown 1";
  for (int step = 1; step <= 12; ++step) {
    const double angle = step * 6.2831853 / 12;
    stroke += " sleep 0.03 mousemove " +
              std::to_string(WindowX(cx + static_cast<int>(r * std::cos(angle)))) + " " +
              std::to_string(WindowY(cy + static_cast<int>(r * std::sin(angle))));
  }
  stroke += " sleep 0.2 mouseup 1";
  xvfb.Xdotool(stroke);
  const bool pinned =
      run.WaitForLogLine("Tutorial told of its page's event: event_draw_pin", 30.0);
  xvfb.Screenshot("pin_drawn");
  ASSERT_TRUE(pinned) << run.Log();
  ASSERT_TRUE(
      run.WaitForLogLine("Tutorial page shown: data/tutorials/text_rope_it.xml", 120.0))
      << run.Log();
  ShotUntil(xvfb, "rope_page", ShowsANote, 30.0);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
