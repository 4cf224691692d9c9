// Body removal, reset and the erasers. A body is never simply deleted: it is
// first detached from the scripted events, the constant forces and the user
// pins; then its bridge goes, the world marks it and its pair-table entries
// are erased while the body still exists.
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/level/cforceobject.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/iphysicsconstantforce.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

constexpr float kEraserSearchRadius = 1.25f;
constexpr float kEraserReach = 0.25f;

// Whether the force is one a rebuild of the pins made for the wall pin or the
// arrow.
bool IsMadeFor(const IPhysicsConstantForce* force, const CWallPin* pin, const CForceObject* arrow) {
  // Forces of other kinds cast to null and never match. The pin and arrow checks below matter
  // because a null argument would otherwise match a force whose own pointer is null.
  const auto* made = dynamic_cast<const CPhysicsRelativeForce*>(force);
  return made && ((pin && made->wallPin == pin) || (arrow && made->forceObject == arrow));
}

}  // namespace

// Deletes each force the predicate picks and fills its slot with the last one, so the order of
// constantForces is not kept. The predicate must not change the list itself.
void CPhysicsTask::CPhysicsTaskImpl::DropConstantForcesIf(
    const std::function<bool(IPhysicsConstantForce*)>& picked) {
  for (size_t i = 0; i < constantForces.size();) {
    if (picked(constantForces[i])) {
      delete constantForces[i];
      // The index stays put because the force moved in has not been tested yet. With A, B, C and A
      // picked, C lands in slot 0 and is tested next.
      constantForces[i] = constantForces.back();
      constantForces.pop_back();
    } else {
      ++i;
    }
  }
}

void CPhysicsTask::CPhysicsTaskImpl::DropConstantForcesOf(rbBody* body) {
  DropConstantForcesIf(
      [body](IPhysicsConstantForce* force) { return force->IsAttachedTo(body); });
}

// The index must be valid, as it is not checked. The last pin moves into it, so a caller walking
// wallPins has to look at the same index again. Joints and forces go before the pin is deleted
// because both hold its address.
void CPhysicsTask::CPhysicsTaskImpl::EraseWallPin(size_t index) {
  CWallPin* pin = wallPins[index];
  // Every joint carrying the pin, listed or not: the step pass moves the pin
  // through its joints' user data.
  if (world) {
    for (rbJoint* joint = world->GetJointList(); joint;) {
      rbJoint* next = joint->m_next;
      if (joint->m_userData == pin) world->DestroyJoint(joint);
      joint = next;
    }
  }
  pin->joints.clear();
  DropConstantForcesIf(
      [pin](IPhysicsConstantForce* force) { return IsMadeFor(force, pin, nullptr); });
  wallPins[index] = wallPins.back();
  wallPins.pop_back();
  delete pin;
}

// Forces are matched by the arrow's address, so they are dropped while it is still alive. The last
// arrow takes over the index.
void CPhysicsTask::CPhysicsTaskImpl::EraseForceObject(size_t index) {
  CForceObject* arrow = forceObjects[index];
  DropConstantForcesIf(
      [arrow](IPhysicsConstantForce* force) { return IsMadeFor(force, nullptr, arrow); });
  forceObjects[index] = forceObjects.back();
  forceObjects.pop_back();
  delete arrow;
}

// Leaves the body itself in the world with its bridge intact, which is why ResetBody can use it as
// well as DestroyBody.
void CPhysicsTask::CPhysicsTaskImpl::DetachBody(rbBody* body) {
  if (!body) return;
  scriptedEvents.OnBodyRemoved(body);
  DropConstantForcesOf(body);
  if (userPins) userPins->RemoveBody(body);
  // The wall pins must not keep joints the world frees with the body.
  DropWallPinJointsOf(body);
}

void CPhysicsTask::CPhysicsTaskImpl::DestroyBody(rbBody* body) {
  if (!body) return;
  DetachBody(body);
  CTazzleGraphicsBridge* bridge = GetBridge(body);
  // Cleared before the bridge is deleted, so a body the world has marked but not yet freed does
  // not point at a dead bridge.
  body->m_userData = nullptr;
  delete bridge;
  if (world) world->DestroyBody(body);
  CCollisionPairTable::Get().RemoveBody(body);
}

// The ground body belongs to the world and is skipped in the walk. Afterwards world is null, which
// the other methods here test before using it.
void CPhysicsTask::CPhysicsTaskImpl::RemoveEveryBody() {
  if (!world) return;
  rbBody* ground = world->GetGroundBody();
  for (rbBody* body = world->GetBodyList(); body;) {
    rbBody* next = body->m_next;
    if (body != ground) DestroyBody(body);
    body = next;
  }
  CCollisionPairTable::Get().RemoveBody(ground);
  // The bodies marked above are freed with the world; their entries are gone.
  delete world;
  world = nullptr;
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveRemovableBodies() {
  if (!world) return;
  for (rbBody* body = world->GetBodyList(); body;) {
    rbBody* next = body->m_next;
    if (IsBodyRemovable(body)) {
      // Has to be set before DestroyBody, which deletes the bridge.
      GetBridge(body)->fadeOnDestruction = true;
      DestroyBody(body);
    }
    body = next;
  }
}

void CPhysicsTask::CPhysicsTaskImpl::RemoveBodiesNamed(const std::string& name, bool clean) {
  if (!world) return;
  for (rbBody* body = world->GetBodyList(); body;) {
    rbBody* next = body->m_next;
    if (IsNamed(body, name)) DestroyBody(body);
    body = next;
  }
  // Runs only after the walk, when no body pointer from the list is in use any more.
  if (clean) world->CleanBodyList();
}

// Returns true only when a body was destroyed. Outside the editor a removable user pin under the
// point goes first and ends the call with false, leaving the body beneath it for another stroke.
bool CPhysicsTask::CPhysicsTaskImpl::EraseAt(const rbVec2& point, bool editor) {
  if (!world) return false;
  if (!editor && RemoveUserPinAt(point, false)) return false;
  const CNearestBody nearest = FindNearestBody(point, world, kEraserSearchRadius, editor);
  if (!nearest.body || !(nearest.distance < kEraserReach)) return false;
  const CTazzleGraphicsBridge* bridge = GetBridge(nearest.body);
  if (NameContains(bridge, "da_rope")) {
    // A copy is needed: the first DestroyBody deletes the bridge that owns the name while
    // RemoveBodiesNamed is still comparing against it.
    const std::string name = bridge->name;
    RemoveBodiesNamed(name, editor);
  } else {
    DestroyBody(nearest.body);
  }
  if (editor) world->CleanBodyList();
  return true;
}

// Takes the first matching pin in list order, not the nearest. Unless forced, it passes over pins
// that are not removeable, such as those AddUserPinAtWallPin places.
bool CPhysicsTask::CPhysicsTaskImpl::RemoveUserPinAt(const rbVec2& point, bool forced) {
  if (!userPins) return false;
  std::vector<CUserPin*>& pins = userPins->pins;
  for (size_t i = 0; i < pins.size(); ++i) {
    CUserPin* pin = pins[i];
    if (!forced && !pin->removeable) continue;
    const rbVec2 d = pin->worldPoint - point;
    // Here the radius is squared, unlike in IsWithinUserPinReach. With a radius of 0.5, an offset
    // of (0.3, 0.3) gives 0.18 against 0.25 and hits; (0.4, 0.4) gives 0.32 and misses.
    if (!(pin->radius * pin->radius > d.x * d.x + d.y * d.y)) continue;
    pins[i] = pins.back();
    pins.pop_back();
    if (userPins->world) {
      for (rbJoint* joint : pin->joints) userPins->world->DestroyJoint(joint);
    }
    pin->joints.clear();
    delete pin;
    return true;
  }
  return false;
}

// A body without a reset record is left untouched, pins included. Otherwise it is detached before
// it moves, so no pin joint ties it to its old place.
void CPhysicsTask::CPhysicsTaskImpl::ResetBody(rbBody* body) {
  const CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (!HasResetRecord(bridge)) return;
  DetachBody(body);
  const CResetPose pose = GetResetPose(bridge);
  body->SetCenterPosition(pose.position, pose.angle);
  body->m_linearVelocity = pose.linearVelocity;
  body->m_angularVelocity = pose.angularVelocity;
  body->m_force.SetZero();
}

// Makes each recorded body's present position and angle its reset pose. The velocities are not
// copied and stay as CResetPose sets them by default.
void CPhysicsTask::CPhysicsTaskImpl::StoreResetPositions() {
  if (!world) return;
  vemo::CLog* log = vemo::CLog::GetSingletonPtr();
  for (rbBody* body = world->GetBodyList(); body; body = body->m_next) {
    CTazzleGraphicsBridge* bridge = GetBridge(body);
    if (!bridge) continue;
    if (bridge->name == "da_ball" && !HasResetRecord(bridge)) {
      *log << "Somehow there's no reset shit for this one" << std::endl;
      SetResetPose(bridge, CResetPose());
    }
    if (HasResetRecord(bridge)) {
      *log << "Resetting reset positions" << std::endl;
      CResetPose pose;
      pose.position = body->m_position;
      pose.angle = body->m_rotation;
      SetResetPose(bridge, pose);
    }
  }
}

// User pins on the body go in either case. Without all, the walk stops at the first wall pin that
// lost a joint, so a body held by two pins keeps the second. With all, its other joints follow.
void CPhysicsTask::CPhysicsTaskImpl::RemoveJointsWithWallPins(rbBody* body, bool all) {
  if (!body) return;
  if (userPins) userPins->RemoveBody(body);
  for (CWallPin* pin : wallPins) {
    std::vector<rbJoint*> kept;
    bool lost = false;
    for (rbJoint* joint : pin->joints) {
      if (joint->m_body1 == body || joint->m_body2 == body) {
        if (world) world->DestroyJoint(joint);
        lost = true;
      } else {
        kept.push_back(joint);
      }
    }
    // Only joints that still exist are written back, so the pin holds no pointer to a destroyed
    // one.
    pin->joints = kept;
    if (lost && !all) break;
  }
  if (!all || !world) return;
  for (rbJointNode* node = body->m_jointList; node;) {
    rbJointNode* next = node->next;
    // Joints of type e_removeCollisionJoint stay, even when all is set.
    if (node->joint->m_type != e_removeCollisionJoint) world->DestroyJoint(node->joint);
    node = next;
  }
}

}  // namespace tazzle
