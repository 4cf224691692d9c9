// The game task's menus: the in-game menu (ctazzletaskmenu.h) and the
// load-level screen.
#include <algorithm>
#include <ctime>
#include <memory>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/gameplay/ctazzletask.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/gameplay/ctazzletaskmenu.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/menus/cloadlevelwidget.h"
#include "tazzle_full/menus/cmainmenuwidget.h"
#include "tazzle_full/menus/copenmenubutton.h"
#include "tazzle_full/menus/cstopmenubutton.h"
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

// The game sound of a menu button.
constexpr int kMenuClickSound = 3;
// The load-level screen: the fade to black that brings it, how long after
// the start of that fade (and of its own closing fade) it is made (and
// deleted), and the fade back in either time.
constexpr unsigned int kLoadScreenFadeOut = 1400;
constexpr unsigned int kLoadScreenSwap = 1451;
constexpr unsigned int kLoadScreenFadeIn = 1500;

}  // namespace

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
  // The map with no menu over it is all the frame steps: it says when.
  if (!m_menu && m_levelMap->IsShown()) {
    if (!m_deferredLines.empty() || m_watchingSlowDrawing || m_loadScreen != nullptr)
      return kEvery;
    return std::max(m_levelMap->MillisecondsUntilWork(), kEvery);
  }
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
  // The star counter of the level goes behind the darkening with the level.
  if (CStarCounter* counter = m_levelMap->GetStarCounter())
    counter->PlaceBehindMenu(m_menu != nullptr);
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

}  // namespace tazzle
