// CMouseableImpl: an IMouseable that does nothing: empty handlers, not
// blocking, the rectangle (0, 0, 0, 0) and z 0. It registers itself nowhere;
// each class built on it adds itself to CMouse as it needs.
#pragma once

#include "vemo/input/mouseable.h"

namespace vemo {

class CMouseableImpl : public IMouseable {
 public:
  void OnMouseMove(int, int) override {}
  void OnMouseMoveRelative(int, int) override {}
  void OnMouseLeave(int, int) override {}
  void OnMouseButtonDown(int) override {}
  void OnMouseButtonUp(int) override {}
  bool IsBlocking() override { return false; }
  CRect<int> GetRect() override { return CRect<int>(); }
  int GetZ() override { return 0; }
};

}  // namespace vemo
