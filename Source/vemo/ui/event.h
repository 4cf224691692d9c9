// IEvent: the base of the small records through which the widget toolkit
// talks to its widgets. The UI task makes mouse and key events from the
// engine's input, the widget dispatch makes leave and enter events, and the
// desktop and the focus operations make focus events; receivers tell them
// apart by the type number. Events live on their sender's stack for one call:
// no receiver keeps one.
#pragma once

namespace vemo::ui {

class IEvent {
 public:
  // The event-type numbers; 0 and numbers above 9 are never sent.
  enum event_type {
    event_mouse_move = 1,
    event_mouse_leave = 2,
    event_mouse_enter = 3,
    event_mouse_button_down = 4,
    event_mouse_button_up = 5,
    event_key_down = 6,
    event_key_up = 7,
    event_focus_gained = 8,
    event_focus_lost = 9,
  };

  explicit IEvent(int type) : type(type) {}
  virtual ~IEvent() = default;

  int type;
};

}  // namespace vemo::ui
