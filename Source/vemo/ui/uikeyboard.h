// IKeyboard: the keyboard as the widgets see it. The UI task tells it of
// every key going down or up before the key's ui event is sent.
#pragma once

namespace vemo::ui {

class IKeyboard {
 public:
  virtual ~IKeyboard() = default;

  virtual void OnKeyDown(int keyCode) = 0;
  virtual void OnKeyUp(int keyCode) = 0;
};

}  // namespace vemo::ui
