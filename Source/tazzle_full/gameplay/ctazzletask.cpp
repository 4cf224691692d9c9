/*
 * Runs the playable game as one task: a thin outer task owns a single implementation object, and
 * that object holds the level, the map, the menus and the buttons. The start parameters decide
 * whether the implementation opens the map, plays a recording, loads a level or goes to the next
 * one. Each frame the outer update drives the implementation, then looks at its two leave requests
 * and deletes it before control passes to the menu or the editor. Console lines run through a
 * chain of guards, then the key commands, then the gameplay object. Mouse events reach the
 * implementation directly, because it adds itself to the global mouse.
 */
#include "tazzle_full/gameplay/ctazzletask.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/gameplay/ctazzletaskmenu.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/cloadlevelwidget.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/menus/copenmenubutton.h"
#include "tazzle_full/menus/cstopmenubutton.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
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

// Constructing this static object registers the task under "game", the name the factory makes it
// by.
vemo::CTaskPlugFactory::RegisterMaker<CTazzleTask> s_gameTaskMaker("game");

// Null until SetSubTaskSwitcher is called; an editor swap without a switcher ends in an error line
// in the log.
SubTaskSwitcher g_subTaskSwitcher = nullptr;

// These two values share the start argument with level file names, so the constructor compares
// against them before it takes the text for a level.
const char kOpenMapArgument[] = "?open_map?";
const char kPlaybackArgument[] = "?playback?";
const char kBlackHoleSprite[] = "data/gfx/black_hole.xml";
// SaveLevel() writes this path and LoadLevel() reads it, so the two commands must keep using the
// same one.
const char kScratchLevel[] = "temp/temp_crap.xml";
const char kGamePinSprite[] = "data/gfx/game_pin_01.xml";

// The options singleton and its gameplay options must exist before the first call, as both are
// dereferenced directly.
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

// Exit() or a leave request in Update() may have deleted the implementation already; the pointer
// is then null and the delete does nothing.
CTazzleTask::~CTazzleTask() {
  delete m_impl;
  m_impl = nullptr;
}

bool CTazzleTask::Init() {
  return InitWithParameters(nullptr);
}

// Parameter 0 is the level, parameter 1 the mode; one that is absent or of another type stays
// empty. So ("a.xml") starts that level, ("a.xml", "playback") plays a.xml as a solution, and no
// parameters at all lead to GoToNextLevel().
bool CTazzleTask::InitWithParameters(vemo::CParameterList* parameters) {
  std::string level;
  std::string mode;
  if (parameters != nullptr && parameters->GetCount() >= 1 && parameters->IsType(0, 1))
    level = parameters->GetString(0);
  if (parameters != nullptr && parameters->GetCount() >= 2 && parameters->IsType(1, 1))
    mode = parameters->GetString(1);
  // A second start replaces the first implementation rather than leaking it.
  delete m_impl;
  // Cleared before the new object is built, so an exception from its constructor can't leave a
  // dangling pointer for the destructor to delete again.
  m_impl = nullptr;
  if (mode != "playback") {
    m_impl = new CTazzleTaskImpl(level);
  } else {
    // With this argument the constructor starts no level; the solution file is handed over once
    // the object is complete.
    m_impl = new CTazzleTaskImpl(kPlaybackArgument);
    m_impl->PlaySolutionFile(level);
  }
  return true;
}

void CTazzleTask::Update() {
  if (m_impl == nullptr) return;
  m_impl->Update();
  // Quit is looked at first and returns, so it wins when both requests are raised in the same
  // frame.
  if (m_impl->WantsQuit()) {
    const std::string line = "Game::StartSubTask( Menu )";
    delete m_impl;
    m_impl = nullptr;
    // May delete this task: nothing of it is touched after the line.
    vemo::CApplicationFactory::GetSingletonPtr()->GetConsole()->Execute(line, false);
    return;
  }
  if (m_impl->WantsEditorSwap()) {
    // The level file name is read into the request while the implementation still exists; after
    // the delete below it could not be asked for.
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

unsigned int CTazzleTask::MillisecondsUntilWork() const {
  return m_impl != nullptr ? m_impl->MillisecondsUntilWork() : kEveryMillisecond;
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

// Answers true even without an implementation, in which case the line is simply dropped.
bool CTazzleTask::ExecuteCommand(const std::string& line) {
  if (m_impl != nullptr) m_impl->ExecuteCommand(line);
  return true;
}

// ---------------------------------------------------------------------------
// The implementation.

using Impl = CTazzleTask::CTazzleTaskImpl;

// The mouse, the command interface and the map callback are connected before the start argument is
// acted on, so a map or level opened there already finds them in place.
Impl::CTazzleTaskImpl(const std::string& startArgument)
    : m_keyCommands(this), m_levelMap(new CTazzleLevelMap), m_movieBars(2) {
  // The clock counts whole seconds, so two implementations built within the same second get the
  // same seed.
  vemo::SetRandomSeed(static_cast<double>(time(nullptr)));
  vemo::CMouse::GetSingletonPtr()->AddGlobalMouseable(this);
  m_gameplay.SetCommandInterface(this);
  m_pauseCount = 0;
  if (Gameplay().mouseOnlyMenu != 0) m_openMenuButton.reset(new COpenMenuButton);
  m_levelMap->levelCallback = this;

  if (startArgument == kOpenMapArgument) {
    // Every player starts on the map, at the level played last (a new
    // player's is the first level's box).
    OpenMap("", false);
  } else if (startArgument == kPlaybackArgument) {
    // While this is set, Reset() is ignored and the player's mouse moves and buttons are kept from
    // the level.
    m_playback = true;
    m_forcedLevelEnd = false;
  } else if (!startArgument.empty()) {
    StartLevel(startArgument);
  } else {
    GoToNextLevel();
  }
  if (m_blackHole.Get() == nullptr) LoadBlackHole();
}

// The map and the global mouse hold plain pointers to this object. Both are cleared in the body,
// which runs before the members are destroyed, so neither can call into a half-destroyed object.
Impl::~CTazzleTaskImpl() {
  if (m_loadScreen != nullptr) DeleteLoadLevelScreen();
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
    // The lines are moved out first: one that is deferred again while this loop runs lands in the
    // emptied member and waits for the next frame, instead of growing the vector being walked.
    std::vector<std::string> lines;
    lines.swap(m_deferredLines);
    for (const std::string& line : lines) ExecuteCommand(line);
  }
  if (m_watchingSlowDrawing && !IsSlowDrawingRunning()) {
    m_watchingSlowDrawing = false;
    vemo::CLog::GetSingletonPtr()->Debug() << "Level drawings done" << std::endl;
  }
  LoadLevelScreenFrame();
  if (m_menu) {
    MenuFrame();
  } else {
    // Visibility is asked after the map's own update. While the map is shown, the camera,
    // tutorial, level and buttons below all stand still.
    m_levelMap->Update();
    if (m_levelMap->IsShown()) return;
  }
  GetGameCameraAnimator()->Update();
  // The level's tutorial waits behind the load-level screen.
  if (m_tutorialRunner.Get() != nullptr && m_loadScreen == nullptr) {
    m_tutorialRunner->Update();
    if (m_tutorialRunner->IsDone()) ReleaseTutorial();
  }
  PlaceTutorialPage();
  // A pause stops only the level and the check for its end; the camera, tutorial and buttons go
  // on.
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

// The order of the guards matters: playback, load-level screen, physics step, key commands, and
// last the gameplay object. The answer is true whether or not anything knew the line.
bool Impl::ExecuteCommand(const std::string& line) {
  if (line == "Reset()" && m_playback) return true;
  // The load-level screen has the keys of the level behind it: Esc leaves
  // the screen, and the level is neither reloaded nor ended meanwhile.
  if (IsLoadLevelScreenActive()) {
    if (line == "EscPressed()") {
      CloseLoadLevelScreen();
      return true;
    }
    if (line == "Reset()" || line == "LoadNextLevel()" || line == "LoadLevelScreen()") return true;
  }
  // A reload inside the physics step (a playback's tick, a contact) would
  // free the world that is stepping: it waits for the next frame.
  if ((line == "Reset()" || line == "LoadNextLevel()") && m_gameplay.IsStepping()) {
    // Update() sends the line through this method again, so the guards above are checked afresh
    // against the state of that later frame.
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
  if (!m_playback) {
    m_gameplay.OnMouseMove(point);
    // The map gets no moves while a press that reached the level is still held.
    if (!m_mouseHeld) m_levelMap->OnMouseMove(point);
  }
  const bool busy = GetMouseController()->IsBusy();
  if (m_openMenuButton && !busy) m_openMenuButton->OnMouseMove(point);
  if (m_stopButton && !busy) m_stopButton->OnMouseMove(point);
}

void Impl::OnMouseButtonDown(int button) {
  if (m_pauseCount != 0 || m_playback) return;
  m_gameplay.OnMouseButtonDown(button);
  // Set only for a press that was passed to the level, which is how the release handler knows
  // whether the level is owed a release.
  m_mouseHeld = true;
}

void Impl::OnMouseButtonUp(int button) {
  if (m_playback) return;
  // A release while paused still ends a press that reached the level (Esc in
  // the middle of a stroke), or the pencil would go on drawing with no button
  // held once the pause ends. A press made while paused never reached the
  // level, and neither does its release.
  if (m_pauseCount != 0 && !m_mouseHeld) return;
  m_mouseHeld = false;
  m_gameplay.OnMouseButtonUp(button);
}

// ---------------------------------------------------------------------------
// The key commands.

void Impl::AddGamePinUnderMouse() {
  CPhysicsTask* physics = GetPhysicsTask();
  CMouseController* controller = GetMouseController();
  if (physics == nullptr || controller == nullptr) return;
  const vemo::CVector2<float> mouse = controller->GetMousePosition();
  // Whole scene pixels, cut toward zero, into world metres.
  const vemo::CVector2<float> pixel(static_cast<float>(static_cast<int>(mouse.x)),
                                    static_cast<float>(static_cast<int>(mouse.y)));
  // For example, a mouse at (310.8, -2.6) is converted as pixel (310, -2).
  const vemo::CVector2<float> point = CCamera::GetSingletonPtr()->ScreenToWorld(pixel);
  const rbVec2 world(point.x, point.y);
  vemo::CSmartPtr<vemo::CSprite> sprite(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kGamePinSprite));
  physics->AddUserPin(world, sprite, false);
}

// Matches the whole line exactly, brackets included. True means the line is used up, even when
// nothing happened, as for a reset during a held win or a save without a physics task; false lets
// the caller pass it on to the gameplay object.
bool Impl::CKeyCommands::Execute(const std::string& line) {
  CTazzleTaskImpl& game = *m_owner;
  if (line == "Reset()") {
    // A won level is left only by its end: a reset, also before the level
    // is declared finished (the last star still flying to the counter),
    // would throw the win away.
    if (game.IsWinHeld()) return true;
    game.LoadLevelFile();
    // The tutorial is told after the reload, so it reacts to the fresh level and not to the old
    // one.
    if (game.m_tutorialRunner.Get() != nullptr) game.m_tutorialRunner->OnResetLevel();
  } else if (line == "LoadNextLevel()") {
    game.LevelFinished();
  } else if (line == "SaveLevel()") {
    if (CPhysicsTask* physics = game.GetPhysicsTask()) physics->SaveLevelToFile(kScratchLevel);
  } else if (line == "LoadLevel()") {
    if (CPhysicsTask* physics = game.GetPhysicsTask()) physics->LoadLevel(kScratchLevel);
  } else if (line == "EscPressed()") {
    game.ToggleMenu();
  } else if (line == "CheatAllStars()") {
    CTazzleLevelList::GetSingletonPtr()->CheatAllStars();
  } else if (line == "TogglePhysicsCollisions()") {
    // A reference, so the flip changes the shared debug option itself and not a copy.
    bool& wireframes =
        CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions;
    wireframes = !wireframes;
  } else if (line == "AddAGamePin()") {
    game.AddGamePinUnderMouse();
  } else if (line == "DebugExplosion()") {
  } else if (line == "SwapToBetweenEditorAndGame()") {
    // Only a flag is raised, because the swap deletes the implementation whose command is still
    // running here; the outer task does it after the frame's update.
    game.m_editorSwapRequest = true;
  } else if (line == "ClearUserDrawnMaps()") {
    game.m_levelMap->ReloadMapDrawings();
  } else if (line == "LoadLevelScreen()") {
    game.OpenLoadLevelScreen();
  } else {
    return false;
  }
  return true;
}

}  // namespace tazzle
