// The world's small-object allocator: bodies, shapes, contacts and joints.
//
// Requests of 1..640 bytes are served from 4096-byte chunks cut into blocks of
// one of 14 size classes, with one free list per class; a block goes back to
// its list on Free and chunks are returned to the heap only when the allocator
// is destroyed or cleared. Free must be given the same size that was
// allocated. Requests above 640 bytes go straight to the heap (and their Free
// back to it), so no size ever indexes past the size-class table.
#pragma once

#include <cstdint>

const int32_t rb_chunkSize = 4096;
const int32_t rb_maxBlockSize = 640;
const int32_t rb_blockSizes = 14;
const int32_t rb_chunkArrayIncrement = 128;

struct rbBlock;

struct rbChunk {
  int32_t blockSize;
  rbBlock* blocks;
};

class rbBlockAllocator {
 public:
  rbBlockAllocator();
  ~rbBlockAllocator();

  rbBlockAllocator(const rbBlockAllocator&) = delete;
  rbBlockAllocator& operator=(const rbBlockAllocator&) = delete;

  void* Allocate(int32_t size);
  void Free(void* p, int32_t size);

  // Releases every chunk; every block handed out becomes invalid.
  void Clear();

  int32_t GetChunkCount() const { return m_chunkCount; }
  int32_t GetChunkSpace() const { return m_chunkSpace; }
  const rbChunk* GetChunks() const { return m_chunks; }

  // The block size of the class that serves a request of `size` (1..640).
  static int32_t GetClassBlockSize(int32_t size);

 private:
  static void FillSizeClassTable();

  rbChunk* m_chunks;
  int32_t m_chunkCount;
  int32_t m_chunkSpace;
  rbBlock* m_freeLists[rb_blockSizes];
};
