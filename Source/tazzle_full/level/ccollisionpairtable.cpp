/*
 * Counts the blocks in force for each unordered pair of bodies and answers the collision filter
 * from that count. The blocking functions raise the counter first and reset the proxies of both
 * bodies after, because the filter reads the table when the engine pairs the shapes again. Entries
 * are keyed by body address, so RemoveBody must run before an address can be reused.
 */
#include "tazzle_full/level/ccollisionpairtable.h"

#include "Collision/Shapes/rbShape.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace tazzle {

namespace {

// 16-bit arithmetic with the counter's own wrap.
int16_t AddWrapped(int16_t value, int delta) {
  // The sum is made in int and cut to 16 bits: 32767 plus 1 gives -32768.
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<int>(value) + delta));
}

}  // namespace

CCollisionPairTable& CCollisionPairTable::Get() {
  static CCollisionPairTable table;
  return table;
}

CCollisionPairTable::Key CCollisionPairTable::MakeKey(const rbBody* a, const rbBody* b) {
  // The lower address goes first, so both argument orders find one entry.
  const uintptr_t x = reinterpret_cast<uintptr_t>(a);
  const uintptr_t y = reinterpret_cast<uintptr_t>(b);
  return x < y ? Key(x, y) : Key(y, x);
}

bool CCollisionPairTable::ShouldCollide(const rbBody* a, const rbBody* b) const {
  auto it = m_pairs.find(MakeKey(a, b));
  return it == m_pairs.end() || it->second <= 0;
}

void CCollisionPairTable::Block(const rbBody* a, const rbBody* b) {
  int16_t& counter = m_pairs[MakeKey(a, b)];
  counter = AddWrapped(counter, 1);
}

void CCollisionPairTable::Unblock(const rbBody* a, const rbBody* b) {
  int16_t& counter = m_pairs[MakeKey(a, b)];
  // A counter at or below 0 becomes 0, so a surplus call cannot cancel a later Block.
  counter = counter > 0 ? AddWrapped(counter, -1) : 0;
}

void CCollisionPairTable::SetAllowed(const rbBody* a, const rbBody* b, bool allowed) {
  int16_t& counter = m_pairs[MakeKey(a, b)];
  // Allowing drops the blocks of all owners together: a counter of 3 goes to 0, not to 2.
  counter = allowed ? 0 : AddWrapped(counter, 1);
}

void CCollisionPairTable::RemoveBody(const rbBody* body) {
  const uintptr_t key = reinterpret_cast<uintptr_t>(body);
  for (auto it = m_pairs.begin(); it != m_pairs.end();) {
    // The body can be either half of a key, so the whole map is walked.
    if (it->first.first == key || it->first.second == key) {
      it = m_pairs.erase(it);
    } else {
      ++it;
    }
  }
}

void CCollisionPairTable::Clear() {
  m_pairs.clear();
}

int16_t CCollisionPairTable::GetCounter(const rbBody* a, const rbBody* b) const {
  auto it = m_pairs.find(MakeKey(a, b));
  return it == m_pairs.end() ? 0 : it->second;
}

bool CCollisionPairTable::HasEntry(const rbBody* a, const rbBody* b) const {
  return m_pairs.count(MakeKey(a, b)) != 0;
}

void CNoCollisionPair::Release() {
  CCollisionPairTable::Get().Unblock(first, second);
}

void RefilterBody(rbWorld* world, rbBody* body) {
  if (!world || !body) return;
  for (rbShape* shape = body->m_shapeList; shape; shape = shape->GetNext()) {
    shape->ResetProxy(world->m_broadPhase);
  }
}

void SetNoCollision(rbWorld* world, rbBody* a, rbBody* b) {
  CCollisionPairTable::Get().SetAllowed(a, b, false);
  RefilterBody(world, a);
  RefilterBody(world, b);
}

void ResetCollision(rbWorld* world, rbBody* a, rbBody* b) {
  (void)world;
  CCollisionPairTable::Get().SetAllowed(a, b, true);
}

CNoCollisionPair* CreateNoCollisionPair(rbWorld* world, rbBody* a, rbBody* b) {
  CCollisionPairTable::Get().Block(a, b);
  RefilterBody(world, a);
  RefilterBody(world, b);
  return new CNoCollisionPair(a, b);
}

}  // namespace tazzle
