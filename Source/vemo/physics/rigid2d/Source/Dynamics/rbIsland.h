// rbIsland: a transient set of bodies, contacts and joints that the world
// solves together in one pass of a step.
//
// Its three arrays come from the world's stack allocator, sized by the world
// for every body, contact and joint the pass can reach (bodies marked for
// destruction earlier in the same step included); an Add past a full array is
// refused rather than written past the end. Islands live inside one pass and
// must be destroyed in reverse order of construction, like every stack
// allocation.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"

class rbBody;
class rbContact;
class rbJoint;
class rbStackAllocator;
struct rbTimeStep;

class rbIsland {
 public:
  rbIsland(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
           rbStackAllocator* allocator);
  ~rbIsland();

  rbIsland(const rbIsland&) = delete;
  rbIsland& operator=(const rbIsland&) = delete;

  void Clear();

  // Forces, contact and joint velocity constraints, then integration.
  void SolveVelocities(const rbTimeStep* step, const rbVec2& gravity);
  // Position correction of contacts and joints, with the joints' break checks
  // in the last allowed iteration.
  void SolvePositions(const rbTimeStep* step);
  // Puts the whole island to sleep once every body has rested long enough.
  void UpdateSleep(const rbTimeStep* step);

  void Add(rbBody* body) {
    if (m_bodyCount < m_bodyCapacity) m_bodies[m_bodyCount++] = body;
  }
  void Add(rbContact* contact) {
    if (m_contactCount < m_contactCapacity) m_contacts[m_contactCount++] = contact;
  }
  void Add(rbJoint* joint) {
    if (m_jointCount < m_jointCapacity) m_joints[m_jointCount++] = joint;
  }

  rbStackAllocator* m_allocator;

  rbBody** m_bodies;
  rbContact** m_contacts;
  rbJoint** m_joints;

  int32_t m_bodyCount;
  int32_t m_jointCount;
  int32_t m_contactCount;

  int32_t m_bodyCapacity;
  int32_t m_contactCapacity;
  int32_t m_jointCapacity;

  int32_t m_positionIterationCount;
};
