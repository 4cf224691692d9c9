// IMouse: the mouse as the widgets see it. Every ui mouse event carries one;
// the UI task's CVemoToUiMouse is the implementation. The cursor operations
// reach the platform's mouse hardware and do nothing while there is none.
#pragma once

#include "vemo/utils/math/vector2.h"

namespace vemo::ui {

class IMouse {
 public:
  virtual ~IMouse() = default;

  virtual CVector2<int> GetPosition() const = 0;
  // The previous position minus the current one.
  virtual CVector2<int> GetMovement() const = 0;
  // The held buttons: 1, 2, 4, 8, 16 for buttons 1 to 5.
  virtual unsigned int GetButtons() const = 0;
  virtual void HideCursor() = 0;
  virtual void ShowCursor() = 0;
  // A cursor type 0 to 9 (1 the arrow, 6 to 9 the resize cursors).
  virtual void SetCursor(int cursorType) = 0;
};

}  // namespace vemo::ui
