#include "vemo/xml/xmlnode.h"

#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "vemo/utils/string/numbertext.h"
#include "vemo/xml/xmlescape.h"

namespace vemo {

namespace xml_detail {

// The held types of nearly every attribute are formatted here directly,
// exactly as the classic-locale stream behind ToString formats them (printf's
// "%.6g" in the "C" locale for floating point).
char* FormatNumber(const CAnyContainer& value, char* out) {
  const std::type_info& type = value.GetType();
  if (type == typeid(float)) return WriteNumberText(value.Get<float>(), out);
  if (type == typeid(int)) return WriteNumberText(value.Get<int>(), out);
  if (type == typeid(double)) return WriteNumberText(value.Get<double>(), out);
  if (type == typeid(bool)) return WriteNumberText(value.Get<bool>(), out);
  if (type == typeid(unsigned int)) return WriteNumberText(value.Get<unsigned int>(), out);
  if (type == typeid(long)) return WriteNumberText(value.Get<long>(), out);
  if (type == typeid(unsigned long)) return WriteNumberText(value.Get<unsigned long>(), out);
  return nullptr;
}

}  // namespace xml_detail

CXmlNode* CXmlNode::CreateNode() {
  return new CXmlNode;
}

CXmlNode* CXmlNode::CreateTree(const std::string& name) {
  auto* arena = new xml_detail::CXmlArena;
  void* room = arena->Allocate(sizeof(CXmlNode), alignof(CXmlNode));
  CXmlNode* root = ::new (room) CXmlNode(arena->Keep(name), arena);
  arena->SetRoot(root);
  return root;
}

CXmlNode* CXmlNode::AddNewChild(const std::string& name) {
  CXmlNode* child = nullptr;
  if (m_arena != nullptr) {
    void* room = m_arena->Allocate(sizeof(CXmlNode), alignof(CXmlNode));
    child = ::new (room) CXmlNode(m_arena->Keep(name), m_arena);
  } else {
    child = CreateNode();
    child->SetName(name);
  }
  AddChild(child);
  return child;
}

void CXmlNode::DeleteNode(CXmlNode* node) {
  if (node == nullptr) return;
  if (node->m_arena == nullptr) {
    delete node;
    return;
  }
  // A parsed document goes with its root, all at once; an inner node of one
  // goes with the document.
  xml_detail::CXmlArena* arena = node->m_arena;
  if (arena->GetRoot() == node) delete arena;
}

void CXmlNode::RecycleNode(std::vector<CXmlNode*>& recycled, CXmlNode* node) {
  if (node == nullptr) return;
  node->Clear();
  recycled.push_back(node);
}

CXmlNode* CXmlNode::TakeRecycledNode(std::vector<CXmlNode*>& recycled) {
  if (recycled.empty()) return nullptr;
  CXmlNode* node = recycled.back();
  recycled.pop_back();
  return node;
}

CXmlNode::~CXmlNode() {
  // Only nodes of the pool are destroyed; an arena's go with their arena.
  Clear();
  m_children.Release(m_arena);
  m_attributes.Release(m_arena);
}

void CXmlNode::Clear() {
  // Deletes the subtree without recursion: each pool node's children are
  // taken over before it goes, so its own Clear finds none. A parsed
  // document met on the way goes whole; the nodes of this node's own arena
  // stay in it (what they hold outside it is given back with the arena).
  std::vector<CXmlNode*> pending;
  for (CXmlNode* child : m_children)
    if (m_arena == nullptr || child->m_arena != m_arena) pending.push_back(child);
  m_children.Clear();
  while (!pending.empty()) {
    CXmlNode* node = pending.back();
    pending.pop_back();
    if (node->m_arena != nullptr) {
      DeleteNode(node);
      continue;
    }
    pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
    node->m_children.Clear();
    delete node;
  }
  m_parent = nullptr;
  m_name.Release(m_arena);
  m_content.Release(m_arena);
  ClearAttributes();
}

void CXmlNode::ClearAttributes() {
  for (CAttribute& attribute : m_attributes) {
    attribute.name.Release(m_arena);
    attribute.text.Release(m_arena);
    DropValueCell(attribute);
  }
  m_attributes.Clear();
  m_nameOrderApart = false;
}

void CXmlNode::NoteOutsideHolding() const {
  if (m_arena == nullptr || m_holdsOutside) return;
  m_holdsOutside = true;
  m_arena->MarkHolding(const_cast<CXmlNode*>(this));
}

void CXmlNode::ReleaseOutsideParts() {
  for (CAttribute& attribute : m_attributes) DropValueCell(attribute);
  for (CXmlNode*& child : m_children) {
    if (child->m_arena == m_arena) continue;
    DeleteNode(child);
    child = nullptr;
  }
  m_children.Clear();
  m_holdsOutside = false;
}

void CXmlNode::SetContentText(std::string_view content) {
  if (DecodeEntities && content.find('&') != std::string_view::npos) {
    // Decoded into a text of its own: `content` may be a view of m_content.
    std::string decoded;
    DecodeXmlEntitiesInto(content, decoded, false);
    m_content.Assign(decoded, m_arena);
  } else {
    m_content.Assign(content, m_arena);
  }
}

void CXmlNode::SetParsedContent(std::string_view content) {
  if (m_arena == nullptr || (DecodeEntities && content.find('&') != std::string_view::npos))
    SetContentText(content);
  else
    m_content.Refer(content);
}

const CXmlNode* CXmlNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

CXmlNode* CXmlNode::GetChild(int index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

void CXmlNode::AddChild(CXmlNode* child) {
  if (child == nullptr) return;
  m_children.EmplaceBack(m_arena, child);
  child->m_parent = this;
  if (child->m_arena != m_arena) NoteOutsideHolding();
}

std::string CXmlNode::GetAttributeName(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return std::string();
  const xml_detail::CNodeText& name = m_attributes[static_cast<std::size_t>(index)].name;
  return std::string(name.data(), name.size());
}

CAnyContainer* CXmlNode::MakeValueCell(CAnyContainer value) const {
  static_assert(
      std::is_trivially_copyable_v<CAttribute>,
      "attribute records hold nothing themselves: their value cells are given back apart");
  void* room = xml_detail::AllocatePart(m_arena, sizeof(CAnyContainer), alignof(CAnyContainer));
  CAnyContainer* cell = ::new (room) CAnyContainer(std::move(value));
  NoteOutsideHolding();
  return cell;
}

void CXmlNode::DropValueCell(CAttribute& attribute) {
  if (attribute.value == nullptr) return;
  attribute.value->~CAnyContainer();
  xml_detail::FreePart(m_arena, attribute.value);
  attribute.value = nullptr;
}

const CAnyContainer& CXmlNode::ValueAt(std::size_t position) const {
  const CAttribute& attribute = m_attributes[position];
  if (attribute.value == nullptr)
    attribute.value =
        MakeValueCell(CAnyContainer(std::string(attribute.text.data(), attribute.text.size())));
  return *attribute.value;
}

const CAnyContainer* CXmlNode::GetAttributeValue(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return &ValueAt(static_cast<std::size_t>(index));
}

CAnyContainer* CXmlNode::GetAttributeValue(int index) {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  // The caller may replace the value: the kept text no longer counts.
  const std::size_t position = static_cast<std::size_t>(index);
  ValueAt(position);
  m_attributes[position].hasText = false;
  return m_attributes[position].value;
}

std::size_t CXmlNode::LowerBoundInNameOrder(std::string_view name) const {
  std::size_t low = 0;
  std::size_t high = m_attributes.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (std::string_view(m_attributes[PositionInNameOrder(middle)].name) < name)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int CXmlNode::FindAttribute(std::string_view name) const {
  const std::size_t count = m_attributes.size();
  if (count <= 8) {
    for (std::size_t i = 0; i < count; ++i)
      if (std::string_view(m_attributes[i].name) == name) return static_cast<int>(i);
    return -1;
  }
  const std::size_t rank = LowerBoundInNameOrder(name);
  if (rank == count) return -1;
  const std::size_t position = PositionInNameOrder(rank);
  return std::string_view(m_attributes[position].name) == name ? static_cast<int>(position) : -1;
}

bool CXmlNode::HasAttribute(const std::string& name) const {
  return FindAttribute(name) >= 0;
}

const CAnyContainer* CXmlNode::GetAttribute(const std::string& name) const {
  const int position = FindAttribute(name);
  if (position < 0) return nullptr;
  return &ValueAt(static_cast<std::size_t>(position));
}

CAnyContainer* CXmlNode::GetAttribute(const std::string& name) {
  const int position = FindAttribute(name);
  if (position < 0) return nullptr;
  return GetAttributeValue(position);
}

void CXmlNode::AddAttribute(const std::string& name, const CAnyContainer& value) {
  const std::size_t count = m_attributes.size();
  const std::size_t rank = LowerBoundInNameOrder(name);
  if (rank < count && std::string_view(m_attributes[PositionInNameOrder(rank)].name) == name)
    return;
  CAttribute& attribute = m_attributes.EmplaceBack(m_arena);
  if (!m_nameOrderApart && rank < count) {
    // The new name sorts before an earlier one: from now on the order of the
    // names is kept apart.
    for (std::size_t i = 0; i < count; ++i)
      m_attributes[i].rankPosition = static_cast<std::uint32_t>(i);
    m_nameOrderApart = true;
  }
  if (m_nameOrderApart) {
    for (std::size_t i = count; i > rank; --i)
      m_attributes[i].rankPosition = m_attributes[i - 1].rankPosition;
    m_attributes[rank].rankPosition = static_cast<std::uint32_t>(count);
  }
  attribute.name.Assign(name, m_arena);
  attribute.value = MakeValueCell(value);
  // The written text, made now while the value is at hand.
  char digits[kNumberTextRoom];
  if (const char* end = xml_detail::FormatNumber(value, digits)) {
    attribute.text.Assign(std::string_view(digits, static_cast<std::size_t>(end - digits)),
                          m_arena);
    attribute.hasText = true;
  } else if (value.GetType() == typeid(std::string)) {
    const std::string text = value.Get<std::string>();
    attribute.text.Assign(text, m_arena);
    attribute.hasText = true;
  }
}

void CXmlNode::AdoptParsedAttributes(const xml_detail::CParsedAttribute* attributes,
                                     std::size_t count) {
  m_attributes.Reserve(count, m_arena);
  for (std::size_t i = 0; i < count; ++i) {
    CAttribute& attribute = m_attributes.EmplaceBack(m_arena);
    attribute.name.Assign(attributes[i].name, m_arena);
    attribute.text.Assign(attributes[i].value, m_arena);
    attribute.hasText = true;
  }
}

std::map<std::string, int> CXmlNode::GetAttributeIndex() const {
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < m_attributes.size(); ++i)
    index.emplace(std::string(m_attributes[i].name.data(), m_attributes[i].name.size()),
                  static_cast<int>(i));
  return index;
}

}  // namespace vemo

namespace vemo {
namespace xml_detail {

namespace {

constexpr std::size_t kChunkBytes = 64 * 1024 - 64;
// Chunks kept by a thread for its next document: 4 MB, the nodes of a
// document of about 800 kB (more held idle makes the heap worse for others).
constexpr std::size_t kKeptChunks = 64;
// The one larger block (a document's text) kept by a thread, up to this size.
constexpr std::size_t kKeptBlockBytes = 4u * 1024u * 1024u;

// Plain data, so that it stays usable after the thread's clean-up below has
// run: objects destroyed at program exit after it (singletons that save a file
// then) still build trees; their chunks are then simply not kept.
struct CKeptChunks {
  void* chunks[kKeptChunks];
  std::size_t count = 0;
  void* block = nullptr;
  std::size_t blockSize = 0;
  bool closed = false;

  bool Empty() const { return count == 0; }
  void* Pop() { return chunks[--count]; }
  // False when nothing more is kept (full, or the thread is ending).
  bool Keep(void* chunk);
};
thread_local CKeptChunks t_kept;

// Gives the kept chunks back when the thread ends: made by the first chunk or
// block a thread keeps.
struct CKeptChunksCleanup {
  ~CKeptChunksCleanup() {
    for (std::size_t i = 0; i < t_kept.count; ++i) ::operator delete(t_kept.chunks[i]);
    t_kept.count = 0;
    ::operator delete(t_kept.block);
    t_kept.block = nullptr;
    t_kept.blockSize = 0;
    t_kept.closed = true;
  }
};

void CleanUpKeptChunksAtThreadEnd() {
  thread_local CKeptChunksCleanup cleanup;
  (void)cleanup;
}

bool CKeptChunks::Keep(void* chunk) {
  if (closed || count >= kKeptChunks) return false;
  CleanUpKeptChunksAtThreadEnd();
  chunks[count++] = chunk;
  return true;
}

}  // namespace

void* CXmlArena::AllocateInNewChunk(std::size_t bytes, std::size_t align) {
  const std::size_t header = (sizeof(CChunk) + alignof(std::max_align_t) - 1) /
                             alignof(std::max_align_t) * alignof(std::max_align_t);
  const std::size_t wanted = bytes + align;
  // Lists a chunk with the others and gives the aligned start of its room.
  auto link = [&](CChunk* chunk, std::size_t size) {
    chunk->size = size;
    chunk->next = m_chunks;
    m_chunks = chunk;
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(chunk) + header;
    return (begin + (align - 1)) & ~static_cast<std::uintptr_t>(align - 1);
  };
  if (wanted > kChunkBytes) {
    // A block of its own (a document's text, a long content); the current
    // chunk goes on serving the small parts. The thread's kept block serves
    // when it is large enough and not too large.
    if (t_kept.block != nullptr && t_kept.blockSize >= wanted && t_kept.blockSize / 2 <= wanted) {
      CChunk* block = static_cast<CChunk*>(t_kept.block);
      const std::size_t size = t_kept.blockSize;
      t_kept.block = nullptr;
      t_kept.blockSize = 0;
      return reinterpret_cast<void*>(link(block, size));
    }
    return reinterpret_cast<void*>(
        link(static_cast<CChunk*>(::operator new(header + wanted)), wanted));
  }
  CChunk* chunk = nullptr;
  if (!t_kept.Empty()) {
    chunk = static_cast<CChunk*>(t_kept.Pop());
  } else {
    chunk = static_cast<CChunk*>(::operator new(header + kChunkBytes));
  }
  const std::uintptr_t start = link(chunk, kChunkBytes);
  m_next = start + bytes;
  m_end = reinterpret_cast<std::uintptr_t>(chunk) + header + kChunkBytes;
  return reinterpret_cast<void*>(start);
}

CXmlArena::~CXmlArena() {
  // Nodes are not destroyed one by one: only what some of them hold outside
  // the arena is given back, then the chunks go.
  std::vector<CXmlNode*> holding;
  holding.swap(m_holding);
  for (CXmlNode* node : holding) node->ReleaseOutsideParts();
  while (m_chunks != nullptr) {
    CChunk* chunk = m_chunks;
    m_chunks = chunk->next;
    if (chunk->size == kChunkBytes) {
      if (t_kept.Keep(chunk)) continue;
    } else if (!t_kept.closed && chunk->size <= kKeptBlockBytes &&
               chunk->size > t_kept.blockSize) {
      // The largest block up to the bound is kept.
      CleanUpKeptChunksAtThreadEnd();
      ::operator delete(t_kept.block);
      t_kept.block = chunk;
      t_kept.blockSize = chunk->size;
      continue;
    }
    ::operator delete(chunk);
  }
}

}  // namespace xml_detail
}  // namespace vemo
