// A new player's win is recorded with the shipped options: the built game
// under Xvfb with the shipped start-up script and debug options (no option
// file of the player's own), the first level won by its mouse recording. The
// game saves the solution into "My Solutions/", the map opens, a click on
// the completed level box opens the level's solutions popup, and its
// solutions tab shows the solution's row (one row: the second row stays
// empty). At exit the solution manager's file lists the solution under the
// level.
#include <gtest/gtest.h>
#include <signal.h>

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

namespace fs = std::filesystem;
using tazzle_test::Find;
using tazzle_test::kCompleted;
using tazzle_test::kFirst;
using tazzle_test::kSea;

std::string WindowPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

std::vector<std::string> SolutionFiles(const std::string& home) {
  std::vector<std::string> files;
  const fs::path folder = home + "/Tazzle/My Solutions";
  if (!fs::is_directory(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".xml") files.push_back(entry.path().string());
  return files;
}

// The pixels of a row band of the solutions table (scene y from y0, 18
// high, over the table's columns from scene x0) that differ clearly from the
// same place one band lower: the row's texts against the empty row under it.
int RowInk(const vemo_test::CScreenshot& shot, int y0, int rowPitch, int x0 = 305) {
  int ink = 0;
  for (int y = y0 * 480 / 768; y < (y0 + 18) * 480 / 768; ++y)
    for (int x = x0 * 640 / 1024; x < 700 * 640 / 1024; ++x) {
      const auto a = shot.At(x, y);
      const auto b = shot.At(x, y + rowPitch * 480 / 768);
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 90) ++ink;
    }
  return ink;
}

TEST(RecordedWinDisplay, AWinWithTheShippedOptionsShowsInTheSolutionsPopup) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  fs::create_directories(home.Path() + "/.Tazzle/data");
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_FALSE(fs::exists(home.Path() + "/.Tazzle/data/dev/debugoptions.xml"));
  fs::copy_file(std::string(TAZZLE_RECORDINGS_DIR) + "/tutorial_draw_a_box.txt",
                home.Path() + "/.Tazzle/win.txt");
  // The new player's first level, as its box on the map starts it.
  vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(kFirst) +
                                                      "Debug::PlaybackInput(\"win.txt\")\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Level finished: ") + kFirst, 240.0)) << run.Log();
  xvfb.Xdotool("mousemove 560 300");
  ASSERT_TRUE(
      run.WaitForLogLine("Saving solution to: " + home.Path() + "/Tazzle/My Solutions/", 60.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + kFirst, 60.0)) << run.Log();
  vemo_test::WaitUntil([&] { return SolutionFiles(home.Path()).size() == 1; }, 60.0);
  const std::vector<std::string> solutions = SolutionFiles(home.Path());
  ASSERT_EQ(solutions.size(), 1u);

  // The map faded in, its star animation done: the completed box shows.
  vemo_test::CScreenshot map;
  vemo_test::WaitUntil(
      [&] {
        map = xvfb.QuickShot(home.Path() + "/map.xwd");
        return map.IsValid() && Find(map, kSea, 10).count > 2000 &&
               Find(map, kCompleted, 10).count > 150;
      },
      90.0);
  map = vemo_test::WaitForStillPicture(
      xvfb, "recordedwin_map", "the map at rest with the completed box",
      [&](const vemo_test::CScreenshot& s) { return Find(s, kCompleted).count > 150; }, 60.0,
      vemo_test::SScreenRegion(), 0.5);
  const tazzle_test::Blob box = Find(map, kCompleted);
  ASSERT_GT(box.count, 150);
  xvfb.Xdotool("mousemove " + std::to_string(static_cast<int>(box.x)) + " " +
               std::to_string(static_cast<int>(box.y)) + " sleep 0.3 click 1");
  vemo_test::WaitUntil([] { return false; }, 2.5);
  xvfb.Screenshot("recordedwin_popup_play");
  // The solutions tab at the popup's top (the popup stands at 270, 60).
  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " + WindowPoint(270 + 154 + 93, 95) +
               " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Solutions popup - the solutions page", 30.0)) << run.Log();
  // The rows are measured once the table stands still.
  const vemo_test::SScreenRegion tableRegion{305 * 640 / 1024, 700 * 640 / 1024, 201 * 480 / 768,
                                             560 * 480 / 768};
  const vemo_test::CScreenshot table = vemo_test::WaitForStillPicture(
      xvfb, "recordedwin_popup_solutions", "the solution's texts in the table's first row",
      [](const vemo_test::CScreenshot& s) { return RowInk(s, 201, 20) > 40; }, 60.0,
      tableRegion);
  ASSERT_TRUE(table.IsValid());
  // The first row holds the solution's texts; the second is empty like the
  // third. The map's big win star, which rises from the first level's box as
  // it fades, can still stand over the table's first column when the game
  // draws few frames (its outline would count as ink): the second row is
  // looked at from its second column (scene 400) on, past the star's reach.
  EXPECT_GT(RowInk(table, 201, 20), 40);
  EXPECT_LT(RowInk(table, 221, 20, 400), 10);

  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
  const std::string manager = vemo_test::ReadFile(home.Path() + "/.Tazzle/data/solution_manager.xml");
  EXPECT_NE(manager.find(kFirst), std::string::npos) << manager;
  EXPECT_NE(manager.find(fs::path(solutions[0]).filename().string()), std::string::npos)
      << manager;
}

}  // namespace
