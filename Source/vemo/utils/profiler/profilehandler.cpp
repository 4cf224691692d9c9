/*
 * Keeps two stacks of open entries in step: Enter pushes one entry for the call tree and one for
 * the flat list, and Leave pops both. Entries of both kinds come from one pool and are found again
 * by name and context, so a repeated scope adds to its earlier figures.
 */
#include "vemo/utils/profiler/profilehandler.h"

namespace vemo {

CProfileHandler::CProfileHandler() { m_pool.emplace_back(new SEntry[kPoolStep]); }

CProfileHandler::~CProfileHandler() = default;

// Growth moves only the pointers to the chunks, so entry addresses handed out earlier stay valid.
// The index starts at -1; entry 200 adds a second chunk and is its element 0.
CProfileHandler::SEntry* CProfileHandler::TakeFromPool() {
  ++m_nextEntry;
  if (m_nextEntry >= static_cast<std::int32_t>(m_pool.size()) * kPoolStep)
    m_pool.emplace_back(new SEntry[kPoolStep]);
  return &m_pool[m_nextEntry / kPoolStep][m_nextEntry % kPoolStep];
}

CProfileHandler::SEntry* CProfileHandler::EnterTree(STree& tree, std::list<SEntry*>& candidates,
                                                    const std::string& contextText,
                                                    std::int32_t contextNumber,
                                                    const std::string& name) {
  SEntry* entry = nullptr;
  for (SEntry* candidate : candidates) {
    if (candidate->name == name && candidate->contextText == contextText &&
        candidate->contextNumber == contextNumber) {
      entry = candidate;
      break;
    }
  }
  if (entry == nullptr) {
    entry = TakeFromPool();
    entry->name = name;
    entry->contextText = contextText;
    entry->contextNumber = contextNumber;
    candidates.push_back(entry);
  }
  ++entry->calls;
  SEntry* current = tree.Current();
  // Re-entering an open entry would restart the timer of the opening that is
  // still running; its time is that outer opening's.
  if (entry->openCount == 0) {
    entry->parent = current;
    entry->ownTimer.Reset();
    entry->ownTimer.Resume();
    if (current != nullptr) current->ownTimer.Pause();
  }
  ++entry->openCount;
  tree.open.push_back(entry);
  return entry;
}

void CProfileHandler::LeaveTree(STree& tree, std::uint32_t elapsedMilliseconds) {
  SEntry* entry = tree.Current();
  if (entry == nullptr) return;
  tree.open.pop_back();
  --entry->openCount;
  // An inner closing of a recursive entry adds no time, since the outermost elapsed value already
  // covers it.
  if (entry->openCount > 0) return;
  const std::uint32_t own = entry->ownTimer.GetMilliseconds();
  entry->total += elapsedMilliseconds;
  // With 10 ms elapsed and 7 on the own timer, 3 count as nested. The comparison keeps the
  // unsigned difference from wrapping when the own timer reads more.
  entry->nested += elapsedMilliseconds > own ? elapsedMilliseconds - own : 0;
  SEntry* outer = tree.Current();
  if (outer != nullptr) outer->ownTimer.Resume();
}

IProfileHandler::EntryHandle CProfileHandler::Enter(const std::string& contextText,
                                                    std::int32_t contextNumber,
                                                    const std::string& name,
                                                    const std::string& /*extra*/) {
  // Looking only among the current entry's children gives a recursive scope a separate call-tree
  // entry, while the flat list finds the open one again.
  SEntry* current = m_callTree.Current();
  SEntry* entry = EnterTree(m_callTree, current != nullptr ? current->children : m_callTreeRoots,
                            contextText, contextNumber, name);
  EnterTree(m_flat, m_flatList, contextText, contextNumber, name);
  return entry;
}

void CProfileHandler::Leave(EntryHandle /*handle*/, std::int32_t /*number*/,
                            std::uint32_t elapsedMilliseconds) {
  LeaveTree(m_callTree, elapsedMilliseconds);
  LeaveTree(m_flat, elapsedMilliseconds);
}

}  // namespace vemo
