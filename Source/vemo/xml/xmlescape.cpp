/*
 * Escapes XML's special characters for writing and decodes them again when read. Both directions
 * go through the text once from left to right, so what one replacement produces is not taken for
 * input by the next.
 */
#include "vemo/xml/xmlescape.h"

#include <cstddef>

namespace vemo {

namespace {

struct CEntity {
  const char* text;
  std::size_t length;
  char decoded;
};

const CEntity kEntities[] = {
    {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'},
    {"&#10;", 5, '\n'},
};

}  // namespace

std::string EscapeXmlText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '\'':
        escaped += "&apos;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string EscapeXmlAttributeText(std::string_view text) {
  std::string escaped = EscapeXmlText(text);
  // Done after the escaping, which would otherwise turn the ampersand of "&#10;" into "&amp;". The
  // search may resume at the same place, as the replacement holds no line feed.
  for (std::string::size_type at = escaped.find('\n'); at != std::string::npos; at = escaped.find('\n', at))
    escaped.replace(at, 1, "&#10;");
  return escaped;
}

// The text must not be a view of `decoded`, which is cleared before the text is read.
void DecodeXmlEntitiesInto(std::string_view text, std::string& decoded, bool lineFeeds) {
  decoded.clear();
  decoded.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t amp = text.find('&', i);
    if (amp == std::string_view::npos) {
      decoded.append(text.data() + i, text.size() - i);
      break;
    }
    decoded.append(text.data() + i, amp - i);
    i = amp;
    bool matched = false;
    for (const CEntity& entity : kEntities) {
      if (entity.decoded == '\n' && !lineFeeds) continue;
      // The compare stops at the end of the text, so a cut-off "&am" simply fails to match.
      if (text.compare(i, entity.length, entity.text) == 0) {
        decoded += entity.decoded;
        i += entity.length;
        matched = true;
        break;
      }
    }
    // Stepping over the lone ampersand keeps the loop moving; "&x;" comes out unchanged.
    if (!matched) {
      decoded += '&';
      ++i;
    }
  }
}

std::string DecodeXmlEntities(std::string_view text) {
  std::string decoded;
  DecodeXmlEntitiesInto(text, decoded, true);
  return decoded;
}

}  // namespace vemo
