#include "Dynamics/rbWorld.h"

#include <new>

#include "Collision/rbBroadPhase.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/rbBody.h"

static_assert(sizeof(rbBody) <= rb_maxBlockSize, "bodies come from the block allocator");

int32_t rbWorld::s_enablePositionCorrection = 1;
int32_t rbWorld::s_enableWarmStarting = 1;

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

  rbBody* b = m_bodyDestroyList;
  while (b) {
    rbBody* b0 = b;
    b = b->m_next;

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
