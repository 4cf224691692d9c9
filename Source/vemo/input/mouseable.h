// IMouseable: an object that takes mouse events from the mouse state object
// (CMouse, vemo/input/mouse.h). It registers itself there, either for every
// event (CMouse::AddGlobalMouseable) or for events while the pointer is inside
// its GetRect (CMouse::AddMouseable, nearest first until one blocks).
// Button arguments are masks: 1, 2, 4, 8, 16 for buttons 1 to 5 (1 is the
// left button). GetZ plays no part in the dispatch.
//
// The destructor takes the object out of both lists of CMouse and out of its
// pressed, hovered and current-target records, so a mouseable may be deleted
// at any time, even from inside one of its own handlers.
#pragma once

#include "vemo/utils/rect/rect.h"

namespace vemo {

class IMouseable {
 public:
  virtual ~IMouseable();

  virtual void OnMouseMove(int x, int y) = 0;
  virtual void OnMouseMoveRelative(int dx, int dy) = 0;
  virtual void OnMouseLeave(int x, int y) = 0;
  virtual void OnMouseButtonDown(int button) = 0;
  virtual void OnMouseButtonUp(int button) = 0;
  virtual bool IsBlocking() = 0;
  // The screen rectangle of the hit tests, asked anew at every test.
  virtual CRect<int> GetRect() = 0;
  virtual int GetZ() = 0;
};

}  // namespace vemo
