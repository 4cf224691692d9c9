// Storage kept from one triangulation to the next. A run makes and drops a
// few dozen blocks (the arrays of its nodes, cells, edges and indexes); a
// dropped block waits here, by size class, for the next run instead of going back to
// the heap, so that after the first run the grid allocates next to nothing.
//
// What a caller must not get wrong:
// - One store per thread: a block goes back to the store of the thread that
//   drops it, which is the thread that took it (the triangulator runs on one).
// - A block is given back with the size it was taken with.
// - ReleaseTriangulationStorage (tgrd.h) frees every kept block of the
//   calling thread; the next run then takes all its storage from the heap.
#pragma once

#include <cstddef>
#include <new>

// Whether the address sanitizer is on (GCC and clang tell it differently).
#if defined(__SANITIZE_ADDRESS__)
#define TGRD_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TGRD_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TGRD_ADDRESS_SANITIZER)
#include <sanitizer/asan_interface.h>
#endif

namespace tgrd_store {

// Size classes of powers of two from 16 bytes to 128 KiB (the cell array of a
// large outline); larger blocks are not kept.
constexpr int kClasses = 14;
constexpr std::size_t kSmallest = 16;

struct SFreeBlock {
  SFreeBlock* next;
};

// The calling thread's kept blocks, by class. Plain data, so that reaching it
// costs no call; the thread's exit frees them (see tgrdstore.cpp).
struct SHeads {
  SFreeBlock* free[kClasses];
  bool gone;
};
extern thread_local SHeads t_heads;

constexpr int ClassOf(std::size_t size) {
  int c = 0;
  std::size_t limit = kSmallest;
  while (limit < size && c < kClasses) {
    limit *= 2;
    ++c;
  }
  return c;
}

constexpr std::size_t ClassSize(int c) {
  return kSmallest << c;
}

// The heap's side: a new block of the class (or of the size when it has
// none), and the return of a block that is not kept.
void* TakeFromHeap(std::size_t size, int c);
void* TakeFromHeapNoThrow(std::size_t size, int c) noexcept;
void GiveToHeap(void* block, std::size_t size, int c) noexcept;

// A kept block stays poisoned while it waits, so that the address sanitizer
// still catches a use of a cell or node after it was dropped.
inline void Poison(void* block, int c) noexcept {
#if defined(TGRD_ADDRESS_SANITIZER)
  ASAN_POISON_MEMORY_REGION(block, ClassSize(c));
#else
  (void)block;
  (void)c;
#endif
}

inline void Unpoison(void* block, int c) noexcept {
#if defined(TGRD_ADDRESS_SANITIZER)
  ASAN_UNPOISON_MEMORY_REGION(block, ClassSize(c));
#else
  (void)block;
  (void)c;
#endif
}

inline SFreeBlock* Pop(int c) noexcept {
  SFreeBlock* block = t_heads.free[c];
  if (block == nullptr) return nullptr;
  Unpoison(block, c);
  t_heads.free[c] = block->next;
  return block;
}

// A block of at least size bytes; throws std::bad_alloc when none can be had.
inline void* Take(std::size_t size) {
  const int c = ClassOf(size);
  if (c < kClasses) {
    if (SFreeBlock* block = Pop(c)) return block;
  }
  return TakeFromHeap(size, c);
}

// The same, or null when none can be had.
inline void* TakeNoThrow(std::size_t size) noexcept {
  const int c = ClassOf(size);
  if (c < kClasses) {
    if (SFreeBlock* block = Pop(c)) return block;
  }
  return TakeFromHeapNoThrow(size, c);
}

inline void Give(void* block, std::size_t size) noexcept {
  if (block == nullptr) return;
  const int c = ClassOf(size);
  // After the thread's store is gone (objects dropped at its exit) the block
  // goes straight back to the heap.
  if (c == kClasses || t_heads.gone) {
    GiveToHeap(block, size, c);
    return;
  }
  SFreeBlock* freed = static_cast<SFreeBlock*>(block);
  freed->next = t_heads.free[c];
  t_heads.free[c] = freed;
  Poison(block, c);
}

// Frees every block kept by the calling thread's store.
void Release() noexcept;

}  // namespace tgrd_store

// The allocator of the grid's lists and vectors: blocks from the store.
template <class T>
struct TGrdAllocator {
  using value_type = T;

  TGrdAllocator() noexcept = default;
  template <class U>
  TGrdAllocator(const TGrdAllocator<U>&) noexcept {}

  T* allocate(std::size_t n) { return static_cast<T*>(tgrd_store::Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { tgrd_store::Give(p, n * sizeof(T)); }

  template <class U>
  friend bool operator==(const TGrdAllocator&, const TGrdAllocator<U>&) noexcept {
    return true;
  }
  template <class U>
  friend bool operator!=(const TGrdAllocator&, const TGrdAllocator<U>&) noexcept {
    return false;
  }
};
