// CXmlNode: one element of an in-memory XML tree: a name, one content text,
// attributes (values in order of addition, found by name through an index
// ordered byte-wise) and an ordered list of owned children. There are no text,
// comment or declaration nodes. The parser builds these trees, the serializer
// reads and fills them, and the writer turns them back into text.
//
// What a caller must know:
// - Nodes come from a pool: make them with CreateNode and release a root (or a
//   node never added anywhere) with DeleteNode. Deleting a node deletes its
//   whole subtree, iteratively, so very deep trees are released safely.
// - A child has exactly one parent and there is no way to detach it; never
//   delete a node that a parent still holds.
// - SetContent decodes the five predefined entities in one left-to-right pass
//   ("&amp;lt;" stays "&lt;"); names and attribute values are never decoded.
// - Attribute values are CAnyContainer cells owned by the node; the pointers
//   that GetAttribute/GetAttributeValue give stay valid until the next
//   AddAttribute or the node's release.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/memory/memorypoolobject.h"

namespace vemo {

class CXmlNode : public CMemoryPoolObject<CXmlNode, 5000> {
 public:
  // Whether SetContent decodes entities; on unless someone turns it off.
  static inline bool DecodeEntities = true;

  static CXmlNode* CreateNode();
  static void DeleteNode(CXmlNode* node);

  // Clears `node` and keeps it in `recycled` for TakeRecycledNode.
  static void RecycleNode(std::vector<CXmlNode*>& recycled, CXmlNode* node);
  static CXmlNode* TakeRecycledNode(std::vector<CXmlNode*>& recycled);

  ~CXmlNode() override;

  // Deletes every child, drops the attributes and empties name and content.
  void Clear();

  std::string GetName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  std::string GetContent() const { return m_content; }
  void SetContent(const std::string& content);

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

  int GetAttributeCount() const { return static_cast<int>(m_attributeValues.size()); }
  // The name at position `index` in order of addition; empty when none is.
  std::string GetAttributeName(int index) const;
  // Null for an index outside the attributes.
  const CAnyContainer* GetAttributeValue(int index) const;
  CAnyContainer* GetAttributeValue(int index);
  bool HasNoAttributes() const { return m_attributeValues.empty(); }
  bool HasAttribute(const std::string& name) const;
  // Null when there is no such attribute (callers test HasAttribute first).
  const CAnyContainer* GetAttribute(const std::string& name) const;
  CAnyContainer* GetAttribute(const std::string& name);
  // A name already present keeps its first value; the new one is dropped.
  void AddAttribute(const std::string& name, const CAnyContainer& value);

  // Names with their positions, in byte-wise name order.
  const std::map<std::string, int>& GetAttributeIndex() const { return m_attributeIndex; }

 private:
  CXmlNode() = default;
  CXmlNode(const CXmlNode&) = delete;
  CXmlNode& operator=(const CXmlNode&) = delete;

  CXmlNode* m_parent = nullptr;
  std::string m_name;
  std::string m_content;
  std::vector<CXmlNode*> m_children;
  std::vector<CAnyContainer> m_attributeValues;
  std::map<std::string, int> m_attributeIndex;
};

}  // namespace vemo
