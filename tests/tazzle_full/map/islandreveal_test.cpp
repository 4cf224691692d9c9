// The island reveal on the shipped map data, over two runs of the game: the
// win that brings the star count to island 2's lock reveals the island and
// plays no big star; the next run, reading the player's copy of the level
// list, knows the island was revealed: a win there shows the big star and
// reveals nothing; the reveal reaches the player's copy as it happens.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/shippedmapscene.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/gfx/gfx.h"
#include "vemo/io/temphome.h"
#include "vemo/io/userfolders.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

namespace fs = std::filesystem;
using tazzle::CTazzleLevelList;
using tazzle::CTazzleLevelMap;

const char kFirst[] = "data/levels/tutorial_draw_a_box.xml";
const char kStarLine[] = "CLevelMapWidget::DoStarAnimation - called";

// A temporary HOME, the shipped game folder as the working folder and a
// recording surface for every shipped picture.
class IslandRevealTest : public ::testing::Test {
 protected:
  IslandRevealTest() : factory(&drawLog), clock(vemo::testing::InstallFakeClock(10000)) {
    char here[PATH_MAX];
    if (getcwd(here, sizeof here) != nullptr) previous = here;
    EXPECT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
    for (const char* folder : {"data/gfx/ui", "data/fonts", "data/map", "data/gui", "data/gfx"}) {
      for (const auto& entry : fs::directory_iterator(folder)) {
        int w = 0;
        int h = 0;
        if (entry.path().extension() == ".png" && tazzle_test::PngSize(entry.path(), &w, &h))
          factory.AddImage(entry.path().generic_string(), w, h);
      }
    }
    Gfx::SetFactory(&factory);
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->drawingAnimationDuration = 0;
  }
  ~IslandRevealTest() override {
    CloseMap();
    CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    tazzle::CCamera::SetSingletonPtr(nullptr);
    Gfx::SetFactory(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
    if (!previous.empty()) {
      EXPECT_EQ(chdir(previous.c_str()), 0);
    }
  }

  // Opens the map after a win of the first level; gives whether it revealed
  // an island.
  bool OpenAfterAWin() {
    map.reset(new CTazzleLevelMap);
    map->SetCurrentLevel(kFirst);
    map->Open(true);
    EXPECT_TRUE(map->IsShown());
    return map->GetScreen()->islandRevealed;
  }
  void CloseMap() {
    map.reset();
    tazzle::StopBlackFader();
    if (tazzle::CMouseCursor::HasInstance()) delete tazzle::CMouseCursor::GetSingletonPtr();
    if (vemo::ui::CDesktopWidget::HasInstance()) delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  }
  // The end of a run: the map and the level list go (the list writes the
  // player's copy), and the next run's list reads it.
  void Restart() {
    CloseMap();
    CTazzleLevelList::SetSingletonPtr(nullptr);
  }

  vemo_test::CTempHome home;
  vemo_test::CDrawLog drawLog;
  vemo_test::CRecordingGfxFactory factory;
  vemo::testing::CFakeClock* clock;
  tazzle_test::CLogRecorder log;
  std::string previous;
  std::unique_ptr<CTazzleLevelMap> map;
};

TEST_F(IslandRevealTest, AnIslandIsRevealedOnceAcrossRunsAndTheBigStarShowsAfterIt) {
  // Island 2 opens at 5 stars: the first level won with all five.
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCompleted(kFirst, true);
  for (int star = 0; star < 5; ++star) list->GetStarManager().SetStarCollected(kFirst, star);

  EXPECT_TRUE(OpenAfterAWin());
  EXPECT_EQ(log.Count(kStarLine), 0);

  for (int run = 2; run <= 3; ++run) {
    SCOPED_TRACE(run);
    Restart();
    const int before = log.Count(kStarLine);
    EXPECT_FALSE(OpenAfterAWin());
    EXPECT_EQ(log.Count(kStarLine), before + 1);
  }

  // A new game takes the stars away: the island, opened again, is revealed
  // again.
  Restart();
  CTazzleLevelList::GetSingletonPtr()->ResetProgress();
  Restart();
  list = CTazzleLevelList::GetSingletonPtr();
  list->SetCompleted(kFirst, true);
  for (int star = 0; star < 5; ++star) list->GetStarManager().SetStarCollected(kFirst, star);
  EXPECT_TRUE(OpenAfterAWin());
}

// The reveal is written to the player's copy of the level list at once: a
// run that ends without the list's own save at exit (a crash, a kill) does
// not show the same island's reveal again.
TEST_F(IslandRevealTest, TheRevealIsInThePlayersCopyRightAfterIt) {
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCompleted(kFirst, true);
  for (int star = 0; star < 5; ++star) list->GetStarManager().SetStarCollected(kFirst, star);
  const std::string copy = vemo::GetWritePath("data/player_level_list.xml");
  fs::remove(copy);

  ASSERT_TRUE(OpenAfterAWin());
  std::ifstream file(copy, std::ios::binary);
  ASSERT_TRUE(file.is_open()) << copy;
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("stars_at_last_island_reveal=\"5\""), std::string::npos) << text.str();
}

}  // namespace
