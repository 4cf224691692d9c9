// CVemoToUiKeyboard: the UI task's view of the keyboard for the widgets. The
// widgets read nothing from it yet, so both notifications do nothing.
#pragma once

#include "vemo/ui/uikeyboard.h"

namespace vemo {

class CVemoToUiKeyboard : public ui::IKeyboard {
 public:
  void OnKeyDown(int keyCode) override;
  void OnKeyUp(int keyCode) override;
};

}  // namespace vemo
