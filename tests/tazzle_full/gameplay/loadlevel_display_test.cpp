// The load-level screen as the player meets it: the built game under Xvfb
// with the shipped start-up script, a new player in the first level. The
// shipped key binding (l) brings the screen up in the game's fade to black:
// its row of numbered buttons over its background. A click on the button
// numbered 3 fades it out and starts the third level of the list.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>
#include <vector>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "tazzle_full/support/shippedgame.h"
#include "vemo/io/temphome.h"

namespace {

// A scene point (1024 x 768) as a point of the 640 x 480 window at the top
// left of the screen.
std::string WindowPoint(int x, int y) {
  return std::to_string(x * 640 / 1024) + " " + std::to_string(y * 480 / 768);
}

// The mean brightness (0..255) of the window's scene rectangle.
double MeanBrightness(const vemo_test::CScreenshot& shot, int x0, int y0, int x1, int y1) {
  double sum = 0.0;
  long count = 0;
  for (int y = y0 * 480 / 768; y < y1 * 480 / 768; ++y)
    for (int x = x0 * 640 / 1024; x < x1 * 640 / 1024; ++x) {
      const auto p = shot.At(x, y);
      sum += (p.r + p.g + p.b) / 3.0;
      ++count;
    }
  return count > 0 ? sum / count : 0.0;
}

TEST(LoadLevelDisplay, TheShippedKeyOpensTheScreenAndANumberStartsThatLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  const std::vector<std::string> levels =
      tazzle_test::ListedLevels(TAZZLE_SHIPPED_GAME_DIR "/data/level_list.xml");
  ASSERT_GE(levels.size(), 3u);
  // The shipped script, leaving its main menu for the first level at once.
  vemo_test::WriteFile(home.Path() + "/play.txt", tazzle_test::ShippedScriptInto(levels[0]));
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + levels[0], 60.0)) << run.Log();
  vemo_test::WaitUntil([] { return false; }, 3.0);
  // The keys go to the window under the pointer.
  xvfb.Xdotool("mousemove 560 300 sleep 0.3 key l");
  ASSERT_TRUE(run.WaitForLogLine("Load-level screen shown", 30.0)) << run.Log();
  // Its 1500 ms fade from black: the screen at rest, neither the black of
  // the fade nor the level's picture behind.
  const vemo_test::CScreenshot shot = vemo_test::WaitForStillPicture(
      xvfb, "loadlevel_screen", "the load-level screen faded in",
      [](const vemo_test::CScreenshot& s) { return MeanBrightness(s, 0, 0, 1024, 768) > 30.0; },
      60.0, vemo_test::SScreenRegion(), 0.5);
  ASSERT_TRUE(shot.IsValid());
  EXPECT_GT(MeanBrightness(shot, 0, 0, 1024, 768), 30.0);
  // The buttons numbered 1 to 3 stand in the row at y 603 to 728: each
  // differs from the background just above the row.
  const double above = MeanBrightness(shot, 92, 560, 92 + 122 * 3, 595);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    const double button = MeanBrightness(shot, 92 + 122 * i, 603, 92 + 122 * i + 112, 728);
    EXPECT_GT(std::abs(button - above), 8.0) << button << " " << above;
  }

  xvfb.Xdotool("search --name '^Tazzle$' mousemove --window %1 " +
               WindowPoint(92 + 122 * 2 + 56, 603 + 62) + " sleep 0.3 click 1");
  ASSERT_TRUE(run.WaitForLogLine("Load-level screen: level 3 chosen", 30.0)) << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Loaded level: " + levels[2], 30.0)) << run.Log();
  const std::string log = run.Log();
  EXPECT_NE(log.find("Load-level screen closed"), std::string::npos) << log;
  vemo_test::WaitUntil([] { return false; }, 3.0);
  xvfb.Screenshot("loadlevel_third_level");
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace
