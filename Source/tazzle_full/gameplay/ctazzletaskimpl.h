// CTazzleTask::CTazzleTaskImpl: the working part of the game task (see
// ctazzletask.h): the gameplay object, the level map, the buttons, the pause
// count and the level flow from one level to the next. It is a mouse-aware
// object in the global list of the mouse state, the gameplay interface of the
// console commands and the level map's callback. Owned by the task; it
// exists from the task's start to its exit or switch.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/itazzlegameplayinterface.h"
#include "tazzle_full/map/itazzlelevelcallback.h"
#include "tazzle_full/tutorials/itutorialrunner.h"
#include "vemo/input/mouseableimpl.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CLoadLevelWidget;
class CMainMenuWidget;
class COpenMenuButton;
class CStopMenuButton;
class CTazzleLevelMap;

class CTazzleTask::CTazzleTaskImpl : public vemo::CMouseableImpl,
                                     public ITazzleGameplayInterface,
                                     public ITazzleLevelCallback {
 public:
  // The in-game menu (ctazzletaskmenu.h, ctazzletaskmenus.cpp).
  class CGameMenu;

  // The key commands of the game: fixed lines compared exactly.
  class CKeyCommands {
   public:
    explicit CKeyCommands(CTazzleTaskImpl* owner) : m_owner(owner) {}
    bool Execute(const std::string& line);

   private:
    CTazzleTaskImpl* m_owner;
  };

  explicit CTazzleTaskImpl(const std::string& startArgument);
  ~CTazzleTaskImpl() override;

  void Update();
  // What CTazzleTask::MillisecondsUntilWork asks of the main loop.
  unsigned int MillisecondsUntilWork() const;
  bool ExecuteCommand(const std::string& line);
  bool ExecuteKeyCommand(const std::string& line) { return m_keyCommands.Execute(line); }

  // Pause sources: each raises the count while it holds. The count never
  // goes below 0, so a resume without a pause cannot free a held pause.
  void RaisePause() { ++m_pauseCount; }
  void LowerPause() {
    if (m_pauseCount > 0) --m_pauseCount;
  }
  int GetPauseCount() const { return m_pauseCount; }

  // The mouse, from the global list of the mouse state.
  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;

  // ITazzleGameplayInterface and ITazzleLevelCallback.
  // Movie bars and tutorials (cmoviebars.cpp).
  void OpenMovieBars() override;
  void CloseMovieBars() override;
  void LoadLevel(const std::string& levelFile) override;
  void PlaySolution(const std::string& solutionFile, const std::string& levelFile) override;
  void LevelFinished() override;
  void StartTutorial() override;
  void StartTutorialFromFile(const std::string& file) override;
  // Holds the runner and gives the level's scripted events the same handle.
  // `source` names what it was started from: the tutorial file, or the
  // empty text for the built-in one.
  void SetTutorialRunner(const vemo::CSmartPtr<ITutorialRunner>& runner,
                         const std::string& source = std::string());
  // Lets go of a finished tutorial: the game task's handle and the scripted
  // events' one together.
  void ReleaseTutorial();
  // The level's start-up script runs again at every reset: a tutorial
  // finished in this play of the level is not started again.
  bool IsTutorialFinished(const std::string& source) const;
  // A new play of a level (another level, the map, a level picked anew):
  // its tutorials may run again.
  void ForgetFinishedTutorials() { m_finishedTutorials.clear(); }
  CBackgroundHandler* GetBackgroundHandler() override { return m_gameplay.GetBackgroundHandler(); }
  CPhysicsTask* GetPhysicsTask() override { return m_gameplay.GetPhysicsTask(); }
  CScriptedEvents* GetScriptedEvents() override { return m_gameplay.GetScriptedEvents(); }
  CMouseController* GetMouseController() override { return m_gameplay.GetMouseController(); }
  // Pauses the level under the in-game menu. A menu already open stays, and
  // its pause is not taken a second time.
  void OpenMenu() override;
  void SetPlayback(IPlayback* playback) override { m_gameplay.SetPlayback(playback); }

  // The level flow.
  void LoadLevelFile();
  void StartLevel(const std::string& levelFile);
  void GoToNextLevel();
  void OpenMap(const std::string& levelFile, bool starWonAnimation);
  void PlaySolutionFile(const std::string& solutionFile);
  // Installs a player of the solution file and the stop button (shared by
  // both ways of playing a solution). A solution with nothing to play is
  // not installed: the player is told so in a message box, and the result
  // is false.
  bool StartPlayback(const std::string& solutionFile);
  void LevelEndStep();
  // Whether the running level is won: every star collected, or a script
  // ended it.
  bool IsLevelWon();
  // The key command "AddAGamePin()": a user pin under the mouse.
  void AddGamePinUnderMouse();

  bool WantsQuit() const { return m_quitRequest; }
  bool WantsEditorSwap() const { return m_editorSwapRequest; }
  const std::string& GetLevelFile() const { return m_levelFile; }
  bool IsLevelDone() const { return m_levelDone; }
  bool IsPlayback() const { return m_playback; }
  CTazzleGameplay& GetGameplay() { return m_gameplay; }
  CTazzleLevelMap& GetLevelMap() { return *m_levelMap; }
  vemo::CSprite* GetBlackHole() const { return m_blackHole.Get(); }
  // The top (0) or bottom (1) movie bar, null while it is hidden.
  vemo::CSprite* GetMovieBar(int index) const {
    return index >= 0 && index < static_cast<int>(m_movieBars.size()) ? m_movieBars[index].Get()
                                                                      : nullptr;
  }
  ITutorialRunner* GetTutorialRunner() const { return m_tutorialRunner.Get(); }
  // The key command "EscPressed()": closes an open menu, else opens one.
  void ToggleMenu();
  bool HasMenu() const { return m_menu != nullptr; }
  bool IsMenuClosing() const;
  // The open menu's buttons and overlay; null without a menu.
  CMainMenuWidget* GetMenuWidget() const;
  vemo::CSprite* GetMenuOverlay() const;

  // The key command "LoadLevelScreen()": the screen fades to black, and the
  // load-level screen comes up in it; a number picked there starts that
  // level of the level list. Refused while the map, the menu or a playback
  // is shown and while a level is finishing.
  void OpenLoadLevelScreen();
  // The screen's exit (its own button, or Esc): it fades out and goes.
  void CloseLoadLevelScreen();
  // The level-chosen handler: the screen fades out, then the level at that
  // position of the level list starts.
  void OnLoadLevelChosen(int position);
  // From the key command until the screen has gone.
  bool IsLoadLevelScreenActive() const { return m_loadScreenPending || m_loadScreen != nullptr; }
  CLoadLevelWidget* GetLoadLevelScreen() const { return m_loadScreen; }
  vemo::CSlotHolder& GetSlotHolder() { return m_slotHolder; }

 private:
  // Makes the load-level screen once its fade to black has run, and deletes
  // it once its own fade has run.
  void LoadLevelScreenFrame();
  void DeleteLoadLevelScreen();
  // A won level (or one whose win is being finished) keeps its win: nothing
  // pressed may reload it or pause it before the game moves on.
  bool IsWinHeld();
  void LoadBlackHole();
  // The menu's frame, and its removal when it is done.
  void MenuFrame();
  // While a menu is open the tutorial's page and the level's star counter
  // lie behind its darkening, so the menu stands over them; their own depths
  // come back when the menu goes.
  void PlaceTutorialPage();

  CTazzleGameplay m_gameplay;
  CKeyCommands m_keyCommands;
  int m_pauseCount = 0;
  vemo::CSmartPtr<ITutorialRunner> m_tutorialRunner;
  // The level the tutorial was started in: it goes when another level loads.
  std::string m_tutorialLevel;
  // What the held tutorial was started from (its file; empty: built in).
  std::string m_tutorialSource;
  // The tutorials finished in this play of the level, by source.
  std::vector<std::string> m_finishedTutorials;
  std::unique_ptr<COpenMenuButton> m_openMenuButton;
  std::unique_ptr<CStopMenuButton> m_stopButton;
  std::unique_ptr<CTazzleLevelMap> m_levelMap;
  vemo::CSmartPtr<vemo::CSprite> m_blackHole;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> m_movieBars;
  bool m_levelDone = false;
  // A level finished without being won has faded back in.
  unsigned int m_levelEndDeadline = 0;
  vemo::CTimer m_endTimer;
  std::string m_levelFile;
  bool m_mouseHeld = false;
  std::unique_ptr<CGameMenu> m_menu;
  // The level start's drawings are drawing themselves: their end is logged.
  bool m_watchingSlowDrawing = false;
  bool m_quitRequest = false;
  bool m_editorSwapRequest = false;
  bool m_playback = false;
  std::string m_returnLevel;
  // The level of the solution being played back (the level file stays empty
  // for a playback started with the task).
  std::string m_playbackLevel;
  bool m_forcedLevelEnd = false;
  // "Reset()" and "LoadNextLevel()" that came while the level was stepping,
  // carried out at the start of the next frame.
  std::vector<std::string> m_deferredLines;
  // The load-level screen: waiting for its fade to black (pending, timed
  // by the timer), then shown until it has closed. The level picked there,
  // 0 for none (position 0 is the list's placeholder).
  bool m_loadScreenPending = false;
  vemo::CTimer m_loadScreenTimer;
  CLoadLevelWidget* m_loadScreen = nullptr;
  int m_loadScreenChoice = 0;
  // The tutorial's picture, hidden while the screen shows.
  vemo::CSprite* m_hiddenTutorialPicture = nullptr;
  // The depth of the tutorial's page while a menu keeps it behind.
  int m_tutorialPageZ = 0;
  // The connection from the screen's level-chosen signal.
  vemo::CSlotHolder m_slotHolder;
};

}  // namespace tazzle
