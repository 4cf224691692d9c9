// rbPairManager: turns the broad phase's stream of "these two proxies started /
// stopped overlapping" events into pairs reported exactly once.
//
// Pairs live in a fixed table of 4096 records found through a 4096-slot hash
// of their two proxy ids. Changed pairs are buffered and Commit reports only
// the net change to the callback: PairAdded for a new pair (its answer is
// stored as the pair's user data) and PairRemoved for an ended one. When no
// pair record is free an addition is dropped and the process-wide pair-overflow
// flag is raised. The pair manager is the first member of its broad phase.
#pragma once

#include <cstdint>

#include "Common/rbSettings.h"

class rbBroadPhase;

// Receives the net pair changes of every commit. PairAdded must not return
// null for a pair it accepts; a null answer leaves the pair unreported.
class rbPairCallback {
 public:
  virtual ~rbPairCallback() {}
  virtual void* PairAdded(void* proxyUserData1, void* proxyUserData2) = 0;
  virtual void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) = 0;
};

struct rbPair {
  enum {
    e_pairBuffered = 0x0001,
    e_pairRemoved = 0x0002,
    e_pairFinal = 0x0004,
  };

  void SetBuffered() { status |= e_pairBuffered; }
  void ClearBuffered() { status &= ~e_pairBuffered; }
  bool IsBuffered() const { return (status & e_pairBuffered) != 0; }

  void SetRemoved() { status |= e_pairRemoved; }
  void ClearRemoved() { status &= ~e_pairRemoved; }
  bool IsRemoved() const { return (status & e_pairRemoved) != 0; }

  void SetFinal() { status |= e_pairFinal; }
  bool IsFinal() const { return (status & e_pairFinal) != 0; }

  void* userData;
  uint16_t proxyId1;  // proxyId1 < proxyId2
  uint16_t proxyId2;
  uint16_t next;
  uint16_t status;
};

struct rbBufferedPair {
  uint16_t proxyId1;
  uint16_t proxyId2;
};

// Thomas Wang's integer hash of the ordered id pair (before masking to a slot).
uint32_t rbPairHash(uint32_t proxyId1, uint32_t proxyId2);

class rbPairManager {
 public:
  rbPairManager();

  void Initialize(rbBroadPhase* broadPhase, rbPairCallback* callback);

  void AddBufferedPair(int32_t proxyId1, int32_t proxyId2);
  void RemoveBufferedPair(int32_t proxyId1, int32_t proxyId2);
  void Commit();

  rbPair* Find(int32_t proxyId1, int32_t proxyId2);

  rbBroadPhase* m_broadPhase;
  rbPairCallback* m_callback;
  rbPair m_pairs[rb_maxPairs];
  uint16_t m_freePair;
  int32_t m_pairCount;
  rbBufferedPair m_pairBuffer[rb_maxPairs];
  int32_t m_pairBufferCount;
  uint16_t m_hashTable[rb_tableCapacity];
  // Commits that met a buffered pair missing from the table, or a pair the
  // callback refused: logged at the first, counted after.
  int32_t m_missingPairCount;
  int32_t m_refusedPairCount;

 private:
  rbPair* Find(int32_t proxyId1, int32_t proxyId2, uint32_t hashValue);
  rbPair* AddPair(int32_t proxyId1, int32_t proxyId2);
  void* RemovePair(int32_t proxyId1, int32_t proxyId2);
  void* ProxyUserData(int32_t proxyId) const;
  void ValidateBuffer() {}
  void ValidateTable() {}
};
