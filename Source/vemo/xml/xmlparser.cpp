#include "vemo/xml/xmlparser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <typeinfo>

#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlhandler.h"

namespace vemo {

namespace {

constexpr std::size_t npos = std::string_view::npos;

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
// of the string utilities done on a range, and every scan stops at the
// value's end: a tag may hold very many attributes, and looking through the
// rest of the tag for each of them would make long tags quadratic.
std::size_t FindValueEnd(std::string_view text, std::size_t start, std::size_t end) {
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
// only those), on a view.
inline std::string_view Trim(std::string_view text) {
  // Most pieces start and end with neither.
  if (text.empty() || (!IsBlank(text.front()) && !IsTrailingBlank(text.back()))) return text;
  std::size_t first = 0;
  while (first < text.size() && IsBlank(text[first])) ++first;
  if (first == text.size()) return std::string_view();
  std::size_t last = text.size();
  while (last > first && IsTrailingBlank(text[last - 1])) --last;
  if (last == first) return std::string_view();
  return text.substr(first, last - first);
}

// RemoveQuotes of the string utilities: one leading and one trailing quote.
std::string_view Unquote(std::string_view text) {
  auto isQuote = [](char c) { return c == '"' || c == '\''; };
  if (!text.empty() && isQuote(text.front())) text.remove_prefix(1);
  if (!text.empty() && isQuote(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view RemoveTrailingLineFeeds(std::string_view text) {
  while (text.size() >= 2 && text.back() == '\n') text.remove_suffix(1);
  return text;
}

}  // namespace

XmlReadResult ReadXmlFile(const std::string& fileName, std::string* text) {
  text->clear();
  // Not blocking: a named pipe must not hold the reader before it is refused.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return errno == ENOENT ? XmlReadResult::kMissing : XmlReadResult::kUnreadable;
  struct stat status;
  if (::fstat(fd, &status) != 0) {
    ::close(fd);
    return XmlReadResult::kUnreadable;
  }
  if (!S_ISREG(status.st_mode)) {
    ::close(fd);
    return XmlReadResult::kNotRegular;
  }
  if (status.st_size < 0 || static_cast<unsigned long long>(status.st_size) > kMaxXmlFileBytes) {
    ::close(fd);
    return XmlReadResult::kTooLarge;
  }
  // One byte more than the bound is asked for, so a file that grew after
  // the size was taken is noticed rather than read on without end.
  text->resize(static_cast<std::size_t>(status.st_size) + 1);
  std::size_t used = 0;
  bool readable = true;
  bool first = true;
  for (;;) {
    if (used == text->size()) {
      if (used > kMaxXmlFileBytes) break;
      text->resize(std::min<std::size_t>(kMaxXmlFileBytes + 1, 2 * used + 4096));
    }
    const ssize_t got = ::read(fd, &(*text)[used], text->size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (first) readable = false;
      break;
    }
    first = false;
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  ::close(fd);
  text->resize(used);
  if (!readable) return XmlReadResult::kUnreadable;
  if (used > kMaxXmlFileBytes) {
    text->clear();
    return XmlReadResult::kTooLarge;
  }
  return XmlReadResult::kRead;
}

void LogXmlReadFailure(const std::string& fileName, XmlReadResult result) {
  CLog* log = CLog::GetSingletonPtr();
  switch (result) {
    case XmlReadResult::kRead:
      return;
    case XmlReadResult::kNotRegular:
      log->Error() << "Refused xml-file, not a regular file: " << fileName << std::endl;
      return;
    case XmlReadResult::kTooLarge: {
      struct stat status;
      const long long size = ::stat(fileName.c_str(), &status) == 0
                                 ? static_cast<long long>(status.st_size)
                                 : static_cast<long long>(kMaxXmlFileBytes) + 1;
      log->Error() << "Refused xml-file of " << size << " bytes (more than " << kMaxXmlFileBytes
                   << "): " << fileName << std::endl;
      return;
    }
    default:
      log->Error() << "Unable to open xml-file: " << fileName << std::endl;
      return;
  }
}

CXmlParser::CXmlParser(CXmlHandlerInterface* handler, bool trim)
    : m_trim(trim), m_handler(handler) {
  // A plain tree builder takes the events without their texts being copied;
  // a derived one may override the events and gets them as always.
  if (handler != nullptr && typeid(*handler) == typeid(CXmlHandler))
    m_treeHandler = static_cast<CXmlHandler*>(handler);
}

XmlReadResult CXmlParser::ParseFile(const std::string& fileName) {
  if (m_handler == nullptr) return XmlReadResult::kUnreadable;
  m_handler->StartDocument();
  XmlReadResult result = XmlReadResult::kMissing;
  if (!fileName.empty()) {
    std::string text;
    result = ReadXmlFile(fileName, &text);
    if (result != XmlReadResult::kRead) {
      LogXmlReadFailure(fileName, result);
    } else {
      ParseLines(text);
    }
  }
  m_handler->EndDocument();
  return result;
}

void CXmlParser::ParseString(const std::string& text) {
  if (m_handler == nullptr) return;
  m_handler->StartDocument();
  ParseLines(text);
  m_handler->EndDocument();
}

void CXmlParser::ParseLines(std::string_view text) {
  // Line by line, each without its line feed; a last line without one
  // counts when it holds anything.
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t feed = text.find('\n', start);
    if (feed == npos) {
      ParseLine(text.substr(start));
      break;
    }
    ParseLine(text.substr(start, feed - start));
    start = feed + 1;
  }
}

void CXmlParser::ParseLine(std::string_view line) {
  if (line.size() <= kLongLine)
    ParseText(line);
  else
    ParseInPieces(line);
}

void CXmlParser::ParseInPieces(std::string_view text) {
  std::size_t start = 0;
  for (;;) {
    const std::size_t close = text.find('>', start);
    if (close == npos) break;
    ParseText(text.substr(start, close + 1 - start));
    start = close + 1;
  }
  ParseText(text.substr(start));
}

void CXmlParser::ParseText(std::string_view piece) {
  // Content runs to the next "<", a tag to the next ">"; at either the
  // collected text is handed on and the rest of the piece goes on in the
  // other state.
  for (;;) {
    if (m_trim) piece = Trim(piece);
    const bool inTag = m_state == 1;
    std::string& collected = inTag ? m_tag : m_content;
    const std::size_t boundary = piece.find(inTag ? '>' : '<');
    if (boundary == npos) {
      if (!piece.empty()) collected.append(piece.data(), piece.size());
      return;
    }
    std::string_view text;
    if (collected.empty()) {
      text = piece.substr(0, boundary);
    } else {
      collected.append(piece.data(), boundary);
      text = collected;
    }
    m_state = inTag ? 0 : 1;
    if (inTag)
      ParseTag(text);
    else if (!text.empty())
      FlushContent(text);
    collected.clear();
    piece.remove_prefix(boundary + 1);
  }
}

void CXmlParser::FlushContent(std::string_view content) {
  if (m_trim) content = RemoveTrailingLineFeeds(content);
  if (content.empty()) return;
  if (m_trim) content = Trim(content);
  SendContent(content);
}

void CXmlParser::ParseTag(std::string_view text) {
  if (m_trim) text = RemoveTrailingLineFeeds(Trim(text));
  if (text.empty()) return;

  if (text[0] == '/') {
    SendEndElement(text.substr(1));
    return;
  }
  // Comments, document types, character data and declarations.
  if (text[0] == '!' || text[0] == '?') return;

  m_attributes.clear();
  m_joinedNames.clear();
  if (text.find('=') != npos) text = ParseAttributes(text);
  if (!text.empty() && text.back() == '/') {
    text.remove_suffix(1);
    text = Trim(text);
    SendStartElement(text);
    SendEndElement(text);
  } else {
    SendStartElement(text);
  }
}

std::string_view CXmlParser::ParseAttributes(std::string_view tagText) {
  // The text being worked on is `remainder` followed by tagText[pos, end).
  // The remainder never holds a "=", so the next "=" is always in the tail.
  // The tail always runs to the end of the tag, whose trailing blanks the
  // first value's trimming removes once and for all.
  std::size_t end = tagText.size();
  while (end > 0 && IsTrailingBlank(tagText[end - 1])) --end;
  std::string& remainder = m_remainder;
  remainder.clear();
  std::size_t pos = 0;
  std::size_t equals = tagText.find('=');
  if (equals == npos) return tagText;

  while (equals != npos) {
    // The part before the "=", trimmed: the attribute name follows its last blank.
    std::size_t segmentStart = pos;
    std::size_t segmentEnd = equals;
    if (remainder.empty())
      while (segmentStart < segmentEnd && IsBlank(tagText[segmentStart])) ++segmentStart;
    while (segmentEnd > segmentStart && IsTrailingBlank(tagText[segmentEnd - 1])) --segmentEnd;
    if (segmentEnd == segmentStart)
      while (!remainder.empty() && IsTrailingBlank(remainder.back())) remainder.pop_back();

    std::string_view name;
    std::size_t blank = npos;
    for (std::size_t i = segmentEnd; i > segmentStart; --i) {
      if (IsBlank(tagText[i - 1])) {
        blank = i - 1;
        break;
      }
    }
    if (blank != npos) {
      name = tagText.substr(blank + 1, segmentEnd - blank - 1);
      remainder.append(tagText.data() + segmentStart, blank - segmentStart);
    } else {
      std::size_t remainderBlank = npos;
      for (std::size_t i = remainder.size(); i > 0; --i) {
        if (IsBlank(remainder[i - 1])) {
          remainderBlank = i - 1;
          break;
        }
      }
      // Without any blank there is no element name before the attribute.
      const std::size_t nameStart = remainderBlank == npos ? 0 : remainderBlank + 1;
      if (nameStart == remainder.size()) {
        name = tagText.substr(segmentStart, segmentEnd - segmentStart);
      } else {
        std::string joined = remainder.substr(nameStart);
        joined.append(tagText.data() + segmentStart, segmentEnd - segmentStart);
        m_joinedNames.push_back(std::move(joined));
        name = m_joinedNames.back();
      }
      remainder.resize(remainderBlank == npos ? 0 : remainderBlank);
    }

    // The part after the "=", trimmed: the value runs to the first space, tab
    // or "/" outside double quotes; what follows goes back to the tail.
    std::size_t valueStart = equals + 1;
    while (valueStart < end && IsBlank(tagText[valueStart])) ++valueStart;
    if (valueStart > end) valueStart = end;
    const std::size_t valueEnd = FindValueEnd(tagText, valueStart, end);
    std::string_view value;
    if (valueEnd != npos) {
      value = tagText.substr(valueStart, valueEnd - valueStart);
      pos = valueEnd;
    } else {
      value = tagText.substr(valueStart, end - valueStart);
      pos = end;
    }
    m_attributes.push_back({name, Unquote(Trim(value))});

    equals = tagText.find('=', pos);
    if (equals != npos && equals >= end) equals = npos;
  }
  remainder.append(tagText.data() + pos, end - pos);

  // Name order, the first of a name kept (a stable sort leaves it first).
  auto less = [](const xml_detail::CParsedAttribute& a, const xml_detail::CParsedAttribute& b) {
    return a.name < b.name;
  };
  bool ordered = true;
  for (std::size_t i = 1; i < m_attributes.size() && ordered; ++i)
    ordered = less(m_attributes[i - 1], m_attributes[i]);
  if (!ordered) {
    std::stable_sort(m_attributes.begin(), m_attributes.end(), less);
    auto same = [](const xml_detail::CParsedAttribute& a, const xml_detail::CParsedAttribute& b) {
      return a.name == b.name;
    };
    m_attributes.erase(std::unique(m_attributes.begin(), m_attributes.end(), same),
                       m_attributes.end());
  }
  return remainder;
}

void CXmlParser::SendContent(std::string_view text) {
  if (m_treeHandler != nullptr) {
    m_treeHandler->ParsedContent(text);
    return;
  }
  m_eventText.assign(text.data(), text.size());
  m_handler->Content(m_eventText);
}

void CXmlParser::SendStartElement(std::string_view name) {
  if (m_treeHandler != nullptr) {
    m_treeHandler->ParsedStartElement(name, m_attributes.data(), m_attributes.size());
    return;
  }
  for (const xml_detail::CParsedAttribute& attribute : m_attributes)
    m_attributeMap.emplace_hint(m_attributeMap.end(), std::string(attribute.name),
                                CAnyContainer(std::string(attribute.value)));
  m_eventText.assign(name.data(), name.size());
  m_handler->StartElement(m_eventText, m_attributeMap);
  m_attributeMap.clear();
}

void CXmlParser::SendEndElement(std::string_view name) {
  if (m_treeHandler != nullptr) {
    m_treeHandler->ParsedEndElement();
    return;
  }
  m_eventText.assign(name.data(), name.size());
  m_handler->EndElement(m_eventText);
}

}  // namespace vemo
