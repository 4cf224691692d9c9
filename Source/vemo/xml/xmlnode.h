// CXmlNode: one element of an in-memory XML tree: a name, one content text,
// attributes (values in order of addition, found by name through an index
// ordered byte-wise) and an ordered list of owned children. There are no text,
// comment or declaration nodes. The parser builds these trees, the serializer
// reads and fills them, and the writer turns them back into text.
//
// What a caller must know:
// - Nodes made with CreateNode come from a pool, their texts and lists from
//   the heap; the nodes of a parsed tree, or of a tree made with CreateTree
//   and AddNewChild, and all their parts come from the tree's arena
//   (xmlarena.h). Either way a root (or a node
//   never added anywhere) is released with DeleteNode, which deletes the whole
//   subtree: iteratively for pool nodes, so very deep trees are released
//   safely, and in one step for a parsed document.
// - A child has exactly one parent and there is no way to detach it; never
//   delete a node that a parent still holds.
// - SetContent decodes the five predefined entities and "&#10;" in one
//   left-to-right pass ("&amp;lt;" stays "&lt;"; vemo/xml/xmlescape.h);
//   names and attribute values are never decoded.
// - Attribute values are CAnyContainer cells owned by the node; the pointers
//   that GetAttribute/GetAttributeValue give stay valid until the next
//   AddAttribute or the node's release.
// - Attributes read by the parser are kept as their text and become text
//   containers when first asked for, so reading one tree from two threads at
//   once needs the callers' own lock (as every other change of a node does).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/memory/memorypoolobject.h"
#include "vemo/xml/xmlarena.h"

namespace vemo {

class CXmlHandler;

namespace xml_detail {
class CTreeTextWriter;
// One attribute of a parsed tag: views into the parser's text.
struct CParsedAttribute {
  std::string_view name;
  std::string_view value;
};
// The text of a number, as CAnyContainer::ToString gives it, written at `out`
// (room for kNumberTextRoom characters) without a stream; the end of the text, or null for
// a value that is no number (a text, say) or needs the stream's formatting.
char* FormatNumber(const CAnyContainer& value, char* out);
}  // namespace xml_detail

class CXmlNode : public CMemoryPoolObject<CXmlNode, 5000> {
 public:
  // Whether SetContent decodes entities; on unless someone turns it off.
  static inline bool DecodeEntities = true;

  static CXmlNode* CreateNode();
  static void DeleteNode(CXmlNode* node);
  // The root `name` of a tree built for writing: the nodes made below it with
  // AddNewChild, and their texts and lists, lie in one arena of their own,
  // one after another in the order they are made (the order they are
  // written), and DeleteNode of the root releases the whole tree at once.
  static CXmlNode* CreateTree(const std::string& name);
  // Appends a new child `name` and gives it: in this node's arena when it
  // has one, else a node of the pool.
  CXmlNode* AddNewChild(const std::string& name);

  // Clears `node` and keeps it in `recycled` for TakeRecycledNode.
  static void RecycleNode(std::vector<CXmlNode*>& recycled, CXmlNode* node);
  static CXmlNode* TakeRecycledNode(std::vector<CXmlNode*>& recycled);

  ~CXmlNode() override;

  // Deletes every child, drops the attributes and empties name and content.
  void Clear();

  std::string GetName() const { return std::string(m_name.data(), m_name.size()); }
  void SetName(const std::string& name) { m_name.Assign(name, m_arena); }
  std::string GetContent() const { return std::string(m_content.data(), m_content.size()); }
  void SetContent(const std::string& content) { SetContentText(content); }

  CXmlNode* GetParent() const { return m_parent; }
  // Sets the pointer only; no child list is touched.
  void SetParent(CXmlNode* parent) { m_parent = parent; }

  int GetChildCount() const { return static_cast<int>(m_children.size()); }
  // Null for an index outside 0..GetChildCount()-1.
  const CXmlNode* GetChild(int index) const;
  CXmlNode* GetChild(int index);
  // Takes ownership of `child` (not null) and becomes its parent.
  void AddChild(CXmlNode* child);
  bool HasNoChildren() const { return m_children.empty(); }

  int GetAttributeCount() const { return static_cast<int>(m_attributes.size()); }
  // The name at position `index` in order of addition; empty when none is.
  std::string GetAttributeName(int index) const;
  // Null for an index outside the attributes.
  const CAnyContainer* GetAttributeValue(int index) const;
  CAnyContainer* GetAttributeValue(int index);
  bool HasNoAttributes() const { return m_attributes.empty(); }
  bool HasAttribute(const std::string& name) const;
  // Null when there is no such attribute (callers test HasAttribute first).
  const CAnyContainer* GetAttribute(const std::string& name) const;
  CAnyContainer* GetAttribute(const std::string& name);
  // A name already present keeps its first value; the new one is dropped.
  void AddAttribute(const std::string& name, const CAnyContainer& value);

  // Names with their positions, in byte-wise name order (a copy).
  std::map<std::string, int> GetAttributeIndex() const;

 private:
  friend class CXmlHandler;
  friend class xml_detail::CTreeTextWriter;
  friend class xml_detail::CXmlArena;

  // One attribute: small plain data, so that a parse writes little per
  // attribute. A parsed one holds its text until its value is first asked
  // for; then the value holds the text as a std::string. An added text or
  // number keeps its written text beside the value, for the writer, until
  // the value is handed out for change.
  struct CAttribute {
    CAttribute() = default;
    // A parsed attribute of a node of an arena: views of the arena's bytes.
    CAttribute(std::string_view parsedName, std::string_view parsedText) : hasText(true) {
      name.Refer(parsedName);
      text.Refer(parsedText);
    }

    xml_detail::CNodeText name;
    xml_detail::CNodeText text;
    // The value in a cell of its own (of the node's arena, or of the heap for
    // a node of the pool); null while it is still to be made from the text.
    mutable CAnyContainer* value = nullptr;
    // The text is the value's text form.
    bool hasText = false;
    // While the node keeps its name order apart: the position of the
    // attribute whose name has this record's position as its rank.
    std::uint32_t rankPosition = 0;
  };

  CXmlNode() = default;
  // A node of a parsed document, in its arena, named by a view of the
  // arena's bytes.
  CXmlNode(std::string_view name, xml_detail::CXmlArena* arena);
  CXmlNode(const CXmlNode&) = delete;
  CXmlNode& operator=(const CXmlNode&) = delete;

  void SetContentText(std::string_view content);
  // The content of a parsed element: a view of the arena's bytes, kept as it
  // is unless it has entities to decode.
  void SetParsedContent(std::string_view content);
  // The position of the attribute `name`, or -1.
  int FindAttribute(std::string_view name) const;
  // The position in name order at which `name` is or would be.
  std::size_t LowerBoundInNameOrder(std::string_view name) const;
  std::size_t PositionInNameOrder(std::size_t rank) const {
    return m_nameOrderApart ? m_attributes[rank].rankPosition : rank;
  }
  const CAnyContainer& ValueAt(std::size_t position) const;
  // A cell holding `value`, from the node's arena or the heap.
  CAnyContainer* MakeValueCell(CAnyContainer value) const;
  // Destroys and gives back the value cell of `attribute`, if it has one.
  void DropValueCell(CAttribute& attribute);
  // A node of a parsed document in `arena` with a parse's attributes (in
  // name order without repeats), their records in the same block right
  // after the node; the name and the attributes' texts are views of the
  // arena's bytes.
  static CXmlNode* MakeParsedNode(xml_detail::CXmlArena* arena, std::string_view name,
                                  const xml_detail::CParsedAttribute* attributes,
                                  std::size_t count);
  // Appends a parse's attributes, given in name order without repeats, to a
  // node of the pool that has none, as copies.
  void AdoptParsedAttributes(const xml_detail::CParsedAttribute* attributes, std::size_t count);
  // Drops the attributes (their texts and values) and keeps the list's block.
  void ClearAttributes();
  // A node of an arena that now holds something outside it tells the arena.
  void NoteOutsideHolding() const;
  // Gives back what an arena node holds outside its arena: attribute values
  // and children that are not of the arena.
  void ReleaseOutsideParts();

  // The arena of a parsed document's node; null for a node of the pool, whose
  // texts and lists are on the heap.
  xml_detail::CXmlArena* m_arena = nullptr;
  CXmlNode* m_parent = nullptr;
  xml_detail::CNodeText m_name;
  xml_detail::CNodeText m_content;
  xml_detail::CNodeList<CXmlNode*> m_children;
  // In order of addition.
  xml_detail::CNodeList<CAttribute> m_attributes;
  // Whether the byte-wise name order of m_attributes is kept apart, in their
  // rankPosition fields; not while m_attributes itself is in that order (as
  // a parsed tag's always is).
  bool m_nameOrderApart = false;
  // Listed with its arena as holding something outside it.
  mutable bool m_holdsOutside = false;
};

// The parser's walk builds its nodes in line.
inline CXmlNode::CXmlNode(std::string_view name, xml_detail::CXmlArena* arena) : m_arena(arena) {
  m_name.Refer(name);
}

inline CXmlNode* CXmlNode::MakeParsedNode(xml_detail::CXmlArena* arena, std::string_view name,
                                          const xml_detail::CParsedAttribute* attributes,
                                          std::size_t count) {
  static_assert(sizeof(CXmlNode) % alignof(CAttribute) == 0, "records follow the node aligned");
  void* room = arena->Allocate(sizeof(CXmlNode) + count * sizeof(CAttribute), alignof(CXmlNode));
  CXmlNode* node = ::new (room) CXmlNode(name, arena);
  if (count > 0) {
    CAttribute* records = reinterpret_cast<CAttribute*>(node + 1);
    for (std::size_t i = 0; i < count; ++i)
      ::new (static_cast<void*>(records + i)) CAttribute(attributes[i].name, attributes[i].value);
    node->m_attributes.Adopt(records, count);
  }
  return node;
}

}  // namespace vemo
