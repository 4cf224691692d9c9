// The collision pair table: the one process-wide table of body pairs whose
// collisions are blocked, with a signed 16-bit counter per pair so that several
// blockers (pins, a console command) can block one pair independently. A pair
// is blocked while its counter is above 0. (a, b) and (b, a) are one entry.
//
// The physics task's collision filter asks ShouldCollide for every new pair of
// overlapping shape boxes. The engine asks only then, so a change reaches a
// pair whose boxes already overlap only when its proxies are reset:
// SetNoCollision and CreateNoCollisionPair refilter both bodies at once,
// ResetCollision and CNoCollisionPair::Release do not.
//
// Every way of destroying a body erases the body's entries before the world
// frees it, so no entry ever names a freed body. Main thread only; shared by
// every physics task alive, and not locked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

class rbBody;
class rbWorld;

namespace tazzle {

class CCollisionPairTable {
 public:
  // The process-wide table.
  static CCollisionPairTable& Get();

  // True when the pair has no entry or its counter is at most 0; never makes
  // an entry.
  bool ShouldCollide(const rbBody* a, const rbBody* b) const;
  // Counter plus 1 (the entry made at 0 first when absent).
  void Block(const rbBody* a, const rbBody* b);
  // Counter minus 1, never below 0.
  void Unblock(const rbBody* a, const rbBody* b);
  // Allowed: counter 0; not allowed: counter plus 1.
  void SetAllowed(const rbBody* a, const rbBody* b, bool allowed);
  // Erases every entry the body is a member of.
  void RemoveBody(const rbBody* body);
  void Clear();

  // The entry's counter, or 0 without an entry; whether an entry exists.
  int16_t GetCounter(const rbBody* a, const rbBody* b) const;
  bool HasEntry(const rbBody* a, const rbBody* b) const;
  size_t GetSize() const { return m_pairs.size(); }

 private:
  using Key = std::pair<uintptr_t, uintptr_t>;
  static Key MakeKey(const rbBody* a, const rbBody* b);

  std::map<Key, int16_t> m_pairs;
};

// One block of a pair, owned by the user pin that asked for it. Release
// unblocks the pair once; its owner then deletes the record.
class CNoCollisionPair {
 public:
  CNoCollisionPair(rbBody* first, rbBody* second) : first(first), second(second) {}

  void Release();

  rbBody* first;
  rbBody* second;
};

// Resets the broad-phase proxy of every shape of the body, in shape order, so
// that the engine filters all the body's pairs again. Nothing for a null body
// or world.
void RefilterBody(rbWorld* world, rbBody* body);
// Blocks the pair (SetAllowed with not allowed) and refilters a, then b.
void SetNoCollision(rbWorld* world, rbBody* a, rbBody* b);
// Allows the pair at once (counter 0); nothing is refiltered.
void ResetCollision(rbWorld* world, rbBody* a, rbBody* b);
// Blocks the pair, refilters a, then b, and returns the new record.
CNoCollisionPair* CreateNoCollisionPair(rbWorld* world, rbBody* a, rbBody* b);

}  // namespace tazzle
