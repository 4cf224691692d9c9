// CTazzleTask::CTazzleTaskImpl::CGameMenu: the in-game menu of the game task
// (its frame and buttons in ctazzletaskmenus.cpp).
#pragma once

#include <vector>

#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace tazzle {

class CMainMenuWidget;

using Impl = CTazzleTask::CTazzleTaskImpl;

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

}  // namespace tazzle
