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
  tag += value.ToString();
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

void CXmlStreamHandler::WriteNodeStart(const CXmlNode& node, std::ostream& out) {
  // Copies of the values share them with the node (they are not taken over),
  // so the tree keeps every value.
  CXmlAttributeMap attributes;
  for (int i = 0; i < node.GetAttributeCount(); ++i)
    attributes.emplace(node.GetAttributeName(i), *node.GetAttributeValue(i));
  WriteStartElement(node.GetName(), attributes, out);
  WriteContent(node.GetContent(), out);
}

void CXmlStreamHandler::WriteNode(const CXmlNode* node, std::ostream& out) {
  if (node == nullptr) return;
  // Depth-first without recursion, so that a very deep tree cannot exhaust
  // the stack: each entry is a node and the index of its next child.
  std::vector<std::pair<const CXmlNode*, int>> open;
  WriteNodeStart(*node, out);
  open.emplace_back(node, 0);
  while (!open.empty()) {
    auto& top = open.back();
    const CXmlNode* parent = top.first;
    if (top.second < parent->GetChildCount()) {
      const CXmlNode* child = parent->GetChild(top.second++);
      WriteNodeStart(*child, out);
      open.emplace_back(child, 0);
    } else {
      WriteEndElement(parent->GetName(), out);
      open.pop_back();
    }
  }
}

}  // namespace vemo
