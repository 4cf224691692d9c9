#include "vemo/xml/xmlparser.h"

#include <fstream>

#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

// Lines up to this length are parsed whole; longer ones are cut after every
// ">" first, which bounds the work done on any one piece.
constexpr std::size_t kLongLine = 256;

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsTrailingBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r';
}

// The first space, tab or "/" in text[start, end) that does not lie between
// two double quotes, paired from `start` on; npos when there is none (an
// unclosed quote hides everything after it). This is the quote-aware search
// of the string utilities done in place on a range, and every scan stops at
// the value's end: a tag may hold very many attributes, and looking through
// (or copying) the rest of the tag for each of them would make long tags
// quadratic.
std::size_t FindValueEnd(const std::string& text, std::size_t start, std::size_t end) {
  constexpr std::size_t npos = std::string::npos;
  auto findEnder = [&](std::size_t from) {
    for (std::size_t i = from; i < end; ++i)
      if (IsBlank(text[i]) || text[i] == '/') return i;
    return npos;
  };
  auto findQuote = [&](std::size_t from, std::size_t until) {
    for (std::size_t i = from; i < until; ++i)
      if (text[i] == '"') return i;
    return npos;
  };
  std::size_t match = findEnder(start);
  if (match == npos) return npos;
  std::size_t open = findQuote(start, match);
  while (open != npos) {
    // The match lies after an opening quote: look past the closing one.
    const std::size_t close = findQuote(open + 1, end);
    if (close == npos) return npos;
    if (match < close) {
      match = findEnder(close + 1);
      if (match == npos) return npos;
    }
    open = findQuote(close + 1, match);
  }
  return match;
}

// TrimWhiteSpace of the string utilities (blanks and tabs off the front;
// blanks, tabs and carriage returns off the back; nothing left of a text of
// only those), done in place: it runs on every piece of every line, and the
// utility builds two new strings each time.
void Trim(std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  const std::size_t last = text.find_last_not_of(" \t\r");
  if (last == std::string::npos || last < first) {
    text.clear();
    return;
  }
  if (last + 1 < text.size()) text.erase(last + 1);
  if (first > 0) text.erase(0, first);
}

// RemoveQuotes of the string utilities, without the copy it returns.
void Unquote(std::string& text) {
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (!text.empty() && isQuote(text.front())) text.erase(0, 1);
  if (!text.empty() && isQuote(text.back())) text.pop_back();
}

void RemoveTrailingLineFeeds(std::string& text) {
  while (text.size() >= 2 && text.back() == '\n') text.pop_back();
}

}  // namespace

CXmlParser::CXmlParser(CXmlHandlerInterface* handler, bool trim)
    : m_trim(trim), m_handler(handler) {}

void CXmlParser::ParseFile(const std::string& fileName) {
  if (m_handler == nullptr) return;
  m_handler->StartDocument();
  if (!fileName.empty()) {
    std::ifstream file(fileName, std::ios::in | std::ios::binary);
    // A folder opens but cannot be read: the first read fails hard.
    if (file.is_open()) file.peek();
    if (!file.is_open() || file.bad()) {
      CLog::GetSingletonPtr()->Error() << "Unable to open xml-file: " << fileName << std::endl;
    } else {
      std::string line;
      while (std::getline(file, line)) {
        if (line.size() <= kLongLine)
          ParseText(line);
        else
          ParseInPieces(line);
      }
    }
  }
  m_handler->EndDocument();
}

void CXmlParser::ParseString(const std::string& text) {
  if (m_handler == nullptr) return;
  m_handler->StartDocument();
  ParseInPieces(text);
  m_handler->EndDocument();
}

void CXmlParser::ParseInPieces(const std::string& text) {
  // One buffer for every piece: its room is reused.
  std::string piece;
  std::size_t start = 0;
  for (;;) {
    const std::size_t close = text.find('>', start);
    if (close == std::string::npos) break;
    piece.assign(text, start, close + 1 - start);
    ParseText(piece);
    start = close + 1;
  }
  piece.assign(text, start, std::string::npos);
  ParseText(piece);
}

void CXmlParser::ParseText(std::string& piece) {
  // Content runs to the next "<", a tag to the next ">"; at either the
  // collected text is handed on and the rest of the piece goes on in the
  // other state.
  for (;;) {
    if (m_trim) Trim(piece);
    const bool inTag = m_state == 1;
    std::string& collected = inTag ? m_tag : m_content;
    const std::size_t boundary = piece.find(inTag ? '>' : '<');
    if (boundary == std::string::npos) {
      collected += piece;
      return;
    }
    collected.append(piece, 0, boundary);
    m_state = inTag ? 0 : 1;
    if (inTag)
      ParseTag();
    else
      FlushContent();
    piece.erase(0, boundary + 1);
  }
}

void CXmlParser::FlushContent() {
  if (m_trim) RemoveTrailingLineFeeds(m_content);
  if (m_content.empty()) return;
  if (m_trim) Trim(m_content);
  m_handler->Content(m_content);
  m_content.clear();
}

void CXmlParser::ParseTag() {
  if (m_trim) {
    Trim(m_tag);
    RemoveTrailingLineFeeds(m_tag);
  }
  if (m_tag.empty()) return;
  // The tag's text moves to a buffer of its own (a handler may start the next
  // tag); the two buffers trade places, so neither is allocated again.
  std::string& text = m_tagText;
  text.clear();
  text.swap(m_tag);

  if (text[0] == '/') {
    m_handler->EndElement(text.substr(1));
    return;
  }
  // Comments, document types, character data and declarations.
  if (text[0] == '!' || text[0] == '?') return;

  if (text.find('=') != std::string::npos) text = ParseAttributes(text);
  if (!text.empty() && text.back() == '/') {
    text.pop_back();
    Trim(text);
    m_handler->StartElement(text, m_attributes);
    m_attributes.clear();
    m_handler->EndElement(text);
  } else {
    m_handler->StartElement(text, m_attributes);
    m_attributes.clear();
  }
}

std::string CXmlParser::ParseAttributes(const std::string& tagText) {
  // The text being worked on is `remainder` followed by tagText[pos, end).
  // The remainder never holds a "=", so the next "=" is always in the tail.
  // The tail always runs to the end of the tag, whose trailing blanks the
  // first value's trimming removes once and for all.
  std::size_t end = tagText.size();
  while (end > 0 && IsTrailingBlank(tagText[end - 1])) --end;
  std::string remainder;
  std::size_t pos = 0;
  std::size_t equals = tagText.find('=');
  if (equals == std::string::npos) return tagText;

  while (equals != std::string::npos) {
    // The part before the "=", trimmed: the attribute name follows its last blank.
    std::size_t segmentStart = pos;
    std::size_t segmentEnd = equals;
    if (remainder.empty())
      while (segmentStart < segmentEnd && IsBlank(tagText[segmentStart])) ++segmentStart;
    while (segmentEnd > segmentStart && IsTrailingBlank(tagText[segmentEnd - 1])) --segmentEnd;
    if (segmentEnd == segmentStart)
      while (!remainder.empty() && IsTrailingBlank(remainder.back())) remainder.pop_back();

    std::string name;
    std::size_t blank = std::string::npos;
    for (std::size_t i = segmentEnd; i > segmentStart; --i) {
      if (IsBlank(tagText[i - 1])) {
        blank = i - 1;
        break;
      }
    }
    if (blank != std::string::npos) {
      name.assign(tagText, blank + 1, segmentEnd - blank - 1);
      remainder.append(tagText, segmentStart, blank - segmentStart);
    } else {
      std::size_t remainderBlank = std::string::npos;
      for (std::size_t i = remainder.size(); i > 0; --i) {
        if (IsBlank(remainder[i - 1])) {
          remainderBlank = i - 1;
          break;
        }
      }
      // Without any blank there is no element name before the attribute.
      const std::size_t nameStart = remainderBlank == std::string::npos ? 0 : remainderBlank + 1;
      name = remainder.substr(nameStart);
      name.append(tagText, segmentStart, segmentEnd - segmentStart);
      remainder.resize(remainderBlank == std::string::npos ? 0 : remainderBlank);
    }

    // The part after the "=", trimmed: the value runs to the first space, tab
    // or "/" outside double quotes; what follows goes back to the tail.
    std::size_t valueStart = equals + 1;
    while (valueStart < end && IsBlank(tagText[valueStart])) ++valueStart;
    if (valueStart > end) valueStart = end;
    const std::size_t valueEnd = FindValueEnd(tagText, valueStart, end);
    std::string value;
    if (valueEnd != std::string::npos) {
      value.assign(tagText, valueStart, valueEnd - valueStart);
      pos = valueEnd;
    } else {
      value.assign(tagText, valueStart, end - valueStart);
      pos = end;
    }
    Trim(value);
    Unquote(value);
    if (m_attributes.find(name) == m_attributes.end())
      m_attributes.emplace(name, CAnyContainer(value));

    equals = tagText.find('=', pos);
    if (equals != std::string::npos && equals >= end) equals = std::string::npos;
  }
  remainder.append(tagText, pos, end - pos);
  return remainder;
}

}  // namespace vemo
