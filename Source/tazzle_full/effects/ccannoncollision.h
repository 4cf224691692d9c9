// CCannonCollision: the "cannon" collision listener. When anything touches its
// body, the cannon schedules an explosion at a point fixed in the body's own
// frame, after its explosion time, with its radius and force: it runs
//   SetTimeOut( "Game::PhysicsAddExplosion(x, y, r, f)", t);
// on the application's console, whose "SetTimeout" command queues the quoted
// line on the level's timed lines. It fires at most once per explosion time +
// 1000 ms of the application timer, however long something rests on it; a
// level reset leaves that clock alone.
//
// Its settings are the children "RelativePosition" (attributes x, y),
// "ExplosionRadius", "ExplosionForce" and "ExplosionTime" (ms) of the body's
// "CollisionListener" element. A cannon whose point, radius, force or time
// is not finite does not fire. Main thread only.
#pragma once

#include <string>

#include "tazzle_full/presentation/icollisionlistener.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CCannonCollision : public ICollisionListener {
 public:
  CCannonCollision() = default;

  std::string GetType() override { return "cannon"; }
  void Reset() override {}
  void OnCollision(rbBody* other, float impactSpeed, const rbVec2& point) override;
  void Serialize(vemo::CXmlSerializer* serializer) override;

  // The console line for a firing now (empty when the values are not finite).
  std::string MakeLine() const;

  unsigned int lastFiring = 0;
  vemo::CVector2<float> relativePosition{0.0f, 0.0f};
  float explosionRadius = 0.0f;
  float explosionForce = 0.0f;
  unsigned int explosionTime = 0;
};

}  // namespace tazzle
