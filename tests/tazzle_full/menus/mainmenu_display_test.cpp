// The main menu as a new player meets it: the built game under Xvfb (dummy
// audio) with a fresh HOME, from the shipped start-up script. The logo shows
// first; Esc starts the flight, and the four buttons of a new player stand at
// their places with no Continue; New game starts the first level about 5 s
// later. A player whose list has the first level completed gets Continue,
// and Quit ends the program with 0 about 1.1 s after the click; that
// player's New game asks first, and only Yes starts afresh.
//
// The pause menu in a level started by a start-up script, with the gameplay
// option mouseOnlyMenu at 1: the menu button's tab shows at the top right and
// comes down under the pointer; Esc drops the game menu in from above (quick
// pictures catch it on its way), without End level for a player with no
// star; Esc closes it; a click on the tab opens it again, and Options opens
// the options popup.
//
// Through the camera flight, at 640 x 480 and at 1024 x 768, the game's name
// stays whole in the window with no cloud in front of it; the login panel
// opens the login box during the flight, also for a player who plays
// offline.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/shippedgame.h"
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

// The main menu faded in (over 4 s from black, slower on a loaded machine):
// its New game, Options and Quit rows show, and Continue as `withContinue`
// says.
vemo_test::CScreenshot MainMenuShown(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                     bool withContinue) {
  return vemo_test::WaitForPicture(
      xvfb, name,
      std::string("the main menu faded in, ") + (withContinue ? "with" : "without") + " Continue",
      [&](const vemo_test::CScreenshot& shot) {
        return ShowsButton(shot, 413, kGreen) && ShowsButton(shot, 473, kYellow) &&
               ShowsButton(shot, 537, kBlue) && ShowsButton(shot, 656, kRed) &&
               ShowsButton(shot, 349, kBlue) == withContinue;
      },
      90.0);
}

// The new-game question box at rest over the menu: scene (251, 250), 521 x 171,
// over the Continue row.
vemo_test::CScreenshot QuestionShown(vemo_test::CXvfbSession& xvfb, const std::string& name) {
  vemo_test::SScreenRegion box;
  box.x0 = 251 * 640 / 1024;
  box.x1 = (251 + 521) * 640 / 1024;
  box.y0 = 250 * 480 / 768;
  box.y1 = (250 + 171) * 480 / 768;
  return vemo_test::WaitForStillPicture(
      xvfb, name, "the question box over the Continue row",
      [](const vemo_test::CScreenshot& shot) {
        return !ShowsButton(shot, 349, kBlue) && ShowsButton(shot, 413, kGreen);
      },
      60.0, box, 1.0);
}

const char kFirstLevelName[] = "filename=\"data/levels/tutorial_draw_a_box.xml\"";

// The shipped level list with the first level completed; empty when the
// shipped list does not name it.
std::string ListWithTheFirstLevelCompleted() {
  std::string list =
      vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/level_list.xml");
  const size_t at = list.find(kFirstLevelName);
  const size_t flag = at == std::string::npos ? at : list.find("completed=\"0\"", at);
  if (flag == std::string::npos) return std::string();
  return list.replace(flag, 13, "completed=\"1\"");
}

// A start-up script straight into `level` in a window of width x height,
// with the keys, the widget desktop and Esc bound as shipped.
std::string LevelScript(const std::string& level, int width, int height) {
  tazzle_test::SPlatformTasks tasks;
  tasks.width = width;
  tasks.height = height;
  tasks.keyboard = true;
  tasks.ui = true;
  return tazzle_test::PlatformTasks(tasks) + "starttask(tazzle, Game, 50, Game, \"" + level +
         "\")\n"
         "Keyboard::Bind(escape, \"Game::EscPressed()\")\n";
}

TEST(MainMenuDisplay, ANewPlayerSeesTheLogoThenTheMenuAndNewGameStartsTheFirstLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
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
  if (run.Log().find("Main menu shown") == std::string::npos) {
    EXPECT_TRUE(logo.MostlyColour(10, 60, 10, 60, {246, 238, 218}, 20));
  }
  xvfb.Xdotool("key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 30.0)) << run.Log();
  // The flight fades in from black over 4 s.
  const vemo_test::CScreenshot menu = MainMenuShown(xvfb, "mainmenu_new_player", false);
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
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  // The player's list with the first level completed.
  const std::string list = ListWithTheFirstLevelCompleted();
  ASSERT_FALSE(list.empty());
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", list);
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  // The logo ends by itself after 4.5 s.
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  const vemo_test::CScreenshot menu = MainMenuShown(xvfb, "mainmenu_returning_player", true);
  EXPECT_TRUE(ShowsButton(menu, 349, kBlue));
  EXPECT_TRUE(ShowsButton(menu, 413, kGreen));

  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(512, 686) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Main menu - chosen: Quit()", 30.0)) << run.Log();
  EXPECT_EQ(run.WaitForExit(60.0), 0) << run.Output();
}

// A returning player's New game asks first. "No" keeps everything and the
// menu stays; "Yes" starts the new game: the first level, and the player's
// copy of the level list written at the end has it uncompleted.
TEST(MainMenuDisplay, NewGameAsksAReturningPlayerAndOnlyYesStartsAfresh) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string list = ListWithTheFirstLevelCompleted();
  ASSERT_FALSE(list.empty());
  const std::string first = kFirstLevelName;
  const std::string copy = home.Path() + "/.Tazzle/data/player_level_list.xml";
  vemo_test::WriteFile(copy, list);
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 90.0)) << run.Log();
  MainMenuShown(xvfb, "mainmenu_before_new_game", true);
  const std::string newGame = WindowPoint(512, 443);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + newGame + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_question (13)", 30.0)) << run.Log();
  // The box stands at scene (251, 250), 521 x 171, over the Continue row.
  const vemo_test::CScreenshot asked = QuestionShown(xvfb, "mainmenu_new_game_question");
  EXPECT_FALSE(ShowsButton(asked, 349, kBlue));  // Continue behind it
  EXPECT_TRUE(ShowsButton(asked, 413, kGreen));
  // No: scene (577, 395).
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(577, 395) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Popups closed", 30.0)) << run.Log();
  // The box has gone and the menu is at rest again: a choice the answer
  // made would be in the log by now.
  const vemo_test::CScreenshot kept =
      MainMenuShown(xvfb, "mainmenu_new_game_answered_no", true);
  EXPECT_EQ(run.Log().find("Main menu - chosen: "), std::string::npos) << run.Log();
  EXPECT_TRUE(ShowsButton(kept, 349, kBlue));  // Continue is still there
  EXPECT_TRUE(ShowsButton(kept, 413, kGreen));

  // Yes: scene (445, 395).
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + newGame + " sleep 0.3 click 1");
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        const std::string log = run.Log();
        return log.find("Opened popup: popup_question") !=
               log.rfind("Opened popup: popup_question");
      },
      30.0))
      << run.Log();
  QuestionShown(xvfb, "mainmenu_new_game_asked_again");
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(445, 395) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Main menu - chosen: ", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/tutorial_draw_a_box.xml", 60.0))
      << run.Log();
  EXPECT_EQ(run.LogCount("Main menu - chosen: "), 1) << "only Yes chose\n" << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  // The first level's element, whatever the order of its attributes.
  const std::string after = vemo_test::ReadWholeFile(copy);
  const size_t named = after.find(first);
  ASSERT_NE(named, std::string::npos) << after;
  const size_t level = after.rfind("<Level", named);
  const size_t end = after.find('>', named);
  ASSERT_NE(level, std::string::npos) << after;
  EXPECT_NE(after.substr(level, end - level).find("completed=\"0\""), std::string::npos)
      << after.substr(level, end - level);
}

// How many pixels of the window region are dark ink.
int InkPixels(const vemo_test::CScreenshot& shot, int x0, int x1, int y0, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (p.r < 90 && p.g < 90 && p.b < 110) ++count;
    }
  return count;
}

// The window row of the pause menu's yellow title tab's top in the column at
// scene x 470, or -1 when it does not show (in a window of width x height).
int TitleTop(const vemo_test::CScreenshot& shot, int width = 640, int height = 480) {
  const int x = 470 * width / 1024;
  for (int y = 0; y < height; ++y) {
    const auto p = shot.At(x, y);
    if (std::abs(p.r - 247) < 30 && std::abs(p.g - 197) < 30 && std::abs(p.b - 72) < 40) return y;
  }
  return -1;
}

// The pause menu down and at rest, its title tab at scene y 119 (within
// `slack` window rows), in a window of width x height.
vemo_test::CScreenshot PauseMenuDown(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                     int slack, int width = 640, int height = 480) {
  vemo_test::SScreenRegion menu;
  menu.x0 = 274 * width / 1024;
  menu.x1 = 750 * width / 1024;
  menu.y0 = 100 * height / 768;
  menu.y1 = 560 * height / 768;
  return vemo_test::WaitForStillPicture(
      xvfb, name, "the pause menu down with its title at scene y 119",
      [&](const vemo_test::CScreenshot& shot) {
        return std::abs(TitleTop(shot, width, height) - 119 * height / 768) <= slack;
      },
      60.0, menu, 1.0);
}

// The pause menu gone: no title tab shows.
vemo_test::CScreenshot PauseMenuGone(vemo_test::CXvfbSession& xvfb, const std::string& name,
                                     int width = 640, int height = 480) {
  return vemo_test::WaitForPicture(
      xvfb, name, "the pause menu gone, its title with it",
      [&](const vemo_test::CScreenshot& shot) { return TitleTop(shot, width, height) == -1; },
      60.0);
}

TEST(PauseMenuDisplay, EscAndTheMenuButtonDropTheGameMenuIn) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameplayoptions.xml",
                       "<GameplayOptions><mouseOnlyMenu>1</mouseOnlyMenu></GameplayOptions>\n");
  vemo_test::WriteFile(home.Path() + "/start.txt",
                       LevelScript("data/levels/level_02.xml", 640, 480));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/level_02.xml", 60.0)) << run.Log();
  // The tab rests with its three ink lines high up (its bottom edge near y 30,
  // so the empty band is checked below that); under the
  // pointer it comes down and they stand at y 34 to 58.
  const int x0 = 925 * 640 / 1024, x1 = 969 * 640 / 1024;
  vemo_test::SScreenRegion tab;
  tab.x0 = x0;
  tab.x1 = x1;
  tab.y0 = 0;
  tab.y1 = 60;
  const vemo_test::CScreenshot resting = vemo_test::WaitForStillPicture(
      xvfb, "pause_menu_button", "the menu tab at rest at the top",
      [&](const vemo_test::CScreenshot& shot) {
        return InkPixels(shot, x0, x1, 2, 20) > 20 && InkPixels(shot, x0, x1, 34, 41) < 5;
      },
      90.0, tab);
  EXPECT_GT(InkPixels(resting, x0, x1, 2, 20), 20);
  EXPECT_LT(InkPixels(resting, x0, x1, 34, 41), 5);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(947, 10));
  const vemo_test::CScreenshot raised = vemo_test::WaitForPicture(
      xvfb, "pause_menu_button_raised", "the menu tab come down under the pointer",
      [&](const vemo_test::CScreenshot& shot) { return InkPixels(shot, x0, x1, 24, 37) > 20; });
  EXPECT_GT(InkPixels(raised, x0, x1, 24, 37), 20);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(500, 700));

  // Esc drops the menu in: its title comes down to scene y 119.
  xvfb.Xdotool("key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Menu opened", 30.0)) << run.Log();
  std::vector<int> tops;
  const std::string quick = home.Path() + "/quick.xwd";
  for (int i = 0; i < 12; ++i) tops.push_back(TitleTop(xvfb.QuickShot(quick)));
  const vemo_test::CScreenshot open = PauseMenuDown(xvfb, "pause_menu_open", 2);
  const int top = TitleTop(open);
  EXPECT_NEAR(top, 119 * 480 / 768, 2);
  bool moving = false;
  for (int t : tops) moving = moving || t == -1 || t < top - 2;
  EXPECT_TRUE(moving) << "no picture caught the menu on its way down";
  // The blue, green and red rows; no star yet, so no yellow End level.
  const auto row = [&open](int y, vemo_test::CScreenshot::SRgb wash) {
    const int yy = (y + 25) * 480 / 768;
    return open.MostlyColour(334 * 640 / 1024, 394 * 640 / 1024, yy - 2, yy + 2, wash, 40);
  };
  EXPECT_TRUE(row(269, kBlue));
  EXPECT_TRUE(row(319, kGreen));
  EXPECT_FALSE(row(419, kYellow));
  EXPECT_TRUE(row(469, kRed));
  xvfb.Xdotool("key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Menu closed", 30.0)) << run.Log();

  // The tab opens the same menu; Options opens the options popup.
  PauseMenuGone(xvfb, "pause_menu_closed");
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(947, 10) +
               " sleep 1.5 click 1");
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        const std::string log = run.Log();
        return log.find("Menu opened") != log.rfind("Menu opened");
      },
      30.0))
      << run.Log();
  PauseMenuDown(xvfb, "pause_menu_open_again", 2);
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(511, 344) +
               " sleep 0.3 click 1");
  EXPECT_TRUE(run.WaitForLogLine("Opened popup: popup_options", 30.0)) << run.Log();
  xvfb.Screenshot("pause_menu_options");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// The first level's tutorial page covers the top of the scene, where the
// pause menu's title comes down to: the menu stands over the page, at the
// shipped window size and at twice it.
TEST(PauseMenuDisplay, ThePauseMenuStandsOverTheFirstLevelsTutorialPage) {
  for (const auto& size : {std::make_pair(640, 480), std::make_pair(1280, 960)}) {
    const int width = size.first;
    const int height = size.second;
    const std::string name = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(name);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    // The stored width (its height follows) is put into effect at start.
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, width);
    vemo_test::WriteFile(home.Path() + "/start.txt",
                         LevelScript("data/levels/tutorial_draw_a_box.xml", width, height));
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Tutorial page shown: ", 90.0)) << run.Log();
    // Without a window manager the keys go where the pointer is.
    xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + std::to_string(width / 2) +
                 " " + std::to_string(height * 3 / 4));
    Sleep(3.0);
    xvfb.Screenshot("tutorial_page_before_pause_menu_" + name);
    xvfb.Xdotool("key Escape");
    ASSERT_TRUE(run.WaitForLogLine("Menu opened", 30.0)) << run.Log();
    const vemo_test::CScreenshot open =
        PauseMenuDown(xvfb, "pause_menu_over_tutorial_" + name, 3, width, height);
    EXPECT_NEAR(TitleTop(open, width, height), 119 * height / 768, 3);
    // The page comes back in front once the menu has gone.
    xvfb.Xdotool("key Escape");
    ASSERT_TRUE(run.WaitForLogLine("Menu closed", 30.0)) << run.Log();
    const vemo_test::CScreenshot closed =
        PauseMenuGone(xvfb, "tutorial_page_after_pause_menu_" + name, width, height);
    EXPECT_EQ(TitleTop(closed, width, height), -1);
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
}

// The shipped start-up script with the window opened at width x height.
std::string ScriptWithWindow(int width, int height) {
  const std::string script =
      tazzle_test::ShippedScriptWithWindow(TAZZLE_SHIPPED_GAME_DIR, width, height);
  return script.empty() ? script : script + "\nsetfocuslose(0)\n";
}

// The name's star in the top half of a width x height window: the largest
// connected patch of its golden fill (the penguin cloud's beak and feet are
// golden too, in patches of their own), its size and bounding box.
struct CStarPixels {
  int count = 0;
  int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
};

CStarPixels FindStar(const vemo_test::CScreenshot& shot, int width, int height) {
  const int rows = height / 2;
  std::vector<char> gold(static_cast<size_t>(width) * rows, 0);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < width; ++x) {
      const auto p = shot.At(x, y);
      gold[static_cast<size_t>(y) * width + x] = p.r > 225 && p.g > 165 && p.g < 225 && p.b < 120;
    }
  CStarPixels best;
  std::vector<std::pair<int, int>> stack;
  for (int y0 = 0; y0 < rows; ++y0)
    for (int x0 = 0; x0 < width; ++x0) {
      if (!gold[static_cast<size_t>(y0) * width + x0]) continue;
      CStarPixels patch;
      gold[static_cast<size_t>(y0) * width + x0] = 0;
      stack.assign(1, {x0, y0});
      while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        ++patch.count;
        patch.left = std::min(patch.left, x);
        patch.right = std::max(patch.right, x);
        patch.top = std::min(patch.top, y);
        patch.bottom = std::max(patch.bottom, y);
        for (const auto& [dx, dy] : {std::pair<int, int>(1, 0), {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= width || ny >= rows) continue;
          char& cell = gold[static_cast<size_t>(ny) * width + nx];
          if (!cell) continue;
          cell = 0;
          stack.push_back({nx, ny});
        }
      }
      if (patch.count > best.count) best = patch;
    }
  return best;
}

// Through the whole camera flight, at the window sizes a player may have, the
// game's name stands whole inside the window: its star (the name's highest
// part, at its top right) keeps clear of the window's edges and keeps its
// shape, and no cloud hides it (its golden fill shows at least as much as on
// the page at rest, which the zoomed flight only enlarges).
TEST(MainMenuDisplay, TheNameIsWholeAndInFrontOfTheCloudsThroughTheFlight) {
  for (const auto& size : {std::pair<int, int>(640, 480), {1024, 768}}) {
    const int width = size.first, height = size.second;
    const std::string tag = std::to_string(width) + "x" + std::to_string(height);
    SCOPED_TRACE(tag);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, width);
    const std::string script = ScriptWithWindow(width, height);
    ASSERT_FALSE(script.empty());
    vemo_test::WriteFile(home.Path() + "/start.txt", script);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]", 60.0)) << run.Log();
    xvfb.Xdotool("key Escape");
    ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
    const auto shown = std::chrono::steady_clock::now();
    // The star's fill at rest, scaled to the window: 944 pixels on the page.
    const double scale = static_cast<double>(width) / 1024.0;
    const int restCount = static_cast<int>(944 * scale * scale);
    // From the end of the fade from black to past the flight's end.
    for (double at : {4.5, 8.0, 12.0, 16.0, 20.0, 24.0, 28.0, 33.0}) {
      vemo_test::WaitUntil(
          [&] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - shown)
                       .count() >= at;
          },
          60.0);
      const std::string name = "mainmenu_flight_" + tag + "_" + std::to_string(static_cast<int>(at));
      const vemo_test::CScreenshot shot = xvfb.Screenshot(name);
      ASSERT_TRUE(shot.IsValid());
      const CStarPixels star = FindStar(shot, width, height);
      SCOPED_TRACE(name);
      EXPECT_GE(star.count, restCount * 7 / 10);
      if (star.count == 0) continue;
      EXPECT_GE(star.top, 2);
      EXPECT_GE(star.left, 2);
      EXPECT_LE(star.right, width - 3);
      const int starWidth = star.right - star.left + 1;
      const int starHeight = star.bottom - star.top + 1;
      EXPECT_GE(starHeight * 10, starWidth * 8) << "the star is cut";
    }
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
}

// The login panel at the top right answers while the camera still flies (the
// view zoomed, moved and turned) and for a player who chose to play offline:
// it opens the login box. The player here reads German, and the panel says
// so ("Anmelden").
TEST(MainMenuDisplay, TheLoginPanelOpensTheLoginBoxDuringTheFlightAlsoOffline) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string options = home.Path() + "/.Tazzle/data/dev/gameoptions.xml";
  std::string text = vemo_test::ReadWholeFile(options);
  const size_t language = text.find("<language>");
  const size_t end = text.find("</language>");
  ASSERT_TRUE(language != std::string::npos && end != std::string::npos);
  text.replace(language, end - language, "<language>de");
  vemo_test::WriteFile(options, text);
  vemo_test::WriteFile(home.Path() + "/start.txt", kScript);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Creating OpenGL device [OK]", 60.0)) << run.Log();
  xvfb.Xdotool("key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Main menu shown", 60.0)) << run.Log();
  const auto shown = std::chrono::steady_clock::now();
  Sleep(4.0);
  xvfb.Screenshot("mainmenu_login_panel");
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(906, 46) +
               " sleep 0.5 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_login", 15.0)) << run.Log();
  // Well inside the 30 s flight.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count(), 25.0);
  Sleep(2.0);
  xvfb.Screenshot("mainmenu_login_box");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
