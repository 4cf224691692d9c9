/*
 * Turns a definition into a body and keeps the body's shapes in line with its pose. The
 * constructor sums mass, centre and inertia over the shape definitions first, because the shapes
 * it then creates are placed relative to the finished centre. Later moves write the pose here and
 * pass it down the shape list, either with the proxies or, for a quick sync, without them.
 * Freezing drops the proxies, after which the two position setters do nothing.
 */
#include "Dynamics/rbBody.h"

#include "Collision/Shapes/rbShape.h"
#include "Collision/rbBroadPhase.h"
#include "Collision/rbCollision.h"
#include "Dynamics/rbWorld.h"

#include <limits>

rbBody::rbBody(const rbBodyDef* def, rbWorld* world) {
  m_jointBroken = false;
  m_islandIndex = 0;
  m_flags = def->continuousCollision ? static_cast<uint32_t>(e_continuousFlag) : 0u;

  m_position = def->position;
  m_rotation = def->rotation;
  m_R.Set(m_rotation);
  m_world = world;
  m_toi = 1.0f;

  // The stored value is the share of velocity kept: damping 0.1 gives 0.9. The clamp keeps
  // negative damping from adding speed and damping above 1 from reversing the motion.
  m_linearDamping = rbClamp(1.0f - def->linearDamping, 0.0f, 1.0f);
  m_angularDamping = rbClamp(1.0f - def->angularDamping, 0.0f, 1.0f);

  m_force.Set(0.0f, 0.0f);
  m_torque = 0.0f;
  m_mass = 0.0f;
  m_center.Set(0.0f, 0.0f);
  m_shapeCount = 0;

  rbMassData massData[rb_maxShapesPerBody];
  for (int32_t i = 0; i < rb_maxShapesPerBody; ++i) {
    const rbShapeDef* sd = def->shapes[i];
    if (!sd) break;
    rbMassData* md = massData + i;
    sd->ComputeMass(md);
    m_mass += md->mass;
    // A mass-weighted sum until it is divided by the total below: masses 1 at x = 0 and 3 at x = 4
    // sum to 12, and 12 / 4 puts the centre at 3.
    m_center += md->mass * (sd->localPosition + md->center);
    ++m_shapeCount;
  }

  // A mass below the smallest normal float has no finite inverse (1 / m
  // overflows to infinity and the first step makes the body NaN): such a body
  // is as massless, and static.
  if (m_mass > 0.0f && m_mass < std::numeric_limits<float>::min()) {
    m_mass = 0.0f;
    m_center.Set(0.0f, 0.0f);
  }

  if (m_mass > 0.0f) {
    m_center *= 1.0f / m_mass;
    m_position += rbMul(m_R, m_center);
  } else {
    m_flags |= e_staticFlag;
  }

  m_position0 = m_position;
  m_rotation0 = m_rotation;

  m_I = 0.0f;
  for (int32_t i = 0; i < m_shapeCount; ++i) {
    const rbShapeDef* sd = def->shapes[i];
    const rbMassData* md = massData + i;
    m_I += md->I;
    // Parallel axis rule, which needs the final centre and so a second loop: with the masses
    // above, the offsets add 1 * 9 + 3 * 1 = 12.
    rbVec2 r = sd->localPosition + md->center - m_center;
    m_I += md->mass * rbDot(r, r);
  }

  m_invMass = m_mass > 0.0f ? 1.0f / m_mass : 0.0f;

  if (m_I >= std::numeric_limits<float>::min() && !def->preventRotation) {
    m_invI = 1.0f / m_I;
  } else {
    m_I = 0.0f;
    m_invI = 0.0f;
  }

  // The definition gives the velocity of the origin; store the centre's.
  m_linearVelocity = def->linearVelocity + rbCross(def->angularVelocity, m_center);
  m_angularVelocity = def->angularVelocity;

  m_jointList = nullptr;
  m_contactList = nullptr;
  m_prev = nullptr;
  m_next = nullptr;
  m_shapeList = nullptr;

  for (int32_t i = 0; i < m_shapeCount; ++i) {
    rbShape* shape = rbShape::Create(def->shapes[i], this, m_center);
    if (!shape) continue;
    // Prepending makes the list run in the reverse order of the definitions.
    shape->m_next = m_shapeList;
    m_shapeList = shape;
  }

  m_sleepTime = 0.0f;
  if (def->allowSleep) m_flags |= e_allowSleepFlag;
  if (def->isSleeping) m_flags |= e_sleepFlag;

  if ((m_flags & e_sleepFlag) || m_invMass == 0.0f) {
    m_linearVelocity.Set(0.0f, 0.0f);
    m_angularVelocity = 0.0f;
  }

  m_userData = def->userData;
}

rbBody::~rbBody() {
  rbShape* s = m_shapeList;
  while (s) {
    rbShape* s0 = s;
    s = s->m_next;
    rbShape::Destroy(s0);
  }
  m_shapeList = nullptr;
}

void rbBody::SetCenterPosition(const rbVec2& position, float rotation) {
  if (IsFrozen()) return;

  m_rotation = rotation;
  m_R.Set(m_rotation);
  m_position = position;

  // Equal start and end poses make this a placement, with no motion left to sweep.
  m_position0 = m_position;
  m_rotation0 = m_rotation;

  for (rbShape* s = m_shapeList; s; s = s->m_next) s->Synchronize(m_position, m_R, m_position, m_R);

  m_world->m_broadPhase->Commit();
}

void rbBody::SetOriginPosition(const rbVec2& origin, float rotation) {
  if (IsFrozen()) return;

  m_rotation = rotation;
  m_R.Set(m_rotation);
  // Needs the new m_R: for a centre at (1, 0) and a half turn, the centre lands at origin + (-1,
  // 0).
  m_position = origin + rbMul(m_R, m_center);

  m_position0 = m_position;
  m_rotation0 = m_rotation;

  for (rbShape* s = m_shapeList; s; s = s->m_next) s->Synchronize(m_position, m_R, m_position, m_R);

  m_world->m_broadPhase->Commit();
}

void rbBody::SynchronizeShapes() {
  SynchronizeShapes(rbMat22(m_rotation0));
}

void rbBody::SynchronizeShapes(const rbMat22& R0) {
  for (rbShape* s = m_shapeList; s; s = s->m_next) s->Synchronize(m_position0, R0, m_position, m_R);
}

void rbBody::QuickSyncShapes() {
  for (rbShape* s = m_shapeList; s; s = s->m_next) s->QuickSync(m_position, m_R);
}

void rbBody::Freeze() {
  m_flags |= e_frozenFlag;
  m_linearVelocity.SetZero();
  m_angularVelocity = 0.0f;
  // The shapes themselves stay listed, and the destructor still frees them.
  for (rbShape* s = m_shapeList; s; s = s->m_next) s->DestroyProxy();
}

bool rbBody::IsTouching(rbBody* other) {
  for (rbShape* s1 = m_shapeList; s1; s1 = s1->m_next) {
    for (rbShape* s2 = other->m_shapeList; s2; s2 = s2->m_next) {
      rbVec2 x1, x2;
      if (rbDistance(&x1, &x2, s1, s2) <= 0.0f) return true;
    }
  }
  return false;
}
