// The game task's implementation on a hand-set clock with two tiny levels:
// pauses from several sources nest and never go below 0, the key command
// lines are compared exactly, a level is finished once, a won level fades out
// and the next one loads, the map opens once, a level past the end of the
// list opens the map rather than loading an empty name, a win is kept
// whatever is pressed during its fade and the cursor always comes back, a
// pause lets a stroke end but none begin, "AddAGamePin()" pins under the
// mouse, the game's sounds reach the audio task (a stand-in for it) where
// they belong, the editor swap hands the level file over as a value, and a
// solution with nothing to play is not played but said so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/cloadlevelwidget.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/playback/iplayback.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/web/levelpicture.h"
#include "tazzle_full/support/audiostandin.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/input/mouse.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"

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
    // A won level leads straight to the next one (the map waits for a click),
    // and at once: no star counter animates the star first.
    tazzle::COptionsGameplay* gameplay = tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
    gameplay->showMapAfterLevelFinish = false;
    gameplay->showStarCounter = false;
    // Every level start restores the options from this copy.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplaySnapshot =
        vemo::XmlWriteNode(gameplay, "GameplayOptions");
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

// A solution played back from the map wins its level again but is no win of
// the player's: with recording on nothing new is saved, and once the map is
// back a new recorder waits for the player's next level.
TEST_F(GameTaskTest, ASolutionPlayedFromTheMapIsNotRecordedAgain) {
  tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions->automaticRecording = true;
  Start("data/levels/won.xml");
  for (int i = 0; i < 80 && log.Count("Loaded level: data/levels/far.xml") == 0; ++i) Frame(20);
  const std::string folder = vemo::GetVisibleWritePath("My Solutions");
  auto solutions = [&] {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      files.push_back(entry.path().string());
    return files;
  };
  ASSERT_EQ(solutions().size(), 1u);
  const std::string solution = solutions()[0];

  impl->OpenMap("data/levels/won.xml", false);
  log.Clear();
  impl->PlaySolution(solution, "data/levels/won.xml");
  ASSERT_TRUE(impl->IsPlayback());
  for (int i = 0; i < 200 && !impl->GetLevelMap().IsShown(); ++i) Frame(20);
  EXPECT_EQ(log.Count("Level finished: data/levels/won.xml at step 1"), 1);
  ASSERT_TRUE(impl->GetLevelMap().IsShown());
  for (int i = 0; i < 50; ++i) Frame(20);
  EXPECT_EQ(solutions(), std::vector<std::string>{solution});
  ASSERT_NE(impl->GetGameplay().GetPlayback(), nullptr);
  EXPECT_TRUE(impl->GetGameplay().GetPlayback()->IsRecorder());
}

// A solution with nothing to play is not played: the player gets the
// message box the game shows for a file it cannot open, and is back where
// the solution was picked: on the map, or in the main menu for the game
// started on the solution.
TEST_F(GameTaskTest, ASolutionThatCannotBePlayedSaysSoAndGoesBack) {
  const std::string folder = vemo::GetVisibleWritePath("My Solutions");
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/no_level.xml")
      << "<Playback><Level>data/levels/won.xml</Level>"
         "<PlaybackData time=\"5\" action=\"4\"><Position x=\"1\" y=\"2\"/></PlaybackData>"
         "</Playback>\n";
  std::ofstream(folder + "/not_a_level.xml")
      << "<Playback><Level>data/levels/won.xml</Level><LevelData>won</LevelData></Playback>\n";
  const std::string kCases[] = {"../../outside.xml", folder + "/missing.xml",
                                folder + "/no_level.xml", folder + "/not_a_level.xml"};
  const std::vector<std::string> kMessage = {
      "OpenPopUp(\"popup_messagebox\", \"LOL_UNKNOWN_FILE_FORMAT!SORRY\", "
      "\"Game::ClosePopUp();\", \"LOL_ERROR\", \"\")"};
  vemo::CTaskFactory::GetSingletonPtr()->StartTask("popup_line_recorder", "Game", 10, nullptr);
  Start("data/levels/far.xml");
  for (const std::string& solution : kCases) {
    SCOPED_TRACE(solution);
    tazzle_test::RoutedLines().clear();
    impl->OpenMap("data/levels/far.xml", false);
    impl->PlaySolution(solution, "data/levels/won.xml");
    EXPECT_FALSE(impl->IsPlayback());
    EXPECT_EQ(impl->GetGameplay().GetPlayback(), nullptr);
    EXPECT_TRUE(impl->GetLevelMap().IsShown());
    EXPECT_EQ(impl->GetPauseCount(), 1);
    EXPECT_EQ(tazzle_test::RoutedLines()["Game"], kMessage);
    impl->LoadLevel("data/levels/far.xml");
    EXPECT_EQ(impl->GetPauseCount(), 0);

    tazzle_test::RoutedLines().clear();
    tazzle::CTazzleTask task;
    vemo::CParameterList start;
    start.PushString(solution);
    start.PushString("playback");
    task.InitWithParameters(&start);
    ASSERT_NE(task.GetImpl(), nullptr);
    EXPECT_FALSE(task.GetImpl()->IsPlayback());
    EXPECT_TRUE(task.GetImpl()->WantsQuit());
    EXPECT_EQ(tazzle_test::RoutedLines()["Game"], kMessage);
    task.Exit();
  }
  vemo::CTaskFactory::GetSingletonPtr()->StopTask("Game");
  vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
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
  // The map waits for the player: no level, and never an empty name, loads
  // by itself.
  for (int i = 0; i < 10; ++i) Frame(20);
  EXPECT_EQ(log.Count("Loaded level: "), 0);
  EXPECT_EQ(log.Count("Loaded level: data/levels/won.xml"), 1);
  EXPECT_TRUE(impl->GetLevelMap().IsShown());
  impl->LoadLevel("data/levels/won.xml");
  EXPECT_FALSE(impl->GetLevelMap().IsShown());
  EXPECT_EQ(impl->GetPauseCount(), 0);
}

// "?open_map?" opens the map for every player, at the level played last; a
// new player's map stands at the first level's box. No level starts by
// itself.
TEST_F(GameTaskTest, TheOpenMapArgumentOpensTheMapForEveryPlayer) {
  const struct {
    const char* player;
    const char* completed;
    const char* lastPlayed;
    const char* mapAt;
  } cases[] = {
      {"new", "", "", "data/levels/tutorial_draw_a_box.xml"},
      {"returning", "data/levels/won.xml", "data/levels/far.xml", "data/levels/far.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.player);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
    if (*c.completed != '\0') list->SetCompleted(c.completed, true);
    list->LastPlayedLevel = c.lastPlayed;
    log.Clear();
    Start("?open_map?");
    EXPECT_TRUE(impl->GetLevelMap().IsShown());
    EXPECT_EQ(impl->GetPauseCount(), 1);
    for (int i = 0; i < 10; ++i) Frame(20);
    EXPECT_EQ(log.Count(std::string("Map opened at: ") + c.mapAt), 1);
    EXPECT_EQ(log.Count("Loaded level: "), 0);
    EXPECT_TRUE(impl->GetLevelMap().IsShown());
    impl.reset();
  }
}

bool CursorHidden() {
  return tazzle::CMouseCursor::GetSingletonPtr()->IsHidden();
}

// What the player may press while a won level fades out: the win is kept in
// every case, and the cursor is back once the next screen has faded in.
TEST_F(GameTaskTest, AWinIsKeptWhateverIsPressedDuringTheFade) {
  const char* const kPresses[] = {"Reset()", "LoadNextLevel()", "restart from the menu",
                                  "nothing"};
  for (const char* press : kPresses) {
    SCOPED_TRACE(press);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    std::filesystem::remove_all(env.UserFile("data"));
    log.Clear();
    Start("data/levels/won.xml");
    Frame(20);  // the star is collected and the fade begins
    ASSERT_TRUE(impl->IsLevelDone());
    Frame(300);
    const std::string line = press;
    if (line == "restart from the menu") {
      impl->LoadLevelFile();
    } else if (line != "nothing") {
      impl->ExecuteCommand(line);
    }
    // The player's list holds the win at once, whatever comes next.
    tazzle::CTazzleLevelList reread;
    EXPECT_TRUE(reread.IsLevelCompleted("data/levels/won.xml"));
    for (int i = 0; i < 400; ++i) Frame(20);
    EXPECT_FALSE(CursorHidden());
    if (line != "restart from the menu") {
      EXPECT_EQ(log.Count("Loaded level: data/levels/far.xml"), 1);
    }
    impl.reset();
  }
}

// The shipped game shows the star counter: the last star flies into it
// before the level is declared finished, and only then does the screen fade.
// "r", Esc or a menu asked for at any moment from the frame after the star
// to the end of the fade keeps the win: the level is finished once, and the
// next one loads.
TEST_F(GameTaskTest, AWinIsKeptWhateverIsPressedFromTheFrameAfterTheStar) {
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showStarCounter = true;
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplaySnapshot = vemo::XmlWriteNode(
      tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions, "GameplayOptions");
  const char* const kPresses[] = {"Reset()", "EscPressed()", "a menu opened by the level"};
  // Frames of 20 ms between the star and the press: 0 is the frame right
  // after it, the star still flying; the later ones fall in the flight and in
  // the fade to black.
  const int kMoments[] = {0, 1, 5, 15, 30, 45, 60, 75};
  for (const char* press : kPresses) {
    for (int moment : kMoments) {
      SCOPED_TRACE(std::string(press) + " after " + std::to_string(moment) + " frames");
      tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
      std::filesystem::remove_all(env.UserFile("data"));
      log.Clear();
      Start("data/levels/won.xml");
      Frame(20);  // the step takes the star
      ASSERT_TRUE(impl->IsLevelWon());
      // The star is on its way to the counter: the level waits for it.
      EXPECT_FALSE(impl->IsLevelDone());
      for (int i = 0; i < moment; ++i) Frame(20);
      const std::string line = press;
      if (line == "a menu opened by the level") {
        impl->OpenMenu();
      } else {
        impl->ExecuteCommand(line);
      }
      EXPECT_FALSE(impl->HasMenu());
      for (int i = 0; i < 400 && log.Count("Loaded level: data/levels/far.xml") == 0; ++i)
        Frame(20);
      EXPECT_EQ(log.Count("Loaded level: data/levels/won.xml"), 1);
      EXPECT_EQ(log.Count("Level finished: data/levels/won.xml at step 1"), 1);
      EXPECT_EQ(log.Count("Loaded level: data/levels/far.xml"), 1);
      tazzle::CTazzleLevelList reread;
      EXPECT_TRUE(reread.IsLevelCompleted("data/levels/won.xml"));
      impl.reset();
    }
  }
}

// "LoadLevelScreen()": the screen fades to black, the load-level screen comes
// up 1451 ms into that fade on the desktop (the level standing still behind
// it), and a number picked there fades it out and, 1451 ms after, starts the
// level at that place of the list. Esc, or the screen's exit, leaves it with the level as
// it was.
TEST_F(GameTaskTest, TheLoadLevelScreenStartsTheLevelPickedThere) {
  for (const std::string leave : {"pick 1", "Esc", "exit button"}) {
    SCOPED_TRACE(leave);
    log.Clear();
    Start("data/levels/far.xml");
    EXPECT_TRUE(impl->ExecuteCommand("LoadLevelScreen()"));
    EXPECT_TRUE(tazzle::IsBlackFaderRunning());
    EXPECT_EQ(impl->GetPauseCount(), 1);
    Frame(1440);
    EXPECT_EQ(impl->GetLoadLevelScreen(), nullptr);
    Frame(11);
    tazzle::CLoadLevelWidget* screen = impl->GetLoadLevelScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetName(), "loadgame Window");
    EXPECT_EQ(screen->GetRect(), vemo::CRect<int>(0, 0, 1024, 768));
    EXPECT_EQ(screen->GetParent(), vemo::ui::CDesktopWidget::GetSingletonPtr());
    ASSERT_EQ(screen->levelButtons.size(), 2u);
    // A second request while it is shown changes nothing.
    impl->ExecuteCommand("LoadLevelScreen()");
    EXPECT_EQ(impl->GetPauseCount(), 1);
    Frame(20);
    if (leave == "pick 1") screen->levelButtons[0]->onClick.Emit(1);
    if (leave == "Esc") impl->ExecuteCommand("EscPressed()");
    if (leave == "exit button") screen->exitButton->onClick.Emit();
    EXPECT_FALSE(impl->HasMenu());
    ASSERT_TRUE(screen->closing);
    Frame(1440);
    EXPECT_EQ(impl->GetLoadLevelScreen(), screen);
    Frame(11);
    EXPECT_EQ(impl->GetLoadLevelScreen(), nullptr);
    EXPECT_TRUE(vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren().empty());
    EXPECT_EQ(impl->GetPauseCount(), 0);
    const bool picked = leave == "pick 1";
    EXPECT_EQ(log.Count("Loaded level: data/levels/won.xml"), picked ? 1 : 0);
    EXPECT_EQ(impl->GetLevelFile(), picked ? "data/levels/won.xml" : "data/levels/far.xml");
    impl.reset();
  }
}

// The screen does not come over the map, the menu or a level being won.
TEST_F(GameTaskTest, TheLoadLevelScreenWaitsForThePlayingLevel) {
  for (const std::string state : {"map", "menu", "won"}) {
    SCOPED_TRACE(state);
    Start(state == "won" ? "data/levels/won.xml" : "data/levels/far.xml");
    if (state == "map") impl->OpenMap("", false);
    if (state == "menu") impl->OpenMenu();
    if (state == "won") Frame(20);
    const int pauses = impl->GetPauseCount();
    impl->ExecuteCommand("LoadLevelScreen()");
    EXPECT_EQ(impl->GetPauseCount(), pauses);
    for (int i = 0; i < 80; ++i) Frame(20);
    EXPECT_EQ(impl->GetLoadLevelScreen(), nullptr);
    impl.reset();
  }
}

// "LoadNextLevel()" on a level that is not won keeps the level: the screen
// and the cursor come back, and "r" or the menu's restart afterwards reloads
// it with the cursor on.
TEST_F(GameTaskTest, AfterLoadNextLevelOnALevelNotWonTheCursorComesBack) {
  for (const std::string then : {"nothing", "r", "restart from the menu"}) {
    SCOPED_TRACE(then);
    Start("data/levels/far.xml");
    impl->ExecuteCommand("LoadNextLevel()");
    for (int i = 0; i < 45; ++i) Frame(20);
    EXPECT_TRUE(CursorHidden());
    if (then == "r") impl->ExecuteCommand("Reset()");
    if (then == "restart from the menu") impl->LoadLevelFile();
    for (int i = 0; i < 300; ++i) Frame(20);
    EXPECT_FALSE(CursorHidden());
    // The level is given back: it is not finished, and ending it again works.
    EXPECT_FALSE(impl->IsLevelDone());
    impl->ExecuteCommand("LoadNextLevel()");
    for (int i = 0; i < 45; ++i) Frame(20);
    EXPECT_TRUE(CursorHidden());
    impl.reset();
  }
}

// The mouse while the level is paused (Esc, the map, focus loss): a press
// never reaches the level, but the release of a press that did reach it
// ends the stroke, so the pencil does not draw on with no button held.
TEST_F(GameTaskTest, APauseLetsAStrokeEndButNoneBegin) {
  Start("data/levels/far.xml");
  tazzle::CMouseController* controller = impl->GetMouseController();
  impl->OnMouseMove(100, 100);
  impl->RaisePause();
  impl->OnMouseButtonDown(1);
  EXPECT_FALSE(controller->IsDrawing());
  impl->OnMouseButtonUp(1);
  impl->LowerPause();

  impl->OnMouseButtonDown(1);
  ASSERT_TRUE(controller->IsDrawing());
  impl->OnMouseMove(150, 120);
  impl->ExecuteCommand("EscPressed()");
  ASSERT_NE(impl->GetPauseCount(), 0);
  impl->OnMouseButtonUp(1);
  EXPECT_FALSE(controller->IsDrawing());
  impl->ExecuteCommand("EscPressed()");
  for (int i = 0; i < 60 && impl->HasMenu(); ++i) Frame(20);
  ASSERT_EQ(impl->GetPauseCount(), 0);
  impl->OnMouseMove(300, 200);
  EXPECT_FALSE(controller->IsDrawing());
}

// "AddAGamePin()" turns the mouse's scene pixel into world metres with the
// game camera and places a user pin there when the point may be pinned.
TEST_F(GameTaskTest, AddAGamePinPlacesAUserPinUnderTheMouse) {
  struct PinCase {
    int x, y;
    float worldX, worldY;
    bool background;
    bool placed;
  };
  const PinCase kCases[] = {
      {512, 584, 0.0f, 0.0f, false, true},   // on the ball
      {544, 552, 1.0f, -1.0f, true, true},   // in the air, background allowed
      {544, 552, 1.0f, -1.0f, false, false}, // in the air, nothing to pin
  };
  for (const PinCase& c : kCases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    Start("data/levels/far.xml");  // the level start restores the options: set after it
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->userPinsCanBeAttachedToBackground =
        c.background;
    impl->OnMouseMove(c.x, c.y);
    EXPECT_TRUE(impl->ExecuteKeyCommand("AddAGamePin()"));
    EXPECT_EQ(impl->GetPhysicsTask()->IsUserPinAt(rbVec2(c.worldX, c.worldY), 0.01f), c.placed);
    impl.reset();
  }
}

using tazzle_test::CAudioStandIn;

std::vector<std::string>& Played() {
  return tazzle_test::PlayedSounds();
}

// The audio stand-in runs while this lives; the kernel and the task factory
// go with it.
struct CMixerRun {
  CMixerRun() {
    auto* factory = vemo::CTaskFactory::GetSingletonPtr();
    factory->AddMaker("audio_standin", vemo::CTaskPlugFactory::NewMaker<CAudioStandIn>());
    EXPECT_TRUE(factory->StartTask("audio_standin", "Audio", 10, nullptr));
    Played().clear();
  }
  ~CMixerRun() {
    if (vemo::ui::CDesktopWidget::HasInstance())
      delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    delete vemo::CTaskFactory::GetSingletonPtr();
    delete vemo::CKernel::GetSingletonPtr();
  }
};

TEST_F(GameTaskTest, ACollectedStarPlaysTheStarSound) {
  CMixerRun mixer;
  Start("data/levels/far.xml");
  for (int i = 0; i < 10; ++i) Frame(20);
  EXPECT_TRUE(Played().empty());
  Start("data/levels/won.xml");
  Frame(20);
  EXPECT_EQ(Played(), std::vector<std::string>{"data/sfx/star_pick.wav"});
  impl.reset();
}

// A button of the in-game menu clicks; Esc, which closes the menu without a
// button, does not.
TEST_F(GameTaskTest, MenuButtonsClickAndEscDoesNot) {
  CMixerRun mixer;
  Start("data/levels/far.xml");
  impl->ExecuteCommand("EscPressed()");
  ASSERT_TRUE(impl->HasMenu());
  impl->ExecuteCommand("EscPressed()");
  for (int i = 0; i < 60 && impl->HasMenu(); ++i) Frame(20);
  EXPECT_TRUE(Played().empty());

  impl->ExecuteCommand("EscPressed()");
  ASSERT_NE(impl->GetMenuWidget(), nullptr);
  vemo::ui::CButtonWidget* close = impl->GetMenuWidget()->GetCloseButton();
  ASSERT_NE(close, nullptr);
  close->onClick.Emit();
  EXPECT_EQ(Played(), std::vector<std::string>{"data/sfx/menu_click.wav"});
  impl.reset();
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

namespace {

// The bodies of the level the game loaded.
size_t LoadedBodies(Impl* game) {
  return game->GetPhysicsTask() != nullptr ? game->GetPhysicsTask()->GetBodies().size() : 0;
}

std::string LogText(const tazzle_test::CLogRecorder& log) {
  std::string text;
  for (const auto& line : log.lines) text += line.first;
  return text;
}

}  // namespace

// A level from outside the level list (a player's own file, a level picture
// of the editor's, a downloaded one in the web cache) plays with its bodies,
// and is no place of the list: the level played last stays the list's, the
// map opens there after the level is won, and so does "?open_map?" in the
// next run, from the player's copy written back.
TEST_F(GameTaskTest, ALevelFromOutsideTheListPlaysAndLeavesTheMapWhereItWas) {
  std::filesystem::create_directories("mine");
  std::ofstream("mine/own.xml") << LevelText(0.0f);
  {
    // The level picture as the editor saves it, made from the same level.
    tazzle::CPhysicsTask picture;
    picture.LoadLevel("mine/own.xml");
    ASSERT_TRUE(tazzle::SaveLevelToPng(&picture, "mine/own.png"));
  }
  for (const char* outside : {"mine/own.xml", "mine/own.png"}) {
    SCOPED_TRACE(outside);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    std::filesystem::remove(vemo::GetWritePath("data/player_level_list.xml"));
    Start("data/levels/far.xml");
    const size_t bodies = LoadedBodies(impl.get());
    EXPECT_GE(bodies, 2u);
    impl.reset();

    log.Clear();
    Start(outside);
    EXPECT_EQ(log.Count(std::string("Loaded level: ") + outside), 1);
    EXPECT_EQ(LoadedBodies(impl.get()), bodies) << "the level's ball and floor";
    tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
    EXPECT_EQ(list->LastPlayedLevel, "data/levels/far.xml");
    // Won (the ball rests on the star): past the fade the map opens at the
    // level played last, not at the outside one.
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showMapAfterLevelFinish = true;
    for (int i = 0; i < 200 && !impl->GetLevelMap().IsShown(); ++i) Frame(20);
    EXPECT_TRUE(impl->GetLevelMap().IsShown());
    EXPECT_EQ(log.Count("Map opened at: data/levels/far.xml"), 1) << LogText(log);
    EXPECT_FALSE(list->IsLevelCompleted("data/levels/far.xml"));
    impl.reset();
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showMapAfterLevelFinish = false;

    // The next run reads the player's copy the win wrote: the same level
    // played last, and no record more than the installed list's.
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    list = tazzle::CTazzleLevelList::GetSingletonPtr();
    EXPECT_EQ(list->LastPlayedLevel, "data/levels/far.xml");
    EXPECT_EQ(list->GetLevelCount(), 3);
    log.Clear();
    Start("?open_map?");
    EXPECT_EQ(log.Count("Map opened at: data/levels/far.xml"), 1) << LogText(log);
    impl.reset();
  }
}
