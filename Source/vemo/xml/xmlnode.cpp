#include "vemo/xml/xmlnode.h"

#include <cstring>
#include <utility>

namespace vemo {

namespace {

struct CEntity {
  const char* text;
  std::size_t length;
  char decoded;
};

const CEntity kEntities[] = {
    {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'},
};

// One left-to-right pass: a decoded character is never read again, so
// "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodePredefinedEntities(const std::string& text) {
  std::string decoded;
  decoded.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '&') {
      bool matched = false;
      for (const CEntity& entity : kEntities) {
        if (text.compare(i, entity.length, entity.text) == 0) {
          decoded += entity.decoded;
          i += entity.length;
          matched = true;
          break;
        }
      }
      if (matched) continue;
    }
    decoded += text[i];
    ++i;
  }
  return decoded;
}

}  // namespace

CXmlNode* CXmlNode::CreateNode() {
  return new CXmlNode;
}

void CXmlNode::DeleteNode(CXmlNode* node) {
  delete node;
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
  Clear();
}

void CXmlNode::Clear() {
  // Deletes the subtree without recursion: each node's children are taken
  // over before it goes, so its own Clear finds none.
  std::vector<CXmlNode*> pending;
  pending.swap(m_children);
  while (!pending.empty()) {
    CXmlNode* node = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
    node->m_children.clear();
    delete node;
  }
  m_parent = nullptr;
  m_name.clear();
  m_content.clear();
  m_attributeValues.clear();
  m_attributeIndex.clear();
}

void CXmlNode::SetContent(const std::string& content) {
  if (DecodeEntities && content.find('&') != std::string::npos)
    m_content = DecodePredefinedEntities(content);
  else
    m_content = content;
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
  m_children.push_back(child);
  child->m_parent = this;
}

std::string CXmlNode::GetAttributeName(int index) const {
  for (const auto& entry : m_attributeIndex)
    if (entry.second == index) return entry.first;
  return std::string();
}

const CAnyContainer* CXmlNode::GetAttributeValue(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return &m_attributeValues[static_cast<std::size_t>(index)];
}

CAnyContainer* CXmlNode::GetAttributeValue(int index) {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return &m_attributeValues[static_cast<std::size_t>(index)];
}

bool CXmlNode::HasAttribute(const std::string& name) const {
  return m_attributeIndex.find(name) != m_attributeIndex.end();
}

const CAnyContainer* CXmlNode::GetAttribute(const std::string& name) const {
  auto it = m_attributeIndex.find(name);
  if (it == m_attributeIndex.end()) return nullptr;
  return &m_attributeValues[static_cast<std::size_t>(it->second)];
}

CAnyContainer* CXmlNode::GetAttribute(const std::string& name) {
  auto it = m_attributeIndex.find(name);
  if (it == m_attributeIndex.end()) return nullptr;
  return &m_attributeValues[static_cast<std::size_t>(it->second)];
}

void CXmlNode::AddAttribute(const std::string& name, const CAnyContainer& value) {
  if (HasAttribute(name)) return;
  m_attributeIndex.emplace(name, GetAttributeCount());
  m_attributeValues.push_back(value);
}

}  // namespace vemo
