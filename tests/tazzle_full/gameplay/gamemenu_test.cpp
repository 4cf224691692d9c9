// The in-game menu on a hand-set clock: its pause nests with the others and
// is taken once however often the menu is asked for, Esc closes it and does
// not reopen it while it slides out, the closing actions run in their order
// and at their times, the button sets of the game, the playback and the map,
// the overlay's rise and fall, the waits the open menu asks of the main loop,
// and the cursor pushed and popped. The buttons
// are clicked through their click signals; the end-to-end test clicks them
// with the mouse.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using Impl = tazzle::CTazzleTask::CTazzleTaskImpl;

// A ball in free fall over nothing, and a star far away: the level never
// ends by itself and the ball's height shows whether the level steps.
const char kFallLevel[] =
    "<Level version=\"1.8.0\"><Collectables><Collectable gfx_file=\"\">"
    "<Position x=\"20\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables>"
    "<World><Bodies>"
    "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
    "<Radius>0.75</Radius></Shape></Shapes>"
    "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
    "</Bodies></World></Level>\n";

class GameMenuTest : public ::testing::Test {
 protected:
  GameMenuTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/levels/fall.xml") << kFallLevel;
    std::ofstream("data/level_list.xml")
        << "<LevelList version=\"2\">"
           "<Level position=\"1\" filename=\"data/levels/fall.xml\"/></LevelList>\n";
  }
  ~GameMenuTest() override {
    impl.reset();
    for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) Frame(8);
    if (vemo::ui::CDesktopWidget::HasInstance())
      delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  void Frame(unsigned int milliseconds) {
    clock->Advance(milliseconds);
    vemo::CFakeThread::UpdateAll(0);
    if (impl) impl->Update();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame(20);
  }
  void Start(const std::string& argument = "data/levels/fall.xml") {
    impl.reset(new Impl(argument));
  }
  // One collected star: the game and playback menus then offer to end.
  void CollectAStar() {
    tazzle::CTazzleLevelList::GetSingletonPtr()->GetStarManager().SetStarCollected(
        "data/levels/fall.xml", 0);
  }
  float BallY() { return impl->GetPhysicsTask()->GetBallPosition().y; }
  void Click(vemo::ui::CButtonWidget* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Emit();
  }
  tazzle::CMainMenuWidget* Menu() { return impl->GetMenuWidget(); }
  // The menu widgets on the desktop.
  int MenusOnDesktop() {
    int count = 0;
    for (vemo::ui::CWidget* child : vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren())
      if (child->GetName() == "mainmenu Window") ++count;
    return count;
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<Impl> impl;
};

TEST_F(GameMenuTest, TheMenuPauseNestsWithTheOthersAndIsTakenOnce) {
  Start();
  // Each row: what happens, then the pause count, whether a menu exists and
  // whether it slides out. "menu" is the script's "MenuOpen", "esc" the key
  // command, "focus+"/"focus-" the manager's OnPause/OnResume, "wait" a
  // second of frames.
  struct Step {
    const char* action;
    int count;
    bool menu;
    bool closing;
  };
  const Step kSteps[] = {
      {"menu", 1, true, false},    {"menu", 1, true, false},   {"focus+", 2, true, false},
      {"esc", 2, true, true},      {"esc", 2, true, true},     {"menu", 2, true, true},
      {"wait", 1, false, false},   {"focus-", 0, false, false}, {"esc", 1, true, false},
      {"focus+", 2, true, false},  {"focus-", 1, true, false}, {"esc", 1, true, true},
      {"wait", 0, false, false},   {"focus-", 0, false, false},
  };
  for (const Step& step : kSteps) {
    SCOPED_TRACE(step.action);
    const std::string action = step.action;
    if (action == "menu") impl->ExecuteCommand("MenuOpen()");
    if (action == "esc") impl->ExecuteCommand("EscPressed()");
    if (action == "focus+") impl->RaisePause();
    if (action == "focus-") impl->LowerPause();
    if (action == "wait") Frames(50);
    EXPECT_EQ(impl->GetPauseCount(), step.count);
    EXPECT_EQ(impl->HasMenu(), step.menu);
    EXPECT_EQ(impl->IsMenuClosing(), step.closing);
    EXPECT_EQ(MenusOnDesktop(), step.menu ? 1 : 0);
  }
}

TEST_F(GameMenuTest, TheLevelStandsStillUnderTheMenuAndStepsAgainAfterIt) {
  Start();
  Frames(5);
  const float before = BallY();
  impl->ExecuteCommand("MenuOpen()");
  Frames(30);
  EXPECT_EQ(BallY(), before);
  impl->ExecuteCommand("EscPressed()");
  // Still closing at 780 ms, gone after 800 ms.
  Frames(39);
  EXPECT_TRUE(impl->HasMenu());
  EXPECT_EQ(BallY(), before);
  Frames(2);
  EXPECT_FALSE(impl->HasMenu());
  EXPECT_EQ(log.Count("Menu closed"), 1);
  Frames(5);
  EXPECT_GT(BallY(), before);
}

TEST_F(GameMenuTest, RestartReloadsInTheNextFrameWhileTheMenuSlidesOut) {
  Start();
  impl->ExecuteCommand("MenuOpen()");
  Frames(10);
  Click(Menu()->GetRestartButton());
  EXPECT_EQ(log.Count("Loaded level: data/levels/fall.xml"), 1);
  Frame(20);
  EXPECT_EQ(log.Count("Loaded level: data/levels/fall.xml"), 2);
  EXPECT_TRUE(impl->IsMenuClosing());
  // A second click while it slides out does nothing.
  Click(Menu()->GetRestartButton());
  Frames(60);
  EXPECT_EQ(log.Count("Loaded level: data/levels/fall.xml"), 2);
  EXPECT_FALSE(impl->HasMenu());
  EXPECT_EQ(impl->GetPauseCount(), 0);
}

TEST_F(GameMenuTest, QuitThenEndLevelRunsTheEndLevelFirst) {
  CollectAStar();
  Start();
  impl->ExecuteCommand("MenuOpen()");
  Frames(10);
  Click(Menu()->GetQuitButton());
  Frames(10);
  // Taken although the menu already slides out.
  Click(Menu()->GetEndLevelButton());
  // Up to 700 ms after the quit click: nothing yet.
  Frames(25);
  EXPECT_FALSE(impl->GetLevelMap().IsShown());
  EXPECT_FALSE(impl->WantsQuit());
  Frame(20);  // 720 ms: the map opens, the quit waits a frame
  EXPECT_TRUE(impl->GetLevelMap().IsShown());
  EXPECT_FALSE(impl->WantsQuit());
  Frame(20);
  EXPECT_TRUE(impl->WantsQuit());
}

TEST_F(GameMenuTest, EndLevelOpensTheMapAfter700MsAndTheMapPauseStays) {
  CollectAStar();
  Start();
  impl->ExecuteCommand("MenuOpen()");
  Click(Menu()->GetEndLevelButton());
  Frames(35);  // 700 ms
  EXPECT_FALSE(impl->GetLevelMap().IsShown());
  Frame(20);
  EXPECT_TRUE(impl->GetLevelMap().IsShown());
  EXPECT_EQ(impl->GetPauseCount(), 2);
  Frames(5);  // past 800 ms the menu goes, the map holds its pause
  EXPECT_FALSE(impl->HasMenu());
  EXPECT_EQ(impl->GetPauseCount(), 1);
}

TEST_F(GameMenuTest, EachKindOfMenuHasItsButtonSet) {
  struct KindCase {
    const char* name;
    const char* start;
    bool map;
    std::vector<std::string> keys;
    bool restart;
    bool endLevel;
  };
  // The keys in the order the buttons are made.
  const KindCase kCases[] = {
      {"game", "data/levels/fall.xml", false,
       {"LOL_CLOSE", "LOL_RESTART_LEVEL", "LOL_OPTIONS", "LOL_END_LEVEL", "LOL_QUIT_TO_MENU"}, true,
       true},
      {"playback", "?playback?", false,
       {"LOL_CLOSE", "LOL_OPTIONS", "LOL_END_PLAYBACK", "LOL_QUIT_TO_MENU"}, false, true},
      {"map", "data/levels/fall.xml", true,
       {"LOL_CLOSE", "LOL_OPTIONS", "LOL_CLEAR_MAPS", "LOL_QUIT_TO_MENU"}, false, false},
  };
  CollectAStar();
  for (const KindCase& c : kCases) {
    SCOPED_TRACE(c.name);
    Start(c.start);
    if (c.map) impl->OpenMap("", false);
    impl->OpenMenu();
    ASSERT_NE(Menu(), nullptr);
    EXPECT_EQ(Menu()->GetButtonKeys(), c.keys);
    EXPECT_NE(Menu()->GetCloseButton(), nullptr);
    EXPECT_NE(Menu()->GetQuitButton(), nullptr);
    EXPECT_EQ(Menu()->GetRestartButton() != nullptr, c.restart);
    EXPECT_EQ(Menu()->GetEndLevelButton() != nullptr, c.endLevel);
    // The options button does nothing to the menu.
    Click(Menu()->GetOptionsButton());
    EXPECT_FALSE(impl->IsMenuClosing());
    // In its place on the 1024 x 768 desktop once it has slid in: the quit
    // button at the pause menus' row.
    Frames(60);
    EXPECT_NEAR(Menu()->GetRect().y, 0, 1);
    EXPECT_NEAR(Menu()->GetQuitButton()->GetRect().y, 469, 1);
    impl.reset();
    EXPECT_EQ(MenusOnDesktop(), 0);
  }
}

TEST_F(GameMenuTest, TheOverlayRisesTo175AndFallsByTwoWhileClosing) {
  Start();
  impl->OpenMenu();
  vemo::CSprite* overlay = impl->GetMenuOverlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->GetAlpha(), 0);
  Frames(174);
  EXPECT_EQ(overlay->GetAlpha(), 174);
  Frames(10);
  EXPECT_EQ(overlay->GetAlpha(), 175);
  impl->ExecuteCommand("EscPressed()");
  Frame(20);
  EXPECT_EQ(overlay->GetAlpha(), 173);
  Frame(20);
  EXPECT_EQ(overlay->GetAlpha(), 171);
  // The widget slides 768 pixels up, off the screen.
  Frames(38);
  ASSERT_TRUE(impl->HasMenu());
  EXPECT_LE(Menu()->GetRect().y + 565 + 54, 0);
}

// The open menu asks the main loop to wake it at its next step: woken only
// then, it steps at the same moments as when woken every millisecond. The
// level without a menu and a closing menu are woken every millisecond.
TEST_F(GameMenuTest, WokenAtItsDeadlinesTheOpenMenuStepsAtTheSameMoments) {
  std::vector<unsigned int> moments[2];
  int passes[2] = {0, 0};
  for (int deadlines = 0; deadlines < 2; ++deadlines) {
    SCOPED_TRACE(deadlines);
    Start();
    EXPECT_EQ(impl->MillisecondsUntilWork(), 1u);
    impl->OpenMenu();
    vemo::CSprite* overlay = impl->GetMenuOverlay();
    ASSERT_NE(overlay, nullptr);
    int alpha = overlay->GetAlpha();
    for (unsigned int t = 0; t < 1500; ++passes[deadlines]) {
      const unsigned int wait = deadlines != 0 ? impl->MillisecondsUntilWork() : 1u;
      ASSERT_GE(wait, 1u);
      Frame(wait);
      t += wait;
      if (overlay->GetAlpha() != alpha && t <= 1500) {
        alpha = overlay->GetAlpha();
        moments[deadlines].push_back(t);
      }
    }
    impl->ExecuteCommand("EscPressed()");
    EXPECT_EQ(impl->MillisecondsUntilWork(), 1u);
    impl.reset();
  }
  EXPECT_GT(moments[0].size(), 60u);
  EXPECT_EQ(moments[0], moments[1]);
  EXPECT_LT(passes[1] * 4, passes[0]);
}

TEST_F(GameMenuTest, TheSystemCursorShowsWhileTheMenuIsOpen) {
  Start();
  tazzle::CMouseCursor* cursor = tazzle::CMouseCursor::GetSingletonPtr();
  cursor->PushCursor(tazzle::CMouseCursor::kDrawIcon);
  const size_t depth = cursor->GetStack().size();
  impl->OpenMenu();
  EXPECT_EQ(cursor->GetStack().size(), depth + 1);
  impl->ExecuteCommand("EscPressed()");
  Frames(45);
  EXPECT_FALSE(impl->HasMenu());
  EXPECT_EQ(cursor->GetStack().size(), depth);
  cursor->ClearCursorStack();
}

TEST_F(GameMenuTest, MenuOpenFromALevelScriptDuringTheStepKeepsOneMenu) {
  Start();
  // "SetTimeout" is on the application's console; the line runs in a step.
  tazzle::RunConsoleCommand("SetTimeout(\"Game::MenuOpen(); Game::MenuOpen()\", 100)");
  Frames(10);
  EXPECT_TRUE(impl->HasMenu());
  EXPECT_EQ(impl->GetPauseCount(), 1);
  EXPECT_EQ(log.Count("Menu opened"), 1);
}

}  // namespace
