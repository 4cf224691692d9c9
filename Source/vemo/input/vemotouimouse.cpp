/*
 * Holds the mouse state that the widgets read, as plain fields written by MoveTo, PressButton and
 * ReleaseButton. Cursor requests change nothing here and go straight to the event bridge.
 */
#include "vemo/input/vemotouimouse.h"

#include "vemo/tasks/eventbridge.h"

namespace vemo {

CVector2<int> CVemoToUiMouse::GetPosition() const {
  return CVector2<int>(myX, myY);
}

CVector2<int> CVemoToUiMouse::GetMovement() const {
  return CVector2<int>(myPreviousX - myX, myPreviousY - myY);
}

unsigned int CVemoToUiMouse::GetButtons() const {
  return myButtons;
}

void CVemoToUiMouse::HideCursor() {
  CEventBridge::GetSingletonPtr()->HideCursor();
}
void CVemoToUiMouse::ShowCursor() {
  CEventBridge::GetSingletonPtr()->ShowCursor();
}
void CVemoToUiMouse::SetCursor(int cursorType) {
  CEventBridge::GetSingletonPtr()->SetCursor(cursorType);
}

// The old position must be saved before it is overwritten.
void CVemoToUiMouse::MoveTo(int x, int y) {
  myPreviousX = myX;
  myPreviousY = myY;
  myX = x;
  myY = y;
}

void CVemoToUiMouse::PressButton(int buttonMask) {
  myButtons |= static_cast<unsigned int>(buttonMask);
}

// Clears only the given bits: 3 with mask 1 released leaves 2.
void CVemoToUiMouse::ReleaseButton(int buttonMask) {
  myButtons &= ~static_cast<unsigned int>(buttonMask);
}

}  // namespace vemo
