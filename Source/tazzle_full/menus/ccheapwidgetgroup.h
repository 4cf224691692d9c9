// CCheapWidgetGroup: the light sprite buttons of one screen (main menu, level
// map, editor toolbars), owned here in the order they were added, which is
// also the order of the hover test; the one hovered and the one pressed; and
// the list of running simple animations the buttons start. A
// CCheapMouseController drives a group once per frame.
//
// What a caller must know: the group owns its widgets and its animations;
// remove a widget with RemoveWidget (it clears hovered and pressed) rather
// than deleting it. Delete the controller before the group. Main thread only.
#pragma once

#include <vector>

#include "tazzle_full/presentation/simpleanimations.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {
class CSprite;
}

namespace tazzle {

class CCheapWidget;

class CCheapWidgetGroup {
 public:
  CCheapWidgetGroup() = default;
  // Deletes the widgets, then the animations.
  ~CCheapWidgetGroup();

  CCheapWidgetGroup(const CCheapWidgetGroup&) = delete;
  CCheapWidgetGroup& operator=(const CCheapWidgetGroup&) = delete;

  // A new widget with its defaults, showing the sprite (when the handle holds
  // one) and putting its animations into the group's list; the group owns it.
  CCheapWidget* AddWidget(const vemo::CSmartPtr<vemo::CSprite>& sprite);
  // Takes the widget out (the last one fills its place), clears hovered and
  // pressed when they name it, and deletes it.
  void RemoveWidget(CCheapWidget* widget);
  // The pointer is at `point` (in the space of the hit tests): the hovered
  // widget that no longer holds it is left; the pressed one is dragged along
  // (a draggable one under the pointer while the button is held, and on the
  // first move after the press wherever it ends) and told
  // whether the pointer is still on it; with none hovered, the first widget
  // under the pointer becomes hovered. Drag handlers may remove widgets.
  void UpdateHover(const vemo::CVector2<float>& point);

  std::vector<CCheapWidget*> widgets;
  CCheapWidget* hovered = nullptr;
  CCheapWidget* pressed = nullptr;
  SimpleUpdatableList animations;
  // In the space of the hit tests (the scene when the controller maps through
  // the camera).
  vemo::CVector2<float> mousePosition;
  // The pressed widget's sprite corner minus the mouse position at the press.
  vemo::CVector2<float> grabOffset;
  bool buttonHeld = false;
  // A move has come since the pressed widget was pressed.
  bool movedSincePress = false;
  // The clock of the animation steps.
  vemo::CTimer timer;
};

}  // namespace tazzle
