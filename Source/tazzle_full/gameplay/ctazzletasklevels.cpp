// The game task's level flow: a level file loaded and started, the next level
// of the list, the map opened after a win or from a key command, the win and
// the black screen before the game moves on, and the starts of a solution's
// playback.
#include <algorithm>
#include <ctime>
#include <memory>

#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/cstopmenubutton.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/playback/iplayback.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/pixel.h"
#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/input/mouse.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/uistate.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

// After a finished level the screen is black for this long before the game
// moves on, in milliseconds of the end timer.
constexpr unsigned int kFadeOutLength = 1000;
constexpr unsigned int kFadeInLength = 3000;

COptionsGameplay& Gameplay() {
  return *CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}


bool AutomaticRecording() {
  return CGlobalOptions::GetSingletonPtr()->debugOptions->automaticRecording;
}

// A new player filled from the solution file; null, with a warning line,
// when there is nothing to play: a name that is refused (see
// GetPlayableSolutionPath), a file that cannot be read or a solution whose
// level text does not parse.
std::unique_ptr<CPlaybackPlayer> MakeSolutionPlayer(const std::string& solutionFile) {
  const std::string path = GetPlayableSolutionPath(solutionFile);
  if (path.empty()) return nullptr;
  std::unique_ptr<CPlaybackPlayer> player(new CPlaybackPlayer);
  player->LoadFromFile(path);
  vemo::CXmlNode* level = player->GetLevelXml();
  if (level == nullptr) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Solution without a level: " << vemo::EscapeControlCharacters(solutionFile)
        << std::endl;
    return nullptr;
  }
  vemo::CXmlNode::DeleteNode(level);
  return player;
}

}  // namespace

using Impl = CTazzleTask::CTazzleTaskImpl;

// ---------------------------------------------------------------------------
// The level flow.

void Impl::LoadLevelFile() {
  if (m_levelMap->IsShown()) return;
  CGlobalOptions::GetSingletonPtr()->RestoreGameplayOptions();
  // A level from outside the list (a dropped, downloaded or the player's
  // own one) plays, but the list keeps the level played before it.
  CTazzleLevelList::GetSingletonPtr()->NoteLevelPlayed(m_levelFile);
  m_levelMap->starRecordingLevel = m_levelFile;
  m_levelMap->ShowStarCounter();
  if (m_blackHole.Get() == nullptr) LoadBlackHole();
  for (auto& bar : m_movieBars) bar = nullptr;
  vemo::CLog::GetSingletonPtr()->Debug() << "Loaded level: " << m_levelFile << std::endl;
  if (IPlayback* playback = m_gameplay.GetPlayback()) playback->OnLevelLoad();
  // A finish given up (a restart after "LoadNextLevel()" on a level not won,
  // or from the menu during the fade) leaves the screen dark and the cursor
  // hidden: the reloaded level fades in.
  const bool finishGivenUp = m_levelDone;
  // An in-level tutorial belongs to its level: a reset keeps it (it hears of
  // the reset), another level lets it and its page go.
  if (m_tutorialLevel != m_levelFile) {
    if (m_tutorialRunner.Get() != nullptr) ReleaseTutorial();
    ForgetFinishedTutorials();
  }
  m_gameplay.LoadLevel(m_levelFile);
  m_levelDone = false;
  m_levelEndDeadline = 0;
  m_endTimer.Reset();
  m_endTimer.Pause();
  m_playback = false;
  m_forcedLevelEnd = false;
  m_stopButton.reset();
  GetGameCameraAnimator()->Stop();
  if (finishGivenUp) FadeFromBlack(kFadeInLength);
}

void Impl::StartLevel(const std::string& levelFile) {
  m_levelFile = levelFile;
  ForgetFinishedTutorials();
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCurrentLevel(levelFile);
  list->NoteLevelPlayed(levelFile);
  m_levelMap->starRecordingLevel = levelFile;
  const unsigned int duration = Gameplay().drawingAnimationDuration;
  SetSlowDrawing(duration != 0, static_cast<int>(duration));
  SetSlowDrawersRunning(false);
  LoadLevelFile();
  SetSlowDrawing(false, 2000);
  SetSlowDrawersRunning(true);
  m_watchingSlowDrawing = IsSlowDrawingRunning();
}

void Impl::GoToNextLevel() {
  if (m_playback) {
    if (m_returnLevel.empty()) {
      m_quitRequest = true;
      return;
    }
    if (CPhysicsTask* physics = GetPhysicsTask()) physics->ClearLevel();
    SetSlowDrawing(false, 2000);
    OpenMap(m_returnLevel, true);
    return;
  }
  m_gameplay.OnLevelCompleted();
  if (AutomaticRecording()) m_gameplay.SetPlayback(new CPlaybackRecorder);
  const unsigned int duration = Gameplay().drawingAnimationDuration;
  SetSlowDrawing(duration != 0, static_cast<int>(duration));
  const std::string finishedLevel = m_levelFile;
  m_levelFile = CTazzleLevelList::GetSingletonPtr()->CompleteCurrentLevel();
  const bool showMap = Gameplay().showMapAfterLevelFinish;
  // Past the last level there is nothing to load: the map opens at the level
  // just won instead of loading an empty name.
  const bool openMap = showMap || m_levelFile.empty();
  if (!openMap)
    LoadLevelFile();
  else if (CPhysicsTask* physics = GetPhysicsTask())
    physics->ClearLevel();
  SetSlowDrawing(false, 2000);
  if (openMap) OpenMap(finishedLevel, true);
}

void Impl::OpenMap(const std::string& levelFile, bool starWonAnimation) {
  // The map already open: nothing, so that its pause is held only once.
  if (m_levelMap->IsShown()) return;
  if (m_playback) {
    m_returnLevel.clear();
    m_stopButton.reset();
    if (AutomaticRecording()) m_gameplay.SetPlayback(new CPlaybackRecorder);
  }
  // A level the list lacks has no place on the map either (a level from
  // outside the list, just won or ended): the map opens at the level played
  // last.
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  const std::string level = list->HasLevel(levelFile) ? levelFile : list->LastPlayedLevel;
  if (CPhysicsTask* physics = GetPhysicsTask()) physics->ClearLevel();
  // The level's tutorial goes with the level: its page is not left over the map.
  if (m_tutorialRunner.Get() != nullptr) ReleaseTutorial();
  ForgetFinishedTutorials();
  m_levelMap->SetCurrentLevel(level);
  m_levelMap->Open(starWonAnimation);
  RaisePause();
}

bool Impl::IsLevelWon() {
  CPhysicsTask* physics = GetPhysicsTask();
  return physics != nullptr && physics->IsLevelComplete();
}

bool Impl::IsWinHeld() {
  // From the step that took the last star (also while the star still flies
  // to the counter, before the level is declared finished) to the load of
  // what comes next. A playback ends by its own rules.
  return !m_playback && IsLevelWon();
}

void Impl::LevelFinished() {
  if (m_levelDone) return;
  m_levelDone = true;
  m_endTimer.Reset();
  m_endTimer.Resume();
  if (m_playback) m_forcedLevelEnd = true;
  // A won level is completed from here on, whatever the player does during
  // the fade (the menu's restart, end level or quit): the player's list
  // records it now, and moving on records it again with the next level.
  if (!m_playback && IsLevelWon() && !m_levelFile.empty()) {
    CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
    if (!list->IsLevelCompleted(m_levelFile)) {
      list->SetCompleted(m_levelFile, true);
      list->SavePlayerCopy();
    }
  }
  // The level and the fixed step it was won in (0: not won, ended early), so
  // that a replayed solution can be compared with the attempt it recorded.
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Level finished: " << (m_playback ? m_playbackLevel : m_levelFile) << " at step "
      << m_gameplay.GetCompletedStep() << std::endl;
  FadeToBlack(kFadeOutLength);
}

void Impl::LevelEndStep() {
  const bool won = IsLevelWon();
  if (!won && !m_forcedLevelEnd) {
    // "LoadNextLevel()" on a level not won: the level stays, so once the
    // screen has gone black it is given back (not finished any more) and
    // comes back, the cursor with it.
    if (m_levelDone && m_endTimer.GetMilliseconds() > kFadeOutLength) {
      m_levelDone = false;
      m_endTimer.Reset();
      m_endTimer.Pause();
      FadeFromBlack(kFadeInLength);
    }
    return;
  }
  const unsigned int now = vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
  if (m_levelEndDeadline == 0 && won)
    m_levelEndDeadline = now + Gameplay().waitBeforeLoadingNextLevel;
  if (!m_levelDone && !m_levelMap->IsStarCounterBusy() && now >= m_levelEndDeadline)
    LevelFinished();
  if (m_levelDone && m_endTimer.GetMilliseconds() > kFadeOutLength) {
    GoToNextLevel();
    FadeFromBlack(kFadeInLength);
  }
}

void Impl::LoadLevel(const std::string& levelFile) {
  LowerPause();
  m_levelMap->Close();
  StartLevel(levelFile);
  FadeFromBlack(kFadeInLength);
}

void Impl::PlaySolution(const std::string& solutionFile, const std::string& levelFile) {
  LowerPause();
  m_levelMap->Close();
  m_levelFile = levelFile;
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCurrentLevel(levelFile);
  list->NoteLevelPlayed(levelFile);
  m_levelMap->starRecordingLevel = levelFile;
  if (StartPlayback(solutionFile)) {
    m_returnLevel = levelFile;
  } else {
    // Back on the map, where the solution was picked.
    OpenMap(levelFile, false);
  }
  FadeFromBlack(kFadeInLength);
}

bool Impl::StartPlayback(const std::string& solutionFile) {
  std::unique_ptr<CPlaybackPlayer> player = MakeSolutionPlayer(solutionFile);
  if (player == nullptr) {
    m_playback = false;
    TellFileCannotBeOpened();
    return false;
  }
  m_playback = true;
  m_forcedLevelEnd = false;
  m_playbackLevel = player->GetLevelFileName();
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Playing solution: " << vemo::EscapeControlCharacters(solutionFile) << " of "
      << vemo::EscapeControlCharacters(m_playbackLevel) << std::endl;
  m_gameplay.SetPlayback(player.release());
  m_stopButton.reset(new CStopMenuButton);
  m_levelDone = false;
  m_levelEndDeadline = 0;
  m_endTimer.Reset();
  m_endTimer.Pause();
  return true;
}

void Impl::PlaySolutionFile(const std::string& solutionFile) {
  m_levelFile.clear();
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCurrentLevel("");
  list->LastPlayedLevel.clear();
  m_levelMap->starRecordingLevel.clear();
  // Nothing to play: back to the main menu, as at the end of such a
  // playback.
  if (!StartPlayback(solutionFile)) m_quitRequest = true;
  m_returnLevel.clear();
}

}  // namespace tazzle
