// The level editor as a new user meets it: the built game under Xvfb, from
// the shipped game folder, started on the manager's sub-task "Editor" with
// the empty level and the shipped key bindings. The pointer and keys come
// from xdotool: the ball and a star are put at the mouse, a floor is drawn,
// the level is tried out (the ball falls) and stopped (the first picture is
// back), the floor is undone, and the level is played in the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/editor/editorscreen.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::EditorScreenPoint;
using tazzle_test::EditorScreenX;
using tazzle_test::EditorScreenY;
using tazzle_test::InkPixels;
using tazzle_test::Occurrences;
using tazzle_test::RegionDifference;
using tazzle_test::EditorAtRest;
using vemo_test::CScreenshot;

std::string ScreenPoint(int x, int y) {
  return EditorScreenPoint(x, y);
}

// Counts over the 640 x 480 window at the screen's top left: the paper of a
// level's page, the red of the ball, the grey fill of static bodies.
constexpr int kWindowPixels = 640 * 480;

template <class Test>
int WindowPixels(const vemo_test::CScreenshot& shot, Test test) {
  if (!shot.IsValid()) return 0;
  int count = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (test(shot.At(x, y))) ++count;
  return count;
}

int PaperPixels(const vemo_test::CScreenshot& shot) {
  return WindowPixels(shot, [](const vemo_test::CScreenshot::SRgb& p) {
    return std::abs(p.r - 246) + std::abs(p.g - 238) + std::abs(p.b - 218) < 60;
  });
}

int BallPixels(const vemo_test::CScreenshot& shot) {
  return WindowPixels(shot, [](const vemo_test::CScreenshot::SRgb& p) {
    return p.r > 190 && p.r - p.g > 60 && p.r - p.b > 80;
  });
}

int BodyPixels(const vemo_test::CScreenshot& shot) {
  return WindowPixels(shot, [](const vemo_test::CScreenshot::SRgb& p) {
    return p.r > 95 && p.r < 150 && std::abs(p.r - p.g) < 10 && p.b >= p.r && p.b - p.r < 15;
  });
}

std::string Script() {
  return tazzle_test::EditorStartLines() +
         // Two lines a player reaches through the toolbars and the menu.
         "Keyboard::Bind(f2, \"Game::ToggleDrawingStatic()\")\n"
         "Keyboard::Bind(f3, \"Game::SwapToBetweenEditorAndGame()\")\n"
         "starttask(tazzle, Game, 50, Editor, \"data/editor/empty_level.xml\")\n";
}

// The ball at scene (300, 300) and the floor from (150, 590) to (850, 620),
// as screen regions.
const int kBallX0 = EditorScreenX(300) - 12, kBallX1 = EditorScreenX(300) + 12;
const int kBallY0 = EditorScreenY(300) - 12, kBallY1 = EditorScreenY(300) + 12;
// (Right of where the ball lands.)
const int kFloorX0 = EditorScreenX(400), kFloorX1 = EditorScreenX(800);
const int kFloorY0 = EditorScreenY(590), kFloorY1 = EditorScreenY(620);

TEST(EditorDisplay, ABallAndAFloorAreBuiltTriedOutUndoneAndPlayed) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  EXPECT_NE(run.Log().find("Registered task: editor"), std::string::npos);
  const CScreenshot empty = EditorAtRest(xvfb, "empty");
  ASSERT_TRUE(empty.IsValid());

  xvfb.Xdotool("mousemove " + ScreenPoint(300, 300) + " sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(700, 300) + " sleep 0.3 key s");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 2", 60.0)) << run.Log();
  // A static floor: a flat box drawn round in small steps.
  std::string floor =
      "key F2 sleep 0.3 mousemove " + ScreenPoint(150, 590) + " sleep 0.2 mousedown 1";
  const auto to = [&floor](int x, int y) {
    floor += " sleep 0.03 mousemove " + ScreenPoint(x, y);
  };
  for (int x = 170; x <= 850; x += 20) to(x, 590);
  for (int y = 596; y <= 620; y += 6) to(850, y);
  for (int x = 830; x >= 150; x -= 20) to(x, 620);
  for (int y = 614; y >= 590; y -= 6) to(150, y);
  floor += " sleep 0.2 mouseup 1";
  xvfb.Xdotool(floor);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 3", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(950, 100));
  const auto ballDifference = [](const CScreenshot& a, const CScreenshot& b) {
    return RegionDifference(a, b, kBallX0, kBallX1, kBallY0, kBallY1);
  };
  const auto floorInk = [](const CScreenshot& shot) {
    return InkPixels(shot, kFloorX0, kFloorX1, kFloorY0, kFloorY1);
  };
  const CScreenshot built = EditorAtRest(
      xvfb, "built", "the ball at the mouse and the floor", [&](const CScreenshot& shot) {
        return ballDifference(empty, shot) > 20.0 && floorInk(shot) > 200;
      });
  EXPECT_GT(RegionDifference(empty, built, kBallX0, kBallX1, kBallY0, kBallY1), 20.0)
      << "the ball stands at the mouse";
  EXPECT_EQ(InkPixels(empty, kFloorX0, kFloorX1, kFloorY0, kFloorY1), 0);

  // Tried out: the ball falls onto the floor.
  xvfb.Xdotool("key space");
  const CScreenshot running = vemo_test::WaitForPicture(
      xvfb, "running", "the ball gone from its place in the run",
      [&](const CScreenshot& shot) { return ballDifference(built, shot) > 20.0; }, 60.0);
  EXPECT_GT(RegionDifference(built, running, kBallX0, kBallX1, kBallY0, kBallY1), 20.0)
      << "the ball has left its place";
  // Stopped: the level is as it was built.
  xvfb.Xdotool("key space");
  const CScreenshot stopped = EditorAtRest(
      xvfb, "stopped", "the ball back in its place", [&](const CScreenshot& shot) {
        return ballDifference(built, shot) < 6.0 && floorInk(shot) > 0;
      });
  EXPECT_LT(RegionDifference(built, stopped, kBallX0, kBallX1, kBallY0, kBallY1), 6.0);
  // The floor is drawn again from its strokes (its brush stamps fall a
  // little differently): as much ink as before, in the same place.
  const int builtInk = floorInk(built);
  EXPECT_GT(builtInk, 200);
  EXPECT_NEAR(floorInk(stopped), builtInk, builtInk * 0.3);

  // Undo takes the floor away, and leaves the ball.
  xvfb.Xdotool("key ctrl+z");
  const CScreenshot undone = EditorAtRest(
      xvfb, "undone", "the floor taken away", [&](const CScreenshot& shot) {
        return floorInk(shot) == 0 && ballDifference(built, shot) < 6.0;
      });
  EXPECT_EQ(InkPixels(undone, kFloorX0, kFloorX1, kFloorY0, kFloorY1), 0);
  EXPECT_LT(RegionDifference(built, undone, kBallX0, kBallX1, kBallY0, kBallY1), 6.0);

  // Played from a running simulation: the game starts on the level at the
  // next frame, the file as it was loaded: a level that names no picture, on
  // a page as in the editor (not on black), with nothing on it (the edits
  // were not saved).
  xvfb.Xdotool("key space sleep 1 key F3");
  EXPECT_TRUE(run.WaitForLogLine("Loaded level: data/editor/empty_level.xml", 60.0)) << run.Log();
  const CScreenshot game = vemo_test::WaitForPicture(
      xvfb, "game", "the level's page in the game in place of the editor",
      [&](const CScreenshot& shot) {
        return !tazzle_test::ShowsTheToolbars(shot) && PaperPixels(shot) > kWindowPixels / 2;
      });
  EXPECT_GT(PaperPixels(game), kWindowPixels / 2) << "the level's page is drawn";
  EXPECT_LT(BallPixels(game), 150) << "no ball: the unsaved one stayed in the editor";
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("runtime error"), std::string::npos) << run.Output();
  EXPECT_EQ(Occurrences(run.Log(), "(e) "), 0) << run.Log();
}

}  // namespace

namespace {

// The note of a save, near the top of the page in the 1024 x 768 layout.
const int kNoteX0 = 147 * 640 / 1024, kNoteX1 = (147 + 300) * 640 / 1024;
const int kNoteY0 = 12 * 480 / 768, kNoteY1 = (12 + 26) * 480 / 768;

// ctrl+s on a level of the player's own: the file is written, and a short
// note at the top of the page says so and goes again.
TEST(EditorDisplay, ASaveShowsABriefNote) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::string mine = home.Path() + "/mine.xml";
  vemo_test::WriteFile(mine, vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) +
                                                      "/data/editor/empty_level.xml"));
  vemo_test::WriteFile(
      home.Path() + "/edit.txt",
      tazzle_test::EditorStartLines() + "starttask(tazzle, Game, 50, Editor, \"" + mine + "\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  const CScreenshot before = EditorAtRest(xvfb, "before_save");
  xvfb.Xdotool("mousemove " + ScreenPoint(300, 300) + " sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + ScreenPoint(950, 100) + " sleep 0.3 key ctrl+s");
  ASSERT_TRUE(run.WaitForLogLine("Editor - level saved: " + mine, 60.0)) << run.Log();
  const auto noteInk = [](const CScreenshot& shot) {
    return InkPixels(shot, kNoteX0, kNoteX1, kNoteY0, kNoteY1);
  };
  const CScreenshot saved = vemo_test::WaitForPicture(
      xvfb, "saved_note", "the note of the save", [&](const CScreenshot& shot) {
        return noteInk(shot) > noteInk(before) + 40;
      });
  EXPECT_GT(noteInk(saved), noteInk(before) + 40) << "the note's words stand there";
  EXPECT_NE(vemo_test::ReadWholeFile(mine).find("da_ball"), std::string::npos);
  const CScreenshot later = vemo_test::WaitForPicture(
      xvfb, "note_gone", "the note gone again", [&](const CScreenshot& shot) {
        return RegionDifference(before, shot, kNoteX0, kNoteX1, kNoteY0, kNoteY1) < 3.0;
      });
  EXPECT_LT(RegionDifference(before, later, kNoteX0, kNoteX1, kNoteY0, kNoteY1), 3.0);
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(Occurrences(run.Log(), "(e) "), 0) << run.Log();
}

}  // namespace

namespace {

// A player's copy of the level list with progress: the first level won, the
// second one played last.
std::string PlayersList() {
  std::string list =
      vemo_test::ReadWholeFile(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/level_list.xml");
  const std::string last = "<LastPlayedLevel></LastPlayedLevel>";
  list.replace(list.find(last), last.size(),
               "<LastPlayedLevel>data/levels/level_02.xml</LastPlayedLevel>");
  const std::string first = "level_name=\"Draw a Box\" completed=\"0\"";
  list.replace(list.find(first), first.size(), "level_name=\"Draw a Box\" completed=\"1\"");
  return list;
}

// The text between <LastPlayedLevel> and its end, without the blanks round it.
std::string LastPlayed(const std::string& list) {
  const size_t open = list.find("<LastPlayedLevel>");
  const size_t close = list.find("</LastPlayedLevel>");
  if (open == std::string::npos || close == std::string::npos) return "?";
  std::string text = list.substr(open + 17, close - open - 17);
  const size_t first = text.find_first_not_of(" \n\t");
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(" \n\t") - first + 1);
}

// A level from outside the level list, opened in the editor and played in
// the game as the editor's play line starts it: a level file of the
// player's own and a level picture in "My Levels" (the editor's own format,
// the form a downloaded level has in the web cache too; made here by the
// test service's script). Both are the shipped level 3 as a player would
// have made it: naming no background picture. The game shows the level's
// bodies and ball on a page as the editor does; the player's progress keeps
// the level played before as the one the map opens at, with no record
// more, and the next start on the map opens there.
TEST(EditorDisplay, ALevelFromOutsideTheListPlaysInTheGameAndLeavesTheMapWhereItWas) {
  const std::string shipped = std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/levels/level_03.xml";
  std::string made = vemo_test::ReadWholeFile(shipped);
  const std::string picture = "<BackgroundFile>data/gfx/backgrounds/paper_01.xml</BackgroundFile>";
  ASSERT_NE(made.find(picture), std::string::npos);
  made.replace(made.find(picture), picture.size(), "<BackgroundFile></BackgroundFile>");
  for (const char* kind : {"xml", "png"}) {
    SCOPED_TRACE(kind);
    vemo_test::CXvfbSession xvfb;
    ASSERT_TRUE(xvfb.IsRunning());
    vemo_test::CTempFolder home;
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
    std::filesystem::create_directories(home.Path() + "/Tazzle/My Levels");
    std::string level;
    const std::string source = home.Path() + "/made.xml";
    vemo_test::WriteFile(source, made);
    if (std::string(kind) == "xml") {
      level = home.Path() + "/Tazzle/My Levels/mine.xml";
      vemo_test::WriteFile(level, made);
    } else {
      level = home.Path() + "/Tazzle/My Levels/mine.png";
      const std::string script = std::string(TAZZLE_WEBSERVER_SCRIPT);
      const std::string make =
          std::string(TAZZLE_PYTHON3) + " -B -c 'import sys; sys.path.insert(0, sys.argv[1]); import server; "
          "open(sys.argv[3], \"wb\").write(server.level_png(open(sys.argv[2], \"rb\").read()))' '" +
          script.substr(0, script.rfind('/')) + "' '" + source + "' '" + level + "'";
      ASSERT_EQ(std::system(make.c_str()), 0) << make;
    }
    const std::string list = home.Path() + "/.Tazzle/data/player_level_list.xml";
    std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
    vemo_test::WriteFile(list, PlayersList());

    vemo_test::WriteFile(home.Path() + "/edit.txt",
                         tazzle_test::EditorStartLines() +
                             "Keyboard::Bind(f3, \"Game::SwapToBetweenEditorAndGame()\")\n"
                             "starttask(tazzle, Game, 50, Editor, \"" + level + "\")\n");
    {
      vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                                 TAZZLE_SHIPPED_GAME_DIR);
      ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
      const auto drawn = [](const vemo_test::CScreenshot& shot) {
        return BallPixels(shot) > 150 && BodyPixels(shot) > 5000;
      };
      EXPECT_TRUE(vemo_test::WaitUntil([&] { return drawn(xvfb.QuickShot(home.Path() + "/e.xwd")); }, 30.0));
      const vemo_test::CScreenshot editor = xvfb.Screenshot(std::string("outside_editor_") + kind);
      EXPECT_TRUE(drawn(editor)) << BallPixels(editor) << " " << BodyPixels(editor);

      xvfb.Xdotool("mousemove " + ScreenPoint(950, 100) + " sleep 0.3 key F3");
      ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + level, 60.0)) << run.Log();
      // The game's page (no toolbars, not black) with the level on it.
      EXPECT_TRUE(vemo_test::WaitUntil(
          [&] {
            const vemo_test::CScreenshot shot = xvfb.QuickShot(home.Path() + "/g.xwd");
            return drawn(shot) && PaperPixels(shot) > kWindowPixels / 2;
          },
          30.0));
      const vemo_test::CScreenshot game = xvfb.Screenshot(std::string("outside_game_") + kind);
      EXPECT_GT(BallPixels(game), 150) << "the ball is drawn";
      EXPECT_GT(BodyPixels(game), 5000) << "the ramp and the bump are drawn";
      EXPECT_GT(PaperPixels(game), kWindowPixels / 2) << "the page is drawn";
      EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
      EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
      EXPECT_EQ(Occurrences(run.Log(), "(e) "), 0) << run.Log();
    }
    const std::string written = vemo_test::ReadWholeFile(list);
    EXPECT_EQ(LastPlayed(written), "data/levels/level_02.xml") << written;
    EXPECT_EQ(written.find("mine."), std::string::npos) << written;
    // The records of the installed list and position 0, which is always
    // written with no name; no other blank one.
    EXPECT_EQ(Occurrences(written, "<Level "), Occurrences(PlayersList(), "<Level ") + 1) << written;
    EXPECT_EQ(Occurrences(written, "filename=\"\""), 1) << written;

    // The next start on the map (the main menu's Continue) opens it at the
    // level played before.
    vemo_test::WriteFile(home.Path() + "/map.txt",
                         tazzle_test::EditorStartLines() +
                             "starttask(tazzle, Game, 50, Game, \"?open_map?\")\n");
    vemo_test::CProgramRun map(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/map.txt", true,
                               TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(map.WaitForLogLine("Map opened at: ", 90.0)) << map.Log();
    EXPECT_NE(map.Log().find("Map opened at: data/levels/level_02.xml"), std::string::npos) << map.Log();
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return BallPixels(xvfb.QuickShot(home.Path() + "/m.xwd")) > 50; }, 30.0));
    xvfb.Screenshot(std::string("outside_map_") + kind);
    EXPECT_EQ(map.Stop(SIGTERM), 0) << map.Output();
  }
}

}  // namespace
