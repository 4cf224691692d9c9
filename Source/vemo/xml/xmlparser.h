// CXmlParser: the small, forgiving, line-oriented reader of the program's XML
// dialect. It reports what it reads as events to a CXmlHandlerInterface
// (usually a CXmlHandler that builds a node tree) and never reports a syntax
// error: every input, however malformed, gives some events and ends.
//
// What a caller must know:
// - One parser object serves one parse: make it over its handler with the trim
//   flag set (as every loader does), call ParseFile or ParseString once.
// - A text in memory is read exactly as a file of the same bytes: line by
//   line, so both give the same tree, and what the writer wrote reads back
//   unchanged however often it goes round. Either is held whole in memory
//   and read in one pass; for a tree builder the text is kept in the
//   document's arena and the tree's texts are views of it.
// - Lines are trimmed and joined with nothing between them; tags beginning with
//   "!" or "?" (comments, document types, declarations) are skipped; only the
//   five predefined entities are decoded, in content only (by the node).
// - Files are read only through ReadXmlFile: a regular file (links followed)
//   of at most kMaxXmlFileBytes. A file that cannot be opened or read logs
//   "Unable to open xml-file: " and the name; one that is not a regular file
//   (a folder, a device, a pipe) or is larger than the bound is refused
//   before anything is parsed, with an error line naming it (and its size).
//   Either way the handler sees only the start and end of the document.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "vemo/xml/xmlhandlerinterface.h"
#include "vemo/xml/xmlnode.h"

namespace vemo {

class CXmlHandler;

// Far above any file the program writes (levels of the editor stay below a
// few MB), and small enough that the tree of a file this size fits in a few
// hundred MB.
inline constexpr std::size_t kMaxXmlFileBytes = 16u * 1024u * 1024u;

enum class XmlReadResult { kRead, kMissing, kUnreadable, kNotRegular, kTooLarge };

// The one reader of XML files: the whole of a regular file of at most
// kMaxXmlFileBytes into `text`, or the reason it was not read (and `text`
// empty). Logs nothing; LogXmlReadFailure writes the line for a result.
XmlReadResult ReadXmlFile(const std::string& fileName, std::string* text);
void LogXmlReadFailure(const std::string& fileName, XmlReadResult result);

class CXmlParser {
 public:
  // `handler` is not owned and must outlive the parse.
  CXmlParser(CXmlHandlerInterface* handler, bool trim);
  ~CXmlParser();

  // What reading the file gave (an empty name counts as missing).
  XmlReadResult ParseFile(const std::string& fileName);
  void ParseString(const std::string& text);

 private:
  CXmlParser(const CXmlParser&) = delete;
  CXmlParser& operator=(const CXmlParser&) = delete;

  // The text is walked in place: contents, tags, names and values are views
  // of it, and only what runs over more than one line (or one piece of a long
  // line) is collected in a buffer and then kept in the arena.

  // The whole document in one pass: line by line, each line without its line
  // feed, trimmed and joined to the one before with nothing between them.
  // A line longer than kLongLine characters is read as pieces cut after every
  // ">", each trimmed, which differs only where a ">" stands in content.
  void Scan(std::string_view text);
  // Handles one complete tag text (without "<" and ">").
  void ParseTag(std::string_view tag);
  // Collects the attributes of `tagText` in m_attributes (name order, first
  // of a name kept) and returns the rest: the element name and whatever stood
  // between the values, followed by `tail`, what stood after the last value.
  std::string_view ParseAttributes(std::string_view tagText, std::string_view* tail);
  // A tag as the writer writes it (the element name; for each attribute one
  // blank, its name, "=" and its value in double quotes; "/" or " /" at the
  // end of an element that ends at once) read in one walk, with what
  // ParseAttributes would give it; false for any other tag.
  bool ParseWrittenTag(std::string_view text, std::string_view* name, bool* selfClosing);
  // For the tree builder with trimming on, over a text that the parser put
  // in the arena with a stop byte after it: the tag that begins at `p`
  // (after its "<") read straight from the text and sent, when it is an end
  // tag or a start tag as the writer writes it and ends in this line; the
  // place after its ">". Null, with nothing sent, for any other tag, which
  // the general reading takes.
  const char* ScanWrittenTag(const char* p, const char* end);
  // m_attributes in name order, the first of a name kept.
  void SortAttributes();
  void FlushContent(std::string_view content);
  // Adds a piece of content that runs on over the line's end: held as a view
  // of the text while it is the only one, else collected in m_content.
  void CollectContent(std::string_view piece);

  // Where texts that must outlast the scan go: the document's arena for the
  // tree builder, else the parser's own.
  xml_detail::CXmlArena* Arena();
  // `text` copied into Arena().
  std::string_view Keep(std::string_view text) { return Arena()->Keep(text); }

  // The events, to the tree builder directly or through the handler's
  // interface.
  void SendContent(std::string_view text);
  void SendStartElement(std::string_view name);
  void SendEndElement(std::string_view name);

  bool m_trim;
  // The text being scanned has the stop byte after it (see ScanWrittenTag).
  bool m_stopAfterText = false;
  int m_state = 0;  // 0: reading content, 1: reading a tag
  CXmlHandlerInterface* m_handler;
  // m_handler when it is a plain CXmlHandler, else null.
  CXmlHandler* m_treeHandler = nullptr;
  std::unique_ptr<xml_detail::CXmlArena> m_ownArena;
  // Content and tag text collected over more than one line or piece.
  std::string_view m_contentPiece;
  std::string m_content;
  std::string m_tag;
  // The element name and the rest of a tag with attributes, when they are
  // not one run of the tag's text.
  std::string m_remainder;
  std::vector<xml_detail::CParsedAttribute> m_attributes;
  // For handlers other than the tree builder.
  std::string m_eventText;
  CXmlAttributeMap m_attributeMap;
};

}  // namespace vemo
