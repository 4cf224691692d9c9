// The menu widget and the main-menu task on a hand-set clock: the buttons of
// every menu at their places, the slide (19 steps over 768 pixels, at least
// 16 ms apart), the top z, Clear maps on a temporary HOME, and the main
// menu's logo switch, Esc, the waits it asks of the main loop, Continue, the
// choices carried out 1100 ms after they are made, the new game's message
// sequence and reset, the welcome panel, and a level file that cannot go
// into a console line. The console lines the menus run are kept by
// recording tasks named "Game" and "Audio".
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/menus/ctazzlemainmenutask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/web/cwebinterface.h"
#include "tazzle_full/web/web_api.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using tazzle::CMainMenuWidget;
using tazzle::CTazzleMainMenuTask;
using vemo::CRect;

std::map<std::string, std::vector<std::string>> g_lines;

struct CRecordingTask : public vemo::CTask {
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    g_lines[GetName()].push_back(line);
    return true;
  }
};
vemo::CTaskPlugFactory::RegisterMaker<CRecordingTask> s_recorderMaker("menu_test_recorder");

class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : clock(vemo::testing::InstallFakeClock(5000)) {
    g_lines.clear();
    for (const char* name : {"Game", "Audio"})
      vemo::CTaskFactory::GetSingletonPtr()->StartTask("menu_test_recorder", name, 10, nullptr);
    std::filesystem::create_directories("data");
    std::ofstream("data/level_list.xml")
        << "<LevelList version=\"2\"><Level position=\"1\" filename=\"data/levels/one.xml\"/>"
           "<Level position=\"2\" filename=\"data/levels/two.xml\"/></LevelList>\n";
    desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
    desktop->ResizeXY(1024, 768);
    // The automatic login of the first start has a test of its own.
    CTazzleMainMenuTask::ResetFirstStartForTesting();
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = true;
  }
  ~MenuTest() override {
    task.reset();
    tazzle::CWebInterface::SetSingletonPtr(nullptr);
    vemo::CFakeThread::UpdateAll(0);
    tazzle::CWebApiData::SetSingletonPtr(nullptr);
    for (const char* name : {"Game", "Audio"}) vemo::CTaskFactory::GetSingletonPtr()->StopTask(name);
    vemo::CTaskFactory::GetSingletonPtr()->CleanDeadTasks();
    delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // The lines a recorder got, and forgets them.
  std::vector<std::string> Lines(const std::string& name) {
    std::vector<std::string> lines;
    lines.swap(g_lines[name]);
    return lines;
  }
  void StartMenu(bool logo) {
    task.reset(new CTazzleMainMenuTask);
    vemo::CParameterList parameters;
    parameters.PushNumber(logo ? 1 : 0);
    task->InitWithParameters(&parameters);
  }
  void Frame(unsigned int milliseconds) {
    clock->Advance(milliseconds);
    vemo::CFakeThread::UpdateAll(0);
    if (task) task->Update();
  }
  CMainMenuWidget* Window() { return task->GetImpl()->mainMenuWindow; }
  static void Click(vemo::ui::CButtonWidget* button) {
    ASSERT_NE(button, nullptr);
    button->onClick.Emit();
  }
  // New game for a player with progress: the question, and its "Yes".
  void NewGameAnsweredYes() {
    Click(Window()->buttons[1]);
    const std::vector<std::string> asked = Lines("Game");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].rfind("OpenPopUp(\"popup_question\", ", 0), 0u) << asked[0];
    task->ExecuteCommand("NewGameConfirmed()");
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  vemo::ui::CDesktopWidget* desktop = nullptr;
  std::unique_ptr<CTazzleMainMenuTask> task;
};

// ---------------------------------------------------------------------------
// The menu widget.

TEST_F(MenuTest, EveryMenuHasItsButtonsAtTheirPlaces) {
  struct Row {
    int slot;
    CRect<int> rect;
  };
  struct Case {
    const char* name;
    void (CMainMenuWidget::*build)();
    bool stars;
    std::vector<Row> rows;
  };
  const CRect<int> close(595, 565, 123, 54);
  const auto pause = [](int y) { return CRect<int>(274, y, 475, 50); };
  const Case cases[] = {
      {"game without stars", &CMainMenuWidget::CreateGameMenu, false,
       {{0, close}, {5, pause(269)}, {8, pause(319)}, {4, pause(469)}}},
      {"game with a star", &CMainMenuWidget::CreateGameMenu, true,
       {{0, close}, {5, pause(269)}, {8, pause(319)}, {2, pause(419)}, {4, pause(469)}}},
      {"playback without stars", &CMainMenuWidget::CreatePlaybackMenu, false,
       {{0, close}, {8, pause(319)}, {4, pause(469)}}},
      {"playback with a star", &CMainMenuWidget::CreatePlaybackMenu, true,
       {{0, close}, {8, pause(319)}, {2, pause(419)}, {4, pause(469)}}},
      {"editor", &CMainMenuWidget::CreateEditorMenu, false,
       {{0, close}, {5, pause(219)}, {2, pause(269)}, {6, pause(319)}, {7, pause(369)},
        {8, pause(469)}, {4, pause(519)}}},
      {"map", &CMainMenuWidget::CreateMapMenu, false,
       {{2, close}, {8, pause(319)}, {9, pause(394)}, {4, pause(469)}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.stars)
      tazzle::CTazzleLevelList::GetSingletonPtr()->GetStarManager().SetStarCollected(
          "data/levels/one.xml", 0);
    else
      tazzle::CTazzleLevelList::GetSingletonPtr()->GetStarManager().ClearCollectedStars();
    CMainMenuWidget menu(desktop, desktop->GetRect(), "mainmenu Window", true);
    (menu.*c.build)();
    // Built 768 pixels above: the rows are checked where they will stand.
    EXPECT_EQ(menu.GetRect().y, -768);
    for (int slot = 0; slot < CMainMenuWidget::kSlotCount; ++slot) {
      const Row* row = nullptr;
      for (const Row& r : c.rows)
        if (r.slot == slot) row = &r;
      SCOPED_TRACE(slot);
      ASSERT_EQ(menu.buttons[slot] != nullptr, row != nullptr);
      if (row == nullptr) continue;
      CRect<int> placed = menu.buttons[slot]->GetRect();
      placed.y += 768;
      EXPECT_EQ(placed, row->rect);
    }
    // The background and the title, in this order.
    ASSERT_EQ(menu.decor.size(), 2u);
    EXPECT_EQ(menu.decor[0]->GetRect().y + 768, 119);
    EXPECT_EQ(menu.decor[1]->GetRect(), CRect<int>(438, 119 - 768, 146, 53));
    // No sprites without a sprite source: the top z stays at its floor.
    EXPECT_EQ(menu.GetTopZ(), -50);
  }
}

TEST_F(MenuTest, TheMainMenuKeepsItsRowsWithAndWithoutContinue) {
  for (bool withContinue : {false, true}) {
    SCOPED_TRACE(withContinue);
    CMainMenuWidget menu(desktop, CRect<int>(261, 250, 522, 505), "mainmenu_window", false);
    menu.CreateMainMenu(withContinue);
    EXPECT_EQ(menu.GetRect().y, 250);  // the main menu does not slide
    EXPECT_EQ(menu.buttons[0] != nullptr, withContinue);
    if (withContinue) { EXPECT_EQ(menu.buttons[0]->GetRect(), CRect<int>(261, 349, 522, 60)); }
    EXPECT_EQ(menu.buttons[1]->GetRect(), CRect<int>(261, 413, 522, 60));
    EXPECT_EQ(menu.buttons[3]->GetRect(), CRect<int>(261, 473, 522, 60));
    EXPECT_EQ(menu.buttons[8]->GetRect(), CRect<int>(261, 537, 522, 60));
    EXPECT_EQ(menu.buttons[4]->GetRect(), CRect<int>(261, 656, 522, 60));
    EXPECT_EQ(menu.buttons[2], nullptr);
    // Options is the widget's own click.
    Click(menu.buttons[8]);
    EXPECT_EQ(Lines("Game"), std::vector<std::string>({"OpenPopUp(popup_options)"}));
  }
}

TEST_F(MenuTest, APauseMenuSlidesIn19StepsOfAtLeast16Ms) {
  CMainMenuWidget menu(desktop, CRect<int>(274, 119, 475, 529), "mainmenu Window", true);
  menu.CreateEditorMenu();
  EXPECT_EQ(menu.GetRect().y, 119 - 768);
  // 15 ms is too soon for a step.
  clock->Advance(15);
  menu.Update();
  EXPECT_EQ(menu.GetRect().y, 119 - 768);
  // A step moves the stored position by 0.35 of the way; the widget follows
  // in whole pixels.
  int steps = 0;
  for (int i = 0; i < 40; ++i) {
    clock->Advance(16);
    const float before = menu.GetCurrentPosition().y;
    menu.Update();
    if (menu.GetCurrentPosition().y != before && menu.GetCurrentPosition().y != 119.0f) ++steps;
  }
  EXPECT_EQ(steps, 19);
  EXPECT_EQ(menu.GetRect().y, 118);
  EXPECT_EQ(menu.GetCurrentPosition().y, 119.0f);
  EXPECT_EQ(menu.buttons[4]->GetRect().y, 518);
  // A widget that never slid stays where it is.
  CMainMenuWidget still(desktop, CRect<int>(0, 0, 100, 100), "still", false);
  clock->Advance(100);
  still.Update();
  EXPECT_EQ(still.GetRect().y, 0);
}

TEST_F(MenuTest, ASlideOutDuringTheSlideInAimsAboveTheReachedPlace) {
  CMainMenuWidget menu(desktop, desktop->GetRect(), "mainmenu Window", true);
  menu.CreateGameMenu();
  for (int i = 0; i < 3; ++i) {
    clock->Advance(20);
    menu.Update();
  }
  const int reached = menu.GetRect().y;
  ASSERT_LT(reached, -100);
  menu.SlideOut();
  EXPECT_EQ(menu.GetTargetPosition().y, static_cast<float>(reached - 768));
  for (int i = 0; i < 40; ++i) {
    clock->Advance(20);
    menu.Update();
  }
  EXPECT_NEAR(menu.GetRect().y, reached - 768, 1);
}

TEST_F(MenuTest, ClearMapsDeletesOnlyThePlayersOwnDrawings) {
  std::filesystem::create_directories("data/map");
  std::ofstream("data/map/island03_drawing.xml") << "<Drawing/>\n";
  std::filesystem::create_directories(env.UserFile("data/map"));
  std::ofstream(env.UserFile("data/map/island03_drawing.xml")) << "<Drawing>mine</Drawing>\n";
  tazzle::ClearUserDrawnMaps();
  EXPECT_FALSE(std::filesystem::exists(env.UserFile("data/map/island03_drawing.xml")));
  EXPECT_TRUE(std::filesystem::exists("data/map/island03_drawing.xml"));
  const std::vector<std::string> expected = {"ClearUserDrawnMaps()", "ClearUserDrawnMaps()",
                                             "EscPressed()"};
  EXPECT_EQ(Lines("Game"), expected);
  // Nothing of the player's left: the same three lines, no file touched.
  tazzle::ClearUserDrawnMaps();
  EXPECT_EQ(Lines("Game"), expected);
  EXPECT_TRUE(std::filesystem::exists("data/map/island03_drawing.xml"));
}

TEST_F(MenuTest, UnderTheCameraTheMapMenusCloseButtonShrinksWithTheZoom) {
  vemo::ui::SetUseScreenCoordinates(false);
  tazzle::CCamera::GetSingletonPtr()->SetZoom(2.0f);
  {
    CMainMenuWidget menu(desktop, desktop->GetRect(), "mainmenu Window", true);
    menu.CreateMapMenu();
    const CRect<int> closeRect = menu.buttons[2]->GetRect();
    EXPECT_EQ(closeRect.w, 61);
    EXPECT_EQ(closeRect.h, 27);
    EXPECT_EQ(menu.buttons[8]->GetRect().w, 475);  // only Close and Quit are placed
  }
  vemo::ui::SetUseScreenCoordinates(true);
  CMainMenuWidget menu(desktop, desktop->GetRect(), "mainmenu Window", true);
  menu.CreateMapMenu();
  EXPECT_EQ(menu.buttons[2]->GetRect().w, 123);
}

// ---------------------------------------------------------------------------
// The main-menu task.

TEST_F(MenuTest, TheLogoSwitchIsTheFirstParametersWholePart) {
  struct Case {
    const char* name;
    bool number;
    double value;
    bool logo;
  } cases[] = {{"none", false, 0, false},
               {"0.7", true, 0.7, false},
               {"1", true, 1, true},
               {"-2.5", true, -2.5, true},
               {"a text", false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    task.reset(new CTazzleMainMenuTask);
    vemo::CParameterList parameters;
    if (c.number) parameters.PushNumber(c.value);
    if (std::string(c.name) == "a text") parameters.PushString("1");
    task->InitWithParameters(&parameters);
    EXPECT_EQ(task->GetImpl()->logoScreen != nullptr, c.logo);
    // The flight's music starts only without the logo.
    const std::vector<std::string> audio = Lines("Audio");
    EXPECT_EQ(audio.empty(), c.logo);
    task.reset();
  }
}

TEST_F(MenuTest, EscEndsTheLogoOnTheNextFrameAndTheLogoEndsAlone) {
  StartMenu(true);
  EXPECT_TRUE(task->ExecuteCommand("EscPressed()"));
  ASSERT_NE(task->GetImpl()->logoScreen, nullptr);
  Frame(20);
  EXPECT_EQ(task->GetImpl()->logoScreen, nullptr);
  EXPECT_EQ(Lines("Audio").size(), 1u);
  // After the logo the line does nothing, and any other line is taken too.
  EXPECT_TRUE(task->ExecuteCommand("EscPressed()"));
  EXPECT_TRUE(task->ExecuteCommand("Nonsense()"));
  // Alone, the logo lasts 4.5 s; the sign-up box's skip ends it as Esc does.
  StartMenu(true);
  for (int i = 0; i < 44; ++i) Frame(100);
  EXPECT_NE(task->GetImpl()->logoScreen, nullptr);
  Frame(200);
  EXPECT_EQ(task->GetImpl()->logoScreen, nullptr);
  StartMenu(true);
  task->ExecuteCommand("SkipRegisteration()");
  Frame(20);
  EXPECT_EQ(task->GetImpl()->logoScreen, nullptr);
}

// The main loop is woken every millisecond while the logo shows, the camera
// flies in and once a choice is made; in between, with no button animation
// running, the main menu has no deadline of its own.
TEST_F(MenuTest, TheMainMenuWakesTheLoopEveryMillisecondOnlyWhileItsTimersRun) {
  StartMenu(true);
  EXPECT_EQ(task->MillisecondsUntilWork(), 1u);
  task->ExecuteCommand("EscPressed()");
  Frame(20);
  ASSERT_EQ(task->GetImpl()->logoScreen, nullptr);
  int flightFrames = 0;
  while (task->MillisecondsUntilWork() == 1u && flightFrames < 2000) {
    EXPECT_FALSE(task->GetImpl()->cameraAnimator.IsFinished());
    Frame(20);
    ++flightFrames;
  }
  EXPECT_GT(flightFrames, 10);
  EXPECT_TRUE(task->GetImpl()->cameraAnimator.IsFinished());
  EXPECT_EQ(task->MillisecondsUntilWork(), vemo::CTask::kNoDeadline);
  Click(Window()->buttons[3]);
  EXPECT_EQ(task->MillisecondsUntilWork(), 1u);
}

TEST_F(MenuTest, ContinueShowsOnlyOnceTheFirstLevelIsCompleted) {
  StartMenu(false);
  EXPECT_EQ(Window()->buttons[0], nullptr);
  tazzle::CTazzleLevelList::GetSingletonPtr()->SetCompleted("data/levels/one.xml", true);
  StartMenu(false);
  ASSERT_NE(Window()->buttons[0], nullptr);
  Lines("Audio");
  Click(Window()->buttons[0]);
  EXPECT_EQ(Lines("Audio"), std::vector<std::string>({"StopMusicFadeOut( 1000 )"}));
  // Another button while the choice is pending changes nothing.
  Click(Window()->buttons[4]);
  EXPECT_EQ(task->GetImpl()->chosenCommand, CTazzleMainMenuTask::kContinueCommand);
  Frame(1100);
  EXPECT_TRUE(Lines("Game").empty());
  Frame(1);
  EXPECT_EQ(task->GetImpl(), nullptr);
  EXPECT_EQ(Lines("Game"), std::vector<std::string>({"StartSubTask( Game, \"?open_map?\")"}));
  EXPECT_EQ(Lines("Audio"),
            std::vector<std::string>({"PlayMusicFadeIn( \"data/sfx/tazzle07.ogg\", 3000 )"}));
  // The window went with the scene.
  for (vemo::ui::CWidget* child : desktop->GetChildren())
    EXPECT_NE(child->GetName(), "mainmenu_window");
}

TEST_F(MenuTest, QuitLeavesTheWindowToTheDesktopAndTheEditorChoiceDoesNot) {
  const auto windows = [this] {
    int count = 0;
    for (vemo::ui::CWidget* child : desktop->GetChildren())
      if (child->GetName() == "mainmenu_window") ++count;
    return count;
  };
  StartMenu(false);
  Click(Window()->buttons[3]);
  Frame(1200);
  EXPECT_EQ(windows(), 0);
  EXPECT_EQ(Lines("Game"), std::vector<std::string>(
                               {"StartSubTask( Editor, \"data/editor/empty_level.xml\" )"}));
  StartMenu(false);
  Click(Window()->buttons[4]);
  Frame(1200);
  EXPECT_EQ(task->GetImpl(), nullptr);
  EXPECT_EQ(windows(), 1);
}

TEST_F(MenuTest, NewGameShowsItsMessageThenResetsTheProgressAndStartsTheFirstLevel) {
  tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
  list->SetCompleted("data/levels/one.xml", true);
  list->showMap = false;
  tazzle::CLevelStats* stats = vemo::CSingleton<tazzle::CLevelStats>::GetSingletonPtr();
  stats->time = 1234;
  stats->drawn_objects = 5;
  stats->LevelFilename = "data/levels/one.xml";
  StartMenu(false);
  NewGameAnsweredYes();
  EXPECT_EQ(task->GetImpl()->newGameMessageState, 1);
  EXPECT_FALSE(task->GetImpl()->chosen);
  // A second press within the message time starts the sequence again.
  Frame(500);
  NewGameAnsweredYes();
  Frame(500);
  EXPECT_EQ(task->GetImpl()->newGameMessageState, 1);
  Frame(500);  // 1000 ms after the second press
  EXPECT_EQ(task->GetImpl()->newGameMessageState, 2);
  // Nothing is reset while the message shows.
  EXPECT_TRUE(list->IsCompleted(1));
  Frame(3000);
  EXPECT_EQ(task->GetImpl()->newGameMessageState, 2);
  Frame(20);
  EXPECT_EQ(task->GetImpl()->newGameMessageState, 3);
  EXPECT_TRUE(task->GetImpl()->chosen);
  Frame(1101);
  EXPECT_EQ(Lines("Game"),
            std::vector<std::string>({"StartSubTask( Game, \"data/levels/one.xml\")"}));
  EXPECT_FALSE(list->IsCompleted(1));
  EXPECT_EQ(stats->time, 0u);
  EXPECT_EQ(stats->drawn_objects, 0);
  EXPECT_EQ(stats->LevelFilename, "data/levels/one.xml");
  EXPECT_FALSE(tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->showMapAfterLevelFinish);
}

TEST_F(MenuTest, AnotherChoiceDuringTheNewGameMessageKeepsTheProgress) {
  tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
  list->SetCompleted("data/levels/one.xml", true);
  StartMenu(false);
  NewGameAnsweredYes();
  Frame(100);
  Click(Window()->buttons[0]);  // Continue
  for (int i = 0; i < 10; ++i) Frame(500);
  EXPECT_EQ(Lines("Game"), std::vector<std::string>({"StartSubTask( Game, \"?open_map?\")"}));
  EXPECT_TRUE(list->IsCompleted(1));
}

// New game asks first when there is anything to lose, a completed level or
// a star; only the question's "Yes" starts the sequence. A new player goes
// straight on.
TEST_F(MenuTest, NewGameAsksFirstWhenThereIsProgressToLose) {
  struct Case {
    const char* name;
    bool completed;
    bool star;
  } cases[] = {{"new player", false, false}, {"a level won", true, false}, {"a star", false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
    tazzle::CTazzleLevelList* list = tazzle::CTazzleLevelList::GetSingletonPtr();
    if (c.completed) list->SetCompleted("data/levels/two.xml", true);
    if (c.star) list->GetStarManager().SetStarCollected("data/levels/one.xml", 2);
    StartMenu(false);
    Lines("Game");
    Click(Window()->buttons[1]);
    const bool asks = c.completed || c.star;
    const std::vector<std::string> lines = Lines("Game");
    if (!asks) {
      EXPECT_TRUE(lines.empty());
      EXPECT_EQ(task->GetImpl()->newGameMessageState, 1);
      continue;
    }
    ASSERT_EQ(lines, std::vector<std::string>({"OpenPopUp(\"popup_question\", \"" +
                                               tazzle::GetLocalizedText("LOL_NEW_GAME_QUESTION") +
                                               "\", \"Game::NewGameConfirmed()\", \"" +
                                               tazzle::GetLocalizedText("LOL_NEW_GAME") + "\")"}));
    // Unanswered (or answered No, which only closes the box): nothing goes.
    for (int i = 0; i < 12; ++i) Frame(500);
    EXPECT_EQ(task->GetImpl()->newGameMessageState, 0);
    EXPECT_FALSE(task->GetImpl()->chosen);
    EXPECT_TRUE(Lines("Game").empty());
    EXPECT_TRUE(list->HasProgress());
    task->ExecuteCommand("NewGameConfirmed()");
    EXPECT_EQ(task->GetImpl()->newGameMessageState, 1);
    for (int i = 0; i < 12; ++i) Frame(500);
    EXPECT_EQ(Lines("Game"),
              std::vector<std::string>({"StartSubTask( Game, \"data/levels/one.xml\")"}));
    EXPECT_FALSE(list->HasProgress());
  }
}

TEST_F(MenuTest, ALevelNameThatWouldBreakTheConsoleLineGivesNoCommand) {
  std::ofstream("data/level_list.xml") << "<LevelList version=\"2\"/>\n";
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  tazzle::CTazzleLevelList::GetSingletonPtr()->AddLevel("");
  tazzle::CTazzleLevelList::GetSingletonPtr()->AddLevel("data/x.xml\");Quit();(\"");
  EXPECT_EQ(CTazzleMainMenuTask::LevelCommand(1), "");
  EXPECT_EQ(log.OfType(vemo::CLog::MESSAGE_WARNING).size(), 1u);
  // A list without a second entry gives the empty name, which is quotable.
  EXPECT_EQ(CTazzleMainMenuTask::LevelCommand(5), "Game::StartSubTask( Game, \"\");");
  // The new game then runs no line, and still fades the music in.
  StartMenu(false);
  Lines("Audio");
  Click(Window()->buttons[1]);
  for (int i = 0; i < 12; ++i) Frame(500);
  EXPECT_EQ(task->GetImpl(), nullptr);
  EXPECT_TRUE(Lines("Game").empty());
  EXPECT_EQ(Lines("Audio").back(), "PlayMusicFadeIn( \"data/sfx/tazzle07.ogg\", 3000 )");
}

TEST_F(MenuTest, OnlyTheFirstShowingOfARunAsksForTheLoginUnlessOffline) {
  // Offline at the first start: no login in this run.
  StartMenu(false);
  EXPECT_TRUE(Lines("Game").empty());
  tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = false;
  StartMenu(false);
  EXPECT_TRUE(Lines("Game").empty());
  // Online, with no remembered login: the login box once the logo has
  // gone, and only once.
  CTazzleMainMenuTask::ResetFirstStartForTesting();
  StartMenu(true);
  EXPECT_TRUE(Lines("Game").empty());
  for (int i = 0; i < 12 && task->GetImpl()->logoScreen; ++i) Frame(500);
  ASSERT_FALSE(task->GetImpl()->logoScreen);
  EXPECT_EQ(Lines("Game"), std::vector<std::string>({"OpenPopUp(\"popup_login\")"}));
  StartMenu(false);
  EXPECT_TRUE(Lines("Game").empty());
  EXPECT_NE(task->GetImpl()->welcomePanel, nullptr);
}

TEST_F(MenuTest, TheWelcomePanelIsRebuiltAndAlwaysOpensTheLogin) {
  StartMenu(false);
  tazzle::CCheapWidget* panel = task->GetImpl()->welcomePanel;
  ASSERT_NE(panel, nullptr);
  task->GetImpl()->cheapWidgets.hovered = panel;
  task->GetImpl()->cheapWidgets.pressed = panel;
  const size_t count = task->GetImpl()->cheapWidgets.widgets.size();
  EXPECT_TRUE(task->ExecuteCommand("RefreshLogin()"));
  EXPECT_EQ(task->GetImpl()->cheapWidgets.widgets.size(), count);
  EXPECT_EQ(task->GetImpl()->cheapWidgets.hovered, nullptr);
  EXPECT_EQ(task->GetImpl()->cheapWidgets.pressed, nullptr);
  // The panel opens the login popup even once a choice is made; the
  // playground sign does nothing then.
  Click(Window()->buttons[4]);
  vemo::vss::EmitSignal1(task->GetImpl()->welcomePanel->onClick, 0);
  EXPECT_EQ(Lines("Game"), std::vector<std::string>({"OpenPopUp(popup_login)"}));
}


// The login panel says "Log in" in the player's language, and a click on it
// lifts a standing choice to play offline while it opens the login box.
TEST_F(MenuTest, TheLoginPanelSpeaksThePlayersLanguageAndLiftsPlayingOffline) {
  // The shipped panel description (a text sprite); its picture and font
  // are not needed for its text.
  std::filesystem::create_directories("data/gfx/ui");
  std::filesystem::copy_file(
      std::string(TAZZLE_SHIPPED_GAME_DIR) + "/data/gfx/ui/main_menu_login.xml",
      "data/gfx/ui/main_menu_login.xml");
  std::filesystem::create_directories("data/locales");
  std::ofstream("data/locales/en.xml")
      << "<LocalizationData language=\"English\"><Entry id=\"LOL_LOGIN\">Log in</Entry>"
         "</LocalizationData>\n";
  std::ofstream("data/locales/de.xml")
      << "<LocalizationData language=\"Deutsch\"><Entry id=\"LOL_LOGIN\">Anmelden</Entry>"
         "</LocalizationData>\n";
  for (const auto& language : {std::pair<const char*, const char*>("en", "Log in"),
                               {"de", "Anmelden"}}) {
    SCOPED_TRACE(language.first);
    tazzle::ResetLocalesForTesting();
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->language = language.first;
    tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline = true;
    StartMenu(false);
    tazzle::CCheapWidget* panel = task->GetImpl()->welcomePanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->sprite);
    EXPECT_EQ(panel->sprite->GetText(), language.second);
    Lines("Game");
    vemo::vss::EmitSignal1(panel->onClick, 0);
    EXPECT_EQ(Lines("Game"), std::vector<std::string>({"OpenPopUp(popup_login)"}));
    EXPECT_FALSE(tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions->playOffline);
  }
  tazzle::ResetLocalesForTesting();
}

}  // namespace
