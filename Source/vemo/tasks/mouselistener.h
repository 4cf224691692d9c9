// IMouseListener: receives raw mouse events from the event bridge: a move in
// internal screen coordinates followed by the same move as a relative step,
// and button presses and releases as masks (buttons 1 to 5 are 1, 2, 4, 8,
// 16). The destructor unregisters the listener.
#pragma once

namespace vemo {

class IMouseListener {
 public:
  virtual ~IMouseListener();

  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseMoveRelative(int dx, int dy);
  virtual void OnMouseButtonDown(int buttonMask) = 0;
  virtual void OnMouseButtonUp(int buttonMask) = 0;
};

}  // namespace vemo
