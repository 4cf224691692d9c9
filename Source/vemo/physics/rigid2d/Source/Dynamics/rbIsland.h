// rbIsland: a transient set of bodies, contacts and joints that the world
// solves together in one pass of a step.
//
// Its arrays come from the world's stack allocator, sized by the world
// for every body, contact and joint the pass can reach (bodies marked for
// destruction earlier in the same step included); an Add past a full array is
// refused rather than written past the end. Islands live inside one pass and
// must be destroyed in reverse order of construction, like every stack
// allocation. The contact constraints come from the world's constraint store
// when the world gives one.
//
// Every body gets its place in the island as it is added. Once complete, an
// island is laid out (LayOut): every contact gets the places of its two bodies
// (a contact with a body that is not in the island is left out: no place the
// solvers read lies outside the island's arrays), and the solver loops read
// the bodies' velocities and poses packed in that order. Joints
// still work on the bodies themselves, so the bodies they read are copied
// out of and back into the packed arrays around the joints' turn.
#pragma once

#include <cstdint>
#include <vector>

#include "Common/rbMath.h"
#include "Dynamics/Contacts/rbContactSchedule.h"
#include "Dynamics/Contacts/rbContactSolver.h"
#include "Dynamics/rbBody.h"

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

  // Gives the contacts their bodies' places, leaving out contacts with a body
  // outside the island; run when the island is complete and before it is
  // solved or batched.
  void LayOut();

  // Forces, contact and joint velocity constraints, then integration.
  void SolveVelocities(const rbTimeStep* step, const rbVec2& gravity);
  // Position correction of contacts and joints, with the joints' break checks
  // in the last allowed iteration.
  void SolvePositions(const rbTimeStep* step);
  // Puts the whole island to sleep once every body has rested long enough.
  void UpdateSleep(const rbTimeStep* step);

  // A body gets its place in the island as it is added.
  void Add(rbBody* body) {
    if (m_bodyCount < m_bodyCapacity) {
      body->m_islandIndex = m_bodyCount;
      m_bodies[m_bodyCount++] = body;
    }
  }
  // A contact with the bodies of its shape 1 and shape 2, as the walk over
  // the bodies' contact lists meets them.
  void Add(rbContact* contact, rbBody* body1, rbBody* body2) {
    if (m_contactCount < m_contactCapacity) {
      m_contactPairs[2 * m_contactCount] = body1;
      m_contactPairs[2 * m_contactCount + 1] = body2;
      m_contacts[m_contactCount++] = contact;
    }
  }
  void Add(rbJoint* joint) {
    if (m_jointCount < m_jointCapacity) m_joints[m_jointCount++] = joint;
  }

  rbStackAllocator* m_allocator;
  // Where the contact solvers keep their constraints, grown as needed; null
  // takes them from the stack allocator.
  std::vector<rbContactConstraint>* m_constraintStore;

  rbBody** m_bodies;
  rbContact** m_contacts;
  rbJoint** m_joints;
  // Two bodies per contact, as added, and their two places, filled by LayOut.
  rbBody** m_contactPairs;
  int32_t* m_contactBodies;

  int32_t m_bodyCount;
  int32_t m_jointCount;
  int32_t m_contactCount;

  int32_t m_bodyCapacity;
  int32_t m_contactCapacity;
  int32_t m_jointCapacity;

  int32_t m_positionIterationCount;
};

// Islands without joints, solved together: their bodies are disjoint but for
// static ones, so the contact solvers of up to rbContactSolver::e_maxTogether
// islands run their iterations side by side, and within each island the
// constraints that move no common body too (a rbContactSchedule; one
// constraint after the other form a chain of dependent steps that leaves the
// processor waiting). Every island gets the same bits as when solved alone:
// the batch checks that no static body's velocity or pose changed while the
// constraints ran side by side (nothing else is shared), and where one did,
// it solves the islands one after the other as single islands are solved
// (the bodies themselves are only written once the check has passed).
//
// The world adds islands in its order and solves the batch before any island
// that does not go into it, so that the islands' effects (broad-phase moves
// in the velocities pass) come in the same order as before. What a pass does
// per island outside the solvers and needs no solved state (clearing the
// static bodies' island flags, and in the positions pass the sleep update) the
// world does as it adds the island.
class rbIslandBatch {
 public:
  // An island without joints; in the positions pass also without a frozen
  // body (whose report to the listener must come right after its island).
  static bool Takes(const rbIsland& island, bool positionsPass);

  void Add(const rbIsland& island);
  bool IsEmpty() const { return m_islandCount == 0; }
  bool IsFull() const { return m_islandCount == rbContactSolver::e_maxTogether; }

  // As rbIsland::SolveVelocities for every island of the batch; empties it.
  void SolveVelocities(const rbTimeStep* step, const rbVec2& gravity, rbStackAllocator* allocator);
  // As rbIsland::SolvePositions for every island; returns the largest
  // position iteration count of them and empties the batch.
  int32_t SolvePositions(const rbTimeStep* step, rbStackAllocator* allocator);

  // Constraint memory, also lent to single islands between batches.
  std::vector<rbContactConstraint> m_constraints;

 private:
  rbBody** Bodies(int32_t island) { return m_bodies.data() + m_bodyStart[island]; }
  int32_t BodyCount(int32_t island) const { return m_bodyStart[island + 1] - m_bodyStart[island]; }
  rbContact** Contacts(int32_t island) { return m_contacts.data() + m_contactStart[island]; }
  const int32_t* ContactBodies(int32_t island) const {
    return m_contactBodies.data() + 2 * m_contactStart[island];
  }
  int32_t ContactCount(int32_t island) const {
    return m_contactStart[island + 1] - m_contactStart[island];
  }
  // Room for every island's constraints; returns where each island's begin.
  void LayOutConstraints(rbContactConstraint** memory);
  void Clear();

  std::vector<rbBody*> m_bodies;
  std::vector<rbContact*> m_contacts;
  // Each island's contacts' places, within the island.
  std::vector<int32_t> m_contactBodies;
  std::vector<rbSolverVelocity> m_velocities;
  std::vector<rbSolverPose> m_poses;
  rbContactSchedule m_schedule;
  int32_t m_bodyStart[rbContactSolver::e_maxTogether + 1] = {0};
  int32_t m_contactStart[rbContactSolver::e_maxTogether + 1] = {0};
  int32_t m_islandCount = 0;
};
