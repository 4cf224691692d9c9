// CEditorMenu: the level editor's pause menu, opened by "EscPressed()" while
// editing. A full-screen backdrop fades in to alpha 175 with four fader
// layers whose transparency drifts at random, over the game's menu widget
// in its editor form (close, clear, load, save, upload, options, quit).
// Choosing an action starts the closing: the widget slides away, the layers
// fade out, the action runs on the first closing frame, and 1500 ms after the
// closing began the menu is done (quit: the screen fades to black and the
// editor is left after 1400 ms).
//
// What a caller must know:
// - The editor task owns the menu, steps it once per frame with Update and
//   freezes the editor while it exists; Update's answer says when to leave
//   or to delete the menu.
// - Buttons and StartClosing do nothing while the menu is closing, so an
//   action is chosen at most once per menu.
// - Load and save ask the installed file dialog; a cancelled dialog leaves
//   the menu open.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CLevelEditor;
class CMainMenuWidget;

class CEditorMenu {
 public:
  enum Result { kOpen, kLeaveToMenu, kFinished };
  static constexpr int kBackdropAlpha = 175;
  static constexpr int kFaderSteps = 64;
  static constexpr unsigned kQuitMs = 1400;
  static constexpr unsigned kCloseMs = 1500;

  explicit CEditorMenu(CLevelEditor* editor);
  ~CEditorMenu();
  CEditorMenu(const CEditorMenu&) = delete;
  CEditorMenu& operator=(const CEditorMenu&) = delete;

  Result Update();
  void StartClosing();
  bool IsClosing() const { return closing; }

  void OnClose();
  void OnClearLevel();
  void OnLoadLevel();
  void OnSaveLevel();
  void OnUploadLevel();
  void OnQuitToMenu();
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> faders;
  std::vector<int> faderTargets;
  vemo::CSmartPtr<vemo::CSprite> backdrop;
  vemo::CTimer stepTimer;
  unsigned stepInterval = 17;
  int stepCounter = 0;
  CMainMenuWidget* menuWidget = nullptr;
  vemo::CTimer closeTimer;
  bool closing = false;
  unsigned closeStart = 0;
  bool clearLevel = false;
  bool loadLevel = false;
  bool saveLevel = false;
  bool uploadLevel = false;
  bool quitToMenu = false;
  std::string openFileName;
  std::string saveFileName;

 private:
  void NewFaderTargets();
  CLevelEditor* m_editor;
};

}  // namespace tazzle
