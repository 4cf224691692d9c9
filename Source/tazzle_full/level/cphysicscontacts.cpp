// The physics task's contact handout, collision filter and world-box answer.
#include <algorithm>

#include "Collision/Shapes/rbShape.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/effects/soundeffects.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

// Accepts null, so the result of GetBridge can be passed straight in for bodies without a bridge.
ICollisionListener* ListenerOf(const CTazzleGraphicsBridge* bridge) {
  return bridge ? bridge->collisionListener : nullptr;
}

// Velocity of the body's material point at p.
rbVec2 PointVelocity(const rbBody* body, const rbVec2& p) {
  // Rotation adds the angular velocity crossed with the arm: at 2 radians per second and an arm of
  // (0, 3) it contributes (-6, 0).
  const rbVec2 r = p - body->m_position;
  return body->m_linearVelocity +
         rbVec2(-body->m_angularVelocity * r.y, body->m_angularVelocity * r.x);
}

}  // namespace

void CPhysicsTask::CPhysicsTaskImpl::NotifyJointDestroyed(rbJoint* joint) {
  // A wall pin's joint carries the pin; the pin forgets a joint the world
  // takes away.
  if (!joint || joint->m_type != e_revoluteJoint || !joint->m_userData) return;
  auto* pin = static_cast<CWallPin*>(joint->m_userData);
  // The pointer is only compared until it matches a listed pin, so user data that belongs to no
  // known pin is never dereferenced.
  for (CWallPin* listed : wallPins) {
    if (listed != pin) continue;
    // Only the pin's references are dropped; the joint itself is left to the world.
    pin->joints.erase(std::remove(pin->joints.begin(), pin->joints.end(), joint),
                      pin->joints.end());
    break;
  }
}

// The pair table can veto first, then a shared non-zero group decides alone, and the bits count
// only after that.
bool CPhysicsTask::CPhysicsTaskImpl::ShouldCollide(rbShape* shape1, rbShape* shape2) {
  if (!CCollisionPairTable::Get().ShouldCollide(shape1->GetBody(), shape2->GetBody())) return false;
  if (shape1->m_groupIndex == shape2->m_groupIndex && shape1->m_groupIndex != 0)
    return shape1->m_groupIndex > 0;
  // Both sides must accept each other. Category 1 with mask 3 against category 2 with mask 2
  // fails, because the second mask lacks bit 1.
  return (shape1->m_maskBits & shape2->m_categoryBits) != 0 &&
         (shape1->m_categoryBits & shape2->m_maskBits) != 0;
}

rbBoundaryResponse CPhysicsTask::CPhysicsTaskImpl::NotifyBoundaryViolated(rbBody* body) {
  CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (bridge && (bridge->name == "da_ball" || bridge->resetRecord)) {
    vemo::CLog::GetSingletonPtr()->Error()
        << "Physics broken, kinda. A resetable body passed the boarders and leaked and died."
        << std::endl;
  }
  // Detaching comes while the body still has its bridge. The user data is then cleared so that
  // nothing finds the deleted bridge through the body, and the body itself must stay valid until
  // the engine destroys it on this return value.
  DetachBody(body);
  delete bridge;
  body->m_userData = nullptr;
  CCollisionPairTable::Get().RemoveBody(body);
  return rb_destroyBody;
}

void CPhysicsTask::CPhysicsTaskImpl::ProcessContacts() {
  if (!world) return;
  CGlobalOptions* options = CGlobalOptions::GetSingletonPtr();
  const bool debugMarks = options->debugOptions->physicsShowCollisions;
  const bool sounds = options->gameplayOptions->playSoundEffects;

  for (rbContact* contact = world->GetContactList(); contact; contact = contact->GetNext()) {
    // A contact without a manifold is a pair that is close but not touching.
    if (contact->GetManifoldCount() <= 0) continue;
    rbShape* shape1 = contact->GetShape1();
    rbShape* shape2 = contact->GetShape2();
    if (!shape1 || !shape2) continue;
    rbBody* body1 = shape1->GetBody();
    rbBody* body2 = shape2->GetBody();
    if (!body1 || !body2) continue;

    const CTazzleGraphicsBridge* bridge1 = GetBridge(body1);
    const CTazzleGraphicsBridge* bridge2 = GetBridge(body2);
    if (!bridge1 && !bridge2 && !debugMarks) continue;
    if ((!bridge1 || !bridge2) && !debugMarks && !sounds) continue;
    // With sounds and marks both off, only pairs with two bridges and at least one listener get
    // this far.
    if (!ListenerOf(bridge1) && !ListenerOf(bridge2) && !debugMarks && !sounds) continue;

    const rbManifold* manifold = contact->GetManifolds();
    const int pointCount = std::min(manifold->pointCount, rb_maxManifoldPoints);
    for (int i = 0; i < pointCount; ++i) {
      const rbVec2 p = manifold->points[i].position;
      // The full relative speed at the point, spin and sliding included, not just the part along
      // the contact normal.
      const float impact = (PointVelocity(body2, p) - PointVelocity(body1, p)).Length();
      // Looked up again for every point: a listener's script may have taken a
      // body (and with its bridge the listener) away.
      if (ICollisionListener* listener1 = ListenerOf(GetBridge(body1)))
        listener1->OnCollision(body2, impact, p);
      if (ICollisionListener* listener2 = ListenerOf(GetBridge(body2)))
        listener2->OnCollision(body1, impact, p);
      if (sounds) PlayCollisionSound(body1, body2, impact);
      if (debugMarks) {
        // The mark's half size grows with the impact: 5 gives 0.6, and from 29 on it stays at 3.
        const float k = std::min(0.1f * impact + 0.1f, 3.0f);
        DebugDrawLine(rbVec2(p.x + k, p.y + k), rbVec2(p.x - k, p.y - k),
                      vemo::CColor<unsigned char>(255, 255, 255, 255));
      }
    }
  }
}

}  // namespace tazzle
