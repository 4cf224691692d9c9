// CXmlArena: the memory of one parsed XML document. The document's text, the
// nodes of the tree, their attribute records and child lists are carved one
// after another out of large chunks, and the whole document goes back in one
// step when its root is deleted: nothing is freed node by node and no lock is
// taken, since a document belongs to the one thread that parses and reads it.
//
// What a caller must know:
// - Only the parser, the tree builder and CXmlNode::CreateTree make arenas;
//   the root of such a tree owns its arena, and CXmlNode::DeleteNode of that
//   root frees it.
// - The names, values and contents of a parsed tree are views of the
//   document's text kept in the arena (or of texts the parser put there), so
//   a parse copies no text per node.
// - What a node of the arena holds outside it (an attribute value made from its
//   text, a node of the pool added as a child) is given back when the arena
//   goes; such a node is listed with MarkHolding once.
// - Chunks of a freed arena are kept for the thread's next document (a bounded
//   amount), so that parsing one file after another touches warm memory.
//
// CNodeText and CNodeList are the text and list records of a node: small
// (16 bytes each), with their memory from the node's arena, or from the heap
// for a node of the pool (made alone, without an arena). They have no
// destructor of their own: the node gives back what they hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <type_traits>
#include <utility>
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

  // A copy of `text` in the arena.
  std::string_view Keep(std::string_view text) {
    if (text.empty()) return std::string_view();
    char* copy = static_cast<char*>(Allocate(text.size(), 1));
    std::memcpy(copy, text.data(), text.size());
    return std::string_view(copy, text.size());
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

// Memory for a node's parts: from its arena, or from the heap without one.
// Memory of an arena is never given back one piece at a time.
inline void* AllocatePart(CXmlArena* arena, std::size_t bytes, std::size_t align) {
  return arena != nullptr ? arena->Allocate(bytes, align) : ::operator new(bytes);
}
inline void FreePart(CXmlArena* arena, void* part) {
  if (arena == nullptr) ::operator delete(part);
}

// A text of a node. In an arena it is a view of the arena's bytes; on the
// heap a short one (up to 8 bytes, most names and numbers) is kept inline and
// a longer one in a block of its own.
class CNodeText {
 public:
  const char* data() const { return m_capacity == kInline ? m_local : m_text; }
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  operator std::string_view() const { return std::string_view(data(), m_size); }

  // Refers to `text`, which lives as long as the record (the arena's bytes).
  void Refer(std::string_view text) {
    m_text = text.empty() ? "" : text.data();
    m_size = static_cast<std::uint32_t>(text.size());
    m_capacity = 0;
  }

  // A copy of `text` (which may be a view of this very text).
  void Assign(std::string_view text, CXmlArena* arena) {
    if (arena != nullptr) {
      Refer(arena->Keep(text));
      return;
    }
    const std::size_t size = text.size();
    if (size <= sizeof m_local) {
      char local[sizeof m_local];
      if (size > 0) std::memcpy(local, text.data(), size);
      Release(nullptr);
      if (size > 0) std::memcpy(m_local, local, size);
      m_size = static_cast<std::uint32_t>(size);
      m_capacity = kInline;
      return;
    }
    if (m_capacity != kInline && m_capacity >= size) {
      char* own = const_cast<char*>(m_text);
      std::memmove(own, text.data(), size);
      m_size = static_cast<std::uint32_t>(size);
      return;
    }
    char* block = static_cast<char*>(::operator new(size));
    std::memcpy(block, text.data(), size);
    Release(nullptr);
    m_text = block;
    m_size = static_cast<std::uint32_t>(size);
    m_capacity = static_cast<std::uint32_t>(size);
  }

  // Gives back a block of the heap and leaves the text empty.
  void Release(CXmlArena* arena) {
    if (arena == nullptr && m_capacity != 0 && m_capacity != kInline)
      ::operator delete(const_cast<char*>(m_text));
    m_text = "";
    m_size = 0;
    m_capacity = 0;
  }

 private:
  static constexpr std::uint32_t kInline = 0xffffffffu;

  union {
    const char* m_text = "";
    char m_local[8];
  };
  std::uint32_t m_size = 0;
  // Bytes of the heap block owned; kInline for a text in m_local; 0 when
  // nothing is owned (empty, or a view of an arena).
  std::uint32_t m_capacity = 0;
};

// A list of a node (children, attributes, name order): its elements lie in
// one block that grows by doubling.
template <class T>
class CNodeList {
 public:
  std::size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T& operator[](std::size_t index) { return m_data[index]; }
  const T& operator[](std::size_t index) const { return m_data[index]; }
  T* begin() { return m_data; }
  T* end() { return m_data + m_size; }
  const T* begin() const { return m_data; }
  const T* end() const { return m_data + m_size; }

  // Room for at least `count` elements.
  void Reserve(std::size_t count, CXmlArena* arena) {
    if (count <= m_capacity) return;
    T* block = static_cast<T*>(AllocatePart(arena, count * sizeof(T), alignof(T)));
    for (std::uint32_t i = 0; i < m_size; ++i) {
      ::new (static_cast<void*>(block + i)) T(std::move(m_data[i]));
      m_data[i].~T();
    }
    if (m_data != nullptr) FreePart(arena, m_data);
    m_data = block;
    m_capacity = static_cast<std::uint32_t>(count);
  }

  template <class... Args>
  T& EmplaceBack(CXmlArena* arena, Args&&... args) {
    if (m_size == m_capacity) Reserve(m_capacity < 4 ? 4 : 2 * std::size_t{m_capacity}, arena);
    T* element = ::new (static_cast<void*>(m_data + m_size)) T(std::forward<Args>(args)...);
    ++m_size;
    return *element;
  }

  // For lists of plain values: `value` at `index`, the later ones moved up.
  void Insert(std::size_t index, T value, CXmlArena* arena) {
    static_assert(std::is_trivially_copyable_v<T>, "only lists of plain values insert");
    EmplaceBack(arena, value);
    std::memmove(m_data + index + 1, m_data + index, (m_size - 1 - index) * sizeof(T));
    m_data[index] = value;
  }

  // A list of plain values whose elements already lie in `block` (of the
  // arena), for a list that is empty and holds no block.
  void Adopt(T* block, std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>, "only lists of plain values adopt");
    m_data = block;
    m_size = static_cast<std::uint32_t>(count);
    m_capacity = static_cast<std::uint32_t>(count);
  }

  // Destroys the elements and keeps the block.
  void Clear() {
    for (std::uint32_t i = 0; i < m_size; ++i) m_data[i].~T();
    m_size = 0;
  }

  // Destroys the elements and gives back the block.
  void Release(CXmlArena* arena) {
    Clear();
    if (m_data != nullptr) FreePart(arena, m_data);
    m_data = nullptr;
    m_capacity = 0;
  }

 private:
  T* m_data = nullptr;
  std::uint32_t m_size = 0;
  std::uint32_t m_capacity = 0;
};

}  // namespace xml_detail
}  // namespace vemo
