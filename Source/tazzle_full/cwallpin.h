// CWallPin: a pin placed by the level designer at a world point. When the
// level's pins are rebuilt it nails the bodies under it together, or to the
// background, with revolute joints that carry the pin as their user data; the
// physics update then moves the pin with the first anchor of such a joint.
//
// The pin lists its joints but does not own them: the world does, and the
// destructor leaves them alone. Positions are world metres (y down), kept in
// step with a scene-pixel position. Main thread only.
#pragma once

#include <vector>

#include "Common/rbMath.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbJoint;

namespace tazzle {

class CWallPin {
 public:
  // Radius from the gameplay option "wallPinInGameRadius".
  CWallPin();
  ~CWallPin();

  CWallPin(const CWallPin&) = delete;
  CWallPin& operator=(const CWallPin&) = delete;

  // Stores the world point and its scene point and centres the sprite there.
  void SetPosition(const rbVec2& position);
  // (margin + radius)^2 > squared distance to the pin's position.
  bool IsNear(const rbVec2& point, float margin) const;

  bool forcePin = false;
  rbVec2 position;
  int screenX = 0;
  int screenY = 0;
  vemo::CSmartPtr<vemo::CSprite> sprite;
  bool singleAxis = false;
  std::vector<rbJoint*> joints;
  bool dragging = false;
  float radius = 0.25f;
  int savedDepth = 0;
};

}  // namespace tazzle
