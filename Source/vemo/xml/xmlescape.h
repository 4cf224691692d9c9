// The engine's one form of XML's own characters in texts. The writer
// (CXmlStreamHandler, XmlTreeToString) puts every name, value and content
// down byte for byte, and the parser decodes contents only (CXmlNode's
// SetContent), never attribute values: a record that keeps free text (a path,
// a console line, a key) escapes it with EscapeXmlText before it is written
// and, for an attribute, decodes it with DecodeXmlEntities when read.
#pragma once

#include <string>
#include <string_view>

namespace vemo {

// Every ampersand becomes "&amp;" first, then "<", ">", "'" and '"' become
// "&lt;", "&gt;", "&apos;" and "&quot;". Other bytes stay as they are.
std::string EscapeXmlText(std::string_view text);
// EscapeXmlText for an attribute's value, and a line feed as "&#10;": the
// parser reads a tag within one line.
std::string EscapeXmlAttributeText(std::string_view text);

// An attribute's value as written by EscapeXmlAttributeText: the five
// predefined entities and the line feed "&#10;" decoded in one left-to-right
// pass, where a decoded character is never read again ("&amp;lt;" gives
// "&lt;"). Any other ampersand stays.
std::string DecodeXmlEntities(std::string_view text);
// The same into `decoded` (cleared first); without `lineFeeds` only the five
// predefined entities, as a node's content is decoded.
void DecodeXmlEntitiesInto(std::string_view text, std::string& decoded, bool lineFeeds);

}  // namespace vemo
