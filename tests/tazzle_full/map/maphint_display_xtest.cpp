// The map's shipped hint as the player meets it: the built game under Xvfb
// with a temporary HOME and the shipped start-up script. A player whose
// first level is won with its one star opens the map: the hint's note shows
// over it.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <string>

#include "support/xvfbsession.h"
#include "tazzle_full/support/gameplayoptionsfile.h"
#include "tazzle_full/support/screenblobs.h"
#include "vemo/io/temphome.h"

namespace {

// The player's level list with the first level completed and played last
// and its star collected.
std::string FirstLevelWon() {
  std::string text = "<LevelList show_map=\"1\" version=\"2\">\n"
                     "  <LastPlayedLevel>data/levels/tutorial_draw_a_box.xml</LastPlayedLevel>\n";
  for (int i = 1; i <= 10; ++i) {
    const std::string file = i == 1 ? std::string(tazzle_test::kFirst)
                                    : "data/levels/level_" + std::string(i < 10 ? "0" : "") +
                                          std::to_string(i) + ".xml";
    text += "  <Level position=\"" + std::to_string(i) + "\" filename=\"" + file +
            "\" completed=\"" + (i == 1 ? "1" : "0") + "\"/>\n";
  }
  return text +
         "  <StarManager>\n"
         "    <StarData id=\"data/levels/tutorial_draw_a_box.xml_s0\" value=\"1\"/>\n"
         "  </StarManager>\n</LevelList>\n";
}

TEST(MapHintDisplay, TheHintShowsWhenTheMapFirstOpensAfterTheFirstLevel) {
  vemo_test::CXvfbSession xvfb;
  ASSERT_TRUE(xvfb.IsRunning());
  vemo_test::CTempFolder home;
  std::filesystem::create_directories(home.Path() + "/.Tazzle/data");
  tazzle_test::PlayOffline(home.Path(), TAZZLE_SHIPPED_GAME_DIR);
  vemo_test::WriteFile(home.Path() + "/.Tazzle/data/player_level_list.xml", FirstLevelWon());
  vemo_test::WriteFile(home.Path() + "/play.txt",
                       "load(autoexec.txt)\nGame::StartSubTask( Game, \"?open_map?\");\n"
                       "setfocuslose(0)\n");
  vemo_test::CProgramRun run(xvfb, TAZZLE_EXECUTABLE, home.Path(), home.Path() + "/play.txt", true,
                             TAZZLE_SHIPPED_GAME_DIR);
  ASSERT_TRUE(run.WaitForLogLine(std::string("Map opened at: ") + tazzle_test::kFirst, 90.0))
      << run.Log();
  ASSERT_TRUE(run.WaitForLogLine("Tutorial page shown: ", 60.0)) << run.Log();
  EXPECT_NE(run.Log().find("text_map_first_level"), std::string::npos) << run.Log();
  // The map fades in under the note.
  vemo_test::CScreenshot shot;
  vemo_test::WaitUntil(
      [&] {
        shot = xvfb.QuickShot(home.Path() + "/map.xwd");
        return shot.IsValid() && tazzle_test::Find(shot, tazzle_test::kSea, 10).count > 2000;
      },
      60.0);
  xvfb.Screenshot("map_hint_first_level");
  EXPECT_EQ(run.Stop(SIGTERM, 120.0), 0) << run.Output();
}

}  // namespace
