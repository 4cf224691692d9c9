// The star counter, the solutions popup and the level thumbnails as the
// player (and the developer) sees them: the built game under Xvfb with a
// temporary HOME, in the 640 x 480 window at the top left of the screen,
// which shows the 1024 x 768 scene (a scene point times 0.625).
//
// - A new player wins the first level from its recording: when the ball
//   collects the star, the counter fades in at the top left and the big star
//   flies to it; about 1.5 s later the counter reads the new total, and the
//   map opens only after the counter has stopped animating.
// - A returning player with 20 recorded solutions of the first level clicks
//   its box on the map: the solutions popup slides to (270, 60) with the
//   ways the records show ticked; its Solutions tab (clicked twice within
//   one update) shows 17 rows, a header click re-sorts them, and a row
//   marked as awesome shows "A" and is written so at exit.
// - In a level, the pause menu's darkening dims the star counter's star as it
//   dims the level and the counter's text.
// - The developer command makes the two pictures and the drawing file of
//   two listed levels in "cache/" of the working folder, and skips a level
//   whose file does not exist.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

namespace fs = std::filesystem;
using tazzle_test::Blob;
using tazzle_test::Find;
using tazzle_test::kCompleted;
using tazzle_test::kFirst;
using tazzle_test::kInk;
using tazzle_test::kSea;
using tazzle_test::kSecond;
using tazzle_test::Near;
using tazzle_test::Rgb;

const Rgb kLilac{226, 214, 242};
const Rgb kWhite{255, 255, 255};
const Rgb kTick{122, 160, 96};

// Strongly yellow pixels away from the counter's corner: the big star.
int BigStarPixels(const vemo_test::CScreenshot& shot) {
  int count = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) {
      if (x < 80 && y < 60) continue;
      const Rgb p = shot.At(x, y);
      if (p.r > 200 && p.g > 130 && p.b < 90 && p.r - p.b > 150) ++count;
    }
  return count;
}

// Yellow pixels at any brightness of a fade.
int YellowPixels(const vemo_test::CScreenshot& shot, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = shot.At(x, y);
      if (p.r > 60 && p.g > 0.6 * p.r && p.b < 0.6 * p.r) ++count;
    }
  return count;
}

// How many pixels of the region are ink (darker than half the region's
// brightest) in one picture and not in the other: the same text gives few,
// whatever the fade.
int InkMaskDifference(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b, int x0,
                      int y0, int x1, int y1) {
  const auto mask = [&](const vemo_test::CScreenshot& shot) {
    int brightest = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = shot.At(x, y);
        brightest = std::max(brightest, p.r + p.g + p.b);
      }
    std::vector<bool> ink;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const Rgb p = shot.At(x, y);
        ink.push_back(brightest > 120 && 2 * (p.r + p.g + p.b) < brightest);
      }
    return ink;
  };
  const std::vector<bool> inkA = mask(a);
  const std::vector<bool> inkB = mask(b);
  int differ = 0;
  for (size_t i = 0; i < inkA.size(); ++i)
    if (inkA[i] != inkB[i]) ++differ;
  return differ;
}

// A scene point in window pixels, for xdotool.
std::string At(int sceneX, int sceneY) {
  return std::to_string(static_cast<int>(sceneX * 0.625)) + " " +
         std::to_string(static_cast<int>(sceneY * 0.625));
}

std::string ClickAt(int sceneX, int sceneY) {
  return "mousemove " + At(sceneX, sceneY) + " sleep 0.3 click 1";
}

// With TAZZLE_KEEP_SCREENSHOTS set, a quick picture is kept as a PNG file
// (its path printed) for a look at it.
void Keep(const vemo_test::CXvfbSession& xvfb, const vemo_test::CScreenshot& shot,
          const std::string& name) {
  if (std::getenv("TAZZLE_KEEP_SCREENSHOTS") == nullptr || !shot.IsValid()) return;
  char pattern[] = "/tmp/tazzle_stars_XXXXXX";
  const char* folder = mkdtemp(pattern);
  if (folder == nullptr) return;
  const std::string ppm = std::string(folder) + "/" + name + ".ppm";
  std::string bytes = "P6\n" + std::to_string(shot.width) + " " + std::to_string(shot.height) +
                      "\n255\n";
  bytes.append(shot.rgb.begin(), shot.rgb.end());
  vemo_test::WriteFile(ppm, bytes);
  const std::string png = std::string(folder) + "/" + name + ".png";
  if (xvfb.Shell("convert '" + ppm + "' '" + png + "'") == 0)
    std::cout << "screenshot: " << png << std::endl;
}

size_t Position(const std::string& log, const std::string& line) {
  return log.find(line);
}

class StarsDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.IsRunning());
    fs::create_directories(home.Path() + "/.Tazzle/data");
  }
  // The shipped script, leaving its main menu for the map (or a level) at
  // once, with focus loss off, and more lines.
  void WriteScript(const std::string& more, const std::string& start = "?open_map?") {
    vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(start) + more);
  }

  // A small screen: its pictures are quick to take.
  vemo_test::CXvfbSession xvfb{800, 600};
  vemo_test::CTempFolder home;
};

TEST_F(StarsDisplay, ACollectedStarFliesIntoTheCounterWhichThenShowsTheNewTotal) {
  fs::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt",
                home.Path() + "/.Tazzle/tutorial_draw_a_box.txt");
  // The new player's first level, as its box on the map starts it.
  WriteScript("Debug::PlaybackInput(\"tutorial_draw_a_box.txt\")\n", kFirst);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Loaded level: ") + kFirst, 60.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Star counter - a new star flies in from", 240.0)) << run.Log();
  // Pictures as fast as they come until the log says the star has arrived,
  // and a few after that; they are read once they are all taken.
  std::vector<std::string> files;
  bool arrived = false;
  int after = 0;
  vemo_test::WaitUntil(
      [&] {
        arrived = arrived ||
                  run.Log().find("Star counter - the last star has arrived") != std::string::npos;
        const std::string file = home.Path() + "/fly" + std::to_string(files.size()) + ".xwd";
        if (xvfb.Shell("xwd -root -silent -display " + xvfb.Display() + " > '" + file + "'") == 0)
          files.push_back(file);
        return arrived && ++after > 3;
      },
      90.0);
  ASSERT_TRUE(arrived) << run.Log();
  std::vector<vemo_test::CScreenshot> shots;
  for (const std::string& file : files) {
    vemo_test::CScreenshot shot;
    const std::string raw = file + ".rgb";
    if (xvfb.Shell("convert 'xwd:" + file + "' -depth 8 'rgb:" + raw + "'") != 0) continue;
    const std::string bytes = vemo_test::ReadFile(raw);
    if (bytes.size() != 800u * 600u * 3u) continue;
    shot.width = 800;
    shot.height = 600;
    shot.rgb.assign(bytes.begin(), bytes.end());
    shots.push_back(shot);
  }
  ASSERT_GE(shots.size(), 3u);
  // The big star on its way while the counter fades in at the top left.
  size_t flying = shots.size();
  for (size_t i = 0; i < shots.size() && flying == shots.size(); ++i)
    if (BigStarPixels(shots[i]) >= 30 && YellowPixels(shots[i], 0, 0, 45, 45) > 20) flying = i;
  ASSERT_LT(flying, shots.size());
  // Later, while the level fades out, the count reads another number: the
  // digit's ink differs.
  bool changed = false;
  for (size_t i = flying + 1; i < shots.size(); ++i)
    if (InkMaskDifference(shots[flying], shots[i], 56, 12, 80, 34) > 8) changed = true;
  EXPECT_TRUE(changed);
  Keep(xvfb, shots[flying], "star_flying");
  Keep(xvfb, shots.back(), "star_counted");

  // The map opens only once the last star has arrived.
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 120.0)) << run.Log();
  const std::string log = run.Log();
  EXPECT_NE(log.find("Star counter - the last star has arrived, count 1"), std::string::npos)
      << log;
  EXPECT_LT(Position(log, "Star counter - the last star has arrived"),
            Position(log, "Map opened at: "))
      << log;
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

// The player's list with the first two levels completed and the first played
// last, and 20 solutions of the first level: solution i drew 20 - i objects
// in 1000 + 100 i ms; solution 19 used one object without a nudge
// (elegant), every one used a pin (not old-school), and solution 5 is
// awesome.
void WriteReturningPlayer(const std::string& home) {
  std::string list = "<LevelList show_map=\"1\" version=\"2\">\n"
                     "  <LastPlayedLevel>data/levels/tutorial_draw_a_box.xml</LastPlayedLevel>\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string file = i == 1 ? std::string(kFirst)
                                    : "data/levels/level_" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ".xml";
    list += "  <Level position=\"" + std::to_string(i) + "\" filename=\"" + file +
            "\" completed=\"" + (i <= 2 ? "1" : "0") + "\"/>\n";
  }
  list += "  <StarManager/>\n</LevelList>\n";
  vemo_test::WriteFile(home + "/.Tazzle/data/player_level_list.xml", list);
  std::string solutions = "<SolutionManager>\n";
  for (int i = 0; i < 20; ++i) {
    solutions += "  <Solution time=\"" + std::to_string(1000 + 100 * i) + "\" drawn_objects=\"" +
                 std::to_string(20 - i) +
                 "\" drawn_ropes=\"0\" clicked_ball=\"" + (i == 19 ? "0" : "1") +
                 "\" drawn_pins=\"1\" drawing_under_the_ball=\"0\" erased_objects=\"0\" "
                 "has_awesome_solution=\"" + (i == 5 ? "1" : "0") + "\">\n" +
                 "    <LevelFilename>" + kFirst + "</LevelFilename>\n" +
                 "    <PlaybackFile>solutions/s" + std::to_string(i) + ".xml</PlaybackFile>\n" +
                 "    <Version>1.0.0</Version>\n  </Solution>\n";
  }
  vemo_test::WriteFile(home + "/.Tazzle/data/solution_manager.xml", solutions + "</SolutionManager>\n");
}

TEST_F(StarsDisplay, TheSolutionsPopupShowsTheWaysAndASortableMarkableTable) {
  WriteReturningPlayer(home.Path());
  WriteScript("");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 90.0)) << run.Log();
  vemo_test::CScreenshot map;
  vemo_test::WaitUntil(
      [&] {
        map = xvfb.QuickShot(home.Path() + "/map.xwd");
        return map.IsValid() && Find(map, kSea, 10, 0, 0, 640, 480).count > 2000 &&
               Find(map, kCompleted, 10, 0, 0, 640, 480).count > 300;
      },
      90.0);
  // The star animations done: the map at rest.
  map = vemo_test::WaitForStillPicture(
      xvfb, "stars_map", "the map at rest with its completed boxes",
      [](const vemo_test::CScreenshot& s) {
        return Find(s, kCompleted, 10, 0, 0, 640, 480).count > 300;
      },
      60.0, vemo_test::SScreenRegion(), 0.5);
  // The first level's box: the completed box nearest the ball's start.
  const Blob boxes = Find(map, kCompleted, 10, 0, 0, 640, 480);
  ASSERT_GT(boxes.count, 300);
  Blob first = Find(map, kCompleted, 10, 0, 0, static_cast<int>(boxes.x), 480);
  if (first.count < 100) first = boxes;
  xvfb.Xdotool("mousemove " + std::to_string(static_cast<int>(first.x)) + " " +
               std::to_string(static_cast<int>(first.y)) + " sleep 0.3 click 1");
  // It slides to (270, 60) and stands there.
  vemo_test::CScreenshot popup;
  const bool shown = vemo_test::WaitUntil(
      [&] {
        popup = xvfb.QuickShot(home.Path() + "/popup.xwd");
        return popup.IsValid() && popup.MostlyColour(180, 225, 90, 200, kLilac, 12) &&
               popup.MostlyColour(410, 450, 90, 200, kLilac, 12);
      },
      30.0);
  // At its place and at rest, the thumbnail gone.
  vemo_test::SScreenRegion popupArea;
  popupArea.x0 = 100;
  popupArea.x1 = 460;
  popupArea.y0 = 20;
  popupArea.y1 = 350;
  popup = vemo_test::WaitForStillPicture(
      xvfb, "solutions_play_page", "the solutions popup at rest on its play page",
      [](const vemo_test::CScreenshot& s) {
        return s.MostlyColour(180, 225, 90, 200, kLilac, 12) &&
               s.MostlyColour(410, 450, 90, 200, kLilac, 12);
      },
      30.0, popupArea, 0.2);
  ASSERT_TRUE(shown) << run.Log();
  // Above the popup's top edge (y 60 in the scene) the map shows.
  EXPECT_FALSE(popup.MostlyColour(200, 440, 20, 34, kLilac, 12));
  // The box's hover thumbnail (a white card left of the popup) went when the
  // popup came.
  EXPECT_LT(Find(popup, kWhite, 20, 100, 120, 170, 260).count,
            Find(map, kWhite, 20, 100, 120, 170, 260).count + 60)
      << popup.path;
  // The ways: elegant and awesome ticked, old-school not.
  const int elegant = Find(popup, kTick, 25, 210, 245, 241, 281).count;
  const int oldSchool = Find(popup, kTick, 25, 207, 278, 238, 313).count;
  const int awesome = Find(popup, kTick, 25, 207, 311, 238, 346).count;
  EXPECT_GT(elegant, 15);
  EXPECT_LT(oldSchool, 5);
  EXPECT_GT(awesome, 15);

  // The Solutions tab, twice within one update: one switch.
  xvfb.Xdotool("mousemove " + At(517, 95) + " sleep 0.3 click --repeat 2 --delay 1 1");
  ASSERT_TRUE(run.WaitForLogLine("Solutions popup - the solutions page", 30.0)) << run.Log();
  const auto timeColumnRows = [](const vemo_test::CScreenshot& shot) {
    int rows = 0;
    for (int row = 0; row < 17; ++row) {
      const int y = static_cast<int>((201 + 20 * row) * 0.625);
      if (Find(shot, kInk, 60, 205, y, 245, y + 11).count > 5) ++rows;
    }
    return rows;
  };
  const vemo_test::CScreenshot byObjects = vemo_test::WaitForPicture(
      xvfb, "solutions_by_objects", "17 rows of ink in the time column",
      [&](const vemo_test::CScreenshot& s) { return timeColumnRows(s) == 17; });
  {
    const std::string log = run.Log();
    EXPECT_EQ(log.find("Solutions popup - the solutions page"),
              log.rfind("Solutions popup - the solutions page"));
    EXPECT_EQ(log.find("Solutions popup - the play page"), std::string::npos);
  }
  // 17 rows of ink in the time column, none below them.
  const auto rowInk = [](const vemo_test::CScreenshot& shot, int row) {
    const int y = static_cast<int>((201 + 20 * row) * 0.625);
    return Find(shot, kInk, 60, 205, y, 245, y + 11).count;
  };
  for (int row = 0; row < 17; ++row) EXPECT_GT(rowInk(byObjects, row), 5) << row;
  EXPECT_LT(rowInk(byObjects, 17), 3);

  // By time: another order, so other texts in the rows.
  xvfb.Xdotool(ClickAt(360, 160));
  const auto changedFromByObjects = [&](const vemo_test::CScreenshot& s) {
    int changed = 0;
    for (int y = static_cast<int>(201 * 0.625); y < static_cast<int>(541 * 0.625); ++y)
      for (int x = 205; x < 300; ++x)
        if (!Near(byObjects.At(x, y), s.At(x, y), 30)) ++changed;
    return changed;
  };
  const vemo_test::CScreenshot byTime = vemo_test::WaitForPicture(
      xvfb, "solutions_by_time", "the rows in another order",
      [&](const vemo_test::CScreenshot& s) { return changedFromByObjects(s) > 100; });
  EXPECT_GT(changedFromByObjects(byTime), 100);

  // Row 2 (solution 2) selected and marked: "A" in its first column.
  xvfb.Xdotool(ClickAt(513, 250));
  vemo_test::WaitUntil([] { return false; }, 0.8);
  xvfb.Xdotool(ClickAt(508, 586));
  const vemo_test::CScreenshot marked = vemo_test::WaitForPicture(
      xvfb, "solutions_marked", "the mark in the selected row's first column",
      [](const vemo_test::CScreenshot& s) { return Find(s, kInk, 80, 192, 150, 202, 162).count > 3; });
  // (Inside the column's rules.)
  EXPECT_GT(Find(marked, kInk, 80, 192, 150, 202, 162).count, 3);
  EXPECT_LT(Find(byTime, kInk, 80, 192, 150, 202, 162).count, 3);
  // The mark's column is the table's own, not the popup's lilac beside it.
  EXPECT_FALSE(marked.MostlyColour(192, 202, 200, 320, kLilac, 12)) << marked.path;

  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  const std::string written =
      vemo_test::ReadFile(home.Path() + "/.Tazzle/data/solution_manager.xml");
  const std::regex marks("<Solution [^>]*has_awesome_solution=\"(1|true)\"[^>]*>\\s*"
                         "<LevelFilename>[^<]*</LevelFilename>\\s*"
                         "<PlaybackFile>\\s*([^<\\s]*)\\s*</PlaybackFile>");
  std::vector<std::string> awesome_files;
  for (std::sregex_iterator i(written.begin(), written.end(), marks), end; i != end; ++i)
    awesome_files.push_back((*i)[2]);
  EXPECT_EQ(awesome_files, (std::vector<std::string>{"solutions/s2.xml", "solutions/s5.xml"}))
      << written;
}

// The brightness (r + g + b) of a pixel.
int Brightness(const vemo_test::CScreenshot& shot, int x, int y) {
  const Rgb p = shot.At(x, y);
  return p.r + p.g + p.b;
}

// The counter's star stands in the top left corner, (16, 12) to (64, 60) of
// the screen: its bright yellow pixels there.
std::vector<std::pair<int, int>> CounterStarPixels(const vemo_test::CScreenshot& shot) {
  std::vector<std::pair<int, int>> pixels;
  for (int y = 12; y < 60; ++y)
    for (int x = 16; x < 64; ++x) {
      const Rgb p = shot.At(x, y);
      if (p.r > 220 && p.g > 150 && p.b < 120) pixels.emplace_back(x, y);
    }
  return pixels;
}

// A 1024 x 768 window, one window pixel per scene pixel. The counter fades in
// when the level loads; once its star is bright, Esc opens the pause menu,
// whose darkening builds up over the paused level. The star lies under it
// like the counter's text and the level: it darkens as much as the paper of
// the level does.
TEST(StarCounterDisplay, ThePauseMenusDarkeningDimsTheCountersStarWithTheLevel) {
  vemo_test::CXvfbSession xvfb{1024, 768};
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR, 1024);
  vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::PopUpLevelScript());
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: data/levels/level_02.xml", 90.0)) << run.Log();
  // The counter hides 5 s after it has come; a pointer that moves in its
  // corner, away from its star, brings it back. Pictures until the star is
  // bright, the pointer moving between two points of the corner.
  vemo_test::CScreenshot before;
  int moves = 0;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        xvfb.Xdotool(++moves % 2 == 0 ? "mousemove 180 60" : "mousemove 170 50");
        before = xvfb.QuickShot(home.Path() + "/before.xwd");
        return CounterStarPixels(before).size() > 300;
      },
      120.0))
      << run.Log();
  xvfb.Xdotool("search --name '^Tazzle$' windowfocus --sync %1 key Escape");
  ASSERT_TRUE(run.WaitForLogLine("Menu opened", 30.0)) << run.Log();
  // The level's paper, right of the counter.
  const int paper = Brightness(before, 150, 100);
  ASSERT_GT(paper, 500);
  vemo_test::CScreenshot dark;
  ASSERT_TRUE(vemo_test::WaitUntil(
      [&] {
        dark = xvfb.QuickShot(home.Path() + "/dark.xwd");
        return 3 * Brightness(dark, 150, 100) < paper;
      },
      60.0))
      << run.Log();
  xvfb.Screenshot("star_counter_under_the_pause_menu");
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();

  // The star's pixels are at most half as bright as before: the paper around
  // them is at most a third.
  long starBefore = 0;
  long starAfter = 0;
  for (const auto& [x, y] : CounterStarPixels(before)) {
    starBefore += Brightness(before, x, y);
    starAfter += Brightness(dark, x, y);
  }
  EXPECT_LT(2 * starAfter, starBefore) << "the counter's star stands over the darkening";
}

TEST_F(StarsDisplay, TheDeveloperCommandMakesTheThumbnailsAndTheDrawingData) {
  // A working folder with the shipped game's files and a cache of its own,
  // and a level list of two levels and one whose file does not exist.
  vemo_test::CTempFolder work;
  for (const auto& entry : fs::directory_iterator(TAZZLE_SHIPPED_GAME_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name == "cache" || name == "data") continue;
    fs::create_symlink(entry.path(), work.Path() + "/" + name);
  }
  // A copy of the data (the game reads data files only from inside it).
  fs::copy(std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data", work.Path() + "/data",
           fs::copy_options::recursive);
  vemo_test::WriteFile(work.Path() + "/data/level_list.xml",
                       std::string("<LevelList version=\"2\">\n") +
                           "  <Level position=\"1\" filename=\"" + kFirst + "\"/>\n" +
                           "  <Level position=\"2\" filename=\"data/levels/missing.xml\"/>\n" +
                           "  <Level position=\"3\" filename=\"" + kSecond + "\"/>\n" +
                           "</LevelList>\n");
  vemo_test::WriteFile(home.Path() + "/make.txt", tazzle_test::PlatformTasks() +
                                                      "starttask(tazzle, Game, 50, Menu, 1)\n"
                                                      "Game::DevCreateThumbnails()\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/make.txt", true,
                             work.Path());
  ASSERT_TRUE(run.WaitForLogLine("Level thumbnails - done, 3 levels", 120.0)) << run.Log();
  EXPECT_NE(run.Log().find("Level thumbnails - no level file, skipped: data/levels/missing.xml"),
            std::string::npos)
      << run.Log();
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();

  for (const char* base : {"tutorial_draw_a_box", "level_02"}) {
    SCOPED_TRACE(base);
    const std::string cache = work.Path() + "/cache/" + base;
    const std::string drawing = vemo_test::ReadFile(cache + "_dd.xml");
    EXPECT_NE(drawing.find("<DrawingData"), std::string::npos) << drawing.substr(0, 200);
    struct Picture {
      const char* suffix;
      int width, height;
    } pictures[] = {{"_small_thumb.png", 256, 192}, {"_big_thumb.png", 512, 384}};
    std::vector<double> ballX;
    for (const Picture& p : pictures) {
      const std::string file = cache + p.suffix;
      ASSERT_TRUE(fs::exists(file)) << run.Log();
      const std::string raw = work.Path() + "/picture.rgba";
      ASSERT_EQ(xvfb.Shell("convert '" + file + "' -depth 8 'rgba:" + raw + "'"), 0);
      const std::string bytes = vemo_test::ReadFile(raw);
      ASSERT_EQ(bytes.size(), static_cast<size_t>(p.width) * p.height * 4) << file;
      // The drawing's pixels: the ball's red strokes somewhere, and a picture
      // that is not all one colour.
      double sum = 0.0;
      int count = 0;
      int opaque = 0;
      for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
          const unsigned char* px =
              reinterpret_cast<const unsigned char*>(bytes.data()) + (y * p.width + x) * 4;
          if (px[3] > 128) ++opaque;
          if (px[3] > 128 && px[0] > 170 && px[1] < 120 && px[2] < 110) {
            sum += x;
            ++count;
          }
        }
      EXPECT_GT(opaque, p.width * p.height / 200) << file;
      EXPECT_GT(count, 0) << file;
      ballX.push_back(count > 0 ? sum / count / p.width : -1.0);
    }
    // The ball stands at the same place of both pictures.
    EXPECT_NEAR(ballX[0], ballX[1], 0.03);
  }
}

}  // namespace
