/*
 * Turns a listener type name into a new object, by exact and case-sensitive comparison. An unknown
 * name is logged as an error but still gets an opaque listener built from that name, never null.
 */
#include "tazzle_full/presentation/icollisionlistener.h"

#include <ostream>

#include "tazzle_full/effects/ccannoncollision.h"
#include "tazzle_full/level/copaquecollisionlistener.h"
#include "tazzle_full/scripting/cscriptedcollisions.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

ICollisionListener* ICollisionListener::CreateNew(const std::string& type) {
  if (type == "scripted") return new CScriptedCollisions;
  if (type == "cannon") return new CCannonCollision;
  vemo::CLog::GetSingletonPtr()->Error()
      << "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: "
      << type << std::endl;
  return new COpaqueCollisionListener(type);
}

}  // namespace tazzle
