/*
 * Builds a node tree from parser events, with m_current as the innermost open element. Plain
 * events link a node to its parent at once; parsed ones gather children until their element ends.
 * An untaken root is deleted at the next document or on destruction.
 */
#include "vemo/xml/xmlhandler.h"

namespace vemo {

CXmlHandler::~CXmlHandler() {
  // An arena with a root goes with the root.
  EndParsedDocument();
  // Comes last because deleting the root can free the arena that m_document pointed to.
  DropUntakenRoot();
}

void CXmlHandler::DropUntakenRoot() {
  // Links the gathered children first, since deleting the root reaches only linked pool nodes.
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
  // If input stops inside b within a, b still becomes a's child, but IsWhole then gives false.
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

void CXmlHandler::CloseParsedElements() {
  while (!m_openStarts.empty() && m_current != nullptr) ParsedEndElement();
  m_openStarts.clear();
  m_parsedChildren.clear();
}

CXmlNode* CXmlHandler::GetRootNode() {
  // The pointer stays for IsWhole and repeated calls, but the handler no longer deletes the node.
  m_rootTaken = m_root != nullptr;
  return m_root;
}

}  // namespace vemo
