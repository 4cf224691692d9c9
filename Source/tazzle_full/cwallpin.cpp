/*
 * Keeps a pin's world point, scene point and sprite in step, and tests in world units whether a
 * point lies near the pin.
 */
#include "tazzle_full/cwallpin.h"

#include "tazzle_full/ccamera.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/utils/truncation.h"

namespace tazzle {

CWallPin::CWallPin()
    : radius(CGlobalOptions::GetSingletonPtr()->gameplayOptions->wallPinInGameRadius) {}

CWallPin::~CWallPin() {
  // The joints belong to the world.
  joints.clear();
  sprite = nullptr;
}

void CWallPin::SetPosition(const rbVec2& point) {
  position = point;
  const vemo::CVector2<float> screen =
      CCamera::GetSingletonPtr()->WorldToScreen(vemo::CVector2<float>(point.x, point.y));
  // The scene point is cut to whole pixels, while the world position keeps its fractions for
  // IsNear.
  screenX = TruncToInt(screen.x);
  screenY = TruncToInt(screen.y);
  if (sprite.Get()) sprite->SetCenterPositionXY(screenX, screenY);
}

bool CWallPin::IsNear(const rbVec2& point, float margin) const {
  const float dx = point.x - position.x;
  const float dy = point.y - position.y;
  // With margin 0.1 and radius 0.25 the reach is 0.35: a point 0.3 away is near, since 0.1225 >
  // 0.09.
  const float reach = margin + radius;
  return reach * reach > dx * dx + dy * dy;
}

}  // namespace tazzle
