// The world's scratch allocator for the arrays of one step (islands, contact
// constraints, query results).
//
// Allocations must be released in the reverse order of allocation: Free
// always releases the most recent outstanding one. Requests that do not fit
// in the 102400-byte buffer come from the heap. At most 32 allocations are
// recorded; any further ones also come from the heap, unrecorded, so the
// entry table is never overrun. Each kind of misuse is logged the first time
// it happens in the allocator's life (one world, that is one level) and
// counted after that.
#pragma once

#include <cstdint>

const int32_t rb_stackSize = 100 * 1024;
const int32_t rb_maxStackEntries = 32;

struct rbStackEntry {
  char* data;
  int32_t size;
  bool usedMalloc;
};

class rbStackAllocator {
 public:
  rbStackAllocator();
  ~rbStackAllocator();

  rbStackAllocator(const rbStackAllocator&) = delete;
  rbStackAllocator& operator=(const rbStackAllocator&) = delete;

  void* Allocate(int32_t size);
  void Free(void* p);

  int32_t GetMaxAllocation() const { return m_maxAllocation; }
  int32_t GetIndex() const { return m_index; }
  int32_t GetAllocation() const { return m_allocation; }
  int32_t GetEntryCount() const { return m_entryCount; }
  // Allocations that took the heap because 32 were outstanding.
  int32_t GetUnrecordedTotal() const { return m_unrecordedTotal; }

 private:
  char m_data[rb_stackSize];
  int32_t m_index;
  int32_t m_allocation;
  int32_t m_maxAllocation;
  rbStackEntry m_entries[rb_maxStackEntries];
  int32_t m_entryCount;
  // Heap blocks handed out beyond the 32 recorded entries, still outstanding.
  int32_t m_unrecordedCount;
  int32_t m_unrecordedTotal;
  int32_t m_lonelyFreeCount;
  int32_t m_outOfOrderFreeCount;
};
