#include "Dynamics/rbWorld.h"

#include <new>

#include "Collision/Shapes/rbShape.h"
#include "Collision/rbBroadPhase.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbIsland.h"

static_assert(sizeof(rbBody) <= rb_maxBlockSize, "bodies come from the block allocator");

int32_t rbWorld::s_enablePositionCorrection = 1;
int32_t rbWorld::s_enableWarmStarting = 1;
int32_t rbWorld::s_solveIslandsTogether = 1;

rbWorld::rbWorld(const rbAABB& worldAABB, const rbVec2& gravity, bool doSleep) {
  m_allowSleep = doSleep;

  m_contactManager.m_world = this;
  m_contactManager.m_destroyImmediate = false;

  m_listener = nullptr;
  m_filter = &rb_defaultFilter;

  m_bodyList = nullptr;
  m_contactList = nullptr;
  m_jointList = nullptr;
  m_bodyCount = 0;
  m_contactCount = 0;
  m_jointCount = 0;
  m_bodyDestroyList = nullptr;
  m_positionIterationCount = 0;

  m_gravity = gravity;

  void* mem = rbAlloc(sizeof(rbBroadPhase));
  m_broadPhase = new (mem) rbBroadPhase(worldAABB, &m_contactManager);

  rbBodyDef bd;
  m_groundBody = CreateBody(&bd);

  rbSetPairOverflow(false);
}

rbWorld::~rbWorld() {
  m_broadPhase->~rbBroadPhase();
  rbFree(m_broadPhase);
}

rbBody* rbWorld::CreateBody(const rbBodyDef* def) {
  void* mem = m_blockAllocator.Allocate(sizeof(rbBody));
  rbBody* b = new (mem) rbBody(def, this);
  b->m_prev = nullptr;
  b->m_next = m_bodyList;
  if (m_bodyList) m_bodyList->m_prev = b;
  m_bodyList = b;
  ++m_bodyCount;
  return b;
}

void rbWorld::DestroyBody(rbBody* b) {
  if (!b || (b->m_flags & rbBody::e_destroyFlag)) return;

  if (b->m_prev) b->m_prev->m_next = b->m_next;
  if (b->m_next) b->m_next->m_prev = b->m_prev;
  if (b == m_bodyList) m_bodyList = b->m_next;

  b->m_flags |= rbBody::e_destroyFlag;
  --m_bodyCount;

  b->m_prev = nullptr;
  b->m_next = m_bodyDestroyList;
  m_bodyDestroyList = b;
}

void rbWorld::CleanBodyList() {
  m_contactManager.m_destroyImmediate = true;

  // Taken from the front one at a time: a listener told about a joint may mark
  // more bodies, which go on the front of the list and are destroyed next.
  while (m_bodyDestroyList) {
    rbBody* b0 = m_bodyDestroyList;
    m_bodyDestroyList = b0->m_next;

    while (rbJointNode* jn = b0->m_jointList) {
      rbJoint* joint = jn->joint;
      if (m_listener) m_listener->NotifyJointDestroyed(joint);
      // Unless the listener took the joint away itself.
      if (b0->m_jointList == jn && jn->joint == joint) DestroyJoint(joint);
    }

    // Contacts already marked for destruction no longer have a pair that the
    // proxies' removal below would report; they must not outlive the body.
    m_contactManager.CleanContactsOf(b0);

    b0->~rbBody();
    m_blockAllocator.Free(b0, sizeof(rbBody));
  }

  m_bodyDestroyList = nullptr;
  m_contactManager.m_destroyImmediate = false;
}

int32_t rbWorld::Query(const rbAABB& aabb, rbShape** shapes, int32_t maxCount) {
  if (maxCount <= 0 || !shapes) return 0;
  void** results = static_cast<void**>(
      m_stackAllocator.Allocate(maxCount * static_cast<int32_t>(sizeof(void*))));
  int32_t count = m_broadPhase->Query(aabb, results, maxCount);
  for (int32_t i = 0; i < count; ++i) shapes[i] = static_cast<rbShape*>(results[i]);
  m_stackAllocator.Free(results);
  return count;
}

rbJoint* rbWorld::CreateJoint(const rbJointDef* def) {
  rbJoint* j = rbJoint::Create(def, &m_blockAllocator);
  if (!j) return nullptr;

  j->m_prev = nullptr;
  j->m_next = m_jointList;
  if (m_jointList) m_jointList->m_prev = j;
  m_jointList = j;
  ++m_jointCount;

  j->m_node1.joint = j;
  j->m_node1.other = j->m_body2;
  j->m_node1.prev = nullptr;
  j->m_node1.next = j->m_body1->m_jointList;
  if (j->m_body1->m_jointList) j->m_body1->m_jointList->prev = &j->m_node1;
  j->m_body1->m_jointList = &j->m_node1;

  j->m_node2.joint = j;
  j->m_node2.other = j->m_body1;
  j->m_node2.prev = nullptr;
  j->m_node2.next = j->m_body2->m_jointList;
  if (j->m_body2->m_jointList) j->m_body2->m_jointList->prev = &j->m_node2;
  j->m_body2->m_jointList = &j->m_node2;

  // The definition's bodies, not the joint's: a gear joint's differ.
  if (!def->collideConnected) ResetPairsBetween(def->body1, def->body2);

  return j;
}

void rbWorld::DestroyJoint(rbJoint* j) {
  if (!j) return;

  bool collideConnected = j->m_collideConnected;

  if (j->m_prev) j->m_prev->m_next = j->m_next;
  if (j->m_next) j->m_next->m_prev = j->m_prev;
  if (j == m_jointList) m_jointList = j->m_next;
  j->m_prev = nullptr;
  j->m_next = nullptr;

  rbBody* body1 = j->m_body1;
  rbBody* body2 = j->m_body2;

  body1->WakeUp();
  body2->WakeUp();

  if (j->m_node1.prev) j->m_node1.prev->next = j->m_node1.next;
  if (j->m_node1.next) j->m_node1.next->prev = j->m_node1.prev;
  if (&j->m_node1 == body1->m_jointList) body1->m_jointList = j->m_node1.next;
  j->m_node1.prev = nullptr;
  j->m_node1.next = nullptr;

  if (j->m_node2.prev) j->m_node2.prev->next = j->m_node2.next;
  if (j->m_node2.next) j->m_node2.next->prev = j->m_node2.prev;
  if (&j->m_node2 == body2->m_jointList) body2->m_jointList = j->m_node2.next;
  j->m_node2.prev = nullptr;
  j->m_node2.next = nullptr;

  rbJoint::Destroy(j, &m_blockAllocator);
  --m_jointCount;

  if (!collideConnected) ResetPairsBetween(body1, body2);
}

void rbWorld::ResetPairsBetween(rbBody* body1, rbBody* body2) {
  rbBody* b = body1->m_shapeCount < body2->m_shapeCount ? body1 : body2;
  for (rbShape* s = b->m_shapeList; s; s = s->m_next) s->ResetProxy(m_broadPhase);
}

void rbWorld::Step(float dt, int32_t iterations) {
  if (rbGetPairOverflow()) return;

  rbTimeStep step;
  step.dt = dt;
  step.inv_dt = dt > 0.0f ? 1.0f / dt : 0.0f;
  step.iterations = iterations;

  m_contactManager.CleanContactList();
  CleanBodyList();

  SolveVelocities(&step);

  m_broadPhase->Commit();

  if (m_listener) ReportFrozenBodies();

  m_contactManager.Collide(&step);

  if (s_enablePositionCorrection) SolvePositions(&step);
}

void rbWorld::ReportFrozenBodies() {
  // Collected first: the listener may mark any body, which unlinks it from the
  // body list that a walk would be following.
  int32_t capacity = m_bodyCount;
  rbBody** frozen = static_cast<rbBody**>(
      m_stackAllocator.Allocate(capacity * static_cast<int32_t>(sizeof(rbBody*))));
  int32_t frozenCount = 0;
  for (rbBody* b = m_bodyList; b && frozenCount < capacity; b = b->m_next) {
    if (b->m_flags & rbBody::e_frozenFlag) frozen[frozenCount++] = b;
  }

  for (int32_t i = 0; i < frozenCount; ++i) {
    rbBody* b = frozen[i];
    if (b->m_flags & rbBody::e_destroyFlag) continue;
    if (!m_listener) break;
    if (m_listener->NotifyBoundaryViolated(b) == rb_destroyBody) DestroyBody(b);
  }

  m_stackAllocator.Free(frozen);
}

void rbWorld::SolveVelocities(const rbTimeStep* step) {
  SolveIslands(step, e_velocitiesPass);
}

void rbWorld::SolvePositions(const rbTimeStep* step) {
  m_positionIterationCount = 0;
  if (step->dt == 0.0f) return;
  SolveIslands(step, e_positionsPass);
}

void rbWorld::SolveIslands(const rbTimeStep* step, rbPass pass) {
  // Bodies marked for destruction earlier in this step are out of the body
  // list and its count but can still be reached through a contact or a joint.
  // They join the islands that reach them like any other body: a flag left
  // from the pass before (a body the listener marked between the passes)
  // would keep one out of its neighbours' island while their contacts with
  // it are in.
  int32_t markedCount = 0;
  for (rbBody* b = m_bodyDestroyList; b; b = b->m_next) {
    b->m_flags &= ~rbBody::e_islandFlag;
    ++markedCount;
  }
  const int32_t bodyCapacity = m_bodyCount + markedCount;

  rbIsland island(bodyCapacity, m_contactCount, m_jointCount, &m_stackAllocator);
  island.m_constraintStore = &m_islandBatch.m_constraints;

  // Contacts come out of every pass without the island flag (each island
  // clears the flags of its own contacts), so only the bodies and joints
  // are walked here.
  for (rbJoint* j = m_jointList; j; j = j->m_next) j->m_islandFlag = false;

  rbBody** stack = static_cast<rbBody**>(
      m_stackAllocator.Allocate(bodyCapacity * static_cast<int32_t>(sizeof(rbBody*))));

  // The seeds in list order, taken before any island runs: a listener called
  // from the positions pass may mark bodies and so unlink them from the list.
  rbBody** seeds = static_cast<rbBody**>(
      m_stackAllocator.Allocate(m_bodyCount * static_cast<int32_t>(sizeof(rbBody*))));
  int32_t seedCount = 0;
  for (rbBody* b = m_bodyList; b; b = b->m_next) {
    b->m_flags &= ~rbBody::e_islandFlag;
    if (seedCount < m_bodyCount) seeds[seedCount++] = b;
  }
  // Set when an island had no room for a contact it reached: that contact
  // keeps its flag until the walk at the end of the pass.
  bool contactsLeftFlagged = false;

  const uint32_t notSeed = rbBody::e_staticFlag | rbBody::e_frozenFlag | rbBody::e_islandFlag |
                           rbBody::e_sleepFlag | rbBody::e_destroyFlag;

  for (int32_t seedIndex = 0; seedIndex < seedCount; ++seedIndex) {
    rbBody* seed = seeds[seedIndex];
    if (seed->m_flags & notSeed) continue;

    island.Clear();
    int32_t stackCount = 0;
    stack[stackCount++] = seed;
    seed->m_flags |= rbBody::e_islandFlag;

    while (stackCount > 0) {
      rbBody* b = stack[--stackCount];
      island.Add(b);
      b->m_flags &= ~rbBody::e_sleepFlag;

      // Static bodies join islands but do not join islands together.
      if (b->m_flags & rbBody::e_staticFlag) continue;

      for (rbContactNode* cn = b->m_contactList; cn; cn = cn->next) {
        rbContact* contact = cn->contact;
        if (contact->m_flags & rbContact::e_islandFlag) continue;
        rbBody* other = cn->other;
        // The contact's first node is the one in its shape 1's body's list.
        if (cn == &contact->m_node1)
          island.Add(contact, b, other);
        else
          island.Add(contact, other, b);
        contact->m_flags |= rbContact::e_islandFlag;

        if (other->m_flags & rbBody::e_islandFlag) continue;
        if (stackCount < bodyCapacity) {
          stack[stackCount++] = other;
          other->m_flags |= rbBody::e_islandFlag;
        }
      }

      for (rbJointNode* jn = b->m_jointList; jn; jn = jn->next) {
        if (jn->joint->m_islandFlag) continue;
        island.Add(jn->joint);
        jn->joint->m_islandFlag = true;

        rbBody* other = jn->other;
        if (other->m_flags & rbBody::e_islandFlag) continue;
        if (stackCount < bodyCapacity) {
          stack[stackCount++] = other;
          other->m_flags |= rbBody::e_islandFlag;
        }
      }
    }

    // No contact of this island can be reached again in this pass (its bodies
    // are either in the island, keeping their flag, or static and so not
    // followed), so its contacts lose the flag now.
    for (int32_t i = 0; i < island.m_contactCount; ++i)
      island.m_contacts[i]->m_flags &= ~rbContact::e_islandFlag;
    if (island.m_contactCount == island.m_contactCapacity) contactsLeftFlagged = true;

    island.LayOut();

    if (s_solveIslandsTogether && rbIslandBatch::Takes(island, pass == e_positionsPass)) {
      // What the pass does per island besides solving it, done now: the next
      // island may take in the same static bodies.
      if (pass == e_positionsPass && m_allowSleep) island.UpdateSleep(step);
      for (int32_t i = 0; i < island.m_bodyCount; ++i) {
        rbBody* b = island.m_bodies[i];
        if (b->m_flags & rbBody::e_staticFlag) b->m_flags &= ~rbBody::e_islandFlag;
      }
      m_islandBatch.Add(island);
      if (m_islandBatch.IsFull()) SolveIslandBatch(step, pass);
      continue;
    }

    SolveIslandBatch(step, pass);

    if (pass == e_velocitiesPass) {
      island.SolveVelocities(step, m_gravity);
      for (int32_t i = 0; i < island.m_bodyCount; ++i) {
        rbBody* b = island.m_bodies[i];
        if (b->m_flags & rbBody::e_staticFlag) b->m_flags &= ~rbBody::e_islandFlag;
      }
    } else {
      island.SolvePositions(step);
      m_positionIterationCount = rbMax(m_positionIterationCount, island.m_positionIterationCount);
      if (m_allowSleep) island.UpdateSleep(step);

      for (int32_t i = 0; i < island.m_bodyCount; ++i) {
        rbBody* b = island.m_bodies[i];
        if (b->m_flags & rbBody::e_staticFlag) b->m_flags &= ~rbBody::e_islandFlag;
        // A body already marked has had its answer; it is not asked again.
        if ((b->m_flags & rbBody::e_frozenFlag) && !(b->m_flags & rbBody::e_destroyFlag) &&
            m_listener) {
          if (m_listener->NotifyBoundaryViolated(b) == rb_destroyBody) {
            DestroyBody(b);
            island.m_bodies[i] = nullptr;
          }
        }
      }
    }
  }

  SolveIslandBatch(step, pass);

  if (contactsLeftFlagged) {
    for (rbContact* c = m_contactList; c; c = c->m_next) c->m_flags &= ~rbContact::e_islandFlag;
  }

  m_stackAllocator.Free(seeds);
  m_stackAllocator.Free(stack);
}

void rbWorld::SolveIslandBatch(const rbTimeStep* step, rbPass pass) {
  if (m_islandBatch.IsEmpty()) return;
  if (pass == e_velocitiesPass) {
    m_islandBatch.SolveVelocities(step, m_gravity, &m_stackAllocator);
  } else {
    const int32_t iterations = m_islandBatch.SolvePositions(step, &m_stackAllocator);
    m_positionIterationCount = rbMax(m_positionIterationCount, iterations);
  }
}
