// IMouseHardware: the platform's cursor and input-grab services. The
// platform's event task installs itself in the event bridge while it runs;
// the bridge forwards cursor requests to it and drops them while none is
// installed. Cursor types 0 to 9: none, arrow, cross, text, hand, busy,
// resize horizontal, vertical, diagonal 1, diagonal 2.
#pragma once

namespace vemo {

class IMouseHardware {
 public:
  virtual ~IMouseHardware() = default;

  virtual void ShowCursor() = 0;
  virtual void HideCursor() = 0;
  virtual void SetCursor(int cursorType) = 0;
  virtual void GrabInput(bool on) = 0;
};

}  // namespace vemo
