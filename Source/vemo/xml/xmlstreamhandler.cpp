#include "vemo/xml/xmlstreamhandler.h"

#include <utility>
#include <vector>

namespace vemo {

namespace {

// Appends ` name="value"` pairs; every value is followed by one blank, and the
// first pair by a blank after the element name.
void AppendAttribute(std::string& tag, const std::string& name, const CAnyContainer& value) {
  tag += name;
  tag += "=\"";
  tag += value.Get<std::string>();
  tag += "\" ";
}

}  // namespace

void CXmlStreamHandler::Indent(std::ostream& out) const {
  if (m_compact) return;
  for (int i = 0; i < m_depth; ++i) out << "  ";
}

void CXmlStreamHandler::EndLine(std::ostream& out) const {
  if (!m_compact) out << std::endl;
}

void CXmlStreamHandler::WriteContent(const std::string& text, std::ostream& out) {
  if (text.empty()) return;
  Indent(out);
  out << text;
  EndLine(out);
}

void CXmlStreamHandler::WriteStartElement(const std::string& name,
                                          const CXmlAttributeMap& attributes, std::ostream& out) {
  std::string tag = "<" + name;
  if (!attributes.empty()) {
    tag += ' ';
    for (const auto& attribute : attributes)
      AppendAttribute(tag, attribute.first, attribute.second);
  }
  tag += '>';
  Indent(out);
  out << tag;
  EndLine(out);
  ++m_depth;
}

void CXmlStreamHandler::WriteEndElement(const std::string& name, std::ostream& out) {
  --m_depth;
  Indent(out);
  out << "</" << name << '>';
  EndLine(out);
}

void CXmlStreamHandler::WriteStartTagOf(const CXmlNode& node, std::ostream& out) {
  // The node's index is already in name order and refers to its values, so no
  // copy of any value (which would take it over) is made.
  std::string tag = "<" + node.GetName();
  const std::map<std::string, int>& index = node.GetAttributeIndex();
  if (!index.empty()) {
    tag += ' ';
    for (const auto& entry : index) {
      const CAnyContainer* value = node.GetAttributeValue(entry.second);
      if (value != nullptr) AppendAttribute(tag, entry.first, *value);
    }
  }
  tag += '>';
  Indent(out);
  out << tag;
  EndLine(out);
  ++m_depth;
}

void CXmlStreamHandler::WriteNode(const CXmlNode* node, std::ostream& out) {
  if (node == nullptr) return;
  // Depth-first without recursion, so that a very deep tree cannot exhaust
  // the stack: each entry is a node and the index of its next child.
  std::vector<std::pair<const CXmlNode*, int>> open;
  WriteStartTagOf(*node, out);
  WriteContent(node->GetContent(), out);
  open.emplace_back(node, 0);
  while (!open.empty()) {
    auto& top = open.back();
    const CXmlNode* parent = top.first;
    if (top.second < parent->GetChildCount()) {
      const CXmlNode* child = parent->GetChild(top.second++);
      WriteStartTagOf(*child, out);
      WriteContent(child->GetContent(), out);
      open.emplace_back(child, 0);
    } else {
      WriteEndElement(parent->GetName(), out);
      open.pop_back();
    }
  }
}

}  // namespace vemo
