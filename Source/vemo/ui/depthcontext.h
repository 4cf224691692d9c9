// CDepthContext: a record shared by the widgets of one screen. Its base z is
// added to every widget depth to give the widget sprite's z; a widget made
// in a context whose screen-coordinate flag is set draws its sprite without
// the camera. Widgets point at a context and never own it; the default
// context (GetDefaultDepthContext) lives until program exit.
#pragma once

namespace vemo::ui {

struct CDepthContext {
  int baseZ = 0;
  bool screenCoordinates = true;
};

// Made on the first call with the screen-coordinate flag of that moment.
CDepthContext* GetDefaultDepthContext();

}  // namespace vemo::ui
