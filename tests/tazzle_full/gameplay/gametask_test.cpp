// The game task's implementation on a hand-set clock with two tiny levels:
// pauses from several sources nest and never go below 0, the key command
// lines are compared exactly, a level is finished once, a won level fades out
// and the next one loads, the map opens once, a level past the end of the
// list reopens the map rather than loading an empty name, and the editor
// swap hands the level file over as a value.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "tazzle_full/blackfader.h"
#include "tazzle_full/ctazzletask.h"
#include "tazzle_full/ctazzletaskimpl.h"
#include "tazzle_full/iplayback.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/ui/ctazzlelevelmap.h"
#include "tazzle_full/utils/ctazzlelevellist.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

// A level whose ball rests on its only star (won at the first step), or one
// whose star lies far from the ball (never won by itself).
std::string LevelText(float starX) {
  return "<Level version=\"1.8.0\"><Collectables><Collectable gfx_file=\"\">"
         "<Position x=\"" +
         std::to_string(starX) +
         "\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables>"
         "<World><Bodies>"
         "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
         "<Radius>0.75</Radius></Shape></Shapes>"
         "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
         "<Body><Position x=\"0\" y=\"2\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density>"
         "<Vertices><Vertex x=\"-5\" y=\"-1\"/><Vertex x=\"5\" y=\"-1\"/><Vertex x=\"5\" y=\"1\"/>"
         "<Vertex x=\"-5\" y=\"1\"/></Vertices></Shape></Shapes></Body>"
         "</Bodies></World></Level>\n";
}

class GameTaskTest : public ::testing::Test {
 protected:
  GameTaskTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/levels/won.xml") << LevelText(0.0f);
    std::ofstream("data/levels/far.xml") << LevelText(10.0f);
    std::ofstream("data/level_list.xml")
        << "<LevelList version=\"2\">"
           "<Level position=\"1\" filename=\"data/levels/won.xml\"/>"
           "<Level position=\"2\" filename=\"data/levels/far.xml\"/></LevelList>\n";
  }
  ~GameTaskTest() override {
    impl.reset();
    for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) Frame(8);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // One frame after `milliseconds` of time.
  void Frame(unsigned int milliseconds) {
    clock->Advance(milliseconds);
    vemo::CFakeThread::UpdateAll(0);
    if (impl) impl->Update();
  }
  void Start(const std::string& level) { impl.reset(new Impl(level)); }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<Impl> impl;
};

TEST_F(GameTaskTest, PauseSourcesNestAndTheCountNeverGoesBelowZero) {
  Start("data/levels/far.xml");
  // Each row: a source taking or letting go of its pause, and the count
  // after it. "focus" is the manager's OnPause/OnResume, "map" the open map
  // (closed by picking a level), "menu" the in-game menu's hold.
  struct Step {
    const char* action;
    int count;
  };
  const Step kSteps[] = {
      {"focus-", 0}, {"focus+", 1}, {"map+", 2},   {"menu+", 3}, {"focus-", 2},
      {"menu-", 1},  {"map-", 0},   {"focus-", 0}, {"map+", 1},  {"map+", 1},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.action);
    const std::string action = step.action;
    if (action == "focus+" || action == "menu+") impl->RaisePause();
    if (action == "focus-" || action == "menu-") impl->LowerPause();
    if (action == "map+") impl->OpenMap("", false);
    if (action == "map-") impl->LoadLevel("data/levels/far.xml");
    EXPECT_EQ(impl->GetPauseCount(), step.count);
  }
}

TEST_F(GameTaskTest, KeyCommandLinesAreComparedExactly) {
  Start("data/levels/far.xml");
  struct LineCase {
    const char* line;
    bool taken;
  };
  const LineCase kCases[] = {
      {"Reset()", true},
      {"reset()", false},
      {"Reset( )", false},
      {"Reset() ", false},
      {"DebugExplosion()", true},
      {"CheatAllStars()", true},
      {"ClearUserDrawnMaps()", true},
      {"AddAGamePin()", true},
      {"TogglePhysicsCollisions()", true},
      {"Foo()", false},
  };
  for (const LineCase& c : kCases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(impl->ExecuteKeyCommand(c.line), c.taken);
  }
  // Every line reaches the game and counts as handled.
  log.Clear();
  EXPECT_TRUE(impl->ExecuteCommand("reset()"));
  EXPECT_EQ(log.Count("Unknown command - reset()"), 1);
}

TEST_F(GameTaskTest, AWonLevelFadesOutAndTheNextLevelLoads) {
  Start("data/levels/won.xml");
  EXPECT_EQ(log.Count("Loaded level: data/levels/won.xml"), 1);
  Frame(20);  // the first step collects the star
  EXPECT_TRUE(impl->IsLevelDone());
  for (int i = 0; i < 60 && log.Count("Loaded level: data/levels/far.xml") == 0; ++i) Frame(20);
  EXPECT_EQ(log.Count("Loaded level: data/levels/far.xml"), 1);
  EXPECT_FALSE(impl->IsLevelDone());
  EXPECT_EQ(impl->GetPauseCount(), 0);
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  EXPECT_TRUE(tazzle::CTazzleLevelList::GetSingletonPtr()->IsLevelCompleted("data/levels/won.xml"));
}

// With automatic recording on, a won level leaves its solution in the
// player's solutions folder and the next level gets a new recorder; the game
// started on that solution with "playback" wins the level in the same step
// and then asks for the main menu.
TEST_F(GameTaskTest, AWonLevelIsRecordedAndItsSolutionWinsAgainWhenPlayedBack) {
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->automaticRecording = true;
  Start("data/levels/won.xml");
  tazzle::IPlayback* first = impl->GetGameplay().GetPlayback();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->IsRecorder());
  for (int i = 0; i < 80 && log.Count("Loaded level: data/levels/far.xml") == 0; ++i) Frame(20);
  ASSERT_EQ(log.Count("Level finished: data/levels/won.xml at step 1"), 1);
  ASSERT_NE(impl->GetGameplay().GetPlayback(), nullptr);
  EXPECT_TRUE(impl->GetGameplay().GetPlayback()->IsRecorder());
  const std::string folder = vemo::GetVisibleWritePath("My Solutions");
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path().string());
  ASSERT_EQ(files.size(), 1u);

  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->automaticRecording = false;
  impl.reset();
  log.Clear();
  tazzle::CTazzleTask task;
  vemo::CParameterList start;
  start.PushString(files[0]);
  start.PushString("playback");
  task.InitWithParameters(&start);
  ASSERT_NE(task.GetImpl(), nullptr);
  EXPECT_TRUE(task.GetImpl()->IsPlayback());
  for (int i = 0; i < 80 && !task.GetImpl()->WantsQuit(); ++i) {
    clock->Advance(20);
    vemo::CFakeThread::UpdateAll(0);
    task.GetImpl()->Update();
  }
  EXPECT_EQ(log.Count("Level finished: data/levels/won.xml at step 1"), 1);
  EXPECT_EQ(log.Count("Solution, checksum mismatch"), 0);
  EXPECT_TRUE(task.GetImpl()->WantsQuit());
  task.Exit();
}

TEST_F(GameTaskTest, LoadNextLevelFinishesOnceAndWaitsForTheWin) {
  Start("data/levels/far.xml");
  impl->ExecuteCommand("LoadNextLevel()");
  impl->ExecuteCommand("LoadNextLevel()");
  EXPECT_TRUE(impl->IsLevelDone());
  for (int i = 0; i < 100; ++i) Frame(20);
  // Not won: the game does not move on.
  EXPECT_EQ(log.Count("Loaded level: data/levels/far.xml"), 1);
  EXPECT_EQ(impl->GetPauseCount(), 0);
}

TEST_F(GameTaskTest, PastTheLastLevelTheMapOpensAtTheLevelJustWon) {
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showMapAfterLevelFinish = false;
  std::ofstream("data/level_list.xml")
      << "<LevelList version=\"2\"><Level position=\"1\" filename=\"data/levels/won.xml\"/>"
         "</LevelList>\n";
  Start("data/levels/won.xml");
  impl->GoToNextLevel();
  EXPECT_EQ(log.Count("Loaded level: "), 0);
  EXPECT_TRUE(impl->GetLevelMap().IsShown());
  EXPECT_EQ(impl->GetPauseCount(), 1);
  // The map hands back a level to play: never an empty name.
  Frame(20);
  EXPECT_EQ(log.Count("Loaded level: "), 0);
  EXPECT_EQ(log.Count("Loaded level: data/levels/won.xml"), 2);
  EXPECT_EQ(impl->GetPauseCount(), 0);
}

vemo::CParameterList* g_request = nullptr;
void CaptureRequest(vemo::CParameterList* request) {
  *g_request = *request;
}

TEST_F(GameTaskTest, TheEditorSwapPassesTheLevelFileAsAValue) {
  vemo::CParameterList request;
  g_request = &request;
  tazzle::SetSubTaskSwitcher(&CaptureRequest);
  tazzle::CTazzleTask task;
  vemo::CParameterList start;
  start.PushString("data/levels/odd\"name.xml");
  start.PushNumber(3);
  ASSERT_TRUE(task.InitWithParameters(&start));
  start.DeleteAll();
  EXPECT_TRUE(task.ExecuteCommand("SwapToBetweenEditorAndGame()"));
  task.Update();
  EXPECT_EQ(task.GetImpl(), nullptr);
  ASSERT_EQ(request.GetCount(), 3);
  EXPECT_EQ(request.GetString(0), "Editor");
  EXPECT_EQ(request.GetString(1), "data/levels/odd\"name.xml");
  EXPECT_EQ(request.GetNumber(2), 1.0);
  tazzle::SetSubTaskSwitcher(nullptr);
  request.DeleteAll();
  // With no implementation every line is still handled.
  EXPECT_TRUE(task.ExecuteCommand("Reset()"));
}

}  // namespace
