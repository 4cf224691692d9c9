// CMainMenuWidget: the button column of the in-game menu, made of the widget
// toolkit's push buttons. It covers its parent (the desktop) and holds one
// panel, centred on the screen, with one button under the other: paper
// buttons with the game's ink font, a warmer look while the pointer is over
// one. Create*Menu builds one of the three button sets:
//   game      Close, Restart level, End level, Options, Quit to menu
//   playback  Close, End playback, Options, Quit to menu
//   map       Close, Options, Clear maps, Quit to menu
// The close, restart, end-level (or end-playback) and quit buttons are
// exposed for their owner to connect to (null when the set has none). The
// options and clear-maps buttons are the widget's own; they show their
// texts and do nothing yet.
//
// What a caller must know:
//  - Update is the slide step, once per animation step (about 17 ms): the
//    panel moves a fifth of its remaining way to its target, at least one
//    pixel. A new widget slides down into place from above the screen;
//    SlideOut sends it 768 pixels up, off the screen.
//  - The buttons are children of the panel and die with the widget; a click
//    signal may be emitted while the widget slides.
//  - Without a widget sprite source (tests) the buttons have no sprites and
//    still hit-test and click.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/ui/widget.h"

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CMainMenuWidget : public vemo::ui::CWidget {
 public:
  // The size of a button and the space between two, in pixels.
  static constexpr int kButtonWidth = 320;
  static constexpr int kButtonHeight = 56;
  static constexpr int kButtonGap = 14;
  // How far the widget slides in and out.
  static constexpr int kSlideDistance = 768;

  CMainMenuWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect, const std::string& name,
                  int value);
  ~CMainMenuWidget() override;

  void CreateGameMenu();
  void CreatePlaybackMenu();
  void CreateMapMenu();

  // The slide step.
  void Update();
  void SlideOut();
  bool IsSliding() const;
  bool IsSlidingOut() const { return m_slidingOut; }

  vemo::ui::CButtonWidget* GetCloseButton() const { return m_closeButton; }
  vemo::ui::CButtonWidget* GetRestartButton() const { return m_restartButton; }
  // End level, or end playback in the playback set.
  vemo::ui::CButtonWidget* GetEndLevelButton() const { return m_endLevelButton; }
  vemo::ui::CButtonWidget* GetQuitButton() const { return m_quitButton; }
  vemo::ui::CButtonWidget* GetOptionsButton() const { return m_optionsButton; }
  vemo::ui::CButtonWidget* GetClearMapsButton() const { return m_clearMapsButton; }
  // The text keys of the buttons of the current set, top first.
  const std::vector<std::string>& GetButtonKeys() const { return m_keys; }
  vemo::ui::CWidget* GetPanel() const { return m_panel; }
  int GetValue() const { return m_value; }
  // The panel's top in its resting place.
  int GetRestingTop() const { return m_restingTop; }

 private:
  // Drops the current set and lays out a panel for `keys`; returns the
  // buttons in the order of the keys.
  std::vector<vemo::ui::CButtonWidget*> BuildButtons(const std::vector<std::string>& keys);
  void OnOptionsClicked();
  void OnClearMapsClicked();

  int m_value;
  vemo::ui::CWidget* m_panel = nullptr;
  vemo::ui::CButtonWidget* m_closeButton = nullptr;
  vemo::ui::CButtonWidget* m_restartButton = nullptr;
  vemo::ui::CButtonWidget* m_endLevelButton = nullptr;
  vemo::ui::CButtonWidget* m_quitButton = nullptr;
  vemo::ui::CButtonWidget* m_optionsButton = nullptr;
  vemo::ui::CButtonWidget* m_clearMapsButton = nullptr;
  std::vector<std::string> m_keys;
  int m_restingTop = 0;
  int m_targetTop = 0;
  bool m_slidingOut = false;
};

}  // namespace tazzle
