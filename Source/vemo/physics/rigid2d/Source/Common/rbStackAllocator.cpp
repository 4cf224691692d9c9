/*
 * Hands out scratch memory by advancing m_index through a fixed buffer and records each block in
 * an entry table. Free checks the pointer against the newest entry and undoes it.
 */
#include "Common/rbStackAllocator.h"

#include <cstring>

#include "Common/rbSettings.h"

rbStackAllocator::rbStackAllocator() {
  std::memset(m_data, 0, sizeof(m_data));
  std::memset(m_entries, 0, sizeof(m_entries));
  m_index = 0;
  m_allocation = 0;
  m_maxAllocation = 0;
  m_entryCount = 0;
  m_unrecordedCount = 0;
  m_unrecordedTotal = 0;
  m_lonelyFreeCount = 0;
  m_outOfOrderFreeCount = 0;
}

rbStackAllocator::~rbStackAllocator() {}

void* rbStackAllocator::Allocate(int32_t size) {
  if (size < 0) size = 0;
  if (m_entryCount == rb_maxStackEntries) {
    rbLogDebugOnce(&m_unrecordedTotal,
                   "rbStackAllocator: more than 32 outstanding allocations, taking the heap");
    ++m_unrecordedCount;
    return rbAlloc(size);
  }

  rbStackEntry* entry = m_entries + m_entryCount;
  entry->size = size;
  // Subtracting keeps the test from overflowing on a huge size. With m_index at 102000, a request
  // for 500 bytes takes the heap, while a later one for 100 still fits the buffer.
  if (size > rb_stackSize - m_index) {
    entry->data = static_cast<char*>(rbAlloc(size));
    entry->usedMalloc = true;
  } else {
    entry->data = m_data + m_index;
    entry->usedMalloc = false;
    m_index += size;
  }

  // Counts recorded heap blocks too, but not unrecorded ones.
  m_allocation += size;
  m_maxAllocation = m_maxAllocation > m_allocation ? m_maxAllocation : m_allocation;
  ++m_entryCount;
  return entry->data;
}

void rbStackAllocator::Free(void* p) {
  // Recorded entries cannot be released until this count is back to zero, so unrecorded blocks
  // exist only while the table is full.
  if (m_unrecordedCount > 0) {
    // The newest allocations are the unrecorded ones.
    --m_unrecordedCount;
    rbFree(p);
    return;
  }
  if (m_entryCount == 0) {
    rbLogDebugOnce(&m_lonelyFreeCount, "rbStackAllocator: Free without an outstanding allocation");
    return;
  }
  rbStackEntry* entry = m_entries + m_entryCount - 1;
  if (entry->data != p) {
    rbLogDebugOnce(&m_outOfOrderFreeCount, "rbStackAllocator: Free out of order, ignored");
    return;
  }
  if (entry->usedMalloc) {
    rbFree(p);
  } else {
    m_index -= entry->size;
  }
  m_allocation -= entry->size;
  --m_entryCount;
}
