// rbWorld: the root object of the physics engine. It owns the two allocators,
// the broad phase, the contact manager and every body, contact and joint.
//
// The game makes one world per level over a world box, sets its listener and
// filter, creates and destroys bodies, queries shapes under a box and walks
// the body, contact and joint lists (each newest first) directly. Destroying a
// body only marks it; it goes at the next CleanBodyList. The world's
// destructor releases everything at once and calls nobody. Constructing a
// world clears the process-wide pair-overflow flag. All worlds belong to one
// thread: the engine keeps process-wide state without locks.
//
// Step runs a velocities pass (forces, velocity constraints, integration),
// commits the broad phase, asks the listener about frozen bodies, updates the
// contacts and runs a positions pass (position correction, the joints' break
// checks, sleeping). It does nothing at all while the pair-overflow flag is
// raised. Listener callbacks may destroy bodies (that only marks them); they
// must not destroy joints or the world. Islands are built in list order, never
// in address order, so two runs of the same scenario give the same bits.
#pragma once

#include <cstdint>

#include "Common/rbBlockAllocator.h"
#include "Common/rbMath.h"
#include "Common/rbStackAllocator.h"
#include "Dynamics/rbContactManager.h"
#include "Dynamics/rbIsland.h"
#include "Dynamics/rbTimeStep.h"
#include "Dynamics/rbWorldCallbacks.h"

class rbBody;
class rbBroadPhase;
class rbContact;
class rbIsland;
class rbJoint;
class rbShape;
struct rbBodyDef;
struct rbJointDef;

class rbWorld {
 public:
  rbWorld(const rbAABB& worldAABB, const rbVec2& gravity, bool doSleep);
  ~rbWorld();

  rbWorld(const rbWorld&) = delete;
  rbWorld& operator=(const rbWorld&) = delete;

  void SetListener(rbWorldListener* listener) { m_listener = listener; }
  // Null lets every pair that passes the body tests collide.
  void SetFilter(rbCollisionFilter* filter) { m_filter = filter; }

  rbBody* CreateBody(const rbBodyDef* def);
  // Marks the body; null and bodies already marked are ignored.
  void DestroyBody(rbBody* body);
  // Destroys the marked bodies, with their shapes, proxies and contacts.
  void CleanBodyList();

  // Null, linking nothing, when the factory makes no joint (unknown type,
  // missing bodies).
  rbJoint* CreateJoint(const rbJointDef* def);
  // Wakes both bodies; the listener is not told.
  void DestroyJoint(rbJoint* joint);

  void Step(float dt, int32_t iterations);

  // Up to maxCount shapes whose broad-phase boxes overlap the box.
  int32_t Query(const rbAABB& aabb, rbShape** shapes, int32_t maxCount);

  rbBody* GetBodyList() const { return m_bodyList; }
  rbContact* GetContactList() const { return m_contactList; }
  rbJoint* GetJointList() const { return m_jointList; }
  rbBody* GetGroundBody() const { return m_groundBody; }

  void SolveVelocities(const rbTimeStep* step);
  void SolvePositions(const rbTimeStep* step);

  rbBlockAllocator m_blockAllocator;
  rbStackAllocator m_stackAllocator;
  // Islands solved side by side, with storage kept from step to step.
  rbIslandBatch m_islandBatch;

  rbBroadPhase* m_broadPhase;
  rbContactManager m_contactManager;

  rbBody* m_bodyList;
  rbContact* m_contactList;
  rbJoint* m_jointList;

  int32_t m_bodyCount;
  int32_t m_contactCount;
  int32_t m_jointCount;

  rbBody* m_bodyDestroyList;

  rbVec2 m_gravity;
  bool m_allowSleep;

  rbBody* m_groundBody;

  rbWorldListener* m_listener;
  rbCollisionFilter* m_filter;

  int32_t m_positionIterationCount;

  static int32_t s_enablePositionCorrection;
  static int32_t s_enableWarmStarting;
  // Islands without joints solved side by side (the same bits either way;
  // off solves every island on its own).
  static int32_t s_solveIslandsTogether;

 private:
  enum rbPass { e_velocitiesPass, e_positionsPass };

  // Builds every island of one pass from scratch and runs the pass on it.
  void SolveIslands(const rbTimeStep* step, rbPass pass);
  // Solves the islands gathered in the batch, if any.
  void SolveIslandBatch(const rbTimeStep* step, rbPass pass);
  // Offers every frozen body of the body list to the listener.
  void ReportFrozenBodies();
  // Resets the proxies of whichever of the two bodies has fewer shapes.
  void ResetPairsBetween(rbBody* body1, rbBody* body2);
};
