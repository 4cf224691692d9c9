// The level editor's five toolbars, light sprite buttons of the panel's
// button group (CEditorToolbars owns the group, the toolbars and the stop
// window, and moves them):
//   basic     wall pins (the pin head pressed on is the type), the ball, stars
//   drawing   the draw, move and rope tools; the current tool's button shows
//             its selected look
//   advanced  game pins, a rocket and a force arrow; hides below the others
//   play      starts the simulation
//   menu      sends "Game::EscPressed()", which opens the editor's menu
// Every button under a toolbar acts on the level only through the editor's
// command set, which the editor sets after the panel is built; while it is
// null the handlers do nothing.
//
// What a caller must know:
// - The buttons live in scene pixels; their sprites come from
//   "data/gfx/editor/" and stand where the sprite files place them.
// - The buttons belong to the group: a toolbar only points at them, and its
//   slot holder cuts its connections when it goes.
// Main thread only.
#pragma once

#include <string>

#include "vemo/utils/math/vector2.h"
#include "vemo/utils/signalslot/slotholder.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CCheapWidget;
class CCheapWidgetGroup;
class ILevelEditorCommandSet;

// Shows the button's look for its selected flag and whether the pointer is
// over it.
void UpdateButtonHighlight(CCheapWidget* button);

// The wall pin type (1 to 3) of a press on the pins button at (x, y): the
// nearest of its three pin heads.
int WallPinTypeAt(int x, int y);

class CEditorBasicToolbar {
 public:
  explicit CEditorBasicToolbar(CCheapWidgetGroup* group);
  ~CEditorBasicToolbar();
  CEditorBasicToolbar(const CEditorBasicToolbar&) = delete;
  CEditorBasicToolbar& operator=(const CEditorBasicToolbar&) = delete;

  void ConnectButtons();
  void OnPinsPressed(int x, int y);
  void OnBallDragged(int x, int y);
  void OnStarDragged(int x, int y);
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CCheapWidgetGroup* group;
  vemo::CSmartPtr<vemo::CSprite> background;
  CCheapWidget* pinsButton = nullptr;
  CCheapWidget* ballButton = nullptr;
  CCheapWidget* starButton = nullptr;
  ILevelEditorCommandSet* commandSet = nullptr;
};

class CEditorDrawingToolbar {
 public:
  enum Tool { kDraw = 0, kMove = 1, kRope = 2 };

  explicit CEditorDrawingToolbar(CCheapWidgetGroup* group);
  ~CEditorDrawingToolbar();
  CEditorDrawingToolbar(const CEditorDrawingToolbar&) = delete;
  CEditorDrawingToolbar& operator=(const CEditorDrawingToolbar&) = delete;

  void ConnectButtons();
  void OnDrawClicked(int id);
  void OnMoveClicked(int id);
  void OnRopeClicked(int id);
  // Hands the current tool to the command set (when there is one) and shows
  // it on the buttons.
  void Refresh();
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CCheapWidgetGroup* group;
  vemo::CSmartPtr<vemo::CSprite> background;
  CCheapWidget* drawButton = nullptr;
  CCheapWidget* moveButton = nullptr;
  CCheapWidget* ropeButton = nullptr;
  int currentTool = kDraw;
  ILevelEditorCommandSet* commandSet = nullptr;
};

class CEditorAdvancedToolbar {
 public:
  // The game pin the user pins button drags out, and the object files of the
  // rocket and force buttons.
  static constexpr int kGamePinNumber = 1;
  static constexpr const char* kRocketFile = "data/editor/objects/rocket.xml";
  static constexpr const char* kForceFile = "data/editor/objects/force.xml";
  // Where the toolbar stands when shown, and how far it hides below.
  static constexpr int kShownY = 772;
  static constexpr int kHiddenDrop = 100;

  explicit CEditorAdvancedToolbar(CCheapWidgetGroup* group);
  ~CEditorAdvancedToolbar();
  CEditorAdvancedToolbar(const CEditorAdvancedToolbar&) = delete;
  CEditorAdvancedToolbar& operator=(const CEditorAdvancedToolbar&) = delete;

  void ConnectButtons();
  void OnUserPinsPressed(int x, int y);
  void OnRocketPressed(int x, int y);
  void OnForcePressed(int x, int y);
  // Moves the background and the three buttons by the difference to the
  // last applied position (the help texts stay).
  void MoveTo(int x, int y);
  bool Contains(int x, int y) const;
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CCheapWidgetGroup* group;
  vemo::CSmartPtr<vemo::CSprite> background;
  CCheapWidget* userPinsButton = nullptr;
  CCheapWidget* rocketButton = nullptr;
  CCheapWidget* forceButton = nullptr;
  int rectX = 0, rectY = kShownY, rectW = 0, rectH = 0;
  int appliedX = 0, appliedY = kShownY;
  vemo::CVector2<float> current;
  vemo::CVector2<float> target;
  ILevelEditorCommandSet* commandSet = nullptr;
};

class CEditorPlayToolbar {
 public:
  explicit CEditorPlayToolbar(CCheapWidgetGroup* group);
  ~CEditorPlayToolbar();
  CEditorPlayToolbar(const CEditorPlayToolbar&) = delete;
  CEditorPlayToolbar& operator=(const CEditorPlayToolbar&) = delete;

  void OnPlayClicked(int id);
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CCheapWidgetGroup* group;
  vemo::CSmartPtr<vemo::CSprite> background;
  CCheapWidget* playButton = nullptr;
  ILevelEditorCommandSet* commandSet = nullptr;
};

class CEditorMenuToolbar {
 public:
  explicit CEditorMenuToolbar(CCheapWidgetGroup* group);
  CEditorMenuToolbar(const CEditorMenuToolbar&) = delete;
  CEditorMenuToolbar& operator=(const CEditorMenuToolbar&) = delete;

  void OnMenuClicked(int id);
  vemo::CSlotHolder& GetSlotHolder() { return slotHolder; }

  vemo::CSlotHolder slotHolder;
  CCheapWidgetGroup* group;
  CCheapWidget* menuButton = nullptr;
  ILevelEditorCommandSet* commandSet = nullptr;
};

// The sprite files of the toolbars.
inline constexpr const char* kEditorGfxFolder = "data/gfx/editor/";

}  // namespace tazzle
