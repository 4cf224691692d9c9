// The level editor as a new user meets it: the built game under Xvfb, from
// the shipped game folder, started on the manager's sub-task "Editor" with
// the empty level and the shipped key bindings. The pointer and keys come
// from xdotool: the ball and a star are put at the mouse, a floor is drawn,
// the level is tried out (the ball falls) and stopped (the first picture is
// back), the floor is undone, and the level is played in the game.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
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
  // next frame.
  xvfb.Xdotool("key space sleep 1 key F3");
  EXPECT_TRUE(run.WaitForLogLine("Loaded level: data/editor/empty_level.xml", 60.0)) << run.Log();
  // Kept for a look: the game's picture in place of the editor's, faded in.
  vemo_test::WaitForPicture(xvfb, "game", "the game in place of the editor",
                            [&](const CScreenshot& shot) {
                              return !tazzle_test::ShowsTheToolbars(shot) &&
                                     !shot.AllDark(0, 640, 0, 480);
                            });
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
