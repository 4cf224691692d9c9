// CXmlParser: the small, forgiving, line-oriented reader of the program's XML
// dialect. It reports what it reads as events to a CXmlHandlerInterface
// (usually a CXmlHandler that builds a node tree) and never reports a syntax
// error: every input, however malformed, gives some events and ends.
//
// What a caller must know:
// - One parser object serves one parse: make it over its handler with the trim
//   flag set (as every loader does), call ParseFile or ParseString once.
// - Lines are trimmed and joined with nothing between them; tags beginning with
//   "!" or "?" (comments, document types, declarations) are skipped; only the
//   five predefined entities are decoded, in content only (by the node).
// - A file that cannot be opened or read (a folder, say) logs "Unable to open
//   xml-file: " and the name, and the handler sees only the start and end of
//   the document.
#pragma once

#include <string>

#include "vemo/xml/xmlhandlerinterface.h"

namespace vemo {

class CXmlParser {
 public:
  // `handler` is not owned and must outlive the parse.
  CXmlParser(CXmlHandlerInterface* handler, bool trim);

  void ParseFile(const std::string& fileName);
  void ParseString(const std::string& text);

 private:
  CXmlParser(const CXmlParser&) = delete;
  CXmlParser& operator=(const CXmlParser&) = delete;

  // Feeds `text` cut after every ">", each piece ending with its ">".
  void ParseInPieces(const std::string& text);
  // Runs the content/tag state machine over one piece of text.
  // The piece is worked on in place.
  void ParseText(std::string& piece);
  // Handles the complete tag text collected in m_tag.
  void ParseTag();
  // Moves the attributes of `tagText` into m_attributes and returns the rest:
  // the element name and whatever stood after the last value.
  std::string ParseAttributes(const std::string& tagText);
  void FlushContent();

  bool m_trim;
  int m_state = 0;  // 0: reading content, 1: reading a tag
  CXmlHandlerInterface* m_handler;
  std::string m_content;
  std::string m_tag;
  std::string m_tagText;  // the tag being handled, see ParseTag
  CXmlAttributeMap m_attributes;
};

}  // namespace vemo
