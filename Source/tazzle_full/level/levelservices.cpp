/*
 * Passes two makers as function addresses, but the stroke-to-object step as an already fetched
 * result.
 */
#include "tazzle_full/level/levelservices.h"

#include "tazzle_full/level/cstroketoobject.h"

namespace tazzle {

void InstallLevelServices() {
  SetPhysicsTaskAccessMaker(&MakePhysicsTaskAccess);
  SetStrokeToObject(GetStrokeToObject());
  SetCollisionListenerMaker(&MakeGameCollisionListener);
}

}  // namespace tazzle
