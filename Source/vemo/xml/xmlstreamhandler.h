// CXmlStreamHandler: writes CXmlNode trees as the program's XML text: a start
// tag per line with its attributes in byte-wise name order (each `name="value"`
// followed by one blank), the content on a line of its own before the
// children, two spaces of indentation per level, an end tag per line, no
// declaration. In compact mode the same text comes without any indentation or
// line break, as one line.
//
// What a caller must know:
// - Nothing is escaped: names, values and contents are written byte for byte.
//   A record that stores free text escapes it itself.
// - The writer checks no stream state; XmlSaveToFile (xmlfile.h) is the safe
//   way to replace a file.
// - As a parser receiver it does nothing: its write operations are separate.
// - WriteNode writes every element through the three virtual write operations,
//   so a derived writer that overrides them sees the whole tree.
#pragma once

#include <ostream>
#include <string>

#include "vemo/xml/xmlhandlerinterface.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {

class CXmlStreamHandler : public CXmlHandlerInterface {
 public:
  explicit CXmlStreamHandler(bool compact = false, int depth = 0)
      : m_depth(depth), m_compact(compact) {}

  void StartDocument() override {}
  void EndDocument() override {}

  virtual void WriteContent(const std::string& text, std::ostream& out);
  virtual void WriteStartElement(const std::string& name, const CXmlAttributeMap& attributes,
                                 std::ostream& out);
  virtual void WriteEndElement(const std::string& name, std::ostream& out);

  // Writes `node` and its whole subtree. The tree is left as it was.
  void WriteNode(const CXmlNode* node, std::ostream& out);

  int GetDepth() const { return m_depth; }
  bool IsCompact() const { return m_compact; }

 private:
  void Indent(std::ostream& out) const;
  void EndLine(std::ostream& out) const;
  // The start tag (through WriteStartElement) and the content of one node.
  void WriteNodeStart(const CXmlNode& node, std::ostream& out);

  int m_depth;
  bool m_compact;
};

}  // namespace vemo
