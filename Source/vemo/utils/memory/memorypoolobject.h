// CMemoryPoolObject<T, N>: a base class whose class-level operator new and
// operator delete serve objects of T from blocks of N slots, one heap
// allocation per block instead of one per object. XML nodes (N = 5000) and
// sprites (N = 150) derive from it.
//
// What a caller must know:
// - Requests larger than sizeof(T) (a bigger derived class) and requests made
//   while a block could not be allocated go to the general heap, and their
//   release goes back there.
// - Every operation takes the pool's lock, so objects may be made and released
//   on any thread (the web worker threads parse XML too).
// - The exit handler frees the blocks that hold no object any more; a block
//   that still holds objects stays, so an object released during the rest of
//   the program's exit is still given back safely.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <vector>

// Under AddressSanitizer the room of a free slot is poisoned, so a use of a
// released object is reported as it would be for heap memory.
#include "vemo/utils/memory/sanitizers.h"
#ifdef VEMO_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#define VEMO_POOL_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define VEMO_POOL_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define VEMO_POOL_POISON(address, size) ((void)(address), (void)(size))
#define VEMO_POOL_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace vemo {

template <class T, unsigned int N>
class CMemoryPoolObject {
  static_assert(N > 0, "a pool block holds at least one object");

 public:
  virtual ~CMemoryPoolObject() = default;

  static void* operator new(std::size_t size) {
    std::lock_guard<std::mutex> lock(ms_mutex);
    return Allocate(size);
  }

  static void operator delete(void* address) {
    if (address == nullptr) return;
    std::lock_guard<std::mutex> lock(ms_mutex);
    Release(address);
  }

  // Makes the pool record with one block when there is none yet.
  static void InitPool() {
    std::lock_guard<std::mutex> lock(ms_mutex);
    InitPoolLocked();
  }

  // Frees every block that holds no object; the record goes with the last block.
  static void DestroyPool() {
    std::lock_guard<std::mutex> lock(ms_mutex);
    if (ms_pool == nullptr) return;
    std::vector<CBlock*>& blocks = ms_pool->blocks;
    for (std::size_t i = 0; i < blocks.size();) {
      if (blocks[i]->liveCount == 0) {
        if (blocks[i] == ms_pool->currentBlock) ms_pool->currentBlock = nullptr;
        FreeBlockAt(i);
      } else {
        ++i;
      }
    }
    if (blocks.empty()) {
      delete ms_pool;
      ms_pool = nullptr;
    } else if (ms_pool->currentBlock == nullptr) {
      ms_pool->currentBlock = blocks.front();
    }
  }

  // Diagnostics for tests and the profiler: blocks now held, and objects now
  // handed out from blocks (heap-served objects are not counted).
  static int GetBlockCount() {
    std::lock_guard<std::mutex> lock(ms_mutex);
    return ms_pool == nullptr ? 0 : static_cast<int>(ms_pool->blocks.size());
  }
  static unsigned int GetLiveCount() {
    std::lock_guard<std::mutex> lock(ms_mutex);
    unsigned int live = 0;
    if (ms_pool != nullptr)
      for (const CBlock* block : ms_pool->blocks) live += block->liveCount;
    return live;
  }

 protected:
  CMemoryPoolObject() = default;
  CMemoryPoolObject(const CMemoryPoolObject&) = default;
  CMemoryPoolObject& operator=(const CMemoryPoolObject&) = default;

 private:
  // The link header of a slot: the next free slot while the slot is free.
  struct CSlot {
    CSlot* next;
  };

  struct CBlock {
    unsigned char* storage = nullptr;
    CSlot* freeHead = nullptr;
    unsigned int objectSize = 0;
    unsigned int storageSize = 0;
    unsigned int liveCount = 0;

    bool Holds(const void* address) const {
      if (storage == nullptr) return false;
      const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(address);
      const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(storage);
      return a >= begin && a < begin + storageSize;
    }
  };

  struct CPool {
    std::vector<CBlock*> blocks;
    CBlock* currentBlock = nullptr;
    unsigned int releaseCounter = 0;
  };

  static constexpr std::size_t kAlign = alignof(std::max_align_t);
  static constexpr std::size_t RoundUp(std::size_t n) { return (n + kAlign - 1) / kAlign * kAlign; }
  // The header is padded so that the room after it is aligned for any object.
  static constexpr std::size_t kHeaderSize = RoundUp(sizeof(CSlot));
  static std::size_t SlotSize() { return kHeaderSize + RoundUp(sizeof(T)); }

  static CBlock* MakeBlock() {
    static_assert(alignof(T) <= alignof(std::max_align_t), "over-aligned types are not pooled");
    CBlock* block = new CBlock;
    block->objectSize = static_cast<unsigned int>(sizeof(T));
    const std::size_t slotSize = SlotSize();
    block->storage = static_cast<unsigned char*>(::operator new(slotSize* N, std::nothrow));
    if (block->storage == nullptr) return block;
    block->storageSize = static_cast<unsigned int>(slotSize * N);
    // Threaded so that the last slot of the storage is handed out first.
    CSlot* head = nullptr;
    for (unsigned int i = 0; i < N; ++i) {
      CSlot* slot = reinterpret_cast<CSlot*>(block->storage + slotSize * i);
      slot->next = head;
      head = slot;
      VEMO_POOL_POISON(reinterpret_cast<unsigned char*>(slot) + kHeaderSize,
                       slotSize - kHeaderSize);
    }
    block->freeHead = head;
    return block;
  }

  static void InitPoolLocked() {
    if (ms_pool != nullptr) return;
    ms_pool = new CPool;
    ms_pool->blocks.push_back(MakeBlock());
    ms_pool->currentBlock = ms_pool->blocks.back();
    if (!ms_exitHandlerRegistered) {
      ms_exitHandlerRegistered = true;
      std::atexit(&DestroyPoolAtExit);
    }
  }

  static void DestroyPoolAtExit() { DestroyPool(); }

  // Frees the block at `index`; the last block of the list takes its place.
  static void FreeBlockAt(std::size_t index) {
    std::vector<CBlock*>& blocks = ms_pool->blocks;
    VEMO_POOL_UNPOISON(blocks[index]->storage, blocks[index]->storageSize);
    ::operator delete(blocks[index]->storage);
    delete blocks[index];
    blocks[index] = blocks.back();
    blocks.pop_back();
  }

  static void* Allocate(std::size_t size) {
    InitPoolLocked();
    CBlock* block = ms_pool->currentBlock;
    if (block == nullptr || block->freeHead == nullptr) {
      block = nullptr;
      for (CBlock* candidate : ms_pool->blocks)
        if (candidate->liveCount < N) block = candidate;
      if (block == nullptr) {
        ms_pool->blocks.push_back(MakeBlock());
        block = ms_pool->blocks.back();
      }
      ms_pool->currentBlock = block;
    }
    if (size > block->objectSize || block->storage == nullptr || block->freeHead == nullptr)
      return ::operator new(size);
    CSlot* slot = block->freeHead;
    block->freeHead = slot->next;
    ++block->liveCount;
    unsigned char* room = reinterpret_cast<unsigned char*>(slot) + kHeaderSize;
    VEMO_POOL_UNPOISON(room, SlotSize() - kHeaderSize);
    return room;
  }

  static void GiveBack(CBlock* block, void* address) {
    CSlot* slot = reinterpret_cast<CSlot*>(static_cast<unsigned char*>(address) - kHeaderSize);
    slot->next = block->freeHead;
    block->freeHead = slot;
    VEMO_POOL_POISON(address, SlotSize() - kHeaderSize);
    if (block->liveCount > 0) --block->liveCount;
  }

  // Frees the empty blocks other than the current one, and makes the block
  // with the fewest live objects current (ties keep the earlier choice).
  static void CleanUp() {
    ms_pool->releaseCounter = 0;
    std::vector<CBlock*>& blocks = ms_pool->blocks;
    CBlock* best = ms_pool->currentBlock;
    unsigned int bestCount = best != nullptr ? best->liveCount : N + 1;
    for (std::size_t i = 0; i < blocks.size();) {
      CBlock* block = blocks[i];
      if (block != ms_pool->currentBlock && block->liveCount == 0) {
        FreeBlockAt(i);
        continue;
      }
      if (block->liveCount < bestCount) {
        best = block;
        bestCount = block->liveCount;
      }
      ++i;
    }
    ms_pool->currentBlock = best;
  }

  static void Release(void* address) {
    InitPoolLocked();
    if (++ms_pool->releaseCounter > N) CleanUp();
    CBlock* current = ms_pool->currentBlock;
    if (current != nullptr && current->Holds(address)) {
      GiveBack(current, address);
      return;
    }
    std::vector<CBlock*>& blocks = ms_pool->blocks;
    for (std::size_t i = 0; i < blocks.size();) {
      CBlock* block = blocks[i];
      if (block->Holds(address)) {
        GiveBack(block, address);
        return;
      }
      if (block != current && block->liveCount == 0) {
        FreeBlockAt(i);
        continue;
      }
      ++i;
    }
    ::operator delete(address);
  }

  // Constant-initialised, so usable from any static initialiser or exit handler.
  static inline std::mutex ms_mutex;
  static inline CPool* ms_pool = nullptr;
  static inline bool ms_exitHandlerRegistered = false;
};

}  // namespace vemo
