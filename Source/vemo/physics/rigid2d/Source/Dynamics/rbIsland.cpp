#include "Dynamics/rbIsland.h"

#include "Common/rbSettings.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Contacts/rbContactSolver.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbTimeStep.h"

namespace {

template <typename T>
T** AllocateArray(rbStackAllocator* allocator, int32_t capacity) {
  return static_cast<T**>(allocator->Allocate(capacity * static_cast<int32_t>(sizeof(T*))));
}

}  // namespace

rbIsland::rbIsland(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
                   rbStackAllocator* allocator) {
  m_bodyCapacity = rbMax(bodyCapacity, 0);
  m_contactCapacity = rbMax(contactCapacity, 0);
  m_jointCapacity = rbMax(jointCapacity, 0);
  m_bodyCount = 0;
  m_contactCount = 0;
  m_jointCount = 0;
  m_positionIterationCount = 0;

  m_allocator = allocator;
  m_bodies = AllocateArray<rbBody>(m_allocator, m_bodyCapacity);
  m_contacts = AllocateArray<rbContact>(m_allocator, m_contactCapacity);
  m_joints = AllocateArray<rbJoint>(m_allocator, m_jointCapacity);
}

rbIsland::~rbIsland() {
  m_allocator->Free(m_joints);
  m_allocator->Free(m_contacts);
  m_allocator->Free(m_bodies);
}

void rbIsland::Clear() {
  m_bodyCount = 0;
  m_contactCount = 0;
  m_jointCount = 0;
}

void rbIsland::SolveVelocities(const rbTimeStep* step, const rbVec2& gravity) {
  const float dt = step->dt;

  for (int32_t i = 0; i < m_bodyCount; ++i) {
    rbBody* b = m_bodies[i];
    if (b->IsStatic()) continue;

    b->m_linearVelocity =
        b->m_linearDamping * (b->m_linearVelocity + dt * (gravity + b->m_invMass * b->m_force));
    b->m_angularVelocity =
        b->m_angularDamping * (b->m_angularVelocity + dt * b->m_invI * b->m_torque);
    b->m_force.SetZero();
    b->m_torque = 0.0f;
  }

  rbContactSolver contactSolver(m_contacts, m_contactCount, m_allocator);
  contactSolver.PreSolve();

  for (int32_t i = 0; i < m_jointCount; ++i) m_joints[i]->PrepareVelocitySolver();

  for (int32_t iteration = 0; iteration < step->iterations; ++iteration) {
    contactSolver.SolveVelocityConstraints();
    for (int32_t i = 0; i < m_jointCount; ++i) m_joints[i]->SolveVelocityConstraints(step);
  }

  contactSolver.PostSolve();

  for (int32_t i = 0; i < m_bodyCount; ++i) {
    rbBody* b = m_bodies[i];
    if (b->IsStatic()) {
      // Impulses reach a static body times its zero inverse mass, which
      // leaves it as it was unless an impulse has overflowed: then it is put
      // back at rest.
      if (!b->m_linearVelocity.IsValid()) b->m_linearVelocity.SetZero();
      if (!rbIsValid(b->m_angularVelocity)) b->m_angularVelocity = 0.0f;
      continue;
    }

    // Velocities that would carry the body past the limits of one step are
    // scaled down to them, and one that the solver has driven out of the
    // float range (which no scaling can bring back) is dropped; below the
    // limits nothing is touched.
    const rbVec2 translation = dt * b->m_linearVelocity;
    const float translationSquared = rbDot(translation, translation);
    if (!(translationSquared <= rb_maxTranslation * rb_maxTranslation)) {
      if (translationSquared <= FLT_MAX)
        b->m_linearVelocity *= rb_maxTranslation / rbSqrt(translationSquared);
      else
        b->m_linearVelocity.SetZero();
    }
    const float rotation = dt * b->m_angularVelocity;
    if (!(rotation * rotation <= rb_maxRotation * rb_maxRotation)) {
      if (rbIsValid(rotation))
        b->m_angularVelocity *= rb_maxRotation / rbAbs(rotation);
      else
        b->m_angularVelocity = 0.0f;
    }

    b->m_rotation0 = b->m_rotation;
    b->m_position0 = b->m_position;
    b->m_position += dt * b->m_linearVelocity;
    b->m_rotation += dt * b->m_angularVelocity;
    b->m_R.Set(b->m_rotation);
    b->SynchronizeShapes();
  }
}

namespace {

struct SPoseBefore {
  rbVec2 position;
  float rotation;
};

}  // namespace

void rbIsland::SolvePositions(const rbTimeStep* step) {
  // The poses before the pass: a body that a runaway correction has thrown
  // out of the float range goes back to its pose from before the pass (the
  // others keep their corrections). Where every pose stays finite, as in any
  // scene a level can hold, nothing is put back.
  // Rounded up to 16 bytes: the stack allocator hands out blocks back to back,
  // and the contact solver's block that follows needs its alignment.
  const int32_t bytes = (m_bodyCount * static_cast<int32_t>(sizeof(SPoseBefore)) + 15) & ~15;
  SPoseBefore* before = static_cast<SPoseBefore*>(m_allocator->Allocate(bytes));
  for (int32_t i = 0; i < m_bodyCount; ++i) {
    before[i].position = m_bodies[i]->m_position;
    before[i].rotation = m_bodies[i]->m_rotation;
  }

  {
    rbContactSolver contactSolver(m_contacts, m_contactCount, m_allocator);

    for (int32_t i = 0; i < m_jointCount; ++i) m_joints[i]->PreparePositionSolver();

    const int32_t lastIteration = step->iterations - 1;
    for (m_positionIterationCount = 0; m_positionIterationCount < step->iterations;
         ++m_positionIterationCount) {
      bool contactsOkay = contactSolver.SolvePositionConstraints();

      bool jointsOkay = true;
      for (int32_t i = 0; i < m_jointCount; ++i) {
        rbJoint* joint = m_joints[i];
        bool jointOkay = joint->SolvePositionConstraints();
        jointsOkay = jointsOkay && jointOkay;
        if (m_positionIterationCount == lastIteration) joint->CheckBreak();
      }

      if (contactsOkay && jointsOkay) break;
    }
  }

  for (int32_t i = 0; i < m_bodyCount; ++i) {
    rbBody* b = m_bodies[i];
    if (b->m_position.IsValid() && rbIsValid(b->m_rotation)) continue;
    b->m_position = before[i].position;
    b->m_rotation = before[i].rotation;
    b->m_R.Set(b->m_rotation);
  }
  m_allocator->Free(before);
}

void rbIsland::UpdateSleep(const rbTimeStep* step) {
  float minSleepTime = FLT_MAX;

  const float linTolSqr = rb_linearSleepTolerance * rb_linearSleepTolerance;
  const float angTolSqr = rb_angularSleepTolerance * rb_angularSleepTolerance;

  for (int32_t i = 0; i < m_bodyCount; ++i) {
    rbBody* b = m_bodies[i];
    if (b->m_invMass == 0.0f) continue;

    if ((b->m_flags & rbBody::e_allowSleepFlag) == 0 ||
        b->m_angularVelocity * b->m_angularVelocity > angTolSqr ||
        rbDot(b->m_linearVelocity, b->m_linearVelocity) > linTolSqr) {
      b->m_sleepTime = 0.0f;
      minSleepTime = 0.0f;
    } else {
      b->m_sleepTime += step->dt;
      minSleepTime = rbMin(minSleepTime, b->m_sleepTime);
    }
  }

  if (minSleepTime >= rb_timeToSleep) {
    for (int32_t i = 0; i < m_bodyCount; ++i) m_bodies[i]->m_flags |= rbBody::e_sleepFlag;
  }
}
