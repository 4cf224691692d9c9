// CCollectable: one star of a level. The physics task keeps its stars by value
// in level order; the ball collects a star by touching it, which releases the
// star's sprite and reports its index to the collectable listener. A collected
// star stays in the list, flagged and without a sprite. Positions and radii
// are world metres.
#pragma once

#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle {

class CCollectable {
 public:
  CCollectable() = default;

  bool collected = false;
  // The star's number for the collectable listener: its place in the list.
  int index = 0;
  // Empty once collected (or when the sprite could not be made).
  vemo::CSmartPtr<vemo::CSprite> sprite;
  vemo::CVector2<float> position;
  float radius = 1.0f;
};

// The level map's hook for collected stars; the map sets the process-wide
// pointer to itself while it exists.
class ICollectableListener {
 public:
  virtual ~ICollectableListener() = default;
  // The star's index and its scene point.
  virtual void OnCollected(int index, float screenX, float screenY) = 0;
};

ICollectableListener* GetCollectableListener();
void SetCollectableListener(ICollectableListener* listener);

}  // namespace tazzle
