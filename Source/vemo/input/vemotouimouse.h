// CVemoToUiMouse: the UI task's view of the mouse for the widgets: the
// position of the last move, the one before it, and the held buttons, as the
// UI task writes them from the event bridge's mouse events. The cursor
// requests go to the event bridge, which hands them to the platform's mouse
// hardware (nothing happens while none is installed). Main thread only.
#pragma once

#include "vemo/ui/uimouse.h"

namespace vemo {

class CVemoToUiMouse : public ui::IMouse {
 public:
  CVemoToUiMouse() = default;

  CVector2<int> GetPosition() const override;
  CVector2<int> GetMovement() const override;
  unsigned int GetButtons() const override;
  void HideCursor() override;
  void ShowCursor() override;
  void SetCursor(int cursorType) override;

  // The current position becomes the previous one.
  void MoveTo(int x, int y);
  void PressButton(int buttonMask);
  void ReleaseButton(int buttonMask);

 private:
  unsigned int myButtons = 0;
  int myX = 0;
  int myY = 0;
  int myPreviousX = 0;
  int myPreviousY = 0;
};

}  // namespace vemo
