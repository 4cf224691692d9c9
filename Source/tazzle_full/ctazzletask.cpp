/*
 * Runs the game proper as one sub-task: a thin task object owns an implementation that drives the
 * gameplay, the level map, the tutorial and the end of a level. Each frame the task updates the
 * implementation and only afterwards acts on its wish to quit or to go to the editor, because both
 * delete it. A level goes from LoadLevelFile through LevelEndStep, which notices the win and
 * waits, to LevelFinished, the fade and GoToNextLevel, which loads the next level or opens the
 * map. An open map holds one pause, and LoadLevel releases it.
 */
#include "tazzle_full/ctazzletask.h"

#include <ctime>

#include "tazzle_full/blackfader.h"
#include "tazzle_full/ccamera.h"
#include "tazzle_full/ccameraanimator.h"
#include "tazzle_full/cphysicstask.h"
#include "tazzle_full/ctazzletaskimpl.h"
#include "tazzle_full/drawingrenderer.h"
#include "tazzle_full/iplayback.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/ui/copenmenubutton.h"
#include "tazzle_full/ui/cstopmenubutton.h"
#include "tazzle_full/ui/ctazzlelevelmap.h"
#include "tazzle_full/utils/ctazzlelevellist.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/input/mouse.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

vemo::CTaskPlugFactory::RegisterMaker<CTazzleTask> s_gameTaskMaker("game");

SubTaskSwitcher g_subTaskSwitcher = nullptr;

// The markers travel in the same string as a level file name; the constructor compares them first
// and takes any other non-empty text as a level to start.
const char kOpenMapArgument[] = "?open_map?";
const char kPlaybackArgument[] = "?playback?";
const char kBlackHoleSprite[] = "data/gfx/black_hole.xml";
const char kScratchLevel[] = "temp/temp_crap.xml";
// After a finished level the screen is black for this long before the game
// moves on, in milliseconds of the end timer.
constexpr unsigned int kFadeOutLength = 1000;
constexpr unsigned int kFadeInLength = 3000;

COptionsGameplay& Gameplay() {
  return *CGlobalOptions::GetSingletonPtr()->gameplayOptions;
}

}  // namespace

void SetSubTaskSwitcher(SubTaskSwitcher switcher) {
  g_subTaskSwitcher = switcher;
}
SubTaskSwitcher GetSubTaskSwitcher() {
  return g_subTaskSwitcher;
}

// ---------------------------------------------------------------------------
// The task.

CTazzleTask::CTazzleTask() = default;

CTazzleTask::~CTazzleTask() {
  delete m_impl;
  m_impl = nullptr;
}

bool CTazzleTask::Init() {
  return InitWithParameters(nullptr);
}

// Only entries of the type tested are read; a missing or different one leaves its string empty. In
// playback mode the first entry names a solution file, otherwise a level.
bool CTazzleTask::InitWithParameters(vemo::CParameterList* parameters) {
  std::string level;
  std::string mode;
  if (parameters != nullptr && parameters->GetCount() >= 1 && parameters->IsType(0, 1))
    level = parameters->GetString(0);
  if (parameters != nullptr && parameters->GetCount() >= 2 && parameters->IsType(1, 1))
    mode = parameters->GetString(1);
  // A second start replaces the first implementation rather than leaking it.
  delete m_impl;
  m_impl = nullptr;
  if (mode != "playback") {
    m_impl = new CTazzleTaskImpl(level);
  } else {
    m_impl = new CTazzleTaskImpl(kPlaybackArgument);
    m_impl->PlaySolutionFile(level);
  }
  return true;
}

void CTazzleTask::Update() {
  if (m_impl == nullptr) return;
  m_impl->Update();
  // Requests are acted on here, after m_impl->Update has returned, since deleting the
  // implementation inside its own update would leave it running on freed memory.
  if (m_impl->WantsQuit()) {
    const std::string line = "Game::StartSubTask( Menu )";
    delete m_impl;
    m_impl = nullptr;
    // May delete this task: nothing of it is touched after the line.
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
    return;
  }
  if (m_impl->WantsEditorSwap()) {
    vemo::CParameterList request;
    request.PushString("Editor");
    request.PushString(m_impl->GetLevelFile());
    request.PushNumber(1);
    delete m_impl;
    m_impl = nullptr;
    if (g_subTaskSwitcher != nullptr) {
      g_subTaskSwitcher(&request);  // may delete this task
    } else {
      vemo::CLog::GetSingletonPtr()->Error()
          << "CTazzleTask - no manager to start the level editor" << std::endl;
    }
  }
}

void CTazzleTask::Exit() {
  delete m_impl;
  m_impl = nullptr;
}

void CTazzleTask::OnPause() {
  if (m_impl != nullptr) m_impl->RaisePause();
}

void CTazzleTask::OnResume() {
  if (m_impl != nullptr) m_impl->LowerPause();
}

bool CTazzleTask::ExecuteCommand(const std::string& line) {
  if (m_impl != nullptr) m_impl->ExecuteCommand(line);
  return true;
}

// ---------------------------------------------------------------------------
// The implementation.

using Impl = CTazzleTask::CTazzleTaskImpl;

Impl::CTazzleTaskImpl(const std::string& startArgument)
    : m_keyCommands(this), m_levelMap(new CTazzleLevelMap), m_movieBars(2) {
  vemo::SetRandomSeed(static_cast<double>(time(nullptr)));
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
  m_gameplay.SetCommandInterface(this);
  m_pauseCount = 0;
  if (Gameplay().mouseOnlyMenu != 0) m_openMenuButton.reset(new COpenMenuButton);
  m_levelMap->levelCallback = this;

  if (startArgument == kOpenMapArgument) {
    OpenMap("", false);
  } else if (startArgument == kPlaybackArgument) {
    m_playback = true;
    m_forcedLevelEnd = false;
  } else if (!startArgument.empty()) {
    StartLevel(startArgument);
  } else {
    GoToNextLevel();
  }
  // Starting a level has loaded the sprite already in LoadLevelFile; the map and playback starts
  // have not.
  if (m_blackHole.Get() == nullptr) LoadBlackHole();
}

Impl::~CTazzleTaskImpl() {
  m_levelMap->levelCallback = nullptr;
  vemo::CMouse::GetSingletonPtr()->ForgetMouseable(this);
}

void Impl::LoadBlackHole() {
  m_blackHole = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kBlackHoleSprite);
  m_blackHole->Resize(1024, 768);
  m_blackHole->SetUseCamera(false);
}

void Impl::Update() {
  if (!m_deferredLines.empty()) {
    std::vector<std::string> lines;
    // The waiting lines are swapped out before they run: ExecuteCommand may put a line back into
    // m_deferredLines, which would upset a loop over that same vector.
    lines.swap(m_deferredLines);
    for (const std::string& line : lines) ExecuteCommand(line);
  }
  m_levelMap->Update();
  if (m_levelMap->IsShown()) return;
  GetGameCameraAnimator()->Update();
  if (m_tutorialRunner.Get() != nullptr) {
    m_tutorialRunner->Update();
    if (m_tutorialRunner->IsDone()) m_tutorialRunner = nullptr;
  }
  // A pause holds back the gameplay and the end of the level; the camera animation, the tutorial
  // and the buttons go on.
  if (m_pauseCount == 0) {
    m_gameplay.Update();
    LevelEndStep();
  }
  if (m_openMenuButton) {
    m_openMenuButton->Update();
    if (m_openMenuButton->WasClicked()) RunConsoleCommand(Gameplay().mouseOnlyMenuExecute);
  }
  if (m_stopButton) {
    m_stopButton->Update();
    if (m_stopButton->WasClicked()) LevelFinished();
  }
}

// Lines are offered to the key commands first and go to the gameplay only when those do not know
// them. The answer is true in all cases, so it does not tell whether a line was understood.
bool Impl::ExecuteCommand(const std::string& line) {
  if (line == "Reset()" && m_playback) return true;
  // A reload inside the physics step (a playback's tick, a contact) would
  // free the world that is stepping: it waits for the next frame.
  if ((line == "Reset()" || line == "LoadNextLevel()") && m_gameplay.IsStepping()) {
    m_deferredLines.push_back(line);
    return true;
  }
  if (ExecuteKeyCommand(line)) return true;
  m_gameplay.ExecuteCommand(line);
  return true;
}

void Impl::OnMouseMove(int x, int y) {
  if (m_pauseCount != 0) return;
  const vemo::CVector2<int> point(x, y);
  // During playback neither the level nor the map follows the mouse, but the two buttons below
  // still do. A held mouse button also keeps the map from hearing of moves.
  if (!m_playback) {
    m_gameplay.OnMouseMove(point);
    if (!m_mouseHeld) m_levelMap->OnMouseMove(point);
  }
  const bool busy = GetMouseController()->IsBusy();
  if (m_openMenuButton && !busy) m_openMenuButton->OnMouseMove(point);
  if (m_stopButton && !busy) m_stopButton->OnMouseMove(point);
}

void Impl::OnMouseButtonDown(int button) {
  if (m_pauseCount != 0 || m_playback) return;
  m_gameplay.OnMouseButtonDown(button);
  m_mouseHeld = true;
}

void Impl::OnMouseButtonUp(int button) {
  if (m_pauseCount != 0 || m_playback) return;
  m_mouseHeld = false;
  m_gameplay.OnMouseButtonUp(button);
}

// ---------------------------------------------------------------------------
// The level flow.

void Impl::LoadLevelFile() {
  // Nothing is loaded under an open map, so a caller has to close it first, as LoadLevel does.
  if (m_levelMap->IsShown()) return;
  CGlobalOptions::GetSingletonPtr()->RestoreGameplayOptions();
  CTazzleLevelList::GetSingletonPtr()->LastPlayedLevel = m_levelFile;
  m_levelMap->starRecordingLevel = m_levelFile;
  m_levelMap->ShowStarCounter();
  if (m_blackHole.Get() == nullptr) LoadBlackHole();
  for (auto& bar : m_movieBars) bar = nullptr;
  vemo::CLog::GetSingletonPtr()->Debug() << "Loaded level: " << m_levelFile << std::endl;
  if (IPlayback* playback = m_gameplay.GetPlayback()) playback->OnLevelLoad();
  m_gameplay.LoadLevel(m_levelFile);
  // Clears the end state of the previous level: without this LevelFinished would return at once. A
  // zero deadline means that no win has been noticed yet, and the timer stands still until
  // LevelFinished resumes it.
  m_levelDone = false;
  m_levelEndDeadline = 0;
  m_endTimer.Reset();
  m_endTimer.Pause();
  m_playback = false;
  m_forcedLevelEnd = false;
  m_stopButton.reset();
  GetGameCameraAnimator()->Stop();
}

void Impl::StartLevel(const std::string& levelFile) {
  m_levelFile = levelFile;
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCurrentLevel(levelFile);
  list->LastPlayedLevel = levelFile;
  m_levelMap->starRecordingLevel = levelFile;
  // Slow drawing is switched on just for the load and off again after it, with the drawers halted
  // meanwhile; a duration of 0 leaves it off. The duration is read before LoadLevelFile restores
  // the options.
  const unsigned int duration = Gameplay().drawingAnimationDuration;
  SetSlowDrawing(duration != 0, static_cast<int>(duration));
  SetSlowDrawersRunning(false);
  LoadLevelFile();
  SetSlowDrawing(false, 2000);
  SetSlowDrawersRunning(true);
}

void Impl::GoToNextLevel() {
  // A playback does not count as completing a level: it goes back to the map at m_returnLevel, or
  // asks to quit when there is none, which CTazzleTask::Update carries out.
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
  const unsigned int duration = Gameplay().drawingAnimationDuration;
  SetSlowDrawing(duration != 0, static_cast<int>(duration));
  const std::string finishedLevel = m_levelFile;
  m_levelFile = CTazzleLevelList::GetSingletonPtr()->CompleteCurrentLevel();
  // Read before LoadLevelFile restores the gameplay options, so the setting in force during the
  // finished level decides.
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
    // Recording every level is a developer option; no recorder exists yet.
  }
  const std::string level =
      levelFile.empty() ? CTazzleLevelList::GetSingletonPtr()->LastPlayedLevel : levelFile;
  if (CPhysicsTask* physics = GetPhysicsTask()) physics->ClearLevel();
  m_levelMap->SetCurrentLevel(level);
  m_levelMap->Open(starWonAnimation);
  // Paired with LowerPause in LoadLevel and PlaySolution, which close the map. An unpaired call
  // would leave the gameplay paused.
  RaisePause();
}

void Impl::LevelFinished() {
  // A second call would restart the timer and the fade, putting off the move to the next level.
  if (m_levelDone) return;
  m_levelDone = true;
  m_endTimer.Reset();
  m_endTimer.Resume();
  // LevelEndStep goes no further without a win or this flag, so a stopped playback needs it to
  // move on.
  if (m_playback) m_forcedLevelEnd = true;
  vemo::CLog::GetSingletonPtr()->Debug() << "Level finished: " << m_levelFile << std::endl;
  FadeToBlack(kFadeOutLength);
}

// With a wait of 2000 ms and a win first seen at 10000, the deadline is 12000; from then on
// LevelFinished runs as soon as the star counter is idle, and the next level follows once the end
// timer has passed 1000, at about 13000 if nothing delayed it. An end forced without a win leaves
// the deadline at 0, so there is no wait.
void Impl::LevelEndStep() {
  CPhysicsTask* physics = GetPhysicsTask();
  const bool won = physics != nullptr && physics->IsLevelComplete();
  if (!won && !m_forcedLevelEnd) return;
  const unsigned int now = vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
  if (m_levelEndDeadline == 0 && won)
    m_levelEndDeadline = now + Gameplay().waitBeforeLoadingNextLevel;
  if (!m_levelDone && !m_levelMap->IsStarCounterBusy() && now >= m_levelEndDeadline)
    LevelFinished();
  if (m_levelDone && m_endTimer.GetMilliseconds() > kFadeOutLength) {
    // This either loads a level, which clears m_levelDone, or opens the map, after which Update
    // returns before reaching this step, so a finished level is not completed twice.
    GoToNextLevel();
    FadeFromBlack(kFadeInLength);
  }
}

void Impl::LoadLevel(const std::string& levelFile) {
  // Releases the pause taken by OpenMap. The map must be closed before StartLevel, because
  // LoadLevelFile does nothing while it is shown.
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
  list->LastPlayedLevel = levelFile;
  m_levelMap->starRecordingLevel = levelFile;
  // No solution player exists yet: the map opens again at the level.
  vemo::CLog::GetSingletonPtr()->Error()
      << "CTazzleTask - solutions cannot be played back yet: " << solutionFile << std::endl;
  OpenMap(levelFile, false);
  FadeFromBlack(kFadeInLength);
}

void Impl::PlaySolutionFile(const std::string& solutionFile) {
  m_levelFile.clear();
  CTazzleLevelList* list = CTazzleLevelList::GetSingletonPtr();
  list->SetCurrentLevel("");
  list->LastPlayedLevel.clear();
  m_levelMap->starRecordingLevel.clear();
  // No solution player exists yet: the playback ends before it began, and
  // the map opens.
  vemo::CLog::GetSingletonPtr()->Error()
      << "CTazzleTask - solutions cannot be played back yet: " << solutionFile << std::endl;
  m_playback = false;
  m_forcedLevelEnd = false;
  m_levelDone = false;
  m_levelEndDeadline = 0;
  m_endTimer.Reset();
  m_endTimer.Pause();
  OpenMap("", false);
}

// ---------------------------------------------------------------------------
// The key commands.

bool Impl::CKeyCommands::Execute(const std::string& line) {
  // False is returned just for lines not listed here, which ExecuteCommand then passes to the
  // gameplay. A listed line with an empty branch still answers true and so goes no further.
  CTazzleTaskImpl& game = *m_owner;
  if (line == "Reset()") {
    game.LoadLevelFile();
    if (game.m_tutorialRunner.Get() != nullptr) game.m_tutorialRunner->OnResetLevel();
  } else if (line == "LoadNextLevel()") {
    game.LevelFinished();
  } else if (line == "SaveLevel()") {
    if (CPhysicsTask* physics = game.GetPhysicsTask()) physics->SaveLevelToFile(kScratchLevel);
  } else if (line == "LoadLevel()") {
    if (CPhysicsTask* physics = game.GetPhysicsTask()) physics->LoadLevel(kScratchLevel);
  } else if (line == "EscPressed()") {
    // The in-game menu comes later; the tutorial still hears of the key.
    if (game.m_tutorialRunner.Get() != nullptr) game.m_tutorialRunner->OnAccessMenu();
  } else if (line == "CheatAllStars()") {
    CTazzleLevelList::GetSingletonPtr()->CheatAllStars();
  } else if (line == "TogglePhysicsCollisions()") {
    bool& wireframes =
        CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions;
    wireframes = !wireframes;
  } else if (line == "AddAGamePin()") {
    // Player pins come with the pin objects; the line is taken meanwhile.
  } else if (line == "DebugExplosion()") {
  } else if (line == "SwapToBetweenEditorAndGame()") {
    // Only a flag is set, since the swap deletes the implementation that is running this line;
    // CTazzleTask::Update acts on it once the frame's update is over.
    game.m_editorSwapRequest = true;
  } else if (line == "ClearUserDrawnMaps()") {
    game.m_levelMap->ReloadMapDrawings();
  } else {
    return false;
  }
  return true;
}

}  // namespace tazzle
