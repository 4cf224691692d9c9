#include "impl/tgrdstore.h"

namespace tgrd_store {

thread_local SHeads t_heads = {};

namespace {

// Frees the thread's kept blocks when the thread ends; made when the thread
// first takes a block from the heap.
struct SReleaseAtExit {
  bool armed = false;
  ~SReleaseAtExit() {
    Release();
    t_heads.gone = true;
  }
};

thread_local SReleaseAtExit t_releaseAtExit;

}  // namespace

void* TakeFromHeap(std::size_t size, int c) {
  if (c == kClasses) return ::operator new(size);
  t_releaseAtExit.armed = true;
  return ::operator new(ClassSize(c));
}

void* TakeFromHeapNoThrow(std::size_t size, int c) noexcept {
  if (c == kClasses) return ::operator new(size, std::nothrow);
  t_releaseAtExit.armed = true;
  return ::operator new(ClassSize(c), std::nothrow);
}

void GiveToHeap(void* block, std::size_t size, int c) noexcept {
  (void)size;
  (void)c;
  ::operator delete(block);
}

void Release() noexcept {
  for (int c = 0; c < kClasses; ++c) {
    while (SFreeBlock* block = Pop(c)) ::operator delete(block);
  }
}

}  // namespace tgrd_store
