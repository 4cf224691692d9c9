// The editor's toolbars, stop window and menu as a new user meets them: the
// test build of the game (scripted file dialog, level dump on F4) under Xvfb
// with a temporary HOME. The ball and a star are dragged out of the basic
// toolbar (the star with a quick flick out of its button) and a floor is
// drawn, one undo step each; play lets the ball fall and the stop window
// peek; its stop button brings the first picture back; the wheel changes the
// ink; Esc darkens the screen under the menu; "Save level" writes the level
// picture, and a second run loads it through "Load level". Keys pressed while
// a thing is held out of its button (undo, redo, try out) leave the level
// whole. In a shipped level, the ball moved with the moving tool and the move
// undone give back the frame, the ramp and the bump where they were drawn.
// Last, the real program opens the desktop's save dialog, which Escape
// cancels.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/editor/editorscreen.h"
#include "vemo/io/temphome.h"

namespace tazzle_test {
namespace {

namespace fs = std::filesystem;

std::string Script() {
  return EditorStartLines() +
         "Keyboard::Bind(f2, \"Game::ToggleDrawingStatic()\")\n"
         "Keyboard::Bind(f4, \"DumpEditorLevel()\")\n"
         "starttask(tazzle, Game, 50, Editor, \"data/editor/empty_level.xml\")\n";
}

// A press at one scene point, moves in steps to another, and the release.
// The first moves are small ones on the button, or with `flick` one of 25
// window pixels that leaves the button at once, as a quick hand does. Keys
// in `midway` are pressed halfway, the button still held.
std::string Drag(double x0, double y0, double x1, double y1, int steps = 12, bool flick = false,
                 const std::string& midway = "") {
  std::string line = "mousemove " + EditorScreenPoint(x0, y0) + " sleep 0.3 mousemove " +
                     EditorScreenPoint(x0 + 1, y0 + 1) + " sleep 0.3 mousedown 1";
  if (flick) {
    line += " sleep 0.1 mousemove_relative -- 0 -25";
    y0 -= 25.0 * 768.0 / 480.0 / kEditorZoom;
  } else {
    for (int i = 1; i <= 3; ++i)
      line += " sleep 0.1 mousemove " + EditorScreenPoint(x0 + 3 * i, y0 - 3 * i);
  }
  for (int i = 1; i <= steps; ++i) {
    if (i == steps / 2 && !midway.empty()) line += " sleep 0.3 key " + midway + " sleep 1.0";
    const double t = static_cast<double>(i) / steps;
    line += " sleep 0.05 mousemove " + EditorScreenPoint(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
  }
  return line + " sleep 0.3 mouseup 1";
}

// A closed flat box drawn round in small steps.
std::string Box(int x0, int x1, int y0, int y1) {
  std::string line = "mousemove " + EditorScreenPoint(x0, y0) + " sleep 0.2 mousedown 1";
  const auto to = [&line](int x, int y) { line += " sleep 0.03 mousemove " + EditorScreenPoint(x, y); };
  for (int x = x0 + 20; x <= x1; x += 20) to(x, y0);
  for (int y = y0 + 6; y <= y1; y += 6) to(x1, y);
  for (int x = x1 - 20; x >= x0; x -= 20) to(x, y1);
  for (int y = y1 - 6; y >= y0; y -= 6) to(x0, y);
  return line + " sleep 0.2 mouseup 1";
}

// The mean colour of the ink pixels of a region.
vemo_test::CScreenshot::SRgb InkColour(const vemo_test::CScreenshot& shot, int x0, int x1, int y0,
                                       int y1) {
  long r = 0, g = 0, b = 0, n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const auto p = shot.At(x, y);
      if (std::abs(p.r - 246) + std::abs(p.g - 238) + std::abs(p.b - 218) <= 150) continue;
      r += p.r;
      g += p.g;
      b += p.b;
      ++n;
    }
  vemo_test::CScreenshot::SRgb colour{};
  if (n > 0) {
    colour.r = static_cast<int>(r / n);
    colour.g = static_cast<int>(g / n);
    colour.b = static_cast<int>(b / n);
  }
  return colour;
}

struct Region {
  int x0, x1, y0, y1;
};
Region Around(double x, double y, int half = 10) {
  return {EditorScreenX(x) - half, EditorScreenX(x) + half, EditorScreenY(y) - half,
          EditorScreenY(y) + half};
}
double Difference(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b, Region r) {
  return RegionDifference(a, b, r.x0, r.x1, r.y0, r.y1);
}

std::string WithoutCentrePoints(const std::string& level) {
  return std::regex_replace(level, std::regex("<CenterPoint x=\"[^\"]*\" y=\"[^\"]*\" >"),
                            "<CenterPoint>");
}

using vemo_test::CScreenshot;

// The pointer onto a toolbar button, and a wait until the button shows that
// it is under the pointer (its hover text): a press then reaches the button
// however quickly the pointer leaves it.
void PointAtButton(vemo_test::CXvfbSession& xvfb, double x, double y, const std::string& name) {
  const CScreenshot before = xvfb.Screenshot(name + "_before_hover");
  xvfb.Xdotool("mousemove " + EditorScreenPoint(x, y) + " sleep 0.1 mousemove " +
               EditorScreenPoint(x + 1, y + 1));
  vemo_test::WaitForPicture(xvfb, name + "_hover", "the hover text of the button under the pointer",
                            [&](const CScreenshot& shot) {
                              return vemo_test::PictureDifference(before, shot) > 0.0;
                            });
}

// The editor's menu down and its buttons at rest (the fader layers behind
// them drift for ever, so only the menu window's middle is watched).
CScreenshot MenuAtRest(vemo_test::CXvfbSession& xvfb, const std::string& name) {
  vemo_test::SScreenRegion buttons;
  buttons.x0 = 420 * 640 / 1024;
  buttons.x1 = 600 * 640 / 1024;
  buttons.y0 = 280 * 480 / 768;
  buttons.y1 = 420 * 480 / 768;
  return vemo_test::WaitForStillPicture(
      xvfb, name, "the editor's menu at rest",
      [](const CScreenshot& shot) { return Brightness(shot, 60, 160, 150, 250) < 150.0; }, 60.0,
      buttons, 1.0);
}

// The dumped level of a run: F4 until the editor has dumped it (while its
// menu closes it takes no keys), then the dump file.
std::string DumpedLevel(vemo_test::CXvfbSession& xvfb, vemo_test::CProgramRun& run,
                          const std::string& home) {
  const int before = Occurrences(run.Log(), "Editor level dumped");
  vemo_test::WaitFor("the editor's level dump after F4",
                     [&] {
                       xvfb.Xdotool("key F4");
                       return vemo_test::WaitUntil(
                           [&] { return Occurrences(run.Log(), "Editor level dumped") > before; },
                           2.0);
                     },
                     60.0);
  return vemo_test::ReadWholeFile(home + "/level_dump.xml");
}

void ExpectCleanEnd(vemo_test::CProgramRun& run) {
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
  EXPECT_EQ(run.Output().find("AddressSanitizer"), std::string::npos) << run.Output();
  EXPECT_EQ(run.Output().find("runtime error"), std::string::npos) << run.Output();
  EXPECT_EQ(Occurrences(run.Log(), "(e) "), 0) << run.Log();
}

// The basic toolbar's buttons and the play button, in scene pixels.
constexpr double kBallButtonX = 144, kBallButtonY = 828;
constexpr double kStarButtonX = 216, kStarButtonY = 828;
constexpr double kPlayX = 829, kPlayY = 834;
const Region kBallPlace = Around(300, 300);
const Region kStarPlace = Around(700, 300);

TEST(EditorToolbarsDisplay, ALevelIsBuiltFromTheToolbarsTriedOutSavedAndLoadedAgain) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  const std::string picture = home.Path() + "/Tazzle/My Levels/e2e.png";
  std::string firstDump;
  vemo_test::CScreenshot empty;
  vemo_test::CScreenshot built;
  {
    setenv("TAZZLE_TEST_DIALOG_ANSWERS", "My Levels/e2e.png", 1);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
    empty = EditorAtRest(xvfb, "empty");
    ASSERT_TRUE(empty.IsValid());
    // The toolbars' cards lie on the dark strip below the page.
    const auto card = empty.At(EditorScreenX(255), EditorScreenY(870));
    EXPECT_GT(card.r + card.g + card.b, 3 * 150) << "the basic toolbar's card";
    const auto below = empty.At(EditorScreenX(505), EditorScreenY(880));
    EXPECT_LT(below.r + below.g + below.b, 3 * 80) << "the dark strip between toolbars";

    xvfb.Xdotool(Drag(kBallButtonX, kBallButtonY, 300, 300));
    ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 1", 60.0));
    // The frames after the drop are drawn: a second step of the same drop
    // would be in the log by now.
    vemo_test::WaitForStillPicture(
        xvfb, "ball_dropped", "the ball dropped at its place",
        [&](const CScreenshot& shot) { return Difference(empty, shot, kBallPlace) > 20.0; });
    EXPECT_EQ(run.Log().find("UndoQueue size: 2"), std::string::npos) << "one drag-out, one step";
    PointAtButton(xvfb, kStarButtonX, kStarButtonY, "star_button");
    xvfb.Xdotool(Drag(kStarButtonX, kStarButtonY, 700, 300, 12, true));
    ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 2", 90.0))
        << "the star flicked out of its button and dropped";
    xvfb.Xdotool("key F2 sleep 0.3 " + Box(150, 850, 590, 620));
    ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 3", 90.0)) << "the floor drawn";
    xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
    built = vemo_test::WaitForStillPicture(
        xvfb, "built", "the ball, the star and the floor in their places",
        [&](const CScreenshot& shot) {
          return Difference(empty, shot, kBallPlace) > 20.0 &&
                 Difference(empty, shot, kStarPlace) > 20.0 &&
                 Difference(empty, shot, Around(kBallButtonX, kBallButtonY, 6)) < 10.0;
        });
    EXPECT_GT(Difference(empty, built, kBallPlace), 20.0) << "the ball where it was dropped";
    EXPECT_GT(Difference(empty, built, kStarPlace), 20.0) << "the star where it was dropped";
    EXPECT_LT(Difference(empty, built, Around(kBallButtonX, kBallButtonY, 6)), 10.0)
        << "the ball button as before";

    // Play: the ball falls and the stop window peeks in at the bottom right.
    const auto stopSquareRed = [](const CScreenshot& shot) {
      return InkColour(shot, 806 * 640 / 1024, 850 * 640 / 1024, 752 * 480 / 768,
                       766 * 480 / 768)
          .r;
    };
    PointAtButton(xvfb, kPlayX, kPlayY, "play_button");
    xvfb.Xdotool("click 1");
    xvfb.Xdotool("sleep 0.5 mousemove " + LayoutPoint(300, 200));
    // The stop window is clicked once it stands still in its place: the
    // toolbars gone and the camera's move to the play view done.
    const vemo_test::SScreenRegion stopWindow{700 * 640 / 1024, 900 * 640 / 1024,
                                              680 * 480 / 768, 768 * 480 / 768};
    const CScreenshot running = vemo_test::WaitForStillPicture(
        xvfb, "running", "the stop button's red square peeking in, at rest",
        [&](const CScreenshot& shot) {
          return stopSquareRed(shot) > 150 && !ShowsTheToolbars(shot);
        },
        60.0, stopWindow);
    EXPECT_GT(stopSquareRed(running), 150) << "the stop button's red square peeks in";
    // In through the strip, then the stop button.
    xvfb.Xdotool("mousemove " + LayoutPoint(800, 760) + " sleep 1.0 mousemove " +
                 LayoutPoint(828, 715) + " sleep 0.5 click 1");
    const CScreenshot stopped = vemo_test::WaitForStillPicture(
        xvfb, "stopped", "the level as built, back after the stop button",
        [&](const CScreenshot& shot) {
          return ShowsTheToolbars(shot) && Difference(built, shot, kBallPlace) < 8.0 &&
                 Difference(empty, shot, kStarPlace) > 20.0;
        });
    EXPECT_LT(Difference(built, stopped, kBallPlace), 8.0) << "the first picture is back";
    EXPECT_GT(Difference(empty, stopped, kStarPlace), 20.0) << "the star in its place";

    // The wheel gives the next stroke another ink.
    const auto firstInk = [](const CScreenshot& shot) {
      return InkColour(shot, EditorScreenX(150), EditorScreenX(350), EditorScreenY(145),
                       EditorScreenY(175));
    };
    const auto secondInk = [](const CScreenshot& shot) {
      return InkColour(shot, EditorScreenX(450), EditorScreenX(650), EditorScreenY(145),
                       EditorScreenY(175));
    };
    const auto drawn = [](const CScreenshot::SRgb& c) { return c.r + c.g + c.b > 0; };
    xvfb.Xdotool(Box(150, 350, 150, 170));
    ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 4", 90.0)) << "the first box drawn";
    // The first box is on the page before the wheel turns.
    vemo_test::WaitForPicture(xvfb, "first_box", "the first box's ink",
                              [&](const CScreenshot& shot) { return drawn(firstInk(shot)); });
    xvfb.Xdotool("click 4 sleep 0.8 " + Box(450, 650, 150, 170));
    ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 5", 90.0)) << "the second box drawn";
    xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
    const CScreenshot inks = vemo_test::WaitForStillPicture(
        xvfb, "inks", "both boxes drawn",
        [&](const CScreenshot& shot) { return drawn(firstInk(shot)) && drawn(secondInk(shot)); });
    const auto first = firstInk(inks);
    const auto second = secondInk(inks);
    EXPECT_GT(std::abs(first.r - second.r) + std::abs(first.g - second.g) +
                  std::abs(first.b - second.b),
              40)
        << "two inks";

    // Esc: the menu over a darkened screen; Save level with the scripted answer.
    const double lit = Brightness(inks, 60, 160, 150, 250);
    xvfb.Xdotool("key Escape");
    const CScreenshot menu = vemo_test::WaitForPicture(
        xvfb, "menu", "the menu's backdrop darkening the screen",
        [&](const CScreenshot& shot) { return Brightness(shot, 60, 160, 150, 250) < lit - 60; },
        60.0);
    EXPECT_LT(Brightness(menu, 60, 160, 150, 250), lit - 60) << "the backdrop darkens the screen";
    // The menu has come down and takes clicks once its buttons are at rest.
    MenuAtRest(xvfb, "menu_down");
    xvfb.Xdotool("mousemove " + LayoutPoint(511, 344) + " sleep 0.3 click 1");
    ASSERT_TRUE(vemo_test::WaitForLog(run, "Scripted dialog: Save File -> " + picture, 30.0));
    ASSERT_TRUE(vemo_test::WaitFor("the saved picture " + picture,
                                   [&] { return fs::exists(picture); }, 30.0));
    // The menu closes after the save; the editor takes keys again.
    firstDump = DumpedLevel(xvfb, run, home.Path());
    const std::string bytes = vemo_test::ReadWholeFile(picture);
    EXPECT_EQ(bytes.compare(0, 4, "\x89PNG"), 0);
    ExpectCleanEnd(run);
  }
  ASSERT_FALSE(firstDump.empty());

  // A second run opens the picture through Load level.
  setenv("TAZZLE_TEST_DIALOG_ANSWERS", "My Levels/e2e.png", 1);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  EditorAtRest(xvfb, "second_start");
  // The pointer comes into the new window before the first key.
  xvfb.Xdotool("mousemove " + EditorScreenPoint(900, 120) + " sleep 0.3 mousemove " +
               EditorScreenPoint(950, 100) + " sleep 0.3 key Escape");
  MenuAtRest(xvfb, "second_menu");
  xvfb.Xdotool("mousemove " + LayoutPoint(511, 294) + " sleep 0.3 click 1");
  ASSERT_TRUE(vemo_test::WaitForLog(run, "Scripted dialog: Open File -> " + picture, 30.0));
  // The loaded level starts an undo history of its own.
  ASSERT_TRUE(vemo_test::WaitFor("the loaded level's first undo state",
                                 [&] { return Occurrences(run.Log(), "UndoQueue size: 0") >= 2; },
                                 60.0))
      << run.Log();
  xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
  // The same level; a drawing's centre point is worked out again from its
  // stamps when a picture is read, a few thousandths off for short strokes.
  EXPECT_EQ(WithoutCentrePoints(DumpedLevel(xvfb, run, home.Path())),
            WithoutCentrePoints(firstDump));
  const CScreenshot loaded = vemo_test::WaitForStillPicture(
      xvfb, "loaded", "the loaded level with the menu gone", [&](const CScreenshot& shot) {
        return ShowsTheToolbars(shot) && Difference(built, shot, kBallPlace) < 8.0 &&
               Difference(empty, shot, kStarPlace) > 20.0;
      });
  EXPECT_LT(Difference(built, loaded, kBallPlace), 8.0) << "the same level";
  EXPECT_GT(Difference(empty, loaded, kStarPlace), 20.0) << "the star in its place";
  ExpectCleanEnd(run);
  unsetenv("TAZZLE_TEST_DIALOG_ANSWERS");
}

// The level text without its meta data, which every save stamps.
std::string WithoutMetaData(const std::string& level) {
  return std::regex_replace(level, std::regex("<MetaData.*</MetaData>"), "<MetaData/>");
}

TEST(EditorToolbarsDisplay, CtrlSSavesAloneAndAnErasedStarStaysOutOfTheLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  const std::string picture = home.Path() + "/Tazzle/My Levels/keys.png";
  // The first ctrl+s asks for a name (the empty level is the game's own);
  // the menu's Load level opens the saved picture again.
  setenv("TAZZLE_TEST_DIALOG_ANSWERS", "My Levels/keys.png|My Levels/keys.png", 1);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  unsetenv("TAZZLE_TEST_DIALOG_ANSWERS");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  const CScreenshot empty = EditorAtRest(xvfb, "keys_empty");
  xvfb.Xdotool("mousemove " + EditorScreenPoint(700, 300) + " sleep 0.3 key s");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  xvfb.Xdotool("mousemove " + EditorScreenPoint(300, 300) + " sleep 0.3 key b");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 2", 60.0)) << run.Log();
  const std::string placed = DumpedLevel(xvfb, run, home.Path());
  EXPECT_EQ(Occurrences(placed, "<Collectable "), 1) << placed;

  // The right button on the star takes it out of the level.
  xvfb.Xdotool("mousemove " + EditorScreenPoint(700, 300) + " sleep 0.3 click 3");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 3", 60.0)) << run.Log();
  const std::string erased = DumpedLevel(xvfb, run, home.Path());
  EXPECT_EQ(Occurrences(erased, "<Collectable "), 0) << erased;

  // Three saves with the pointer where the star was, with either ctrl key:
  // the level stays as it was.
  const char* const kSaves[] = {"ctrl+s", "Control_R+s", "ctrl+s"};
  for (int save = 1; save <= 3; ++save) {
    xvfb.Xdotool(std::string("key ") + kSaves[save - 1]);
    ASSERT_TRUE(vemo_test::WaitUntil(
        [&] { return Occurrences(run.Log(), "Update meta data done") >= save; }, 30.0))
        << run.Log();
    Sleep(0.5);
  }
  ASSERT_TRUE(vemo_test::WaitUntil([&] { return fs::exists(picture); }, 30.0));
  EXPECT_EQ(WithoutMetaData(DumpedLevel(xvfb, run, home.Path())), WithoutMetaData(erased));
  EXPECT_EQ(run.Log().find("UndoQueue size: 4"), std::string::npos) << "no star was added";
  xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
  const CScreenshot saved = EditorAtRest(xvfb, "keys_saved");
  EXPECT_LT(Difference(empty, saved, kStarPlace), 6.0) << "no star on the page";

  // The pause menu shows the level as it is; Load level reads the picture.
  xvfb.Xdotool("key Escape");
  MenuAtRest(xvfb, "keys_menu");
  xvfb.Xdotool("mousemove " + LayoutPoint(511, 294) + " sleep 0.3 click 1");
  ASSERT_TRUE(vemo_test::WaitForLog(run, "Scripted dialog: Open File -> " + picture, 30.0));
  ASSERT_TRUE(vemo_test::WaitFor("the loaded level's first undo state",
                                 [&] { return Occurrences(run.Log(), "UndoQueue size: 0") >= 2; },
                                 60.0))
      << run.Log();
  xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
  const std::string loaded = DumpedLevel(xvfb, run, home.Path());
  EXPECT_EQ(Occurrences(loaded, "<Collectable "), 0) << loaded;
  EXPECT_EQ(Occurrences(loaded, "da_ball"), 1) << loaded;
  const CScreenshot reloaded = EditorAtRest(xvfb, "keys_loaded");
  EXPECT_LT(Difference(empty, reloaded, kStarPlace), 6.0) << "no star on the page";
  ExpectCleanEnd(run);
}

TEST(EditorToolbarsDisplay, KeysPressedDuringADragOutLeaveTheLevelWhole) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  const CScreenshot empty = EditorAtRest(xvfb, "held_empty");
  xvfb.Xdotool("mousemove " + EditorScreenPoint(700, 300) + " sleep 0.3 key s");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();

  // ctrl+z and ctrl+y while the ball is held out of its button: the star
  // stays, and the drop is the one step recorded.
  xvfb.Xdotool(Drag(kBallButtonX, kBallButtonY, 300, 300, 12, false, "ctrl+z ctrl+y"));
  ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 2", 90.0)) << "the ball dropped";
  const std::string dropped = DumpedLevel(xvfb, run, home.Path());
  EXPECT_EQ(Occurrences(dropped, "<Collectable "), 1) << dropped;
  EXPECT_EQ(Occurrences(dropped, "da_ball"), 1) << dropped;

  // Space while a star is held: it is put down where it is, the level is
  // tried out, and a second space brings the level back; the rest of the
  // drag reaches nothing.
  xvfb.Xdotool(Drag(kStarButtonX, kStarButtonY, 500, 200, 12, false, "space sleep 1.5 key space"));
  ASSERT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 3", 90.0)) << "the held star put down";
  xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
  const std::string after = DumpedLevel(xvfb, run, home.Path());
  EXPECT_EQ(Occurrences(after, "<Collectable "), 2) << after;
  EXPECT_EQ(Occurrences(after, "da_ball"), 1) << after;
  const CScreenshot shot = vemo_test::WaitForStillPicture(
      xvfb, "held_after", "the ball and the first star in their places",
      [&](const CScreenshot& picture) {
        return Difference(empty, picture, kBallPlace) > 20.0 &&
               Difference(empty, picture, kStarPlace) > 20.0;
      });
  EXPECT_GT(Difference(empty, shot, kBallPlace), 20.0) << "the ball where it was dropped";
  EXPECT_GT(Difference(empty, shot, kStarPlace), 20.0) << "the first star in its place";
  ExpectCleanEnd(run);
}

// Where the dark ink of a region lies: its mean point and its amount. The
// brush scatters its stamps anew at every drawing, so two drawings of one
// body differ pixel by pixel but not in where their ink lies.
struct SInk {
  double x = 0.0, y = 0.0;
  int pixels = 0;
};
SInk DarkInk(const vemo_test::CScreenshot& shot, const Region& r) {
  SInk ink;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const auto p = shot.At(x, y);
      if (p.r + p.g + p.b >= 250) continue;
      ink.x += x;
      ink.y += y;
      ++ink.pixels;
    }
  if (ink.pixels > 0) {
    ink.x /= ink.pixels;
    ink.y /= ink.pixels;
  }
  return ink;
}

// The red pixels of a region: the ball.
int RedPixels(const vemo_test::CScreenshot& shot, const Region& r) {
  int red = 0;
  for (int y = r.y0; y < r.y1; ++y)
    for (int x = r.x0; x < r.x1; ++x) {
      const auto p = shot.At(x, y);
      if (p.r > 150 && p.g < 110 && p.b < 110) ++red;
    }
  return red;
}

TEST(EditorToolbarsDisplay, UndoingAMoveOfTheBallPutsTheLevelsStaticBodiesBackWhereTheyWere) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt",
                       EditorStartLines() +
                           "starttask(tazzle, Game, 50, Editor, \"data/levels/level_03.xml\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EDITOR_PROGRAM, home.Path(), home.Path() + "/edit.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();

  // Window pixels: the ramp in the lower left corner, the bump, the floor's
  // top edge, the two side walls, and the ball at its start.
  struct SPart {
    const char* name;
    Region region;
  };
  const SPart kParts[] = {{"ramp", {60, 200, 230, 380}},
                          {"bump", {290, 430, 350, 382}},
                          {"floor", {60, 580, 383, 400}},
                          {"left wall", {20, 56, 0, 380}},
                          {"right wall", {584, 620, 0, 380}}};
  const Region ball = Around(336, 704, 12);
  const auto inks = [&](const vemo_test::CScreenshot& shot) {
    std::vector<SInk> all;
    for (const SPart& part : kParts) all.push_back(DarkInk(shot, part.region));
    return all;
  };
  const auto same = [](const std::vector<SInk>& a, const std::vector<SInk>& b, double tolerance) {
    for (size_t i = 0; i < a.size(); ++i)
      if (std::abs(a[i].x - b[i].x) > tolerance || std::abs(a[i].y - b[i].y) > tolerance)
        return false;
    return true;
  };
  // A picture that holds still: two shots in a row with the ink in the same
  // places and the ball drawn at its start.
  const auto stillWithTheBallAtItsStart = [&](const std::string& name,
                                              vemo_test::CScreenshot* shot) {
    std::vector<SInk> last;
    return vemo_test::WaitUntil(
        [&] {
          xvfb.Xdotool("mousemove 630 470");
          *shot = xvfb.Screenshot(name);
          const std::vector<SInk> now = inks(*shot);
          const bool still = !last.empty() && same(last, now, 0.01) && RedPixels(*shot, ball) > 100;
          last = now;
          return still;
        },
        60.0);
  };

  vemo_test::CScreenshot before;
  ASSERT_TRUE(stillWithTheBallAtItsStart("static_before", &before));
  const std::vector<SInk> drawn = inks(before);
  for (size_t i = 0; i < drawn.size(); ++i)
    ASSERT_GT(drawn[i].pixels, 300) << kParts[i].name << " drawn";

  // The moving tool, then the ball dragged up and to the right.
  xvfb.Xdotool("mousemove " + EditorScreenPoint(384, 828) + " sleep 0.3 click 1 sleep 0.5 " +
               Drag(336, 704, 536, 504, 10));
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 1", 60.0)) << run.Log();
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return RedPixels(xvfb.Screenshot("static_moved"), ball) < 20; }, 30.0))
      << "the ball left its start";

  xvfb.Xdotool("key ctrl+z");
  vemo_test::CScreenshot undone;
  ASSERT_TRUE(stillWithTheBallAtItsStart("static_undone", &undone)) << "the ball came back";
  const std::vector<SInk> after = inks(undone);
  // The brush scatters its stamps anew at every drawing, which moves an ink
  // centre by up to about 3 pixels; a body put back displaced moved 23 to 40.
  for (size_t i = 0; i < drawn.size(); ++i) {
    SCOPED_TRACE(kParts[i].name);
    EXPECT_NEAR(after[i].x, drawn[i].x, 6.0);
    EXPECT_NEAR(after[i].y, drawn[i].y, 6.0);
    EXPECT_NEAR(after[i].pixels, drawn[i].pixels, drawn[i].pixels / 5);
  }
  ExpectCleanEnd(run);
}

// Escape for the desktop dialog named `title`, once it is on the screen. No
// window manager: the dialog takes the keyboard by a plain focus. The key is
// typed by a call of its own at whatever has the focus. Typed at the dialog
// found in the same call, xdotool would pick the way of each event by the
// focus of that moment: the release would go as a sent event to the dialog
// the press closed, and the server would keep Escape held down in the window
// that takes the keyboard back, where the next press of Escape is no press.
// A busy machine can name the dialog's window before it shows, and a key
// sent then is lost: the key goes again, every 3 s, while the dialog still
// shows (only after the dialog took the keyboard: an Esc that reached the
// game would close its menu).
// Whether the dialog showed and went; a time-out fails the test, naming it.
bool EscapeIntoDialog(vemo_test::CXvfbSession& xvfb, const std::string& title) {
  const std::string shown = "search --onlyvisible --name '" + title + "'";
  const auto shows = [&] { return xvfb.Xdotool(shown) == 0; };
  if (!vemo_test::WaitFor("the " + title + " dialog shown", shows, 90.0)) return false;
  return vemo_test::RepeatUntil(
      "the " + title + " dialog gone after Esc",
      [&] {
        if (xvfb.Shell("timeout 5 xdotool " + shown + " windowfocus --sync >/dev/null 2>&1") == 0)
          xvfb.Xdotool("key Escape");
      },
      [&] { return !shows(); }, 3.0);
}

TEST(EditorToolbarsDisplay, TheRealSaveDialogOpensAndEscapeCancelsIt) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("TAZZLE_TEST_QT_PLATFORM", "xcb", 1);
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  unsetenv("TAZZLE_TEST_QT_PLATFORM");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  EditorAtRest(xvfb, "start");
  xvfb.Xdotool("mousemove " + EditorScreenPoint(900, 120) + " sleep 0.3 mousemove " +
               EditorScreenPoint(950, 100) + " sleep 0.3 key Escape");
  MenuAtRest(xvfb, "menu");
  xvfb.Xdotool("mousemove " + LayoutPoint(511, 344) + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("SaveFileDialog", 30.0)) << run.Log();
  const bool found = vemo_test::WaitUntil(
      [&] { return xvfb.Shell("xdotool search --name 'Save File' >/dev/null 2>&1") == 0; }, 90.0);
  xvfb.Screenshot("dialog");
  ASSERT_TRUE(found) << "a dialog window named Save File";
  ASSERT_TRUE(EscapeIntoDialog(xvfb, "Save File"));
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return xvfb.Shell("xdotool search --name 'Save File' >/dev/null 2>&1") != 0; }, 30.0));
  // The dialog's window is gone from the screen, the menu at rest again.
  const CScreenshot after = MenuAtRest(xvfb, "after");
  // The menu is still open: its backdrop keeps the corner dark.
  EXPECT_LT(Brightness(after, 60, 160, 150, 250), 150.0);
  ExpectCleanEnd(run);
}

// The shipped pause on focus loss: a closed desktop dialog must give the
// keyboard back, or the editor waits, paused, for a click on its window.
TEST(EditorToolbarsDisplay, AfterTheRealOpenDialogTheWindowHasTheKeyboardAndTheEditorGoesOn) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  setenv("TAZZLE_TEST_QT_PLATFORM", "xcb", 1);
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/edit.txt", Script() + "setfocuslose(1)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/edit.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  unsetenv("TAZZLE_TEST_QT_PLATFORM");
  ASSERT_TRUE(run.WaitForLogLine("UndoQueue size: 0", 90.0)) << run.Log();
  EditorAtRest(xvfb, "start");
  const std::string focusIsGame =
      "sh -c 'test \"$(xdotool getwindowfocus getwindowname 2>/dev/null)\" = Tazzle'";
  // No window manager: the game window takes the keyboard by a plain focus.
  xvfb.Shell("xdotool search --name '^Tazzle$' windowfocus --sync >/dev/null 2>&1");
  ASSERT_EQ(xvfb.Shell(focusIsGame), 0);
  xvfb.Xdotool("mousemove " + EditorScreenPoint(900, 120) + " sleep 0.3 mousemove " +
               EditorScreenPoint(950, 100) + " sleep 0.3 key Escape");
  MenuAtRest(xvfb, "menu");
  xvfb.Xdotool("mousemove " + LayoutPoint(511, 294) + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("OpenFileDialog", 30.0)) << run.Log();
  ASSERT_TRUE(EscapeIntoDialog(xvfb, "Open File"));
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] { return xvfb.Shell("xdotool search --name 'Open File' >/dev/null 2>&1") != 0; }, 30.0));
  EXPECT_TRUE(vemo_test::WaitUntil([&] { return xvfb.Shell(focusIsGame) == 0; }, 20.0))
      << "the game window has the keyboard again";

  // Esc closes the menu (a key: it needs the keyboard), and the ball comes
  // out of its toolbar button (the editor's frames run). The menu slides
  // out: the drag waits until the corner it covered is light again.
  xvfb.Xdotool("key Escape");
  EXPECT_TRUE(vemo_test::WaitUntil(
      [&] { return Brightness(xvfb.Screenshot("menu_going"), 60, 160, 150, 250) > 150.0; },
      30.0))
      << "Esc closed the menu";
  // The editor takes the mouse again once the menu has slid away.
  EditorAtRest(xvfb, "menu_gone");
  PointAtButton(xvfb, kBallButtonX, kBallButtonY, "ball_button");
  xvfb.Xdotool(Drag(kBallButtonX, kBallButtonY, 300, 300));
  EXPECT_TRUE(vemo_test::WaitForLog(run, "UndoQueue size: 1", 60.0)) << "the ball dragged out";
  xvfb.Xdotool("mousemove " + EditorScreenPoint(950, 100));
  const CScreenshot placed = EditorAtRest(xvfb, "after_open_dialog");
  EXPECT_GT(Brightness(placed, 60, 160, 150, 250), 150.0) << "the menu is gone";
  ExpectCleanEnd(run);
}

}  // namespace
}  // namespace tazzle_test
