/*
 * Serves small requests by popping a block from the free list of its size class, and cuts a new
 * chunk when that list is empty. Free pushes the block back, so the most recently freed block of a
 * class is the next one handed out. The size-to-class table is shared by all allocators and filled
 * once, by the first constructor or GetClassBlockSize call.
 */
#include "Common/rbBlockAllocator.h"

#include <cstring>

#include "Common/rbSettings.h"

// Overlays the first bytes of a free block, so the lists need no memory of their own. Once handed
// out, the block's link is the caller's to overwrite.
struct rbBlock {
  rbBlock* next;
};

namespace {

const int32_t kBlockSizes[rb_blockSizes] = {16,  32,  64,  96,  128, 160, 192,
                                            224, 256, 320, 384, 448, 512, 640};

// Entry i: index of the smallest class whose blocks hold i bytes.
uint8_t s_sizeClassOf[rb_maxBlockSize + 1];
bool s_sizeClassTableFilled = false;

}  // namespace

void rbBlockAllocator::FillSizeClassTable() {
  int32_t j = 0;
  for (int32_t i = 1; i <= rb_maxBlockSize; ++i) {
    // One step is enough because i grows by 1: at i = 17 the class moves from 16 to 32, at i = 33
    // to 64.
    if (i > kBlockSizes[j]) ++j;
    s_sizeClassOf[i] = static_cast<uint8_t>(j);
  }
  s_sizeClassTableFilled = true;
}

int32_t rbBlockAllocator::GetClassBlockSize(int32_t size) {
  if (size <= 0 || size > rb_maxBlockSize) return 0;
  if (!s_sizeClassTableFilled) FillSizeClassTable();
  return kBlockSizes[s_sizeClassOf[size]];
}

rbBlockAllocator::rbBlockAllocator() {
  m_chunkSpace = rb_chunkArrayIncrement;
  m_chunkCount = 0;
  m_chunks = static_cast<rbChunk*>(rbAlloc(m_chunkSpace * static_cast<int32_t>(sizeof(rbChunk))));
  std::memset(m_chunks, 0, m_chunkSpace * sizeof(rbChunk));
  std::memset(m_freeLists, 0, sizeof(m_freeLists));
  if (!s_sizeClassTableFilled) FillSizeClassTable();
}

rbBlockAllocator::~rbBlockAllocator() {
  for (int32_t i = 0; i < m_chunkCount; ++i) rbFree(m_chunks[i].blocks);
  rbFree(m_chunks);
}

void* rbBlockAllocator::Allocate(int32_t size) {
  if (size <= 0) return nullptr;
  if (size > rb_maxBlockSize) return rbAlloc(size);

  int32_t index = s_sizeClassOf[size];
  if (m_freeLists[index]) {
    rbBlock* block = m_freeLists[index];
    m_freeLists[index] = block->next;
    return block;
  }

  if (m_chunkCount == m_chunkSpace) {
    rbChunk* oldChunks = m_chunks;
    m_chunkSpace += rb_chunkArrayIncrement;
    m_chunks = static_cast<rbChunk*>(rbAlloc(m_chunkSpace * static_cast<int32_t>(sizeof(rbChunk))));
    std::memcpy(m_chunks, oldChunks, m_chunkCount * sizeof(rbChunk));
    // Only the new tail is cleared; the entries before it were just copied.
    std::memset(m_chunks + m_chunkCount, 0, rb_chunkArrayIncrement * sizeof(rbChunk));
    rbFree(oldChunks);
  }

  rbChunk* chunk = m_chunks + m_chunkCount;
  chunk->blocks = static_cast<rbBlock*>(rbAlloc(rb_chunkSize));
  int32_t blockSize = kBlockSizes[index];
  chunk->blockSize = blockSize;
  // The division rounds down: 96-byte blocks give 42 per chunk, leaving 64 bytes unused.
  int32_t blockCount = rb_chunkSize / blockSize;
  char* base = reinterpret_cast<char*>(chunk->blocks);
  for (int32_t i = 0; i < blockCount - 1; ++i) {
    rbBlock* block = reinterpret_cast<rbBlock*>(base + blockSize * i);
    block->next = reinterpret_cast<rbBlock*>(base + blockSize * (i + 1));
  }
  reinterpret_cast<rbBlock*>(base + blockSize * (blockCount - 1))->next = nullptr;

  // The first block goes to the caller, so the list starts at the second.
  m_freeLists[index] = chunk->blocks->next;
  ++m_chunkCount;
  return chunk->blocks;
}

void rbBlockAllocator::Free(void* p, int32_t size) {
  if (size <= 0 || !p) return;
  if (size > rb_maxBlockSize) {
    rbFree(p);
    return;
  }
  // The class comes from the size alone, as the block carries no header; a wrong size would put it
  // on another class's list.
  int32_t index = s_sizeClassOf[size];
  rbBlock* block = static_cast<rbBlock*>(p);
  block->next = m_freeLists[index];
  m_freeLists[index] = block;
}

void rbBlockAllocator::Clear() {
  for (int32_t i = 0; i < m_chunkCount; ++i) rbFree(m_chunks[i].blocks);
  m_chunkCount = 0;
  // The chunk array keeps its grown capacity for reuse.
  std::memset(m_chunks, 0, m_chunkSpace * sizeof(rbChunk));
  std::memset(m_freeLists, 0, sizeof(m_freeLists));
}
