// The level map as the player sees it: the built game under Xvfb with a
// temporary HOME and the shipped start-up script, run from the game folder,
// in the 640 x 480 window at the top left of the screen (which shows the
// 1024 x 768 scene).
//
// - A new player starts in the first level; its recording wins it and the
//   map opens on island 1: the sea, the completed box of the first level
//   with the ball on it and the big star rising from it, the open box of the
//   second level with its arrow, the boxes out of reach, the path between
//   the first two boxes and the star count at the top left. The player's
//   list holds the level's star. A click on the second box starts it.
// - A returning player with two stars clicks island 1's harbour: the sea
//   view shows the islands and island 2's lock, and a click on island 2
//   shows the message box that asks for more stars. With five stars the
//   island is open and a click sends the boat, after which island 2 shows.
// - A player draws a stroke on island 1: its ink shows, and stays after
//   the map is closed and opened again ("c" is bound to the line that does
//   it) and in a second run; the island's drawing file in the player's
//   folder holds it. A right-button drag over it rubs it out, and once the
//   map closes the file holds the erased points no more.
// - A player who has won island 1, or both islands: the star counter stands
//   on its plaque, clear of the shore, and the pause menu dims it too.
//   Once island 2 is won, the arrow bobs over its harbour.
// - Wherever the ball stands, at 640 x 480, 1024 x 768 and 1280 x 960, the
//   map comes to rest with no box cut at the window's edge and with the ball
//   and the box to play next in view; on a won island, whose harbour lies
//   too far from the ball's box for both, with the harbour and its arrow.
// The map's sprites have a colour each (tools/data/make_map_sprites.py), so
// each is found by its colour wherever the camera looks.
#include <gtest/gtest.h>
#include <signal.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

using tazzle_test::Blob;
using tazzle_test::Find;
using tazzle_test::kCompleted;
using tazzle_test::kFirst;
using tazzle_test::kInk;
using tazzle_test::kSea;
using tazzle_test::kSecond;
using tazzle_test::Near;
using tazzle_test::Rgb;

const Rgb kOpen{236, 120, 48};
const Rgb kUnreachable{150, 150, 150};
const Rgb kBall{222, 86, 56};
const Rgb kArrow{160, 60, 190};
const Rgb kCounterStar{250, 190, 20};
const Rgb kBoat{52, 100, 200};
const Rgb kLock{150, 30, 40};
// The map's first ink colour (data/map/map_colors.xml).
const Rgb kMapInk{52, 84, 196};

// The big star: strongly yellow pixels (its yellow over the land, fading),
// away from the star counter at the top left.
Blob FindBigStar(const vemo_test::CScreenshot& shot) {
  return tazzle_test::FindWhere([&](int x, int y) {
    if (x < 130 && y < 60) return false;
    // The pointer (the pencil has a yellow body) rests in this corner.
    if (x > 520 && y > 250 && y < 360) return false;
    // Yellow at any brightness of the fade-in: red well above blue, green
    // near red. Not the land, the boxes, the ball or the ink.
    const Rgb p = shot.At(x, y);
    return !(p.r < 25 || p.r - p.b < 0.6 * p.r || p.g < 0.75 * p.r);
  });
}

// The points of the strokes drawn in the map's first ink colour in a
// drawing file.
int InkPointsInDrawingFile(const std::string& text) {
  int points = 0;
  const std::string colour = "_hex=\"C45434FF\"";
  for (size_t at = text.find(colour); at != std::string::npos; at = text.find(colour, at + 1)) {
    const size_t begin = text.find("<Points>", at);
    const size_t end = text.find("</Points>", begin);
    if (begin == std::string::npos || end == std::string::npos) break;
    for (size_t i = begin; i < end; ++i) points += text[i] == ';' ? 1 : 0;
  }
  return points;
}

using tazzle_test::Click;
using tazzle_test::PlayerList;

// PlayerList(completed, 10) with `last` played last (the map opens on its box).
std::string PlayerListAt(int completed, const std::string& last) {
  std::string list = PlayerList(completed, 10);
  const std::string first = std::string("<LastPlayedLevel>") + kFirst;
  list.replace(list.find(first), first.size(), "<LastPlayedLevel>" + last);
  return list;
}

class MapDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
    tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  }
  // The shipped script, leaving its main menu for the map (or a level) at
  // once (the recordings' times count from the program's start), with focus
  // loss off (the window never has the focus here), and more lines.
  void WriteScript(const std::string& more, const std::string& start = "?open_map?") {
    vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(start) + more);
  }
  // Pictures until the map has faded in: the sea shows and so does `colour`.
  // With `stars`, the pictures go on while the big star shows, each place of
  // it noted.
  vemo_test::CScreenshot WaitForMap(const Rgb& colour, std::vector<Blob>* stars = nullptr) {
    vemo_test::CScreenshot shot;
    bool shown = false;
    vemo_test::WaitUntil(
        [&] {
          shot = xvfb.QuickShot(home.Path() + "/map.xwd");
          if (!shot.IsValid()) return false;
          const Blob star = FindBigStar(shot);
          if (stars != nullptr && star.count > 40) stars->push_back(star);
          shown =
              shown || (Find(shot, kSea, 10).count > 2000 && Find(shot, colour, 10).count > 150);
          return shown && (stars == nullptr || star.count <= 40);
        },
        90.0);
    return shot;
  }

  vemo_test::CXvfbSession xvfb;
  vemo_test::CTempFolder home;
};

TEST_F(MapDisplay, ANewPlayerWinsTheFirstLevelAndTheMapShowsIt) {
  std::filesystem::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt",
                             home.Path() + "/.Tazzle/tutorial_draw_a_box.txt");
  // The new player's first level, as its box on the map starts it.
  WriteScript("Debug::PlaybackInput(\"tutorial_draw_a_box.txt\")\n", kFirst);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  // Not the map: the first level.
  ASSERT_TRUE(run.WaitForLogLine(std::string("Loaded level: ") + kFirst, 60.0)) << run.Log();
  EXPECT_EQ(run.Log().find("Map opened at: "), std::string::npos);
  // The pointer goes out of the way (and away from the window's edges,
  // where it would scroll the map) once the level is won.
  ASSERT_TRUE(run.WaitForLogLine(std::string("Level finished: ") + kFirst, 240.0)) << run.Log();
  xvfb.Xdotool("mousemove 560 300");
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 60.0)) << run.Log();
  EXPECT_NE(run.Log().find("CLevelMapWidget::DoStarAnimation - called"), std::string::npos);
  // The big star shows for the first 1500 ms, under the fade from black:
  // pictures as quick as they come first, looked at afterwards.
  std::vector<std::string> early;
  for (int i = 0; i < 60; ++i) early.push_back(xvfb.RawShot("map_fade_" + std::to_string(i)));
  std::vector<Blob> stars;
  for (const std::string& picture : early) {
    const vemo_test::CScreenshot fading = vemo_test::CXvfbSession::ReadXwd(picture);
    if (!fading.IsValid()) continue;
    const Blob star = FindBigStar(fading);
    if (star.count > 40) stars.push_back(star);
  }
  const vemo_test::CScreenshot shot = WaitForMap(kCompleted, &stars);
  xvfb.Screenshot("map_island1");
  ASSERT_TRUE(shot.IsValid());

  const Blob completed = Find(shot, kCompleted);
  const Blob open = Find(shot, kOpen);
  const Blob unreachable = Find(shot, kUnreachable, 6);
  EXPECT_GT(completed.count, 150);
  EXPECT_GT(open.count, 300);
  EXPECT_GT(unreachable.count, 300);
  // The ball on the first box, the arrow over the second.
  EXPECT_GT(
      Find(shot, kBall, 20, static_cast<int>(completed.x) - 40, static_cast<int>(completed.y) - 50,
           static_cast<int>(completed.x) + 40, static_cast<int>(completed.y) + 30)
          .count,
      50);
  EXPECT_GT(Find(shot, kArrow, 16, static_cast<int>(open.x) - 30, static_cast<int>(open.y) - 90,
                 static_cast<int>(open.x) + 40, static_cast<int>(open.y) - 10)
                .count,
            30);
  // The path between them: dark strokes along the middle of the way.
  int path = 0;
  for (double t = 0.3; t <= 0.7; t += 0.02) {
    const int x = static_cast<int>(completed.x + (open.x - completed.x) * t);
    const int y = static_cast<int>(completed.y + (open.y - completed.y) * t);
    for (int dy = -12; dy <= 12; ++dy) {
      const Rgb p = shot.At(x, y + dy);
      if (p.r < 150 && p.g < 150 && std::abs(p.r - p.g) < 30) ++path;
    }
  }
  EXPECT_GT(path, 20);
  // The star count at the top left: its star and its ink.
  EXPECT_GT(Find(shot, kCounterStar, 20, 0, 0, 60, 50).count, 50);
  EXPECT_GT(Find(shot, kInk, 30, 36, 5, 120, 45).count, 10);
  // The big star rose above the first box while the map faded in, higher in
  // each later picture until it had faded out (the last picture has none).
  ASSERT_GE(stars.size(), 1u);
  EXPECT_LT(stars.front().y, completed.y);
  EXPECT_NEAR(stars.front().x, completed.x, 60.0);
  if (stars.size() >= 2) {
    EXPECT_LT(stars.back().y, stars.front().y);
  }

  const std::string list = vemo_test::ReadFile(home.Path() + "/.Tazzle/data/player_level_list.xml");
  EXPECT_NE(list.find("<StarData id=\"data/levels/tutorial_draw_a_box.xml_s0\" value=\"1\""),
            std::string::npos)
      << list;

  xvfb.Xdotool(Click(open));
  EXPECT_TRUE(run.WaitForLogLine(std::string("Loaded level: ") + kSecond, 60.0)) << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

TEST_F(MapDisplay, TheHarbourOpensTheSeaAndIslandTwoNeedsFiveStars) {
  for (int stars : {2, 5}) {
    SCOPED_TRACE(stars);
    vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", PlayerList(2, stars));
    WriteScript("");
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 90.0)) << run.Log();
    const vemo_test::CScreenshot island = WaitForMap(kBoat);
    const Blob harbour = Find(island, kBoat);
    ASSERT_GT(harbour.count, 100);
    xvfb.Xdotool(Click(harbour));
    ASSERT_TRUE(run.WaitForLogLine("Map shows the sea", 60.0)) << run.Log();
    // The sea view fades in over 1500 ms of game time.
    vemo_test::CScreenshot sea;
    const bool locked = stars < 5;
    const Rgb second = locked ? kLock : Rgb{120, 70, 30};
    vemo_test::WaitUntil(
        [&] {
          sea = xvfb.QuickShot(home.Path() + "/sea.xwd");
          return sea.IsValid() && Find(sea, second, 20).count > 60 &&
                 Find(sea, {40, 90, 40}, 20).count > 60;
        },
        60.0);
    xvfb.Screenshot(locked ? "sea_locked" : "sea_open");
    // Both islands' names or locks: island 1's name, island 2's lock or name
    // (the sea view shows them from afar).
    EXPECT_GT(Find(sea, {40, 90, 40}, 20).count, 60);
    // The lock stands on the island's picture, the name above it.
    Blob target = Find(sea, second, 20);
    ASSERT_GT(target.count, 60);
    if (!locked) target.y += 80;
    xvfb.Xdotool(Click(target));
    if (locked) {
      // The box's texts are the island selector's (its unit tests); here it opens.
      EXPECT_TRUE(run.WaitForLogLine("Opened popup: popup_messagebox (2)", 60.0)) << run.Log();
      vemo_test::WaitUntil([] { return false; }, 3.0);
      xvfb.Screenshot("sea_message");
    } else {
      EXPECT_TRUE(run.WaitForLogLine("Map shows island 2", 120.0)) << run.Log();
      vemo_test::WaitUntil([] { return false; }, 3.0);
      xvfb.Screenshot("island2");
    }
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
}

TEST_F(MapDisplay, AStrokeOnTheMapStaysFromOneVisitAndOneRunToTheNextAndRubsOut) {
  const std::string drawingFile = home.Path() + "/.Tazzle/data/map/island01_drawing.xml";
  const std::string more = "Keyboard::Bind(c, \"Game::ClearUserDrawnMaps()\")\n";
  // A band across the middle of the window, away from the boxes of island 1
  // and from the edges (where the pointer scrolls the map).
  const int x0 = 230, x1 = 420, y = 140;
  const auto inkInBand = [&](const vemo_test::CScreenshot& shot) {
    return Find(shot, kMapInk, 40, x0 - 10, y - 15, x1 + 10, y + 15).count;
  };
  std::string stroke =
      "mousemove " + std::to_string(x0) + " " + std::to_string(y) + " sleep 0.3 mousedown 1";
  for (int x = x0 + 10; x <= x1; x += 10)
    stroke += " sleep 0.05 mousemove " + std::to_string(x) + " " + std::to_string(y);
  stroke += " sleep 0.3 mouseup 1 sleep 0.3 mousemove 560 300";
  std::string rub = stroke;
  for (size_t at = rub.find("mousedown 1"); at != std::string::npos; at = rub.find("mousedown 1"))
    rub.replace(at, 11, "mousedown 3");
  for (size_t at = rub.find("mouseup 1"); at != std::string::npos; at = rub.find("mouseup 1"))
    rub.replace(at, 9, "mouseup 3");
  // The band of the stroke at rest: the stroke drawn (or rubbed out) to its
  // end and the map's fade done. The next level's arrow bobs through the band
  // above its box (x 288 to 314): the band is watched on either side of it.
  const auto settle = [&](const char* name) {
    vemo_test::CScreenshot previous;
    return vemo_test::WaitForPicture(
        xvfb, name, "the stroke's band at rest",
        [&](const vemo_test::CScreenshot& shot) {
          const bool still =
              vemo_test::PictureDifference(previous, shot, x0 - 10, 286, y - 15, y + 15) <= 0.2 &&
              vemo_test::PictureDifference(previous, shot, 316, x1 + 10, y - 15, y + 15) <= 0.2;
          previous = shot;
          return still;
        },
        60.0);
  };

  // A player who has just won the first level (a new one starts in it).
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", PlayerList(1, 0));
  int drawn = 0;
  {
    WriteScript(more);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 90.0)) << run.Log();
    xvfb.Xdotool("mousemove 560 300");
    const vemo_test::CScreenshot before = WaitForMap(kOpen);
    const int clean = inkInBand(before);
    xvfb.Xdotool(stroke);
    const vemo_test::CScreenshot after = settle("map_stroke");
    drawn = inkInBand(after);
    EXPECT_GT(drawn, clean + 300) << clean;
    // Closed and opened again: the drawings go to their files and come back.
    xvfb.Xdotool("key c");
    ASSERT_TRUE(run.WaitForLogLine("WE DID IT! Map Drawings", 30.0)) << run.Log();
    const vemo_test::CScreenshot reopened = settle("map_stroke_reopened");
    EXPECT_GT(inkInBand(reopened), drawn / 2);
    // The files are written after that line. A straight stroke keeps its
    // two ends.
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return InkPointsInDrawingFile(vemo_test::ReadFile(drawingFile)) >= 2; }, 30.0));
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
  const int stored = InkPointsInDrawingFile(vemo_test::ReadFile(drawingFile));
  ASSERT_GE(stored, 2);
  {
    WriteScript(more);
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine("Map opened at: ", 90.0)) << run.Log();
    xvfb.Xdotool("mousemove 560 300");
    const vemo_test::CScreenshot again = WaitForMap(kOpen);
    EXPECT_GT(inkInBand(again), drawn / 2);
    xvfb.Xdotool(rub);
    const vemo_test::CScreenshot rubbed = settle("map_stroke_rubbed");
    EXPECT_LT(inkInBand(rubbed), drawn / 4);
    xvfb.Xdotool("key c");
    ASSERT_TRUE(run.WaitForLogLine("WE DID IT! Map Drawings", 30.0)) << run.Log();
    EXPECT_TRUE(vemo_test::WaitUntil(
        [&] { return InkPointsInDrawingFile(vemo_test::ReadFile(drawingFile)) == 0; }, 30.0));
    EXPECT_TRUE(std::filesystem::exists(drawingFile));
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
}

// A player who has won every level of island 1 (the map opens on its last
// box) or of both islands (the map opens on island 2): the star counter
// stands on its paper plaque, so neither island's shore nor the sea runs
// through it, and the pause menu's darkening dims it with the map.
TEST_F(MapDisplay, TheStarCounterStandsOnItsPlaqueAndDimsWithTheMap) {
  const Rgb paper{246, 238, 218};
  // The plaque's inside in the window (the 196 x 60 scene pixels at (6, 4)).
  const int x0 = 8, y0 = 6, x1 = 118, y1 = 34;
  struct Case {
    int completed;
    const char* last;
    const char* name;
  };
  for (const Case& c : {Case{5, "data/levels/level_05.xml", "island1_won"},
                        Case{10, "data/levels/level_10.xml", "island2_won"}}) {
    SCOPED_TRACE(c.name);
    vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml",
                         PlayerListAt(c.completed, c.last));
    WriteScript("");
    vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                               true, TAZZLE_SHIPPED_GAME_DIR);
    ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + c.last, 90.0)) << run.Log();
    xvfb.Xdotool("mousemove 320 240");
    WaitForMap(kCompleted);
    const vemo_test::CScreenshot shot = vemo_test::WaitForPicture(
        xvfb, c.name, "the star counter in the corner", [](const vemo_test::CScreenshot& s) {
          return Find(s, kCounterStar, 20, 0, 0, 60, 50).count > 50;
        });
    ASSERT_TRUE(shot.IsValid());
    EXPECT_GT(Find(shot, kCounterStar, 20, 0, 0, 60, 50).count, 50);
    EXPECT_GT(Find(shot, paper, 16, x0, y0, x1, y1).count, 1200);
    EXPECT_LT(Find(shot, kSea, 16, x0, y0, x1, y1).count, 10);
    xvfb.Xdotool("key Escape");
    ASSERT_TRUE(run.WaitForLogLine("Menu opened", 30.0)) << run.Log();
    const vemo_test::CScreenshot paused = vemo_test::WaitForPicture(
        xvfb, std::string(c.name) + "_paused", "the star counter hidden under the menu",
        [](const vemo_test::CScreenshot& s) {
          return Find(s, kCounterStar, 20, 0, 0, 60, 50).count < 10;
        });
    ASSERT_TRUE(paused.IsValid());
    EXPECT_LT(Find(paused, kCounterStar, 20, 0, 0, 60, 50).count, 10);
    EXPECT_LT(Find(paused, paper, 16, x0, y0, x1, y1).count, 100);
    EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  }
}

// The shipped start-up script with the window opened at width x height (the
// stored width too, which the game puts into effect at start), leaving its
// main menu for the map at once.
std::string MapScriptWithWindow(int width, int height) {
  const std::string script =
      tazzle_test::ShippedScriptWithWindow(TAZZLE_SHIPPED_GAME_DIR, width, height);
  if (script.empty()) return script;
  return script + "\nGame::StartSubTask( Game, \"?open_map?\");\nsetfocuslose(0)\n";
}

// The ball on the box of the level played last, on either island, for a
// new player, one who has won a few levels, one who has won island 1 and
// one who has won both: once the map has settled, no box (completed, open,
// out of reach or a harbour), arrow or ball touches the window's edge, so
// none is cut there, and the arrow over the box to play next shows, with
// the ball where the two fit in the window.
class MapEdges : public MapDisplay {
 protected:
  void ExpectNoBoxCutAtTheEdges(int width, int height) {
    struct Case {
      int completed;
      const char* last;
      const char* name;
      // Where the camera comes to rest: by the ball, with the next box's
      // arrow beside it; or, where an island's last box and its harbour lie
      // wider apart than the window, by the harbour with its arrow (the map
      // opens on the ball and glides there).
      bool ball;
    };
    const Case cases[] = {
        {1, kFirst, "new_player", true},
        {2, "data/levels/level_02.xml", "level2_won", true},
        {5, "data/levels/level_05.xml", "island1_won", false},
        {8, "data/levels/level_08.xml", "level8_won", true},
        {10, "data/levels/level_10.xml", "both_islands_won", false},
    };
    struct Colour {
      Rgb rgb;
      int tolerance;
    };
    const Colour atEdges[] = {{kCompleted, 16}, {kOpen, 16},  {kUnreachable, 6},
                              {kBoat, 16},      {kArrow, 16}, {kBall, 16}};
    // The pixels a sprite covers grow with the window's area.
    const double area = (width / 640.0) * (width / 640.0);
    const int ballPixels = static_cast<int>(50 * area);
    const int arrowPixels = static_cast<int>(30 * area);
    for (const Case& c : cases) {
      const std::string name = std::string("map_edges_") + c.name + "_" + std::to_string(width) +
                               "x" + std::to_string(height);
      SCOPED_TRACE(name);
      tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, width);
      vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml",
                           PlayerListAt(c.completed, c.last));
      const std::string script = MapScriptWithWindow(width, height);
      ASSERT_FALSE(script.empty());
      vemo_test::WriteFile(home.Path() + "/play.txt", script);
      vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt",
                                 true, TAZZLE_SHIPPED_GAME_DIR);
      ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + c.last, 90.0)) << run.Log();
      xvfb.Xdotool("mousemove " + std::to_string(width / 2) + " " + std::to_string(height / 2));
      vemo_test::CScreenshot shot;
      if (c.ball) {
        // Faded in: the sea and the ball show.
        vemo_test::WaitUntil(
            [&] {
              const vemo_test::CScreenshot quick = xvfb.QuickShot(home.Path() + "/map.xwd");
              return quick.IsValid() && Find(quick, kSea, 10, 0, 0, width, height).count > 2000 &&
                     Find(quick, kBall, 20, 0, 0, width, height).count > ballPixels;
            },
            90.0);
        // The fade's end: the map at rest.
        shot = vemo_test::WaitForStillPicture(
            xvfb, name, "the map faded in and at rest",
            [&](const vemo_test::CScreenshot& s) {
              return Find(s, kBall, 20, 0, 0, width, height).count > ballPixels;
            },
            60.0, vemo_test::SScreenRegion(), 0.5);
      } else {
        // Faded in, and the glide over: the arrow shows and stands at the
        // same x in three pictures in a row (it bobs up and down only).
        float arrowX = -1000.0f;
        int still = 0;
        vemo_test::WaitUntil(
            [&] {
              const vemo_test::CScreenshot quick = xvfb.QuickShot(home.Path() + "/map.xwd");
              if (!quick.IsValid() || Find(quick, kSea, 10, 0, 0, width, height).count <= 2000)
                return false;
              const Blob arrow = Find(quick, kArrow, 16, 0, 0, width, height);
              const bool shown = arrow.count > arrowPixels;
              still = shown && std::fabs(arrow.x - arrowX) < 1.0 ? still + 1 : 0;
              arrowX = arrow.x;
              return still >= 2;
            },
            90.0);
        shot = xvfb.Screenshot(name);
      }
      ASSERT_TRUE(shot.IsValid());
      // The box to play next shows its arrow in every case.
      EXPECT_GT(Find(shot, kArrow, 16, 0, 0, width, height).count, arrowPixels);
      if (c.ball) {
        EXPECT_GT(Find(shot, kBall, 20, 0, 0, width, height).count, ballPixels);
      } else {
        // The arrow over the harbour, the harbour whole.
        const Blob arrow = Find(shot, kArrow, 16, 0, 0, width, height);
        const Blob harbour = Find(shot, kBoat, 16, 0, 0, width, height);
        EXPECT_GT(harbour.count, arrowPixels);
        EXPECT_NEAR(arrow.x, harbour.x, 30.0 * width / 640.0);
        EXPECT_LT(arrow.y, harbour.y);
      }
      // The window's outermost three pixels all round.
      const int band = 3;
      for (const Colour& colour : atEdges) {
        const auto count = [&](int x0, int y0, int x1, int y1) {
          return Find(shot, colour.rgb, colour.tolerance, x0, y0, x1, y1).count;
        };
        const int atEdge = count(0, 0, band, height) + count(width - band, 0, width, height) +
                           count(band, 0, width - band, band) +
                           count(band, height - band, width - band, height);
        EXPECT_LE(atEdge, 2) << static_cast<int>(colour.rgb.r) << ", "
                             << static_cast<int>(colour.rgb.g) << ", "
                             << static_cast<int>(colour.rgb.b);
      }
      EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
    }
  }
};

TEST_F(MapEdges, NoBoxIsCutAtTheWindowsEdgeAt640x480) {
  ExpectNoBoxCutAtTheEdges(640, 480);
}
TEST_F(MapEdges, NoBoxIsCutAtTheWindowsEdgeAt1024x768) {
  ExpectNoBoxCutAtTheEdges(1024, 768);
}
TEST_F(MapEdges, NoBoxIsCutAtTheWindowsEdgeAt1280x960) {
  ExpectNoBoxCutAtTheEdges(1280, 960);
}

// A player who has won every level of both islands: on island 2 the arrow
// bobs over the harbour, the box to play next (the pointer in the window's
// bottom left corner scrolls the map there, however slowly the frames come).
TEST_F(MapDisplay, AWonIslandsArrowPointsToItsHarbour) {
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml",
                       PlayerListAt(10, "data/levels/level_10.xml"));
  WriteScript("");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Map opened at: data/levels/level_10.xml", 90.0)) << run.Log();
  xvfb.Xdotool("mousemove 320 240");
  WaitForMap(kCompleted);
  // Island 2 has no other arrow: every other box is won. The pointer in the
  // window's bottom left corner scrolls the map west and south, a step each
  // frame, to the corner of the island's rectangle, which takes long on a
  // loaded machine: pictures until the arrow and the harbour show and have
  // stood still in three pictures in a row (the camera has stopped; the
  // arrow bobs up and down only, the harbour rocks about its middle).
  xvfb.Xdotool("mousemove 1 478");
  vemo_test::CScreenshot shot;
  Blob arrow;
  Blob harbour;
  int still = 0;
  vemo_test::WaitUntil(
      [&] {
        shot = xvfb.QuickShot(home.Path() + "/map.xwd");
        if (!shot.IsValid()) return false;
        const Blob arrowNow = Find(shot, kArrow, 16);
        const Blob harbourNow = Find(shot, kBoat);
        const bool shown = arrowNow.count > 30 && harbourNow.count > 100;
        const bool same = std::fabs(arrowNow.x - arrow.x) < 1.0 &&
                          std::fabs(harbourNow.x - harbour.x) < 1.5 &&
                          std::fabs(harbourNow.y - harbour.y) < 1.5;
        still = shown && same ? still + 1 : 0;
        arrow = arrowNow;
        harbour = harbourNow;
        return still >= 2;
      },
      240.0);
  xvfb.Screenshot("island2_won_harbour");
  ASSERT_TRUE(shot.IsValid());
  EXPECT_GT(arrow.count, 30);
  ASSERT_GT(harbour.count, 100);
  // Over the harbour, the box nearest the island's west shore, and the
  // harbour whole, clear of the window's bottom edge.
  EXPECT_LT(arrow.x, 200.0);
  EXPECT_NEAR(arrow.x, harbour.x, 30.0);
  EXPECT_LT(arrow.y, harbour.y);
  EXPECT_LT(Find(shot, kBoat, 12, 0, 470, 640, 480).count, 3);
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace
