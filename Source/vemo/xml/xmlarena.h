// CXmlArena: the memory of one parsed XML document. The nodes of the tree,
// their attribute records, child lists and texts are carved one after another
// out of large chunks, and the whole document goes back in one step when its
// root is deleted: nothing is freed node by node and no lock is taken, since a
// document belongs to the one thread that parses and reads it.
//
// What a caller must know:
// - Only the tree builder makes arenas; the root of a parsed tree owns its
//   arena, and CXmlNode::DeleteNode of that root frees it.
// - What a node of the arena holds outside it (an attribute value made from its
//   text, a node of the pool added as a child) is given back when the arena
//   goes; such a node is listed with MarkHolding once.
// - Chunks of a freed arena are kept for the thread's next document (4 MB
//   at most), so that parsing one file after another touches warm memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace vemo {

class CXmlNode;

namespace xml_detail {

class CXmlArena {
 public:
  CXmlArena() = default;
  ~CXmlArena();
  CXmlArena(const CXmlArena&) = delete;
  CXmlArena& operator=(const CXmlArena&) = delete;

  void* Allocate(std::size_t bytes, std::size_t align) {
    const std::uintptr_t start = (m_next + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
    if (start + bytes > m_end || m_next == 0) return AllocateInNewChunk(bytes, align);
    m_next = start + bytes;
    return reinterpret_cast<void*>(start);
  }

  // The root the arena goes with.
  CXmlNode* GetRoot() const { return m_root; }
  void SetRoot(CXmlNode* root) { m_root = root; }
  // Lists a node that holds something outside the arena.
  void MarkHolding(CXmlNode* node) { m_holding.push_back(node); }

 private:
  struct CChunk {
    CChunk* next;
    std::size_t size;  // bytes after the header
  };

  void* AllocateInNewChunk(std::size_t bytes, std::size_t align);

  std::uintptr_t m_next = 0;
  std::uintptr_t m_end = 0;
  CChunk* m_chunks = nullptr;
  CXmlNode* m_root = nullptr;
  std::vector<CXmlNode*> m_holding;
};

// The allocator of a node's texts and lists: from the node's arena, or from
// the heap for a node made alone (CXmlNode::CreateNode). Memory of an arena
// is never given back one piece at a time.
template <class T>
class CArenaAllocator {
 public:
  using value_type = T;
  using propagate_on_container_move_assignment = std::true_type;
  using propagate_on_container_swap = std::true_type;
  using is_always_equal = std::false_type;

  CArenaAllocator() noexcept = default;
  explicit CArenaAllocator(CXmlArena* arena) noexcept : m_arena(arena) {}
  template <class U>
  CArenaAllocator(const CArenaAllocator<U>& other) noexcept : m_arena(other.GetArena()) {}

  T* allocate(std::size_t n) {
    if (m_arena == nullptr) return std::allocator<T>().allocate(n);
    return static_cast<T*>(m_arena->Allocate(n * sizeof(T), alignof(T)));
  }
  void deallocate(T* p, std::size_t n) noexcept {
    if (m_arena == nullptr) std::allocator<T>().deallocate(p, n);
  }

  CXmlArena* GetArena() const noexcept { return m_arena; }

  template <class U>
  friend bool operator==(const CArenaAllocator& a, const CArenaAllocator<U>& b) noexcept {
    return a.GetArena() == b.GetArena();
  }
  template <class U>
  friend bool operator!=(const CArenaAllocator& a, const CArenaAllocator<U>& b) noexcept {
    return a.GetArena() != b.GetArena();
  }

 private:
  CXmlArena* m_arena = nullptr;
};

}  // namespace xml_detail
}  // namespace vemo
