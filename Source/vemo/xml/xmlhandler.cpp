#include "vemo/xml/xmlhandler.h"

#include <new>

namespace vemo {

CXmlHandler::~CXmlHandler() {
  DropUntakenRoot();
}

void CXmlHandler::DropUntakenRoot() {
  CloseParsedElements();
  if (!m_rootTaken) CXmlNode::DeleteNode(m_root);
  m_root = nullptr;
  m_current = nullptr;
  m_rootTaken = false;
}

void CXmlHandler::StartDocument() {
  DropUntakenRoot();
}

void CXmlHandler::EndDocument() {
  // Elements left open stay the current ones, as the events left them.
  CXmlNode* open = m_current;
  CloseParsedElements();
  m_current = open;
}

void CXmlHandler::Content(const std::string& text) {
  if (m_current != nullptr) m_current->SetContent(text);
}

void CXmlHandler::StartElement(const std::string& name, const CXmlAttributeMap& attributes) {
  CXmlNode* node = CXmlNode::CreateNode();
  node->SetName(name);
  node->SetParent(m_current);
  for (const auto& attribute : attributes) node->AddAttribute(attribute.first, attribute.second);
  if (m_current != nullptr) {
    m_current->AddChild(node);
  } else {
    // A second top-level element replaces the first, which is released.
    DropUntakenRoot();
    m_root = node;
  }
  m_current = node;
}

void CXmlHandler::EndElement(const std::string& /*name*/) {
  if (m_current != nullptr) m_current = m_current->GetParent();
}

void CXmlHandler::ParsedContent(std::string_view text) {
  if (m_current != nullptr) m_current->SetContentText(text);
}

void CXmlHandler::ParsedStartElement(std::string_view name,
                                     const xml_detail::CParsedAttribute* attributes,
                                     std::size_t count) {
  xml_detail::CXmlArena* arena = nullptr;
  if (m_current != nullptr) {
    arena = m_current->m_arena;
  } else {
    // Each top-level element starts a document of its own: a root that a
    // later one replaces goes with everything it holds.
    DropUntakenRoot();
    arena = new xml_detail::CXmlArena;
  }
  CXmlNode* node = nullptr;
  if (arena != nullptr) {
    void* room = arena->Allocate(sizeof(CXmlNode), alignof(CXmlNode));
    node = ::new (room) CXmlNode(name, arena);
  } else {
    // Below an element that came through the plain events: a pool node.
    node = CXmlNode::CreateNode();
    node->m_name.assign(name.data(), name.size());
  }
  node->m_parent = m_current;
  if (count > 0) node->AdoptParsedAttributes(attributes, count);
  if (m_current != nullptr) {
    m_parsedChildren.push_back(node);
  } else {
    if (arena != nullptr) arena->SetRoot(node);
    m_root = node;
  }
  m_openStarts.push_back(m_parsedChildren.size());
  m_current = node;
}

void CXmlHandler::ParsedEndElement() {
  if (m_current == nullptr) return;
  if (!m_openStarts.empty()) {
    const std::size_t start = m_openStarts.back();
    m_openStarts.pop_back();
    const auto first = m_parsedChildren.begin() + static_cast<std::ptrdiff_t>(start);
    m_current->m_children.insert(m_current->m_children.end(), first, m_parsedChildren.end());
    m_parsedChildren.erase(first, m_parsedChildren.end());
  }
  m_current = m_current->m_parent;
}

void CXmlHandler::CloseParsedElements() {
  while (!m_openStarts.empty() && m_current != nullptr) ParsedEndElement();
  m_openStarts.clear();
  m_parsedChildren.clear();
}

CXmlNode* CXmlHandler::GetRootNode() {
  m_rootTaken = m_root != nullptr;
  return m_root;
}

}  // namespace vemo
