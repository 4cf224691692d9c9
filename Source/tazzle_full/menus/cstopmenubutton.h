// CStopMenuButton: the on-screen button at the bottom right that ends a test
// play started from the level editor. It rests at y 718, showing 50 of its
// 107 pixels, and rises to y 662 while the mouse is in (824, 662, 159, 107);
// its hidden and resting heights are equal, so Hide only stops the rise.
// Owned by the game task, which steps it and polls WasClicked every frame;
// see CSlidingButton for the motion. Main thread only.
#pragma once

#include "tazzle_full/menus/cslidingbutton.h"

namespace tazzle {

class CStopMenuButton : public CSlidingButton {
 public:
  using CStopButtonWidget = CSlidingButtonWidget;

  CStopMenuButton();
};

}  // namespace tazzle
