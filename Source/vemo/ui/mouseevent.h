// CMouseEvent: a move, press, release, leave or enter of the pointer. The
// position is the engine's (internal screen resolution); the widget dispatch
// maps it through the camera while widgets do not use screen coordinates.
// In a press or release `buttons` holds the one button's bit, in a move the
// bits of every held button (1, 2, 4, 8, 16 for buttons 1 to 5); a leave or
// enter copies it from the event that caused it.
#pragma once

#include "vemo/ui/event.h"

namespace vemo::ui {

class IMouse;

class CMouseEvent : public IEvent {
 public:
  CMouseEvent(int type, int x, int y, int buttons, IMouse* mouse)
      : IEvent(type), x(x), y(y), buttons(buttons), mouse(mouse) {}

  int x;
  int y;
  int buttons;
  // The UI mouse; not owned, null only in events made without one.
  IMouse* mouse;
};

}  // namespace vemo::ui
