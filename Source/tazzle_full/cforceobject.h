// CForceObject: an arrow placed by the level designer, a start point and a
// direction in world metres whose length is its strength; a wall pin inside
// its area marks where a constant force of direction x 40 acts. Owned by the
// physics task's force-object list.
//
// This form holds the arrow only; it has no sprite and no area yet, so it
// never finds a point inside itself.
#pragma once

#include "Common/rbMath.h"

namespace tazzle {

class CForceObject {
 public:
  CForceObject() = default;

  bool IsInside(const rbVec2& point) const {
    (void)point;
    return false;
  }
  rbVec2 GetForce() const { return rbVec2(direction.x * 40.0f, direction.y * 40.0f); }

  rbVec2 direction = rbVec2(0.0f, -5.0f);
  rbVec2 position = rbVec2(0.0f, 0.0f);
};

}  // namespace tazzle
