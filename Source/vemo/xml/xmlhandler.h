// CXmlHandler: the parser receiver that builds a CXmlNode tree. After a parse,
// GetRootNode hands the root over to the caller, who releases it with
// CXmlNode::DeleteNode. A root that nobody took (a parse never asked for) is
// released by the handler itself, and a top-level element that a later one
// replaced goes with the document of the root that replaced it, so malformed
// input never leaks nodes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vemo/xml/xmlhandlerinterface.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {

class CXmlHandler : public CXmlHandlerInterface {
 public:
  CXmlHandler() = default;
  ~CXmlHandler() override;

  void StartDocument() override;
  void EndDocument() override;
  void Content(const std::string& text) override;
  void StartElement(const std::string& name, const CXmlAttributeMap& attributes) override;
  void EndElement(const std::string& name) override;

  // The root of the last parse, or null when no element was started. The
  // caller owns it from now on.
  virtual CXmlNode* GetRootNode();
  // Whether the last parse ended with a root and every element closed (a
  // file cut short leaves some open).
  bool IsWhole() const { return m_root != nullptr && m_current == nullptr; }

 private:
  friend class CXmlParser;

  CXmlHandler(const CXmlHandler&) = delete;
  CXmlHandler& operator=(const CXmlHandler&) = delete;

  void DropUntakenRoot();

  // The events as the parser hands them to a plain CXmlHandler: the same
  // tree, built from views of the document's text without any copy of the
  // texts. Every text handed over lies in DocumentArena() (or is copied by a
  // node of the pool). The attributes come in name order without repeats.
  void ParsedContent(std::string_view text);
  void ParsedStartElement(std::string_view name, const xml_detail::CParsedAttribute* attributes,
                          std::size_t count);
  void ParsedEndElement();
  // Gives the open elements of a parse their children.
  void CloseParsedElements();
  // The arena of the document being parsed, made when first asked for; the
  // parser keeps the document's text in it. The root takes it over; one
  // that got no root goes at the end of the document.
  xml_detail::CXmlArena* DocumentArena();
  void EndParsedDocument();

  CXmlNode* m_root = nullptr;
  CXmlNode* m_current = nullptr;
  bool m_rootTaken = false;
  xml_detail::CXmlArena* m_document = nullptr;
  // While the parser builds the tree: the children of the open elements, in
  // order, and where each open element's children begin; an element gets its
  // child list in one piece when it ends.
  std::vector<CXmlNode*> m_parsedChildren;
  std::vector<std::size_t> m_openStarts;
};

}  // namespace vemo
