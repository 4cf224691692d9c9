#include "tazzle_full/gameplay/ctazzletask.h"

#include <algorithm>
#include <ctime>
#include <memory>

#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/ccamera.h"
#include "tazzle_full/presentation/ccameraanimator.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "tazzle_full/playback/cplaybackrecorder.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/playback/iplayback.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/menus/cloadlevelwidget.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/menus/copenmenubutton.h"
#include "tazzle_full/menus/cstopmenubutton.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/errorbox.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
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

vemo::CTaskPlugFactory::RegisterMaker<CTazzleTask> s_gameTaskMaker("game");

SubTaskSwitcher g_subTaskSwitcher = nullptr;

const char kOpenMapArgument[] = "?open_map?";
const char kPlaybackArgument[] = "?playback?";
const char kBlackHoleSprite[] = "data/gfx/black_hole.xml";
const char kScratchLevel[] = "temp/temp_crap.xml";
const char kGamePinSprite[] = "data/gfx/game_pin_01.xml";
// After a finished level the screen is black for this long before the game
// moves on, in milliseconds of the end timer.
constexpr unsigned int kFadeOutLength = 1000;
constexpr unsigned int kFadeInLength = 3000;
// The game sound of a menu button.
constexpr int kMenuClickSound = 3;
// The load-level screen: the fade to black that brings it, how long after
// the start of that fade (and of its own closing fade) it is made (and
// deleted), and the fade back in either time.
constexpr unsigned int kLoadScreenFadeOut = 1400;
constexpr unsigned int kLoadScreenSwap = 1451;
constexpr unsigned int kLoadScreenFadeIn = 1500;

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
    // Every player starts on the map, at the level played last (a new
    // player's is the first level's box).
    OpenMap("", false);
  } else if (startArgument == kPlaybackArgument) {
    m_playback = true;
    m_forcedLevelEnd = false;
  } else if (!startArgument.empty()) {
    StartLevel(startArgument);
  } else {
    GoToNextLevel();
  }
  if (m_blackHole.Get() == nullptr) LoadBlackHole();
}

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
// The in-game menu: the buttons over four slowly drifting images and an
// overlay that darkens the paused level. The overlay and the images keep
// their strengths as sprites of their own, hidden: one picture mixed from
// them darkens the level, so a frame blends one layer over the window, not
// five. It opens at once; a button (or Esc)
// slides it up and fades the images out, a restart runs in the next frame,
// the end-level and quit actions after the screen has faded to black, and
// the menu goes 800 ms after closing began.

class Impl::CGameMenu : public vemo::CSlotHolder {
 public:
  enum Kind { kGameMenu, kPlaybackMenu, kMapMenu };

  // What the frame asks of the game task.
  enum Action { kNothing, kRemove };

  CGameMenu(CTazzleTaskImpl* game, Kind kind);
  ~CGameMenu();

  CGameMenu(const CGameMenu&) = delete;
  CGameMenu& operator=(const CGameMenu&) = delete;

  // One frame; kRemove once the menu is to go.
  Action Update();
  // Until the next animation step is due.
  unsigned int MillisecondsUntilStep();

  void OnCloseClicked();
  void OnRestartClicked();
  void OnEndLevelClicked();
  void OnQuitToMenuClicked();
  void StartClosing();

  bool IsClosing() const { return m_closing; }
  CMainMenuWidget* GetWidget() const { return m_widget; }
  vemo::CSprite* GetOverlay() const { return m_overlay.Get(); }

 private:
  static constexpr int kFaderCount = 4;
  static constexpr int kCycleSteps = 65;
  static constexpr int kMaxFaderAlpha = 96;
  static constexpr int kMaxOverlayAlpha = 175;
  static constexpr unsigned int kActionDelay = 700;
  static constexpr unsigned int kRemovalDelay = 800;
  static constexpr unsigned int kActionFade = 700;
  static constexpr unsigned int kMapFadeIn = 1000;

  vemo::CSmartPtr<vemo::CSprite> LoadFullScreen(const char* fileName, int z);
  void DrawTargets();
  void AnimationStep();

  CTazzleTaskImpl* m_game;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> m_faders;
  std::vector<int> m_targets;
  vemo::CSmartPtr<vemo::CSprite> m_overlay;
  vemo::CTimer m_stepTimer;
  int m_stepInterval = 17;
  int m_stepCounter = 0;
  CMainMenuWidget* m_widget = nullptr;
  vemo::CTimer m_menuTimer;
  bool m_closing = false;
  unsigned int m_closingStart = 0;
  bool m_restartRequest = false;
  bool m_endLevelRequest = false;
  bool m_quitRequest = false;
};

Impl::CGameMenu::CGameMenu(CTazzleTaskImpl* game, Kind kind) : m_game(game) {
  static const char* const kFaderFiles[kFaderCount] = {
      "data/gfx/title_fader_02.png", "data/gfx/title_fader_03.png", "data/gfx/title_fader_04.png",
      "data/gfx/title_fader_05.png"};
  static const char kOverlayFile[] = "data/gfx/title_fader_00.png";
  for (const char* file : kFaderFiles) m_faders.push_back(LoadFullScreen(file, 26));
  m_overlay = LoadFullScreen(kOverlayFile, 27);
  m_targets.assign(kFaderCount, 0);
  DrawTargets();

  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  // Without the UI task nobody has sized the desktop: it gets the size the
  // UI task would give it, so that the buttons are laid out on the screen.
  if (desktop->GetRect().w <= 0 || desktop->GetRect().h <= 0) {
    const vemo::ui::CUiSettings& settings = vemo::ui::GetUiSettings();
    desktop->ResizeXY(settings.defaultDesktopWidth, settings.defaultDesktopHeight);
  }
  m_widget = new CMainMenuWidget(desktop, desktop->GetRect(), "mainmenu Window", 1);
  if (kind == kGameMenu) m_widget->CreateGameMenu();
  if (kind == kPlaybackMenu) m_widget->CreatePlaybackMenu();
  if (kind == kMapMenu) m_widget->CreateMapMenu();
  // Only the buttons the set has are connected.
  if (vemo::ui::CButtonWidget* b = m_widget->GetRestartButton())
    b->onClick.Connect(this, &CGameMenu::OnRestartClicked, *this);
  if (vemo::ui::CButtonWidget* b = m_widget->GetCloseButton())
    b->onClick.Connect(this, &CGameMenu::OnCloseClicked, *this);
  if (vemo::ui::CButtonWidget* b = m_widget->GetEndLevelButton())
    b->onClick.Connect(this, &CGameMenu::OnEndLevelClicked, *this);
  if (vemo::ui::CButtonWidget* b = m_widget->GetQuitButton())
    b->onClick.Connect(this, &CGameMenu::OnQuitToMenuClicked, *this);

  CMouseCursor::GetSingletonPtr()->PushCursor(CMouseCursor::kNormalArrow);
}

Impl::CGameMenu::~CGameMenu() {
  // The desktop deletes its whole tree when the UI ends first; the widget
  // is then gone already.
  if (vemo::ui::CDesktopWidget::HasInstance()) {
    const auto& children = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren();
    if (std::find(children.begin(), children.end(), m_widget) != children.end()) delete m_widget;
  }
  m_widget = nullptr;
  if (CMouseCursor::HasInstance())
    CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kNormalArrow);
}

vemo::CSmartPtr<vemo::CSprite> Impl::CGameMenu::LoadFullScreen(const char* fileName, int z) {
  vemo::CSmartPtr<vemo::CSprite> sprite(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(fileName));
  sprite->Resize(1024, 768);
  sprite->SetZ(z);
  sprite->SetAlpha(0);
  sprite->SetUseCamera(false);
  return sprite;
}

void Impl::CGameMenu::DrawTargets() {
  for (int& target : m_targets) target = vemo::RandomInt(0, kMaxFaderAlpha);
}

void Impl::CGameMenu::StartClosing() {
  m_closing = true;
  m_closingStart = m_menuTimer.GetMilliseconds();
  for (int& target : m_targets) target = 0;
  m_widget->SlideOut();
}

void Impl::CGameMenu::OnCloseClicked() {
  PlaySoundEffectById(kMenuClickSound);
  if (!m_closing) StartClosing();
}

void Impl::CGameMenu::OnRestartClicked() {
  PlaySoundEffectById(kMenuClickSound);
  if (m_closing) return;
  m_restartRequest = true;
  StartClosing();
}

void Impl::CGameMenu::OnEndLevelClicked() {
  PlaySoundEffectById(kMenuClickSound);
  // Taken also while the menu already slides out.
  if (m_endLevelRequest) return;
  m_endLevelRequest = true;
  FadeToBlack(kActionFade);
  if (!m_closing) StartClosing();
}

void Impl::CGameMenu::OnQuitToMenuClicked() {
  PlaySoundEffectById(kMenuClickSound);
  if (m_closing) return;
  RunConsoleCommand("Audio::StopMusicFadeOut( 1000 );");
  m_quitRequest = true;
  FadeToBlack(kActionFade);
  StartClosing();
}

void Impl::CGameMenu::AnimationStep() {
  m_widget->Update();
  m_stepTimer.Reset();
  const float divisor = static_cast<float>(kCycleSteps - m_stepCounter);
  for (int i = 0; i < kFaderCount; ++i) {
    const int alpha = m_faders[i]->GetAlpha();
    const int next = alpha + static_cast<int>(static_cast<float>(m_targets[i] - alpha) / divisor);
    m_faders[i]->SetAlpha(static_cast<unsigned char>(std::clamp(next, 0, 255)));
  }
  const int overlay = m_overlay->GetAlpha();
  if (m_closing) {
    if (overlay != 0) m_overlay->SetAlpha(static_cast<unsigned char>(std::max(overlay - 2, 0)));
  } else if (overlay < kMaxOverlayAlpha) {
    m_overlay->SetAlpha(static_cast<unsigned char>(overlay + 1));
  }
  ++m_stepCounter;
  if (m_stepCounter > kCycleSteps - 1) {
    m_stepCounter = 0;
    if (!m_closing) DrawTargets();
  }
}

unsigned int Impl::CGameMenu::MillisecondsUntilStep() {
  // A step runs when the timer shows more than the interval.
  const unsigned int due = static_cast<unsigned int>(m_stepInterval) + 1;
  const unsigned int elapsed = m_stepTimer.GetMilliseconds();
  return elapsed >= due ? 0 : due - elapsed;
}

Impl::CGameMenu::Action Impl::CGameMenu::Update() {
  if (m_stepTimer.GetMilliseconds() > static_cast<unsigned int>(m_stepInterval)) AnimationStep();
  if (!m_closing) return kNothing;

  const unsigned int t = m_menuTimer.GetMilliseconds() - m_closingStart;
  if (m_restartRequest) {
    m_restartRequest = false;
    m_game->LoadLevelFile();
  } else if (m_endLevelRequest && t > kActionDelay) {
    m_endLevelRequest = false;
    m_game->OpenMap(m_game->GetLevelFile(), false);
    FadeFromBlack(kMapFadeIn);
  } else if (m_quitRequest && t > kActionDelay) {
    m_quitRequest = false;
    m_game->m_quitRequest = true;
  }
  return t > kRemovalDelay ? kRemove : kNothing;
}

unsigned int Impl::MillisecondsUntilWork() const {
  constexpr unsigned int kEvery = vemo::CTask::kEveryMillisecond;
  // An open menu over a level that stands still: the frame runs the menu's
  // step, the camera, the tutorial's timing and the two on-screen buttons'
  // slides. While none of them but the menu's step and the tutorial's has
  // anything to do, the loop is woken for the first of those two.
  if (!m_menu || m_menu->IsClosing() || m_pauseCount == 0) return kEvery;
  if (!m_deferredLines.empty() || m_watchingSlowDrawing || m_loadScreen != nullptr ||
      m_levelMap->IsShown() || m_playback)
    return kEvery;
  if (!GetGameCameraAnimator()->IsFinished()) return kEvery;
  if ((m_openMenuButton && !m_openMenuButton->IsSettled()) ||
      (m_stopButton && !m_stopButton->IsSettled()))
    return kEvery;
  unsigned int wait = m_menu->MillisecondsUntilStep();
  if (ITutorialRunner* tutorial = m_tutorialRunner.Get())
    wait = std::min(wait, tutorial->MillisecondsUntilWork());
  return std::max(wait, kEvery);
}

void Impl::OpenMenu() {
  // A second menu would take a second pause that only one removal gives back:
  // the open menu stays.
  if (m_menu) return;
  // A won level goes on to its end: a menu now would hold it and offer a
  // restart that throws the win away.
  if (IsWinHeld()) return;
  RaisePause();
  CGameMenu::Kind kind = CGameMenu::kGameMenu;
  if (m_levelMap->IsShown()) {
    kind = CGameMenu::kMapMenu;
    m_levelMap->SetDrawingEnabled(false);
  }
  if (m_playback) kind = CGameMenu::kPlaybackMenu;
  m_menu.reset(new CGameMenu(this, kind));
  PlaceTutorialPage();
  vemo::CLog::GetSingletonPtr()->Debug() << "Menu opened" << std::endl;
  if (m_openMenuButton) m_openMenuButton->Hide();
  if (m_stopButton) m_stopButton->Hide();
}

void Impl::PlaceTutorialPage() {
  // Behind the menu's darkening (z 26) and its widgets.
  constexpr int kBehindMenuZ = 28;
  ITutorialRunner* tutorial = m_tutorialRunner.Get();
  vemo::CSprite* page = tutorial != nullptr ? tutorial->GetPageSprite() : nullptr;
  if (page == nullptr) return;
  if (m_menu) {
    if (page->GetZ() == kBehindMenuZ) return;
    m_tutorialPageZ = page->GetZ();
    page->SetZ(kBehindMenuZ);
  } else if (page->GetZ() == kBehindMenuZ) {
    page->SetZ(m_tutorialPageZ);
  }
}

void Impl::ToggleMenu() {
  if (!m_menu && IsWinHeld()) return;
  if (m_menu) {
    // Esc closes the menu as its close button does, without the click.
    if (!m_menu->IsClosing()) m_menu->StartClosing();
    if (m_levelMap->IsShown()) m_levelMap->SetDrawingEnabled(true);
  } else {
    OpenMenu();
  }
  if (m_tutorialRunner.Get() != nullptr) m_tutorialRunner->OnAccessMenu();
}

void Impl::MenuFrame() {
  if (m_menu->Update() != CGameMenu::kRemove) return;
  if (m_openMenuButton) m_openMenuButton->Show();
  if (m_stopButton) m_stopButton->Show();
  if (m_levelMap->IsShown()) m_levelMap->SetDrawingEnabled(true);
  m_menu.reset();
  LowerPause();
  vemo::CLog::GetSingletonPtr()->Debug() << "Menu closed" << std::endl;
}

bool Impl::IsMenuClosing() const {
  return m_menu && m_menu->IsClosing();
}

CMainMenuWidget* Impl::GetMenuWidget() const {
  return m_menu ? m_menu->GetWidget() : nullptr;
}

vemo::CSprite* Impl::GetMenuOverlay() const {
  return m_menu ? m_menu->GetOverlay() : nullptr;
}

// ---------------------------------------------------------------------------
// The level flow.

void Impl::LoadLevelFile() {
  if (m_levelMap->IsShown()) return;
  CGlobalOptions::GetSingletonPtr()->RestoreGameplayOptions();
  CTazzleLevelList::GetSingletonPtr()->LastPlayedLevel = m_levelFile;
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
  list->LastPlayedLevel = levelFile;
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
  const std::string level =
      levelFile.empty() ? CTazzleLevelList::GetSingletonPtr()->LastPlayedLevel : levelFile;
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
  list->LastPlayedLevel = levelFile;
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

// ---------------------------------------------------------------------------
// The load-level screen.

void Impl::OpenLoadLevelScreen() {
  const char* refusal = nullptr;
  if (IsLoadLevelScreenActive())
    refusal = "already open";
  else if (m_menu)
    refusal = "the menu is open";
  else if (m_levelMap->IsShown())
    refusal = "the map is shown";
  else if (m_playback)
    refusal = "a solution plays back";
  else if (m_levelDone || IsWinHeld())
    refusal = "the level is finishing";
  if (refusal != nullptr) {
    vemo::CLog::GetSingletonPtr()->Debug()
        << "Load-level screen not opened: " << refusal << std::endl;
    return;
  }
  // The level stands still, and takes no mouse, until the screen has gone.
  RaisePause();
  m_loadScreenPending = true;
  m_loadScreenChoice = 0;
  m_loadScreenTimer.Reset();
  m_loadScreenTimer.Resume();
  FadeToBlack(kLoadScreenFadeOut);
  vemo::CLog::GetSingletonPtr()->Debug() << "Load-level screen: fading out the level" << std::endl;
}

void Impl::CloseLoadLevelScreen() {
  if (m_loadScreen != nullptr) {
    m_loadScreen->Close();
  } else if (m_loadScreenPending) {
    // Left before it came up: the level fades back in.
    m_loadScreenPending = false;
    FadeFromBlack(kLoadScreenFadeIn);
    LowerPause();
  }
}

void Impl::OnLoadLevelChosen(int position) {
  // The screen still takes clicks while it fades out: the first pick holds.
  if (m_loadScreen == nullptr || m_loadScreen->closing) return;
  m_loadScreenChoice = position;
  vemo::CLog::GetSingletonPtr()->Debug()
      << "Load-level screen: level " << position << " chosen" << std::endl;
  m_loadScreen->Close();
}

void Impl::LoadLevelScreenFrame() {
  if (m_loadScreenPending && m_loadScreenTimer.GetMilliseconds() >= kLoadScreenSwap) {
    m_loadScreenPending = false;
    vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
    if (desktop->GetRect().w <= 0 || desktop->GetRect().h <= 0) {
      const vemo::ui::CUiSettings& settings = vemo::ui::GetUiSettings();
      desktop->ResizeXY(settings.defaultDesktopWidth, settings.defaultDesktopHeight);
    }
    m_loadScreen =
        new CLoadLevelWidget(desktop, vemo::CRect<int>(0, 0, 1024, 768), "loadgame Window");
    m_loadScreen->LevelChosen.Connect(this, &Impl::OnLoadLevelChosen);
    FadeFromBlack(kLoadScreenFadeIn);
    CMouseCursor::GetSingletonPtr()->PushCursor(CMouseCursor::kNormalArrow);
    // A tutorial's picture lies in front of every widget: it goes while
    // the screen shows.
    ITutorialRunner* tutorial = m_tutorialRunner.Get();
    m_hiddenTutorialPicture = tutorial != nullptr ? tutorial->GetPageSprite() : nullptr;
    if (m_hiddenTutorialPicture != nullptr) m_hiddenTutorialPicture->SetVisible(false);
    vemo::CLog::GetSingletonPtr()->Debug() << "Load-level screen shown" << std::endl;
    return;
  }
  if (m_loadScreen == nullptr || !m_loadScreen->closing) return;
  const int sinceClose =
      static_cast<int>(m_loadScreen->timer.GetMilliseconds()) - m_loadScreen->closeStart;
  if (sinceClose < static_cast<int>(kLoadScreenSwap)) return;
  DeleteLoadLevelScreen();
  // The tutorial was not stepped meanwhile: its picture is the same one.
  if (m_hiddenTutorialPicture != nullptr) m_hiddenTutorialPicture->SetVisible(true);
  m_hiddenTutorialPicture = nullptr;
  FadeFromBlack(kLoadScreenFadeIn);
  LowerPause();
  vemo::CLog::GetSingletonPtr()->Debug() << "Load-level screen closed" << std::endl;
  const int choice = m_loadScreenChoice;
  m_loadScreenChoice = 0;
  if (choice <= 0) return;
  const std::string level = CTazzleLevelList::GetSingletonPtr()->GetLevelFilename(choice);
  if (level.empty()) {
    vemo::CLog::GetSingletonPtr()->Warning()
        << "Load-level screen: no level at position " << choice << std::endl;
    return;
  }
  StartLevel(level);
}

void Impl::DeleteLoadLevelScreen() {
  // The desktop deletes its whole tree when the UI ends first; the screen
  // is then gone already.
  if (vemo::ui::CDesktopWidget::HasInstance()) {
    const auto& children = vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren();
    if (std::find(children.begin(), children.end(), m_loadScreen) != children.end())
      delete m_loadScreen;
  }
  m_loadScreen = nullptr;
  if (CMouseCursor::HasInstance())
    CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kNormalArrow);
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
  const vemo::CVector2<float> point = CCamera::GetSingletonPtr()->ScreenToWorld(pixel);
  const rbVec2 world(point.x, point.y);
  vemo::CSmartPtr<vemo::CSprite> sprite(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(kGamePinSprite));
  physics->AddUserPin(world, sprite, false);
}

bool Impl::CKeyCommands::Execute(const std::string& line) {
  CTazzleTaskImpl& game = *m_owner;
  if (line == "Reset()") {
    // A won level is left only by its end: a reset, also before the level
    // is declared finished (the last star still flying to the counter),
    // would throw the win away.
    if (game.IsWinHeld()) return true;
    game.LoadLevelFile();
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
    bool& wireframes =
        CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions;
    wireframes = !wireframes;
  } else if (line == "AddAGamePin()") {
    game.AddGamePinUnderMouse();
  } else if (line == "DebugExplosion()") {
  } else if (line == "SwapToBetweenEditorAndGame()") {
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
