// CProfileHandler: counts and times profiling scopes in memory, in two trees:
// a call tree that follows the nesting of the scopes, and a flat list with one
// entry per key (name, context text, context number). Each entry sums its
// calls, its total milliseconds and, of those, the milliseconds spent in
// scopes opened inside it. Entries are never removed and keep their address
// for the handler's life; there is no report or file output.
//
// A scope that opens again inside itself (recursion) counts a call in the
// flat list, but its time is taken from the outermost opening only.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "vemo/utils/profiler/profilehandlerinterface.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CProfileHandler : public IProfileHandler {
 public:
  struct SEntry {
    std::string name;
    std::string contextText;
    std::int32_t contextNumber = 0;
    std::uint32_t calls = 0;
    std::uint32_t total = 0;
    std::uint32_t nested = 0;
    // Runs while the entry is the innermost open one of its tree.
    CTimer ownTimer;
    SEntry* parent = nullptr;
    // Call tree only.
    std::list<SEntry*> children;
    // How many times the entry is open right now (above 1 only in recursion).
    int openCount = 0;
  };

  CProfileHandler();
  ~CProfileHandler() override;
  CProfileHandler(const CProfileHandler&) = delete;
  CProfileHandler& operator=(const CProfileHandler&) = delete;

  // Returns the call-tree entry.
  EntryHandle Enter(const std::string& contextText, std::int32_t contextNumber,
                    const std::string& name, const std::string& extra) override;
  // Closes the innermost open entry of each tree; nothing when none is open.
  void Leave(EntryHandle handle, std::int32_t number, std::uint32_t elapsedMilliseconds) override;

  const std::list<SEntry*>& GetCallTreeRoots() const { return m_callTreeRoots; }
  const std::list<SEntry*>& GetFlatList() const { return m_flatList; }

 private:
  struct STree {
    // Innermost last; the top is the tree's current entry.
    std::vector<SEntry*> open;
    SEntry* Current() const { return open.empty() ? nullptr : open.back(); }
  };

  SEntry* EnterTree(STree& tree, std::list<SEntry*>& candidates, const std::string& contextText,
                    std::int32_t contextNumber, const std::string& name);
  static void LeaveTree(STree& tree, std::uint32_t elapsedMilliseconds);
  SEntry* TakeFromPool();

  static const int kPoolStep = 200;

  std::int32_t m_nextEntry = -1;
  std::vector<std::unique_ptr<SEntry[]>> m_pool;
  std::list<SEntry*> m_flatList;
  STree m_flat;
  std::list<SEntry*> m_callTreeRoots;
  STree m_callTree;
};

}  // namespace vemo
