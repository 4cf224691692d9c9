// What the level hands down to the folders below it, which declare the
// interfaces and cannot reach the level themselves: the mouse controller's
// access to a physics task and its stroke-to-object step (drawing/), and the
// maker of the collision listener kinds (presentation/). InstallLevelServices
// installs all three; the game's start calls it, and so does every physics
// task when it is made, so whatever runs a level has them. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/presentation/icollisionlistener.h"

namespace tazzle {

class CPhysicsTask;

void InstallLevelServices();

// The physics task's own implementation of the controller's physics access;
// null for a null task.
std::unique_ptr<IMouseControllerPhysics> MakePhysicsTaskAccess(CPhysicsTask* task);

// A listener of the kinds the game has: "scripted" (CScriptedCollisions) and
// "cannon" (CCannonCollision); null for any other type name.
ICollisionListener* MakeGameCollisionListener(const std::string& type);

}  // namespace tazzle
