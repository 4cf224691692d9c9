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

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CWallPin {
 public:
  // Radius from the gameplay option "wallPinInGameRadius"; the sprite
  // "data/gfx/pin_0N.xml" with N drawn from 2 to 5.
  CWallPin();
  // The sprite "data/gfx/pin_0<number>.xml", placed at the scene point.
  CWallPin(int screenX, int screenY, int number);
  ~CWallPin();

  CWallPin(const CWallPin&) = delete;
  CWallPin& operator=(const CWallPin&) = delete;

  // Stores the world point and its scene point and centres the sprite there.
  void SetPosition(const rbVec2& position);
  // (margin + radius)^2 > squared distance to the pin's position.
  bool IsNear(const rbVec2& point, float margin) const;

  // Editor drags: the sprite plays "on_drag" in front while dragged.
  void DragTo(int x, int y);
  void EndDrag();

  // The cross shown where a pin holds one body fast.
  void SetCrossPinSprite();
  // On: the single-axis sprite; off: no sprite at all.
  void SetSingleAxis(bool singleAxis);

  // The "WallPin" element, both ways. A read pin forgets its joints (without
  // destroying them) and shows its sprite at the read position.
  void Serialize(vemo::CXmlSerializer* serializer);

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

 private:
  void ComputeScreenPosition();
  // Replaces the sprite when the factory gives another one for `file`.
  void LoadSpriteFile(const std::string& file);
};

}  // namespace tazzle
