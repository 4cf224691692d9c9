// COpenMenuButton: the on-screen menu button of a mouse-only setup, a tab at
// the top right of the game screen that opens the in-game menu. It exists
// (has a widget) only while the gameplay option mouseOnlyMenu is not 0. With
// mouseOnlyMenu 1 it rests at y -28, so 56 of its 84 pixels show, and comes
// fully down to y 0 while the mouse is in (889, -28, 116, 72); with another
// non-zero value it rests above the screen and comes down only under the
// mouse. The first slide goes from (889, -100) to (886, -28). Hide sends it
// up while the menu is open; Show writes "Show called: " and its resting y.
// Owned by the game task, which steps it and polls WasClicked every frame;
// see CSlidingButton for the motion. Main thread only.
#pragma once

#include "tazzle_full/menus/cslidingbutton.h"

namespace tazzle {

class COpenMenuButton : public CSlidingButton {
 public:
  using CMenuButtonWidget = CSlidingButtonWidget;

  COpenMenuButton();
};

}  // namespace tazzle
