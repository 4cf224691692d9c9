// CFocusEvent: the focus arriving or leaving. A focus request (type
// event_focus_gained with the press position) travels down the widget tree
// until a widget that takes focus events accepts it and sets `handled`;
// events that only tell a widget of its new state carry the position (0, 0).
#pragma once

#include "vemo/ui/event.h"

namespace vemo::ui {

class CFocusEvent : public IEvent {
 public:
  explicit CFocusEvent(int type, int x = 0, int y = 0) : IEvent(type), x(x), y(y) {}

  bool handled = false;
  int x;
  int y;
};

}  // namespace vemo::ui
