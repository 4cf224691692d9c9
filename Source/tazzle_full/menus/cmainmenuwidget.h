// CMainMenuWidget: the one widget behind the game's five menus of large text
// buttons: the main menu and the pause menus of a game, of a playback, of
// the level editor and of the level map. A builder fills ten button slots
// (each a toolkit push button with a look file under data/gfx/ui/ and a
// localised text) and, for a pause menu, a background and a title. The slots
// are public for the owner to connect its own click handlers; the widget
// connects two itself: Options (slot 8) runs "Game::OpenPopUp(popup_options)"
// and Clear maps (slot 9) deletes the player's own island drawings and
// reloads the map.
//
//   slot  main          game           playback       editor        map
//   0     Continue*     Close          Close          Close         -
//   1     New game      -              -              -             -
//   2     -             End level**    End playback** Load level    Close
//   3     Level editor  -              -              -             -
//   4     Quit          Quit to menu   Quit to menu   Quit to menu  Quit to menu
//   5     -             Restart level  -              Clear level   -
//   6     -             -              -              Save level    -
//   7     -             -              -              Upload level  -
//   8     Options       Options        Options        Options       Options
//   9     -             -              -              -             Clear maps
//   *  only when asked for; ** only with one star or more.
//
// What a caller must know:
//  - Button rectangles are screen rectangles of the 1024 x 768 layout, not
//    relative to the widget; moving the widget moves them all.
//  - A pause menu starts 768 pixels above its place and comes down by 0.35
//    of the remaining way per Update step (steps at least 16 ms apart on the
//    widget's timer) until the squared distance is 0.1 or less; SlideOut
//    aims 768 pixels above where the widget stands. The widget never reports
//    the end of a slide and never deletes itself.
//  - Without a widget sprite source (tests) the buttons have no sprites and
//    still hit-test and click.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/ui/widget.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace vemo::ui {
class CButtonWidget;
}

namespace tazzle {

class CMainMenuWidget : public vemo::ui::CWidget {
 public:
  static constexpr int kSlotCount = 10;
  // How far a pause menu slides in and out.
  static constexpr int kSlideDistance = 768;

  enum Kind { kNone, kMainMenu, kGameMenu, kPlaybackMenu, kEditorMenu, kMapMenu };

  CMainMenuWidget(vemo::ui::CWidget* parent, const vemo::CRect<int>& rect, const std::string& name,
                  bool pauseMenu);
  ~CMainMenuWidget() override;

  void CreateMainMenu(bool withContinue);
  void CreateGameMenu();
  void CreatePlaybackMenu();
  void CreateEditorMenu();
  void CreateMapMenu();

  void SlideIn();
  void SlideOut();
  // One easing step.
  void Update();
  // The highest sprite z of slots 0 to 7 and of the decor, never below -50.
  int GetTopZ() const;

  // The slots, filled by the builders (null where a menu has no button).
  vemo::ui::CButtonWidget* buttons[kSlotCount] = {};
  // The pause menus' background and title.
  std::vector<vemo::ui::CButtonWidget*> decor;

  Kind GetKind() const { return m_kind; }
  bool IsPauseMenu() const { return m_pauseMenu; }
  bool IsSlidingOut() const { return m_slidingOut; }
  vemo::CVector2<float> GetTargetPosition() const { return m_target; }
  vemo::CVector2<float> GetCurrentPosition() const { return m_current; }

  // The buttons by role, for the in-game menu's owner.
  vemo::ui::CButtonWidget* GetCloseButton() const { return buttons[m_kind == kMapMenu ? 2 : 0]; }
  vemo::ui::CButtonWidget* GetRestartButton() const { return buttons[5]; }
  // End level, or end playback in the playback menu.
  vemo::ui::CButtonWidget* GetEndLevelButton() const {
    return m_kind == kGameMenu || m_kind == kPlaybackMenu ? buttons[2] : nullptr;
  }
  vemo::ui::CButtonWidget* GetQuitButton() const { return buttons[4]; }
  vemo::ui::CButtonWidget* GetOptionsButton() const { return buttons[8]; }
  vemo::ui::CButtonWidget* GetClearMapsButton() const { return buttons[9]; }
  // The text keys of the buttons, in the order they were made.
  const std::vector<std::string>& GetButtonKeys() const { return m_keys; }

 private:
  struct CButtonSpec {
    int slot;
    int x, y, w, h;
    const char* look;
    const char* key;
  };
  vemo::ui::CButtonWidget* MakeButton(const CButtonSpec& spec);
  void MakeButtons(const std::vector<CButtonSpec>& specs);
  void MakePauseDecor();
  // Sets the texts of the filled slots.
  void SetTexts(const std::vector<CButtonSpec>& specs);
  void ConnectCommonButtons();
  void Finish(Kind kind, const std::vector<CButtonSpec>& specs, bool slide);

  vemo::CVector2<float> m_target{0.0f, 0.0f};
  vemo::CVector2<float> m_current{0.0f, 0.0f};
  vemo::CTimer m_slideTimer;
  bool m_pauseMenu;
  Kind m_kind = kNone;
  bool m_slidingOut = false;
  std::vector<std::string> m_keys;
};

// The click handlers the widget connects itself.
void OpenOptionsPopUp();
void ClearUserDrawnMaps();
// Maps a widget's rectangle (and its sprite's size) through the game camera,
// while the widgets are not in screen coordinates; nothing for null.
void PlaceWidgetUnderCamera(vemo::ui::CWidget* widget);
// Sprite fades: in from 0 to 255 over 2000 ms, out to 0 over 1200 ms.
void FadeInSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite);
void FadeOutSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite);

}  // namespace tazzle
