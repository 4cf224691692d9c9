// The main menu as a new player meets it: the built game under Xvfb (dummy
// audio) with a fresh HOME, from the shipped start-up script. The logo shows
// first; Esc starts the flight, and the four buttons of a new player stand at
// their places with no Continue; New game starts the first level about 5 s
// later. A player whose list has the first level completed gets Continue,
// and Quit ends the program with 0 about 1.1 s after the click.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "vemo/io/temphome.h"

namespace {

// The shipped script; focus loss is switched off because the window never
// gets the focus here, and the menu would stand still.
const char kScript[] = "load(autoexec.txt)\nsetfocuslose(0)\n";

// A scene point of the 1024 x 768 layout as an xdotool point of the 640 x 480
// window.
std::string WindowPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// Whether the left part of the main-menu row at scene y shows the wash.
bool ShowsButton(const vemo_test::CScreenshot& shot, int y, vemo_test::CScreenshot::SRgb wash) {
  const int x0 = (261 + 30) * 640 / 1024;
  const int x1 = (261 + 110) * 640 / 1024;
  const int yy = (y + 30) * 480 / 768;
  return shot.MostlyColour(x0, x1, yy - 3, yy + 3, wash, 40);
}

const vemo_test::CScreenshot::SRgb kBlue{160, 200, 232};
const vemo_test::CScreenshot::SRgb kGreen{170, 214, 150};
const vemo_test::CScreenshot::SRgb kYellow{248, 220, 134};
const vemo_test::CScreenshot::SRgb kRed{240, 164, 142};

void Sleep(double seconds) {
  vemo_test::WaitUntil([] { return false; }, seconds);
}

TEST(MainMenuDisplay, ANewPlayerSeesTheLogoThenTheMenuAndNewGameStartsTheFirstLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  // Mesa's own blocks would fail the leak check at exit (see levels_display_test.cpp).
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Registered task: menu", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]", 60.0)) << run.Log();
  // The logo's page fills the window (its corner is paper); it lasts 4.5 s
  // from the menu's start, much of which a loaded machine spends starting.
  const std::string quick = home.Path() + "/quick.xwd";
  vemo_test::WaitUntil(
      [&] {
        const vemo_test::CScreenshot shot = xvfb.QuickShot(quick);
        return shot.MostlyColour(10, 60, 10, 60, {246, 238, 218}, 20) ||
               run.Log().find("Main menu shown") != std::string::npos;
      },
      30.0);
  const vemo_test::CScreenshot logo = xvfb.Screenshot("mainmenu_logo");
  if (run.Log().find("Main menu shown") == std::string::npos)
    EXPECT_TRUE(logo.MostlyColour(10, 60, 10, 60, {246, 238, 218}, 20));
  xvfb.Xdotool("key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 30.0)) << run.Log();
  // The flight fades in from black over 4 s.
  Sleep(6.0);
  const vemo_test::CScreenshot menu = xvfb.Screenshot("mainmenu_new_player");
  ASSERT_TRUE(menu.IsValid());
  EXPECT_FALSE(ShowsButton(menu, 349, kBlue));  // no Continue
  EXPECT_TRUE(ShowsButton(menu, 413, kGreen));
  EXPECT_TRUE(ShowsButton(menu, 473, kYellow));
  EXPECT_TRUE(ShowsButton(menu, 537, kBlue));
  EXPECT_TRUE(ShowsButton(menu, 656, kRed));

  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(512, 443) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Main menu - chosen: ", 60.0)) << run.Log();
  const auto chosen = std::chrono::steady_clock::now();
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/tutorial_draw_a_box.xml", 60.0))
      << run.Log();
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - chosen).count();
  // The message shows for 3 s after its 950 ms fade, then the 1.1 s choice.
  EXPECT_LT(waited, 30.0);
  Sleep(4.0);
  xvfb.Screenshot("mainmenu_first_level");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

TEST(MainMenuDisplay, AReturningPlayerGetsContinueAndQuitEndsTheProgram) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
  vemo_test::CTempFolder home;
  // The player's list with the first level completed.
  std::string list =
      vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/level_list.xml");
  const std::string first = "filename=\"data/levels/tutorial_draw_a_box.xml\"";
  const size_t at = list.find(first);
  ASSERT_NE(at, std::string::npos);
  const size_t flag = list.find("completed=\"0\"", at);
  ASSERT_NE(flag, std::string::npos);
  list.replace(flag, 13, "completed=\"1\"");
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", list);
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  // The logo ends by itself after 4.5 s.
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  Sleep(6.0);
  const vemo_test::CScreenshot menu = xvfb.Screenshot("mainmenu_returning_player");
  EXPECT_TRUE(ShowsButton(menu, 349, kBlue));
  EXPECT_TRUE(ShowsButton(menu, 413, kGreen));

  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(512, 686) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Main menu - chosen: Quit()", 30.0)) << run.Log();
  EXPECT_EQ(run.WaitForExit(60.0), 0) << run.Output();
}

}  // namespace
