#include "vemo/xml/xmlhandler.h"

namespace vemo {

CXmlHandler::~CXmlHandler() {
  DropUntakenRoot();
}

void CXmlHandler::DropUntakenRoot() {
  if (!m_rootTaken) CXmlNode::DeleteNode(m_root);
  m_root = nullptr;
  m_current = nullptr;
  m_rootTaken = false;
}

void CXmlHandler::StartDocument() {
  DropUntakenRoot();
}

void CXmlHandler::EndDocument() {}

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

CXmlNode* CXmlHandler::GetRootNode() {
  m_rootTaken = m_root != nullptr;
  return m_root;
}

}  // namespace vemo
