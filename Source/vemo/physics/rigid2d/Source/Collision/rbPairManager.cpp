/*
 * Keeps overlapping proxy pairs in a fixed record table and reports their net changes in batches.
 * Add and remove events find or create the pair's record, queue it once in the buffer and set or
 * clear its removed flag; Commit then compares that flag with the final flag, which marks pairs
 * already reported, to decide on a callback. The records, hash chains and free list share the same
 * next field, so a record is in one chain at a time. Initialize has to supply the broad phase and
 * callback before Commit can pass on user data.
 */
#include "Collision/rbPairManager.h"

#include <cstdint>
#include <cstdio>

#include "Collision/rbBroadPhase.h"

namespace {

const char kSourcePath[] = "Source/vemo/physics/rigid2d/Source/Collision/rbPairManager";

// Puts the smaller id first, so that both orders of a pair reach the same hash slot and record.
void OrderIds(int32_t& id1, int32_t& id2) {
  if (id1 > id2) {
    int32_t t = id1;
    id1 = id2;
    id2 = t;
  }
}

// Two debug lines that name the inconsistency, the first time it is met
// (counted in `count`); the commit carries on.
void LogInconsistency(int32_t* count, const char* prefix, int lineNumber, const char* reason) {
  // The count stops at INT32_MAX rather than wrapping, so the message is not logged again.
  if (*count < INT32_MAX) ++*count;
  if (*count != 1) return;
  char line[160];
  std::snprintf(line, sizeof(line), "%s%s at line %d", prefix, kSourcePath, lineNumber);
  rbLogDebug(line);
  rbLogDebug(reason);
}

}  // namespace

// The ids must already be ordered and fit in 16 bits, so that distinct pairs pack into distinct
// keys: ids 1 and 2 give 0x00020001.
uint32_t rbPairHash(uint32_t proxyId1, uint32_t proxyId2) {
  uint32_t key = (proxyId2 << 16) | proxyId1;
  key = ~key + (key << 15);
  key = key ^ (key >> 12);
  key = key + (key << 2);
  key = key ^ (key >> 4);
  key = key * 2057;
  key = key ^ (key >> 16);
  return key;
}

// Empties the hash slots and links the records into the free list in index order, ended by
// rb_nullPair.
rbPairManager::rbPairManager() {
  for (int32_t i = 0; i < rb_tableCapacity; ++i) m_hashTable[i] = rb_nullPair;
  m_freePair = 0;
  for (int32_t i = 0; i < rb_maxPairs; ++i) {
    m_pairs[i].proxyId1 = rb_nullProxy;
    m_pairs[i].proxyId2 = rb_nullProxy;
    m_pairs[i].userData = nullptr;
    m_pairs[i].status = 0;
    m_pairs[i].next = static_cast<uint16_t>(i + 1);
  }
  m_pairs[rb_maxPairs - 1].next = rb_nullPair;
  m_pairCount = 0;
  m_pairBufferCount = 0;
  m_missingPairCount = 0;
  m_refusedPairCount = 0;
  m_broadPhase = nullptr;
  m_callback = nullptr;
}

void rbPairManager::Initialize(rbBroadPhase* broadPhase, rbPairCallback* callback) {
  m_broadPhase = broadPhase;
  m_callback = callback;
}

// Expects ordered ids and a hash already masked to a slot; walks that slot's chain and returns
// null if the pair is not in it.
rbPair* rbPairManager::Find(int32_t proxyId1, int32_t proxyId2, uint32_t hashValue) {
  uint16_t index = m_hashTable[hashValue];
  while (index != rb_nullPair) {
    rbPair* pair = m_pairs + index;
    if (pair->proxyId1 == proxyId1 && pair->proxyId2 == proxyId2) return pair;
    index = pair->next;
  }
  return nullptr;
}

rbPair* rbPairManager::Find(int32_t proxyId1, int32_t proxyId2) {
  OrderIds(proxyId1, proxyId2);
  uint32_t hashValue = rbPairHash(proxyId1, proxyId2) & rb_tableMask;
  return Find(proxyId1, proxyId2, hashValue);
}

// Returns the existing record when the pair is already known, so a repeated add makes no
// duplicate; null means that no record is free.
rbPair* rbPairManager::AddPair(int32_t proxyId1, int32_t proxyId2) {
  OrderIds(proxyId1, proxyId2);
  uint32_t hashValue = rbPairHash(proxyId1, proxyId2) & rb_tableMask;
  if (rbPair* pair = Find(proxyId1, proxyId2, hashValue)) return pair;

  if (m_pairCount >= rb_maxPairs || m_freePair == rb_nullPair) return nullptr;

  uint16_t pairIndex = m_freePair;
  rbPair* pair = m_pairs + pairIndex;
  // The free list must advance before next is reused for the hash chain below.
  m_freePair = pair->next;

  pair->proxyId1 = static_cast<uint16_t>(proxyId1);
  pair->proxyId2 = static_cast<uint16_t>(proxyId2);
  pair->status = 0;
  pair->userData = nullptr;
  pair->next = m_hashTable[hashValue];
  m_hashTable[hashValue] = pairIndex;
  ++m_pairCount;
  return pair;
}

void* rbPairManager::RemovePair(int32_t proxyId1, int32_t proxyId2) {
  OrderIds(proxyId1, proxyId2);
  uint32_t hashValue = rbPairHash(proxyId1, proxyId2) & rb_tableMask;

  // link addresses either the slot itself or the previous record's next, so the first record of a
  // chain is unlinked in the same way as a later one.
  uint16_t* link = &m_hashTable[hashValue];
  while (*link != rb_nullPair) {
    uint16_t index = *link;
    rbPair* pair = m_pairs + index;
    if (pair->proxyId1 == proxyId1 && pair->proxyId2 == proxyId2) {
      *link = pair->next;
      void* userData = pair->userData;
      pair->proxyId1 = rb_nullProxy;
      pair->proxyId2 = rb_nullProxy;
      pair->userData = nullptr;
      pair->status = 0;
      // The record has left its hash chain, so next can now link it into the free list.
      pair->next = m_freePair;
      m_freePair = index;
      --m_pairCount;
      return userData;
    }
    link = &pair->next;
  }
  return nullptr;
}

// Creates or finds the pair and queues it for Commit. For a pair that is already final, an add
// after a remove in the same batch just cancels the removal, and Commit reports nothing.
void rbPairManager::AddBufferedPair(int32_t proxyId1, int32_t proxyId2) {
  rbPair* pair = AddPair(proxyId1, proxyId2);
  if (!pair) {
    rbSetPairOverflow(true);
    return;
  }

  if (!pair->IsBuffered()) {
    // Each pair is buffered at most once, so the buffer cannot outgrow the
    // table; the test only keeps a corrupted state from writing past it.
    if (m_pairBufferCount >= rb_maxPairs) {
      rbSetPairOverflow(true);
      return;
    }
    pair->SetBuffered();
    m_pairBuffer[m_pairBufferCount].proxyId1 = pair->proxyId1;
    m_pairBuffer[m_pairBufferCount].proxyId2 = pair->proxyId2;
    ++m_pairBufferCount;
  }
  pair->ClearRemoved();
}

// Marks the pair as ended but leaves the record in place until Commit, so a later add in the same
// batch can still undo it.
void rbPairManager::RemoveBufferedPair(int32_t proxyId1, int32_t proxyId2) {
  rbPair* pair = Find(proxyId1, proxyId2);
  // No pair: the two never had one, e.g. because its addition was refused.
  if (!pair) return;

  if (!pair->IsBuffered()) {
    if (m_pairBufferCount >= rb_maxPairs) return;
    pair->SetBuffered();
    m_pairBuffer[m_pairBufferCount].proxyId1 = pair->proxyId1;
    m_pairBuffer[m_pairBufferCount].proxyId2 = pair->proxyId2;
    ++m_pairBufferCount;
  }
  pair->SetRemoved();
}

// Null without a broad phase or for an id outside the proxy pool.
void* rbPairManager::ProxyUserData(int32_t proxyId) const {
  if (!m_broadPhase || proxyId < 0 || proxyId >= rb_maxProxies) return nullptr;
  return m_broadPhase->m_proxyPool[proxyId].userData;
}

// The first loop reports changes and gathers the ended pairs at the front of the buffer; the
// second frees their records, which therefore stay findable while the callbacks run.
void rbPairManager::Commit() {
  int32_t removeCount = 0;
  for (int32_t i = 0; i < m_pairBufferCount; ++i) {
    rbPair* pair = Find(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);
    if (!pair) {
      LogInconsistency(&m_missingPairCount, "Crashing or ending up in a endless loop in ", 309,
                       "Reason: Find() returned NULL");
      continue;
    }
    // Lets the next event for this pair queue it again.
    pair->ClearBuffered();

    void* userData1 = ProxyUserData(pair->proxyId1);
    void* userData2 = ProxyUserData(pair->proxyId2);

    if (pair->IsRemoved()) {
      // A pair that was added and removed between two commits was never final, so it disappears
      // without a callback.
      if (pair->IsFinal() && m_callback)
        m_callback->PairRemoved(userData1, userData2, pair->userData);
      // removeCount never passes i, so the buffer is reused in place.
      m_pairBuffer[removeCount].proxyId1 = pair->proxyId1;
      m_pairBuffer[removeCount].proxyId2 = pair->proxyId2;
      ++removeCount;
    } else if (!pair->IsFinal()) {
      // A refused pair keeps its record without the final flag: its removal is not reported, and
      // another add event makes Commit ask the callback again.
      pair->userData = m_callback ? m_callback->PairAdded(userData1, userData2) : nullptr;
      if (pair->userData) {
        pair->SetFinal();
      } else {
        LogInconsistency(&m_refusedPairCount, "Crashing in rbPairManager::Commit()", 350,
                         "Reason: PairAdded returned NULL");
      }
    }
  }

  for (int32_t i = 0; i < removeCount; ++i)
    RemovePair(m_pairBuffer[i].proxyId1, m_pairBuffer[i].proxyId2);

  m_pairBufferCount = 0;
}
