// CXmlHandler: the parser receiver that builds a CXmlNode tree. After a parse,
// GetRootNode hands the root over to the caller, who releases it with
// CXmlNode::DeleteNode. A root that nobody took (a parse never asked for) is
// released by the handler itself, and a top-level element that a later one
// replaced goes with the document of the root that replaced it, so malformed
// input never leaks nodes.
#pragma once

#include <cstddef>
#include <cstring>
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

// The parser's walk takes the tree builder's events in line.
inline void CXmlHandler::ParsedStartElement(std::string_view name,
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

inline void CXmlHandler::ParsedEndElement() {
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

}  // namespace vemo
