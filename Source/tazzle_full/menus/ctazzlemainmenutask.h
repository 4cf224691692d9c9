// CTazzleMainMenuTask: the game's main menu, registered as the task type
// "menu" and made by the manager task for its sub-task "Menu". In order of
// time it shows an optional logo (4.5 s, or until Esc), then a 30 s camera
// flight over the living background with music, the main-menu window (New
// game, Continue once the first level is completed, Level editor, Options,
// Quit), a welcome or login panel and a playground button. A choice fades
// the screen and the music out; 1100 ms later the menu deletes its whole
// scene and runs the console line of the choice:
//   Continue       Game::StartSubTask( Game, "?open_map?");
//   New game       Game::StartSubTask( Game, "<first level>");   (after the
//                  new-game message, about 4 s, with the progress reset)
//   Level editor   Game::StartSubTask( Editor, "data/editor/empty_level.xml" );
//   Quit           Quit()
//
// What a caller must know:
//  - The first start parameter, when it is a number whose whole part is not
//    0, shows the logo first.
//  - When it is first shown in a run (after the logo), unless the game
//    option playOffline is set, it asks the web interface for the automatic
//    login (the remembered login, or the login box); the welcome panel shows
//    the logged-in player's name, or the localised "Log in" (LOL_LOGIN).
//  - A click on the welcome panel opens the login box, offline or not, and
//    clears the game option playOffline.
//  - New game with any level completed or any star collected first asks in
//    a question box (popup_question: LOL_NEW_GAME_QUESTION, titled
//    LOL_NEW_GAME); its "Yes" sends "Game::NewGameConfirmed()", and only
//    that starts the new game. A player without progress is not asked.
//  - A popup opened over the logo ends it at once (ShowMenuUnderAPopUp, from
//    the manager): the logo's page would stand in front of the popup. The
//    menu stands still under the popup at the flight's first view, and the
//    flight starts at the next Update.
//  - Console lines routed to it: "EscPressed()" and "SkipRegisteration()" end
//    the logo; "RefreshLogin()" rebuilds the welcome panel;
//    "NewGameConfirmed()" starts the new game; every line is taken (true),
//    whatever it is.
//  - Log lines: "Main menu shown" when the flight starts, "Main menu -
//    chosen: " and the line when a choice is made.
//  - The chosen line runs at the end of Update, after the scene is gone; a
//    sub-task switch it asks for is carried out by the manager later, so the
//    task is never deleted inside its own Update.
//  - A level command is built only from a file name without a double quote
//    or control character; another name gives a warning line and no command.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace vemo::ui {
class CWidget;
}

namespace tazzle {

class CCheapMouseController;
class CCheapWidget;
class CMainMenuAnimation;
class CMainMenuWidget;

class CTazzleMainMenuTask : public vemo::CTask {
 public:
  class CTazzleMainMenuTaskImpl;
  struct CLogoScreen;

  // The console lines of the choices.
  static const char kContinueCommand[];
  static const char kEditorCommand[];
  static const char kQuitCommand[];
  // The start page of the level-sharing site, opened by the playground button.
  static const char kPlaygroundAddress[];

  CTazzleMainMenuTask();
  ~CTazzleMainMenuTask() override;

  bool Init() override;
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override;
  // Its screen runs on timers read in each Update: every millisecond while
  // the logo, the camera flight, the new game's message or a choice runs;
  // else the next step of its buttons' animations.
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;
  void OnPause() override {}
  void OnResume() override {}
  bool ExecuteCommand(const std::string& line) override;
  bool PauseOnFocusLoss() const override { return true; }
  // A popup opens: the logo, when it still shows, goes at once.
  void ShowMenuUnderAPopUp();

  // Null before the start and once a choice has been carried out.
  CTazzleMainMenuTaskImpl* GetImpl() const { return m_impl.get(); }

  // The command that starts the level at `index` of the level list; empty
  // (with a warning line) for a file name that cannot go between quotes.
  static std::string LevelCommand(int index);
  // The next showing counts as the first of the run again; tests use it.
  static void ResetFirstStartForTesting();

 private:
  // The new game's reset: the progress, the level statistics (but their
  // level file) and the show-map option from the level list.
  static void StartNewGame();

  std::unique_ptr<CTazzleMainMenuTaskImpl> m_impl;
};

struct CTazzleMainMenuTask::CLogoScreen {
  CLogoScreen();
  ~CLogoScreen();

  vemo::ui::CWidget* inputBlocker = nullptr;
  bool done = false;
  vemo::CTimer timer;
  bool textShown = false;
  vemo::CSmartPtr<vemo::CSprite> background;
  vemo::CSmartPtr<vemo::CSprite> text;
};

class CTazzleMainMenuTask::CTazzleMainMenuTaskImpl {
 public:
  CTazzleMainMenuTaskImpl();
  ~CTazzleMainMenuTaskImpl();

  CTazzleMainMenuTaskImpl(const CTazzleMainMenuTaskImpl&) = delete;
  CTazzleMainMenuTaskImpl& operator=(const CTazzleMainMenuTaskImpl&) = delete;

  void CreateMainMenuWindow();
  void CreateWelcomePanel();
  void CreateLogoScreen();
  // The camera at the flight's first view.
  void PlaceCameraAtFlightStart();
  void StartCameraFlight();
  // One frame of the logo, or of the menu.
  void Update();
  // What CTazzleMainMenuTask::MillisecondsUntilWork asks of the main loop.
  unsigned int MillisecondsUntilWork() const;
  void Choose();
  // Chooses `command` when nothing is chosen yet.
  void ChooseCommand(const std::string& command);

  void OnContinue();
  // New game: asks first when there is progress to lose.
  void OnNewGame();
  // The new-game sequence itself: the message, then the first level.
  void StartNewGameSequence();
  void OnLevelEditor();
  void OnQuit();
  void OnWelcomePanelClick(int id);
  void OnPlaygroundClick(int id);

  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CMainMenuWidget* mainMenuWindow = nullptr;
  vemo::CTimer timer;
  bool chosen = false;
  std::string chosenCommand;
  // The chosen command is the new game's: the progress is reset with it.
  bool newGame = false;
  unsigned int choiceTime = 0;
  std::unique_ptr<CLogoScreen> logoScreen;
  // The logo went under a popup: the flight starts at the next Update.
  bool flightPending = false;
  std::unique_ptr<CMainMenuAnimation> backgroundAnimation;
  CCameraAnimator cameraAnimator;
  // The camera flight is under way: its end is logged once.
  bool flying = false;
  CCheapWidgetGroup cheapWidgets;
  std::unique_ptr<CCheapMouseController> mouseController;
  CCheapWidget* welcomePanel = nullptr;
  CCheapWidget* playgroundButton = nullptr;
  int newGameMessageState = 0;
  unsigned int newGameMessageTime = 0;
  vemo::CSmartPtr<vemo::CSprite> newGameMessage;
};

}  // namespace tazzle
