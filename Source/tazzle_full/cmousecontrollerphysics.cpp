// The mouse controller's access to a physics task. Until the physics task's
// operations are linked in, a controller given a task works without a world.
#include <memory>

#include "tazzle_full/cmousecontroller.h"

namespace tazzle {

std::unique_ptr<IMouseControllerPhysics> MakePhysicsTaskAccess(CPhysicsTask*) {
  return nullptr;
}

}  // namespace tazzle
