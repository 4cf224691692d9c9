/*
 * Turns a collision listener's type name into a newly allocated object that the caller owns;
 * unknown names give null.
 */
#include <string>

#include "tazzle_full/effects/ccannoncollision.h"
#include "tazzle_full/level/levelservices.h"
#include "tazzle_full/scripting/cscriptedcollisions.h"

namespace tazzle {

ICollisionListener* MakeGameCollisionListener(const std::string& type) {
  if (type == "scripted") return new CScriptedCollisions;
  if (type == "cannon") return new CCannonCollision;
  return nullptr;
}

}  // namespace tazzle
