// The pictures of the level, the in-game menu, the level map and the main
// menu stay what they were: the built game under Xvfb (640 x 480 window,
// software OpenGL) is compared with pictures recorded from it before the
// OpenGL driver drew opaque quads without blending and the menu darkened the
// level with one quad. The tolerance forgives a step of rounding where
// layers are mixed in another order, the pencil hatching of the walls (drawn
// at random anew in each run), and what moves on its own (drifting clouds,
// bobbing arrows, the menu's slowly changing backdrops, whose targets are
// random): a picture passes when the blocks whose mean colour differs are
// few.
//
// TAZZLE_RECORD_PICTURES=1 records the pictures again into pictures/ (and
// passes); look at them before committing them.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// The platform tasks of a 640 x 480 window with the widget desktop.
std::string Base() {
  tazzle_test::SPlatformTasks tasks;
  tasks.ui = true;
  return tazzle_test::PlatformTasks(tasks);
}
const char kLevel[] = "data/levels/level_02.xml";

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

struct SScene {
  const char* name;
  std::string script;
  const char* shownLine;  // the log line once the scene is up
  double settle;          // seconds at least until it rests (fades, the darkening)
  int allowedBlocks;      // blocks that may differ: what moves on its own
  bool menuSheet;         // the in-game menu: its sheet is held closely, the
                          // backdrops that drift at random around it loosely
  int cloudRows = 0;      // rows at the top where clouds drift from random
                          // places (the main menu): left out of the comparison
};

// The inside of the in-game menu's sheet in the window (scene 274..749 by
// 119..648, less a block round its edges, where the backdrops show).
bool OnSheet(int x, int y) {
  return x >= 190 && x < 450 && y >= 94 && y < 386;
}

std::string PicturePath(const std::string& name) {
  return std::string(TAZZLE_PICTURES_DIR) + "/" + name + ".png";
}

// A PNG file as an RGB picture (an invalid one when it cannot be read).
vemo_test::CScreenshot ReadPicture(const std::string& path, const std::string& scratch) {
  vemo_test::CScreenshot picture;
  const std::string raw = scratch + "/picture.rgb";
  if (std::system(("convert '" + path + "' -depth 8 'rgb:" + raw + "' 2>/dev/null").c_str()) != 0)
    return picture;
  const std::string bytes = vemo_test::ReadWholeFile(raw);
  if (bytes.size() != static_cast<size_t>(kWidth) * kHeight * 3) return picture;
  picture.width = kWidth;
  picture.height = kHeight;
  picture.rgb.assign(bytes.begin(), bytes.end());
  return picture;
}

// The 16 x 16 blocks of the window whose mean colour differs by more than
// `tolerance` in a channel; the largest single difference of a pixel goes to
// `largest`.
int DifferingBlocks(const vemo_test::CScreenshot& a, const vemo_test::CScreenshot& b,
                    int tolerance, int* largest, bool menuSheet = false, int fromRow = 0) {
  int differing = 0;
  *largest = 0;
  for (int by = fromRow; by < kHeight; by += 16)
    for (int bx = 0; bx < kWidth; bx += 16) {
      int sum[3] = {0, 0, 0};
      for (int y = by; y < by + 16; ++y)
        for (int x = bx; x < bx + 16; ++x) {
          const auto p = a.At(x, y);
          const auto q = b.At(x, y);
          const int d[3] = {p.r - q.r, p.g - q.g, p.b - q.b};
          for (int c = 0; c < 3; ++c) {
            sum[c] += d[c];
            *largest = std::max(*largest, std::abs(d[c]));
          }
        }
      // Off the sheet the random backdrops differ by up to a quarter.
      const int allowed = menuSheet && !OnSheet(bx, by) ? 64 : tolerance;
      for (int c = 0; c < 3; ++c)
        if (std::abs(sum[c]) > allowed * 256) {
          ++differing;
          break;
        }
    }
  return differing;
}

// Whether the window (the top left 640 x 480) shows a scene rather than the
// black before it fades in: a fifth of a 16-pixel grid over it is lit. The
// darkest recorded scene, the level under the game menu, has a third lit.
bool Lit(const vemo_test::CScreenshot& s) {
  if (!s.IsValid()) return false;
  int lit = 0;
  int all = 0;
  for (int y = 8; y < 480; y += 16)
    for (int x = 8; x < 640; x += 16) {
      const vemo_test::CScreenshot::SRgb p = s.At(x, y);
      lit += p.r + p.g + p.b > 180 ? 1 : 0;
      ++all;
    }
  return lit * 5 >= all;
}

class FramesDisplay : public ::testing::TestWithParam<SScene> {};

TEST_P(FramesDisplay, ThePictureIsTheRecordedOne) {
  const SScene& scene = GetParam();
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", PlayerList());
  // The walls stand at once rather than drawing themselves.
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/dev/gameplayoptions.xml",
                       "<GameplayOptions><drawingAnimationDuration>0</drawingAnimationDuration>"
                       "</GameplayOptions>\n");
  // The main menu asks a new player for a login, which was not in the picture.
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/start.txt", scene.script);
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/start.txt",
                             true, TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(scene.shownLine, 120.0)) << run.Log();
  // The pointer stays out of the window: nothing lights up under it.
  xvfb.Xdotool("mousemove 1000 900");
  vemo_test::WaitUntil([] { return false; }, scene.settle);
  // Then until the scene shows (on a loaded machine the window can still be
  // black: two black pictures are alike too), and until two pictures a
  // second apart are alike (at most 15 s: the main menu's clouds never rest).
  const std::string quick = home.Path() + "/quick.xwd";
  vemo_test::WaitFor("the scene lit, not the black before it",
                     [&] { return Lit(xvfb.QuickShot(quick)); }, 60.0);
  vemo_test::CScreenshot previous = xvfb.QuickShot(quick);
  for (int i = 0; i < 15; ++i) {
    vemo_test::WaitUntil([] { return false; }, 1.0);
    const vemo_test::CScreenshot next = xvfb.QuickShot(quick);
    int ignored = 0;
    const bool still = next.IsValid() && previous.IsValid() &&
                       DifferingBlocks(previous, next, 2, &ignored) == 0;
    previous = next;
    if (still) break;
  }
  const vemo_test::CScreenshot screen = xvfb.Screenshot(scene.name);
  ASSERT_TRUE(screen.IsValid());
  ASSERT_TRUE(xvfb.SavePng(screen));
  // The window: the top left 640 x 480 of the screen.
  const std::string window = home.Path() + "/window.png";
  ASSERT_EQ(std::system(("convert '" + screen.path + "' -crop 640x480+0+0 +repage '" + window +
                         "' 2>/dev/null")
                            .c_str()),
            0);
  if (std::getenv("TAZZLE_RECORD_PICTURES") != nullptr) {
    std::system(("cp '" + window + "' '" + PicturePath(scene.name) + "'").c_str());
    return;
  }
  const vemo_test::CScreenshot shown = ReadPicture(window, home.Path());
  const vemo_test::CScreenshot recorded = ReadPicture(PicturePath(scene.name), home.Path());
  ASSERT_TRUE(shown.IsValid());
  ASSERT_TRUE(recorded.IsValid()) << PicturePath(scene.name);
  int largest = 0;
  const int differing =
      DifferingBlocks(shown, recorded, 8, &largest, scene.menuSheet, scene.cloudRows);
  EXPECT_LE(differing, scene.allowedBlocks) << scene.name << ": " << differing << " blocks differ (largest pixel "
                           << largest << ")";
  EXPECT_EQ(run.Stop(SIGTERM), 0) << run.Output();
}

std::string LevelScript() {
  return Base() + "starttask(game, Game, 50, \"" + kLevel + "\")\n";
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, FramesDisplay,
    ::testing::Values(
        SScene{"level", LevelScript(), "Loaded level: ", 5.0, 2, false},
        SScene{"game_menu", LevelScript() + "SetTimeout(\"Game::MenuOpen()\", 1000)\n",
               "Menu opened", 8.0, 2, true},
        SScene{"map",
               "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\n"
               "setfocuslose(0)\n",
               "Map opened at: ", 8.0, 60, false},
        // The main menu once its camera flight has ended.
        SScene{"main_menu", Base() + "starttask(tazzle, Game, 50, Menu, 0)\n",
               "Main menu camera flight over", 2.0, 150, false,
               // Clouds start at random heights down to 135 of the game's 768
               // and stand about 70 tall: the top 144 rows of the window.
               144}),
    [](const ::testing::TestParamInfo<SScene>& info) { return std::string(info.param.name); });

}  // namespace
