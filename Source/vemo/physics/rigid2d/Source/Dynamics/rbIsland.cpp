#include "Dynamics/rbIsland.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Collision/Shapes/rbShape.h"
#include "Common/rbSettings.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Contacts/rbContactSolver.h"
#include "Dynamics/Joints/rbGearJoint.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/Joints/rbPulleyJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbTimeStep.h"

namespace {

template <typename T>
T** AllocateArray(rbStackAllocator* allocator, int32_t capacity) {
  return static_cast<T**>(allocator->Allocate(capacity * static_cast<int32_t>(sizeof(T*))));
}

// Scratch of the stack allocator, kept a multiple of 16 bytes: its blocks
// follow each other, and the contact solver's needs its alignment.
template <typename T>
T* AllocateScratch(rbStackAllocator* allocator, int32_t count) {
  return static_cast<T*>(allocator->Allocate((count * static_cast<int32_t>(sizeof(T)) + 15) & ~15));
}

// The body's place in the island, or -1 when it is not one of the island's
// bodies (its place is then left from another island).
int32_t PlaceIn(rbBody* const* bodies, int32_t bodyCount, const rbBody* b) {
  const int32_t i = b->m_islandIndex;
  return i >= 0 && i < bodyCount && bodies[i] == b ? i : -1;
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
  m_constraintStore = nullptr;
  m_bodies = AllocateArray<rbBody>(m_allocator, m_bodyCapacity);
  m_contacts = AllocateArray<rbContact>(m_allocator, m_contactCapacity);
  m_joints = AllocateArray<rbJoint>(m_allocator, m_jointCapacity);
  m_contactPairs = AllocateArray<rbBody>(m_allocator, 2 * m_contactCapacity);
  m_contactBodies = AllocateScratch<int32_t>(m_allocator, 2 * m_contactCapacity);
}

rbIsland::~rbIsland() {
  m_allocator->Free(m_contactBodies);
  m_allocator->Free(m_contactPairs);
  m_allocator->Free(m_joints);
  m_allocator->Free(m_contacts);
  m_allocator->Free(m_bodies);
}

void rbIsland::Clear() {
  m_bodyCount = 0;
  m_contactCount = 0;
  m_jointCount = 0;
}

void rbIsland::LayOut() {
  // Every place the solvers read is one of the island's own: a contact with
  // a body outside the island (which the island's solver cannot move) is
  // left out of it, in the order the others keep.
  int32_t kept = 0;
  for (int32_t i = 0; i < m_contactCount; ++i) {
    rbContact* c = m_contacts[i];
    const int32_t place1 = PlaceIn(m_bodies, m_bodyCount, m_contactPairs[2 * i]);
    const int32_t place2 = PlaceIn(m_bodies, m_bodyCount, m_contactPairs[2 * i + 1]);
    if (place1 < 0 || place2 < 0) continue;
    m_contacts[kept] = c;
    m_contactBodies[2 * kept] = place1;
    m_contactBodies[2 * kept + 1] = place2;
    ++kept;
  }
  m_contactCount = kept;
}

namespace {

// Gravity, forces and damping, before the velocity constraints.
void IntegrateForces(rbBody** bodies, int32_t bodyCount, float dt, const rbVec2& gravity) {
  for (int32_t i = 0; i < bodyCount; ++i) {
    rbBody* b = bodies[i];
    if (b->IsStatic()) continue;

    b->m_linearVelocity =
        b->m_linearDamping * (b->m_linearVelocity + dt * (gravity + b->m_invMass * b->m_force));
    b->m_angularVelocity =
        b->m_angularDamping * (b->m_angularVelocity + dt * b->m_invI * b->m_torque);
    b->m_force.SetZero();
    b->m_torque = 0.0f;
  }
}

// After the velocity constraints: the limits of one step, the new poses and
// the proxies over the swept boxes.
void IntegrateMotion(rbBody** bodies, int32_t bodyCount, float dt) {
  for (int32_t i = 0; i < bodyCount; ++i) {
    rbBody* b = bodies[i];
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

    // m_R is the matrix of the rotation that becomes m_rotation0.
    const rbMat22 R0 = b->m_R;
    b->m_rotation0 = b->m_rotation;
    b->m_position0 = b->m_position;
    b->m_position += dt * b->m_linearVelocity;
    const float rotation0 = b->m_rotation;
    b->m_rotation += dt * b->m_angularVelocity;
    // A rotation that kept every bit keeps its matrix: no sine and cosine.
    if (std::memcmp(&rotation0, &b->m_rotation, sizeof rotation0) != 0) b->m_R.Set(b->m_rotation);
    b->SynchronizeShapes(R0);
  }
}

// Constraint memory for the contacts from the store, or null (the stack
// allocator) without one.
rbContactConstraint* ConstraintMemory(std::vector<rbContactConstraint>* store, rbContact** contacts,
                                      int32_t contactCount) {
  if (!store) return nullptr;
  const size_t count =
      static_cast<size_t>(rbContactSolver::CountConstraints(contacts, contactCount));
  if (store->size() < count) store->resize(count);
  return store->data();
}

void PackVelocity(const rbBody* b, rbSolverVelocity* packed) {
  *packed = {b->m_linearVelocity, b->m_angularVelocity, b->m_invMass, b->m_invI};
}

void UnpackVelocity(const rbSolverVelocity& packed, rbBody* b) {
  b->m_linearVelocity = packed.v;
  b->m_angularVelocity = packed.w;
}

void PackPose(const rbBody* b, rbSolverPose* packed) {
  *packed = {b->m_position, b->m_rotation, b->m_invMass, b->m_invI, b->m_R};
}

void UnpackPose(const rbSolverPose& packed, rbBody* b) {
  b->m_position = packed.position;
  b->m_rotation = packed.rotation;
  b->m_R = packed.R;
}

// The places of the island's bodies that its joints read or move (the
// joints' own bodies, and the ground bodies of gears and pulleys where those
// are in the island); returns how many (some may repeat). Room for four per
// joint.
int32_t JointBodies(rbJoint* const* joints, int32_t jointCount, rbBody* const* bodies,
                    int32_t bodyCount, int32_t* places) {
  int32_t count = 0;
  auto add = [&](const rbBody* b) {
    const int32_t i = PlaceIn(bodies, bodyCount, b);
    if (i >= 0) places[count++] = i;
  };
  for (int32_t k = 0; k < jointCount; ++k) {
    rbJoint* joint = joints[k];
    add(joint->m_body1);
    add(joint->m_body2);
    if (joint->m_type == e_gearJoint) {
      const rbGearJoint* gear = static_cast<const rbGearJoint*>(joint);
      add(gear->m_ground1);
      add(gear->m_ground2);
    } else if (joint->m_type == e_pulleyJoint) {
      add(static_cast<const rbPulleyJoint*>(joint)->m_ground);
    }
  }
  return count;
}

// The velocities pass of one island's contacts without joints, as
// rbIsland::SolveVelocities runs it between the two integrations; packed is
// room for the island's bodies.
void SolveContactVelocities(rbBody* const* bodies, int32_t bodyCount, rbContact** contacts,
                            int32_t contactCount, const int32_t* contactBodies,
                            rbStackAllocator* allocator, rbContactConstraint* memory,
                            rbSolverVelocity* packed, int32_t iterations) {
  for (int32_t i = 0; i < bodyCount; ++i) PackVelocity(bodies[i], packed + i);
  {
    rbContactSolver contactSolver(contacts, contactCount, allocator,
                                  rbContactSolver::e_velocitiesAndPositions, memory, contactBodies);
    contactSolver.PreSolve(packed);
    for (int32_t iteration = 0; iteration < iterations; ++iteration)
      contactSolver.SolveVelocityConstraints(packed);
    contactSolver.PostSolve();
  }
  for (int32_t i = 0; i < bodyCount; ++i) UnpackVelocity(packed[i], bodies[i]);
}

// The positions pass of one island's contacts without joints; returns the
// iteration count as rbIsland::SolvePositions counts it.
int32_t SolveContactPositions(rbBody* const* bodies, int32_t bodyCount, rbContact** contacts,
                              int32_t contactCount, const int32_t* contactBodies,
                              rbStackAllocator* allocator, rbContactConstraint* memory,
                              rbSolverPose* packed, int32_t iterations) {
  for (int32_t i = 0; i < bodyCount; ++i) PackPose(bodies[i], packed + i);
  int32_t iteration = 0;
  {
    rbContactSolver contactSolver(contacts, contactCount, allocator,
                                  rbContactSolver::e_positionsOnly, memory, contactBodies);
    for (; iteration < iterations; ++iteration) {
      if (contactSolver.SolvePositionConstraints(packed)) break;
    }
  }
  for (int32_t i = 0; i < bodyCount; ++i) UnpackPose(packed[i], bodies[i]);
  return iteration;
}

// A value that impulses times a zero inverse mass cannot change: finite and
// not a negative zero (-0 + 0 is +0).
bool IsSettled(float x) {
  return rbIsValid(x) && !(x == 0.0f && std::signbit(x));
}

bool SameBits(const void* a, const void* b, size_t size) {
  return std::memcmp(a, b, size) == 0;
}

}  // namespace

void rbIsland::SolveVelocities(const rbTimeStep* step, const rbVec2& gravity) {
  const float dt = step->dt;

  IntegrateForces(m_bodies, m_bodyCount, dt, gravity);

  rbSolverVelocity* packed = AllocateScratch<rbSolverVelocity>(m_allocator, m_bodyCount);
  int32_t* jointPlaces = AllocateScratch<int32_t>(m_allocator, 4 * m_jointCount);
  const int32_t jointPlaceCount =
      JointBodies(m_joints, m_jointCount, m_bodies, m_bodyCount, jointPlaces);
  for (int32_t i = 0; i < m_bodyCount; ++i) PackVelocity(m_bodies[i], packed + i);

  {
    rbContactSolver contactSolver(
        m_contacts, m_contactCount, m_allocator, rbContactSolver::e_velocitiesAndPositions,
        ConstraintMemory(m_constraintStore, m_contacts, m_contactCount), m_contactBodies);
    contactSolver.PreSolve(packed);

    // The joints' turns: their bodies out of the packed arrays and back.
    auto solveJoints = [&](auto&& solve) {
      if (m_jointCount == 0) return;
      for (int32_t k = 0; k < jointPlaceCount; ++k)
        UnpackVelocity(packed[jointPlaces[k]], m_bodies[jointPlaces[k]]);
      for (int32_t i = 0; i < m_jointCount; ++i) solve(m_joints[i]);
      for (int32_t k = 0; k < jointPlaceCount; ++k)
        PackVelocity(m_bodies[jointPlaces[k]], packed + jointPlaces[k]);
    };

    solveJoints([](rbJoint* joint) { joint->PrepareVelocitySolver(); });

    for (int32_t iteration = 0; iteration < step->iterations; ++iteration) {
      contactSolver.SolveVelocityConstraints(packed);
      solveJoints([step](rbJoint* joint) { joint->SolveVelocityConstraints(step); });
    }

    contactSolver.PostSolve();
  }

  for (int32_t i = 0; i < m_bodyCount; ++i) UnpackVelocity(packed[i], m_bodies[i]);
  m_allocator->Free(jointPlaces);
  m_allocator->Free(packed);

  IntegrateMotion(m_bodies, m_bodyCount, dt);
}

namespace {

struct SPoseBefore {
  rbVec2 position;
  float rotation;
};

// A body that a runaway correction has thrown out of the float range goes
// back to its pose from before the pass.
void PutBackInvalidPose(rbBody* b, const rbVec2& position, float rotation) {
  if (b->m_position.IsValid() && rbIsValid(b->m_rotation)) return;
  b->m_position = position;
  b->m_rotation = rotation;
  b->m_R.Set(b->m_rotation);
}

}  // namespace

void rbIsland::SolvePositions(const rbTimeStep* step) {
  // The poses before the pass: a body that a runaway correction has thrown
  // out of the float range goes back to its pose from before the pass (the
  // others keep their corrections). Where every pose stays finite, as in any
  // scene a level can hold, nothing is put back.
  // Rounded up to 16 bytes: the stack allocator hands out blocks back to back,
  // and the contact solver's block that follows needs its alignment.
  SPoseBefore* before = AllocateScratch<SPoseBefore>(m_allocator, m_bodyCount);
  for (int32_t i = 0; i < m_bodyCount; ++i) {
    before[i].position = m_bodies[i]->m_position;
    before[i].rotation = m_bodies[i]->m_rotation;
  }
  rbSolverPose* packed = AllocateScratch<rbSolverPose>(m_allocator, m_bodyCount);
  int32_t* jointPlaces = AllocateScratch<int32_t>(m_allocator, 4 * m_jointCount);
  const int32_t jointPlaceCount =
      JointBodies(m_joints, m_jointCount, m_bodies, m_bodyCount, jointPlaces);

  {
    rbContactSolver contactSolver(
        m_contacts, m_contactCount, m_allocator, rbContactSolver::e_positionsOnly,
        ConstraintMemory(m_constraintStore, m_contacts, m_contactCount), m_contactBodies);

    for (int32_t i = 0; i < m_jointCount; ++i) m_joints[i]->PreparePositionSolver();
    for (int32_t i = 0; i < m_bodyCount; ++i) PackPose(m_bodies[i], packed + i);

    const int32_t lastIteration = step->iterations - 1;
    for (m_positionIterationCount = 0; m_positionIterationCount < step->iterations;
         ++m_positionIterationCount) {
      bool contactsOkay = contactSolver.SolvePositionConstraints(packed);

      bool jointsOkay = true;
      if (m_jointCount > 0) {
        for (int32_t k = 0; k < jointPlaceCount; ++k)
          UnpackPose(packed[jointPlaces[k]], m_bodies[jointPlaces[k]]);
        for (int32_t i = 0; i < m_jointCount; ++i) {
          rbJoint* joint = m_joints[i];
          bool jointOkay = joint->SolvePositionConstraints();
          jointsOkay = jointsOkay && jointOkay;
          if (m_positionIterationCount == lastIteration) joint->CheckBreak();
        }
        for (int32_t k = 0; k < jointPlaceCount; ++k)
          PackPose(m_bodies[jointPlaces[k]], packed + jointPlaces[k]);
      }

      if (contactsOkay && jointsOkay) break;
    }
  }

  for (int32_t i = 0; i < m_bodyCount; ++i) UnpackPose(packed[i], m_bodies[i]);
  m_allocator->Free(jointPlaces);
  m_allocator->Free(packed);

  for (int32_t i = 0; i < m_bodyCount; ++i)
    PutBackInvalidPose(m_bodies[i], before[i].position, before[i].rotation);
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

bool rbIslandBatch::Takes(const rbIsland& island, bool positionsPass) {
  if (island.m_jointCount > 0) return false;
  if (positionsPass) {
    for (int32_t i = 0; i < island.m_bodyCount; ++i) {
      if (island.m_bodies[i]->IsFrozen()) return false;
    }
  }
  return true;
}

void rbIslandBatch::Add(const rbIsland& island) {
  m_bodies.insert(m_bodies.end(), island.m_bodies, island.m_bodies + island.m_bodyCount);
  m_contacts.insert(m_contacts.end(), island.m_contacts, island.m_contacts + island.m_contactCount);
  m_contactBodies.insert(m_contactBodies.end(), island.m_contactBodies,
                         island.m_contactBodies + 2 * island.m_contactCount);
  ++m_islandCount;
  m_bodyStart[m_islandCount] = static_cast<int32_t>(m_bodies.size());
  m_contactStart[m_islandCount] = static_cast<int32_t>(m_contacts.size());
}

void rbIslandBatch::Clear() {
  m_bodies.clear();
  m_contacts.clear();
  m_contactBodies.clear();
  m_islandCount = 0;
}

void rbIslandBatch::LayOutConstraints(rbContactConstraint** memory) {
  int32_t starts[rbContactSolver::e_maxTogether];
  int32_t total = 0;
  for (int32_t k = 0; k < m_islandCount; ++k) {
    starts[k] = total;
    total += rbContactSolver::CountConstraints(Contacts(k), ContactCount(k));
  }
  if (m_constraints.size() < static_cast<size_t>(total)) m_constraints.resize(total);
  for (int32_t k = 0; k < m_islandCount; ++k) memory[k] = m_constraints.data() + starts[k];
}

void rbIslandBatch::SolveVelocities(const rbTimeStep* step, const rbVec2& gravity,
                                    rbStackAllocator* allocator) {
  const float dt = step->dt;
  for (int32_t k = 0; k < m_islandCount; ++k) IntegrateForces(Bodies(k), BodyCount(k), dt, gravity);

  rbContactConstraint* memory[rbContactSolver::e_maxTogether];
  LayOutConstraints(memory);

  // Each island packs its own copy of a static body it shares with others,
  // so that side by side no island sees another's work.
  const size_t bodyCount = m_bodies.size();
  if (m_velocities.size() < bodyCount) m_velocities.resize(bodyCount);
  rbSolverVelocity* packed[rbContactSolver::e_maxTogether];
  for (int32_t k = 0; k < m_islandCount; ++k) packed[k] = m_velocities.data() + m_bodyStart[k];
  bool staticsSettled = true;
  for (size_t i = 0; i < bodyCount; ++i) {
    const rbBody* b = m_bodies[i];
    PackVelocity(b, &m_velocities[i]);
    if (b->IsStatic() && !(IsSettled(b->m_linearVelocity.x) && IsSettled(b->m_linearVelocity.y) &&
                           IsSettled(b->m_angularVelocity)))
      staticsSettled = false;
  }

  bool together = staticsSettled;
  if (together) {
    alignas(rbContactSolver) unsigned char room[rbContactSolver::e_maxTogether]
                                               [sizeof(rbContactSolver)];
    rbContactSolver* solvers[rbContactSolver::e_maxTogether];
    for (int32_t k = 0; k < m_islandCount; ++k) {
      solvers[k] = new (room[k])
          rbContactSolver(Contacts(k), ContactCount(k), allocator,
                          rbContactSolver::e_velocitiesAndPositions, memory[k], ContactBodies(k));
    }
    // One iteration's constraints side by side; where too few are (one large
    // island's chain of constraints), the iterations overlap.
    const int32_t rounds =
        m_schedule.Build(solvers, m_islandCount, m_bodies.data(), m_bodyStart, step->iterations);
    for (int32_t k = 0; k < m_islandCount; ++k) solvers[k]->PreSolve(packed[k]);
    for (int32_t iteration = 0; iteration < step->iterations; iteration += rounds)
      m_schedule.SolveVelocities(packed);

    // The bodies themselves are as they were: a static body's copy that
    // changed would have been seen by the islands after its own.
    for (size_t i = 0; i < bodyCount && together; ++i) {
      const rbBody* b = m_bodies[i];
      if (b->IsStatic() && !(SameBits(&b->m_linearVelocity, &m_velocities[i].v, sizeof(rbVec2)) &&
                             SameBits(&b->m_angularVelocity, &m_velocities[i].w, sizeof(float))))
        together = false;
    }
    if (together) {
      for (int32_t k = 0; k < m_islandCount; ++k) solvers[k]->PostSolve();
      for (size_t i = 0; i < bodyCount; ++i) UnpackVelocity(m_velocities[i], m_bodies[i]);
    }
    for (int32_t k = m_islandCount - 1; k >= 0; --k) solvers[k]->~rbContactSolver();
  }

  if (together) {
    for (int32_t k = 0; k < m_islandCount; ++k) IntegrateMotion(Bodies(k), BodyCount(k), dt);
  } else {
    // One island after the other, each as a single island runs.
    for (int32_t k = 0; k < m_islandCount; ++k) {
      SolveContactVelocities(Bodies(k), BodyCount(k), Contacts(k), ContactCount(k),
                             ContactBodies(k), allocator, memory[k], packed[k], step->iterations);
      IntegrateMotion(Bodies(k), BodyCount(k), dt);
    }
  }
  Clear();
}

int32_t rbIslandBatch::SolvePositions(const rbTimeStep* step, rbStackAllocator* allocator) {
  rbContactConstraint* memory[rbContactSolver::e_maxTogether];
  LayOutConstraints(memory);

  const size_t bodyCount = m_bodies.size();
  if (m_poses.size() < bodyCount) m_poses.resize(bodyCount);
  rbSolverPose* packed[rbContactSolver::e_maxTogether];
  for (int32_t k = 0; k < m_islandCount; ++k) packed[k] = m_poses.data() + m_bodyStart[k];
  bool staticsSettled = true;
  for (size_t i = 0; i < bodyCount; ++i) {
    const rbBody* b = m_bodies[i];
    PackPose(b, &m_poses[i]);
    if (b->IsStatic() &&
        !(IsSettled(b->m_position.x) && IsSettled(b->m_position.y) && IsSettled(b->m_rotation)))
      staticsSettled = false;
  }

  int32_t iterationCounts[rbContactSolver::e_maxTogether];
  bool together = staticsSettled;
  if (together) {
    alignas(rbContactSolver) unsigned char room[rbContactSolver::e_maxTogether]
                                               [sizeof(rbContactSolver)];
    rbContactSolver* solvers[rbContactSolver::e_maxTogether];
    bool active[rbContactSolver::e_maxTogether];
    bool okay[rbContactSolver::e_maxTogether];
    for (int32_t k = 0; k < m_islandCount; ++k) {
      solvers[k] = new (room[k])
          rbContactSolver(Contacts(k), ContactCount(k), allocator, rbContactSolver::e_positionsOnly,
                          memory[k], ContactBodies(k));
      active[k] = true;
      iterationCounts[k] = step->iterations;
    }
    m_schedule.Build(solvers, m_islandCount, m_bodies.data(), m_bodyStart, 1);
    for (int32_t iteration = 0; iteration < step->iterations; ++iteration) {
      bool any = false;
      for (int32_t k = 0; k < m_islandCount; ++k) any = any || active[k];
      if (!any) break;
      m_schedule.SolvePositions(packed, active, okay);
      for (int32_t k = 0; k < m_islandCount; ++k) {
        if (active[k] && okay[k]) {
          active[k] = false;
          iterationCounts[k] = iteration;
        }
      }
    }
    for (int32_t k = m_islandCount - 1; k >= 0; --k) solvers[k]->~rbContactSolver();

    for (size_t i = 0; i < bodyCount && together; ++i) {
      const rbBody* b = m_bodies[i];
      if (b->IsStatic() && !(SameBits(&b->m_position, &m_poses[i].position, sizeof(rbVec2)) &&
                             SameBits(&b->m_rotation, &m_poses[i].rotation, sizeof(float)) &&
                             SameBits(&b->m_R, &m_poses[i].R, sizeof(rbMat22))))
        together = false;
    }
  }

  int32_t largest = 0;
  for (int32_t k = 0; k < m_islandCount; ++k) {
    rbBody** bodies = Bodies(k);
    const int32_t count = BodyCount(k);
    if (together) {
      // The bodies still hold their poses from before the pass.
      for (int32_t i = 0; i < count; ++i) {
        rbBody* b = bodies[i];
        const rbVec2 position = b->m_position;
        const float rotation = b->m_rotation;
        UnpackPose(packed[k][i], b);
        PutBackInvalidPose(b, position, rotation);
      }
    } else {
      // As a single island, after the islands before it.
      SPoseBefore* before = AllocateScratch<SPoseBefore>(allocator, count);
      for (int32_t i = 0; i < count; ++i) {
        before[i].position = bodies[i]->m_position;
        before[i].rotation = bodies[i]->m_rotation;
      }
      iterationCounts[k] =
          SolveContactPositions(bodies, count, Contacts(k), ContactCount(k), ContactBodies(k),
                                allocator, memory[k], packed[k], step->iterations);
      for (int32_t i = 0; i < count; ++i)
        PutBackInvalidPose(bodies[i], before[i].position, before[i].rotation);
      allocator->Free(before);
    }
    largest = rbMax(largest, iterationCounts[k]);
  }
  Clear();
  return largest;
}
