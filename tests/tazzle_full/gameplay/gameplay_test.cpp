// The gameplay object's fixed-step clock on a hand-set application time: how
// many 17 ms steps an Update runs for the time pending, what stays pending,
// when "Skipping frames: " is logged, the level's start-up event on the
// first update after a preparation, and the drawing colour, picked at random
// for the first level only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

class GameplayTest : public ::testing::Test {
 protected:
  GameplayTest() : clock(vemo::testing::InstallFakeClock(10000)) {}
  ~GameplayTest() override {
    gameplay.reset();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Game time stepped so far, in milliseconds (17 per step).
  int SteppedTime() {
    return static_cast<int>(gameplay->GetScriptedEvents()->GetLevelStats()->time);
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<tazzle::CTazzleGameplay> gameplay{new tazzle::CTazzleGameplay};
};

TEST_F(GameplayTest, PendingTimeGivesFixedStepsAtMostFourPerUpdate) {
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->logSkippingFrames = true;
  struct StepCase {
    unsigned int pending;
    int steps;
    unsigned int left;
    const char* logged;
  };
  const StepCase kCases[] = {
      {17, 0, 17, nullptr},
      {18, 1, 1, nullptr},
      {40, 2, 6, "Skipping frames: 2\n"},
      {69, 4, 0, "Skipping frames: 4\n"},
      {100, 4, 0, "Skipping frames: 4\n"},
  };
  gameplay->Update();  // the start-up event of the first preparation
  for (const StepCase& c : kCases) {
    SCOPED_TRACE(c.pending);
    gameplay->GetTimer().Reset();
    log.Clear();
    const int before = SteppedTime();
    clock->Advance(c.pending);
    gameplay->Update();
    EXPECT_EQ(SteppedTime() - before, c.steps * 17);
    EXPECT_EQ(gameplay->GetTimer().GetMilliseconds(), c.left);
    std::vector<std::string> skipping;
    for (const std::string& line : log.OfType(vemo::CLog::MESSAGE_WARNING))
      if (line.rfind("Skipping frames: ", 0) == 0) skipping.push_back(line);
    if (c.logged == nullptr) {
      EXPECT_TRUE(skipping.empty());
    } else {
      ASSERT_EQ(skipping.size(), 1u);
      EXPECT_EQ(skipping[0], c.logged);
    }
  }
}

TEST_F(GameplayTest, SkippedFramesAreNotLoggedWithTheOptionOff) {
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->logSkippingFrames = false;
  gameplay->GetTimer().Reset();
  clock->Advance(100);
  gameplay->Update();
  for (const std::string& line : log.OfType(vemo::CLog::MESSAGE_WARNING))
    EXPECT_EQ(line.rfind("Skipping frames: ", 0), std::string::npos) << line;
}

TEST_F(GameplayTest, TheStartUpEventFiresOnceOnTheFirstUpdateAfterAPreparation) {
  tazzle::CScriptedEvents* events = gameplay->GetScriptedEvents();
  gameplay->PrepareLevel();
  gameplay->GetTimer().Reset();
  const int before = events->GetLevelStartCount();
  gameplay->Update();  // nothing pending: no step, but the event
  EXPECT_EQ(events->GetLevelStartCount(), before + 1);
  gameplay->Update();
  EXPECT_EQ(events->GetLevelStartCount(), before + 1);
  gameplay->PrepareLevel();
  gameplay->Update();
  EXPECT_EQ(events->GetLevelStartCount(), before + 2);
}

TEST_F(GameplayTest, UnknownLinesOfTheGameplayConsoleAreLogged) {
  gameplay->ExecuteCommand("Foo()");
  EXPECT_EQ(log.Count("Unknown command - Foo()"), 1);
  gameplay->ExecuteCommand("Not(1)");
  EXPECT_EQ(log.Count("Script returned: 0"), 1);
}

TEST_F(GameplayTest, AReplacedPhysicsTaskIsBorrowedNotDeleted) {
  auto* editorTask = new tazzle::CPhysicsTask;
  gameplay->SetPhysicsTask(editorTask);
  EXPECT_EQ(gameplay->GetPhysicsTask(), editorTask);
  gameplay.reset();
  // Still alive: the gameplay did not own it.
  editorTask->ClearLevel();
  delete editorTask;
}

// The first level of a gameplay picks the drawing colour at random; every
// later level keeps it, whatever the random generator would draw.
TEST_F(GameplayTest, TheDrawingColourIsPickedForTheFirstLevelOnly) {
  std::filesystem::create_directories("data/gfx");
  std::ofstream colours("data/gfx/game_colors.xml");
  colours << "<ColorScheme><CurrentColor>0</CurrentColor>";
  for (int i = 0; i < 8; ++i)
    colours << "<Color r=\"" << 30 * i << "\" g=\"10\" b=\"20\" a=\"255\"/>";
  colours << "</ColorScheme>\n";
  colours.close();
  vemo::SetRandomSeed(7.0);
  gameplay->PrepareLevel();
  const vemo::CColor<unsigned char> first = gameplay->GetMouseController()->GetDrawingColor();
  for (int level = 1; level <= 12; ++level) {
    SCOPED_TRACE(level);
    vemo::SetRandomSeed(100.0 + level);
    gameplay->PrepareLevel();
    const vemo::CColor<unsigned char> now = gameplay->GetMouseController()->GetDrawingColor();
    EXPECT_EQ(now.r, first.r);
  }
}

}  // namespace
