#include "vemo/xml/xmlhandler.h"

#include <cstring>
#include <new>

namespace vemo {

CXmlHandler::~CXmlHandler() {
  // An arena with a root goes with the root.
  EndParsedDocument();
  DropUntakenRoot();
}

void CXmlHandler::DropUntakenRoot() {
  CloseParsedElements();
  if (!m_rootTaken) CXmlNode::DeleteNode(m_root);
  m_root = nullptr;
  m_current = nullptr;
  m_rootTaken = false;
}

xml_detail::CXmlArena* CXmlHandler::DocumentArena() {
  if (m_document == nullptr) m_document = new xml_detail::CXmlArena;
  return m_document;
}

void CXmlHandler::EndParsedDocument() {
  if (m_document != nullptr && m_document->GetRoot() == nullptr) delete m_document;
  m_document = nullptr;
}

void CXmlHandler::StartDocument() {
  DropUntakenRoot();
}

void CXmlHandler::EndDocument() {
  // Elements left open stay the current ones, as the events left them.
  CXmlNode* open = m_current;
  CloseParsedElements();
  m_current = open;
  EndParsedDocument();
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
  if (m_current != nullptr) m_current->SetParsedContent(text);
}

void CXmlHandler::ParsedStartElement(std::string_view name,
                                     const xml_detail::CParsedAttribute* attributes,
                                     std::size_t count) {
  xml_detail::CXmlArena* arena = nullptr;
  if (m_current != nullptr) {
    arena = m_current->m_arena;
  } else {
    arena = DocumentArena();
    // A later top-level element replaces the root; one of this document
    // stays in its arena and goes with it.
    if (m_root != nullptr && m_root->m_arena == arena && !m_rootTaken) {
      m_root = nullptr;
    } else {
      DropUntakenRoot();
    }
  }
  CXmlNode* node = nullptr;
  if (arena != nullptr) {
    node = CXmlNode::MakeParsedNode(arena, name, attributes, count);
  } else {
    // Below an element that came through the plain events: a pool node.
    node = CXmlNode::CreateNode();
    node->m_name.Assign(name, nullptr);
    if (count > 0) node->AdoptParsedAttributes(attributes, count);
  }
  node->m_parent = m_current;
  if (m_current != nullptr) {
    m_parsedChildren.push_back(node);
  } else {
    arena->SetRoot(node);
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
    const std::size_t count = m_parsedChildren.size() - start;
    if (count > 0) {
      CXmlNode** first = &m_parsedChildren[start];
      if (m_current->m_arena != nullptr && m_current->m_children.empty()) {
        // The usual case: the child list in one piece of the arena.
        auto* block = static_cast<CXmlNode**>(
            m_current->m_arena->Allocate(count * sizeof(CXmlNode*), alignof(CXmlNode*)));
        std::memcpy(block, first, count * sizeof(CXmlNode*));
        m_current->m_children.Adopt(block, count);
      } else {
        for (std::size_t i = 0; i < count; ++i) m_current->AddChild(first[i]);
      }
      m_parsedChildren.resize(start);
    }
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
