// The shipped start-up script as a new player meets it: the built game under
// Xvfb with a temporary HOME, run from the game folder. The script opens the
// main menu; each run here then leaves it for the game at once (the
// recordings' times count from the program's start, so the menu's own pace
// would keep them from winning). The game registers the manager and the game
// task, starts at the first level (as its box on the map does for a new
// player), the first level's recording
// (replayed by the debug task) wins it and, with the player's option to skip
// the map after a level, the second one loads; at exit the solution manager's
// file is written, and a second run with the same HOME starts on the map at
// the level played last. A third run drops a text file onto the game: the
// message box slides in over the new player's map and stays until its button
// is clicked; no level starts. A box at the very start (a refused drop, a
// progress file kept aside) stands over the menu. And a level saved in the
// editor as a picture, dropped onto the game, opens in the editor and plays.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/messageboxshot.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

// The shipped script, then the switch from the main menu to the game.
const char kShippedStart[] =
    "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\nsetfocuslose(0)\n";

// The player's list as the game wrote it.
std::string PlayerList(const std::string& home) {
  return vemo_test::ReadWholeFile(home + "/.Tazzle/data/player_level_list.xml");
}

// Whether the list's element of the level says it is completed.
bool MarkedCompleted(const std::string& list, const std::string& level) {
  const size_t name = list.find("filename=\"" + level + "\"");
  if (name == std::string::npos) return false;
  const size_t start = list.rfind('<', name);
  const std::string element = list.substr(start, list.find('>', name) - start);
  return element.find("completed=\"1\"") != std::string::npos;
}

TEST(ShippedStartUp, FirstLevelIsWonAndTheNextRunStartsAtTheSecond) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  std::filesystem::create_directories(home.Path() + "/.Tazzle");
  std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt",
                             home.Path() + "/.Tazzle/tutorial_draw_a_box.txt");
  // The shipped script itself into the first level, then the recording.
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       tazzle_test::ShippedScriptInto("data/levels/tutorial_draw_a_box.xml") +
                           "Debug::PlaybackInput(\"tutorial_draw_a_box.txt\")\n");
  // A won level leads straight to the next one, not to the map.
  tazzle_test::WriteGameplayOption(home.Path(), TAZZLE_SHIPPED_GAME_DIR, "showMapAfterLevelFinish",
                                   "0");
  {
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/tutorial_draw_a_box.xml", 60.0)) << run.Log();
    EXPECT_NE(run.Log().find("Registered task: tazzle"), std::string::npos);
    EXPECT_NE(run.Log().find("Registered task: game"), std::string::npos);
    xvfb.Screenshot("manager_first_level");
    // Won: the game moves on to the second level. The run stops at once, as
    // the replay goes on and might win that one too.
    ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/level_02.xml", 120.0)) << run.Log();
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
  EXPECT_TRUE(std::filesystem::exists(home.Path() + "/.Tazzle/data/solution_manager.xml"));
  const std::string list = PlayerList(home.Path());
  EXPECT_TRUE(MarkedCompleted(list, "data/levels/tutorial_draw_a_box.xml")) << list;
  EXPECT_FALSE(MarkedCompleted(list, "data/levels/level_02.xml")) << list;

  {
    // The shipped script again; focus loss is switched off only so that the
    // screenshot shows the level (the window never gets the focus here, and
    // the game would stand still, black, under its fade).
    vemo_test::WriteFile(home.Path() + "/again.txt", kShippedStart);
    vemo_test::CProgramRun again(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/again.txt",
                                 true, TAZZLE_SHIPPED_GAME_DIR);
    // A returning player starts on the map, at the level played last.
    ASSERT_TRUE(again.WaitForLogLine("Map opened at: ", 60.0)) << again.Log();
    // The map fades in over 3 s of game time, slow on a loaded machine.
    vemo_test::WaitUntil([] { return false; }, 8.0);
    xvfb.Screenshot("manager_second_run");
    EXPECT_EQ(again.Stop(SIGTERM), 0) << again.Output();
    const std::string log = again.Log();
    const size_t first = log.find("Map opened at: ");
    EXPECT_EQ(log.substr(first, log.find('\n', first) - first),
              "Map opened at: data/levels/level_02.xml");
    EXPECT_EQ(log.find("Loaded level: "), std::string::npos) << log;
  }
}

TEST(ShippedStartUp, ADroppedTextFileShowsTheMessageBoxOverThePausedGame) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string notes = home.Path() + "/notes.txt";
  vemo_test::WriteFile(notes, "Just some notes.\n");
  vemo_test::WriteFile(home.Path() + "/drop.txt",
                       std::string(kShippedStart) + "Game::DragNDropFile(\"" + notes +
                           "\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/drop.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Drag-n-dropped: " + notes + ", 0", 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)")) << run.Log();
  EXPECT_TRUE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
      xvfb, "manager_message_box", "the message box", tazzle_test::ShowsTheMessageBox, 60.0)));
  // The map (opened after the box) waits under it: no level has started.
  ASSERT_TRUE(run.WaitForLogLine("Map opened at: data/levels/tutorial_draw_a_box.xml", 30.0))
      << run.Log();
  EXPECT_EQ(run.Log().find("Loaded level: "), std::string::npos) << run.Log();
  // The box's close button closes it; the map stays.
  ASSERT_TRUE(tazzle_test::CloseTheMessageBox(xvfb, run)) << run.Log();
  EXPECT_FALSE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
      xvfb, "manager_after_message_box", "the message box gone",
      [](const vemo_test::CScreenshot& s) { return !tazzle_test::ShowsTheMessageBox(s); },
      60.0)));
  EXPECT_EQ(run.Log().find("Loaded level: "), std::string::npos) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

// At the very start, while the logo would show: a refused drop in the
// start-up script, and the player's progress file that cannot be read and is
// kept aside. Either way the message box stands over the menu (the logo's
// page would cover it), reads as it does over the menu, and its close button
// closes it.
TEST(ShippedStartUp, AtTheStartTheMessageBoxStandsOverTheMenu) {
  struct Case {
    const char* name;
    bool dropped;  // else the progress file is broken
  };
  const Case kCases[] = {{"start_drop", true}, {"start_kept_aside", false}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
    const std::string notes = home.Path() + "/notes.txt";
    const std::string progress = home.Path() + "/.Tazzle/data/player_level_list.xml";
    std::string script = "load(autoexec.txt)\n";
    if (c.dropped) {
      vemo_test::WriteFile(notes, "Just some notes.\n");
      script += "Game::DragNDropFile(\"" + notes + "\")\n";
    } else {
      vemo_test::WriteFile(progress, "<LevelList version=\"2\"><Level filename=\"data/lev");
    }
    vemo_test::WriteFile(home.Path() + "/start.txt", script);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)", 60.0)) << run.Log();
    if (c.dropped) {
      EXPECT_NE(run.Log().find("Drag-n-dropped: " + notes + ", 0"), std::string::npos) << run.Log();
    } else {
      EXPECT_NE(run.Log().find("Unreadable file moved aside: " + progress), std::string::npos)
          << run.Log();
      EXPECT_EQ(vemo_test::ReadFile(progress + ".broken"),
                "<LevelList version=\"2\"><Level filename=\"data/lev");
    }
    EXPECT_TRUE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
        xvfb, std::string("manager_") + c.name + "_box", "the message box", tazzle_test::ShowsTheMessageBox, 60.0)));
    ASSERT_TRUE(tazzle_test::CloseTheMessageBox(xvfb, run)) << run.Log();
    EXPECT_FALSE(tazzle_test::ShowsTheMessageBox(vemo_test::WaitForPicture(
        xvfb, std::string("manager_") + c.name + "_closed", "the message box gone",
        [](const vemo_test::CScreenshot& s) { return !tazzle_test::ShowsTheMessageBox(s); },
        60.0)));
    EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  }
}

// A scene point of the game's 1024 x 768 as a point of the 640 x 480 window.
std::string ScreenPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// The mean difference of the colours of two shots over a square of the
// window around a scene point.
double DifferenceAround(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b, int x, int y) {
  const int cx = x * 640 / 1024;
  const int cy = y * 480 / 768;
  double sum = 0.0;
  long count = 0;
  for (int py = cy - 14; py < cy + 14; ++py)
    for (int px = cx - 14; px < cx + 14; ++px) {
      const auto p = a.At(px, py);
      const auto q = b.At(px, py);
      sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
      ++count;
    }
  return sum / (3.0 * count);
}

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ShippedStartUp, ALevelPictureSavedInTheEditorAndDroppedOpensInTheEditorAndPlays) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  // A level file of the player's without an extension: the editor saves it
  // as a level picture beside it.
  const std::string level = home.Path() + "/mylevel";
  const std::string picture = level + ".png";
  vemo_test::WriteFile(level, vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                                       "/data/editor/empty_level.xml"));
  vemo_test::WriteFile(home.Path() + "/drop.txt", "Game::DragNDropFile(\"" + picture + "\")\n");
  vemo_test::WriteFile(home.Path() + "/edit.txt",
                       "load(autoexec.txt)\nsetfocuslose(0)\nKeyboard::Bind(f5, \"load(" + home.Path() +
                           "/drop.txt)\")\nGame::StartSubTask( Editor, \"" + level + "\" )\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  const vemo_test::CScreenshot empty =
      vemo_test::WaitForStillPicture(xvfb, "editor_empty", "the editor at rest");
  xvfb.Xdotool("mousemove " + ScreenPoint(300, 300) + " sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(950, 100) + " sleep 0.3 key ctrl+s");
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return std::filesystem::exists(picture); }, 30.0)) << run.Log();
  const vemo_test::CScreenshot built = vemo_test::WaitForPicture(
      xvfb, "editor_built", "the ball at the mouse", [&](const vemo_test::CScreenshot& s) {
        return DifferenceAround(empty, s, 300, 300) > 20.0;
      });
  ASSERT_GT(DifferenceAround(empty, built, 300, 300), 20.0) << "the ball stands at the mouse";

  // Dropped: the picture is a level, and the editor opens it.
  xvfb.Xdotool("key F5");
  ASSERT_TRUE(run.WaitForLogLine("Drag-n-dropped: " + picture + ", 1", 30.0)) << run.Log();
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return Occurrences(run.Log(), "UndoQueue size: 0") >= 2; }, 60.0))
      << run.Log();
  const vemo_test::CScreenshot dropped = vemo_test::WaitForStillPicture(
      xvfb, "editor_dropped", "the dropped level with its ball",
      [&](const vemo_test::CScreenshot& s) { return DifferenceAround(built, s, 300, 300) < 6.0; });
  EXPECT_LT(DifferenceAround(built, dropped, 300, 300), 6.0) << "the saved ball is back";
  // Played: the ball falls.
  xvfb.Xdotool("key space");
  const vemo_test::CScreenshot playing = vemo_test::WaitForPicture(
      xvfb, "editor_dropped_playing", "the ball gone from its place in the run",
      [&](const vemo_test::CScreenshot& s) { return DifferenceAround(dropped, s, 300, 300) > 20.0; },
      60.0);
  EXPECT_GT(DifferenceAround(dropped, playing, 300, 300), 20.0) << "the ball has left its place";
  EXPECT_EQ(run.Log().find("Loaded level: "), std::string::npos) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

}  // namespace
