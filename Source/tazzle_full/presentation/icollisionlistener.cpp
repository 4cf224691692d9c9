/*
 * Turns a type name into a listener through one replaceable maker pointer, with an opaque listener
 * as the fallback for a null result.
 */
#include "tazzle_full/presentation/icollisionlistener.h"

#include <ostream>

#include "tazzle_full/presentation/copaquecollisionlistener.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

// While this is null, even a known kind such as "cannon" is logged and gets the opaque fallback.
CollisionListenerMaker g_maker = nullptr;

}  // namespace

void SetCollisionListenerMaker(CollisionListenerMaker maker) {
  g_maker = maker;
}

ICollisionListener* ICollisionListener::CreateNew(const std::string& type) {
  ICollisionListener* made = g_maker != nullptr ? g_maker(type) : nullptr;
  if (made != nullptr) return made;
  vemo::CLog::GetSingletonPtr()->Error()
      << "ICollisionListener::CreateNew() - couldn't create a new ICollisionListener of type: "
      << type << std::endl;
  return new COpaqueCollisionListener(type);
}

}  // namespace tazzle
