#include "vemo/xml/xmlparser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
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
// of the string utilities done on a range, in one walk that stops at the
// value's end: a tag may hold very many attributes, and looking through the
// rest of the tag for each of them would make long tags quadratic.
std::size_t FindValueEnd(std::string_view text, std::size_t start, std::size_t end) {
  bool quoted = false;
  for (std::size_t i = start; i < end; ++i) {
    const char c = text[i];
    if (c == '"')
      quoted = !quoted;
    else if (!quoted && (IsBlank(c) || c == '/'))
      return i;
  }
  return npos;
}

// The first of the bytes A, B and C in [p, end), or end: sixteen bytes at a
// time where the processor allows.
template <char A, char B, char C = B>
const char* FindAny(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8(A);
  const __m128i b = _mm_set1_epi8(B);
  const __m128i c = _mm_set1_epi8(C);
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, a), _mm_cmpeq_epi8(bytes, b));
    if (C != B) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, c));
    const int mask = _mm_movemask_epi8(hits);
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && *p != A && *p != B && *p != C) ++p;
  return p;
}

// The bytes of an attribute name in a tag as the writer writes it: anything
// but blanks, quotes, "=", "/" and the brackets.
struct CWrittenNameBytes {
  bool bytes[256];
  constexpr CWrittenNameBytes() : bytes() {
    for (int i = 0; i < 256; ++i) bytes[i] = true;
    for (unsigned char c : {' ', '\t', '\r', '\n', '=', '"', '\'', '/', '<', '>'}) bytes[c] = false;
  }
  bool operator[](unsigned char c) const { return bytes[c]; }
};
constexpr CWrittenNameBytes kWrittenNameByte;

// The bytes that end an attribute value in a tag as the writer writes it: its
// closing quote, or a ">" or a line's end, which the general reading takes.
struct CWrittenValueEnds {
  bool bytes[256];
  constexpr CWrittenValueEnds() : bytes() {
    for (unsigned char c : {'"', '>', '\n'}) bytes[c] = true;
  }
  bool operator[](unsigned char c) const { return bytes[c]; }
};
constexpr CWrittenValueEnds kWrittenValueEnd;

// Put after the text by the parser where it may: it ends both the walk over a
// name and the one over a value, so that neither looks for the text's end.
constexpr char kStopAfterText = '"';

// The first byte in [p, end) that is no blank or tab, or end.
const char* SkipBlanks(const char* p, const char* end) {
  // Most places (after a bracket) hold no blank at all.
  if (p == end || !IsBlank(*p)) return p;
#if defined(__SSE2__)
  const __m128i blank = _mm_set1_epi8(' ');
  const __m128i tab = _mm_set1_epi8('\t');
  while (end - p >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int blanks = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(bytes, blank), _mm_cmpeq_epi8(bytes, tab)));
    if (blanks != 0xffff) return p + __builtin_ctz(~static_cast<unsigned>(blanks));
    p += 16;
  }
#endif
  while (p < end && IsBlank(*p)) ++p;
  return p;
}

// [p, end) without its trailing blanks, tabs and carriage returns.
std::string_view TrimEnd(const char* p, const char* end) {
  while (end > p && IsTrailingBlank(end[-1])) --end;
  return std::string_view(p, static_cast<std::size_t>(end - p));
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

// The whole of a regular file of at most kMaxXmlFileBytes, read into the
// memory that `room(size, used)` gives: a buffer of `size` bytes that holds
// the `used` bytes read so far. `length` receives how many were read.
template <class Room>
XmlReadResult ReadWholeFile(const std::string& fileName, Room room, std::size_t* length) {
  *length = 0;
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
  // One byte more than the size is asked for, so a file that grew after
  // the size was taken is noticed rather than read on without end.
  std::size_t size = static_cast<std::size_t>(status.st_size) + 1;
  char* buffer = room(size, 0);
  std::size_t used = 0;
  bool readable = true;
  bool first = true;
  for (;;) {
    if (used == size) {
      if (used > kMaxXmlFileBytes) break;
      size = std::min<std::size_t>(kMaxXmlFileBytes + 1, 2 * used + 4096);
      buffer = room(size, used);
    }
    const ssize_t got = ::read(fd, buffer + used, size - used);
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
  if (!readable) return XmlReadResult::kUnreadable;
  if (used > kMaxXmlFileBytes) return XmlReadResult::kTooLarge;
  *length = used;
  return XmlReadResult::kRead;
}

}  // namespace

XmlReadResult ReadXmlFile(const std::string& fileName, std::string* text) {
  text->clear();
  std::size_t length = 0;
  const XmlReadResult result = ReadWholeFile(
      fileName,
      [text](std::size_t size, std::size_t) {
        text->resize(size);
        return &(*text)[0];
      },
      &length);
  text->resize(length);
  return result;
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

CXmlParser::~CXmlParser() = default;

xml_detail::CXmlArena* CXmlParser::Arena() {
  if (m_treeHandler != nullptr) return m_treeHandler->DocumentArena();
  if (m_ownArena == nullptr) m_ownArena = std::make_unique<xml_detail::CXmlArena>();
  return m_ownArena.get();
}

XmlReadResult CXmlParser::ParseFile(const std::string& fileName) {
  if (m_handler == nullptr) return XmlReadResult::kUnreadable;
  m_handler->StartDocument();
  XmlReadResult result = XmlReadResult::kMissing;
  if (!fileName.empty()) {
    std::string read;
    std::size_t length = 0;
    const char* text = nullptr;
    if (m_treeHandler != nullptr) {
      // Read straight into the document's arena: the tree's texts are views
      // of it.
      char* block = nullptr;
      result = ReadWholeFile(
          fileName,
          [this, &block](std::size_t size, std::size_t used) {
            char* larger = static_cast<char*>(Arena()->Allocate(size, 1));
            if (used > 0) std::memcpy(larger, block, used);
            block = larger;
            return larger;
          },
          &length);
      text = block;
      // The read always leaves a byte free after the text.
      if (result == XmlReadResult::kRead) {
        block[length] = kStopAfterText;
        m_stopAfterText = true;
      }
    } else {
      result = ReadXmlFile(fileName, &read);
      text = read.data();
      length = read.size();
    }
    if (result != XmlReadResult::kRead)
      LogXmlReadFailure(fileName, result);
    else
      Scan(std::string_view(text, length));
  }
  m_handler->EndDocument();
  return result;
}

void CXmlParser::ParseString(const std::string& text) {
  if (m_handler == nullptr) return;
  m_handler->StartDocument();
  // The tree builder's texts are views of a copy of the text in the
  // document's arena; other handlers get copies of their own.
  if (m_treeHandler == nullptr || text.empty()) {
    Scan(text);
  } else {
    char* copy = static_cast<char*>(Arena()->Allocate(text.size() + 1, 1));
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = kStopAfterText;
    m_stopAfterText = true;
    Scan(std::string_view(copy, text.size()));
  }
  m_handler->EndDocument();
}

void CXmlParser::Scan(std::string_view text) {
  // p is where the text now being read (content or tag) begins in the line;
  // the line's trailing blanks are cut when its end is reached.
  if (text.empty()) return;
  const char* p = text.data();
  const char* const end = p + text.size();
  const char* lineStart = p;
  // The end of the current line, looked for only where it matters.
  const char* lineEnd = nullptr;
  // The tree builder's tags are read in one walk where they allow it.
  const bool fastTags = m_trim && m_treeHandler != nullptr && m_stopAfterText;
  if (m_trim) p = SkipBlanks(p, end);
  while (p < end) {
    const char* stop = nullptr;
    if (m_state == 0) {
      // Content runs to the next "<". With trimming, a ">" in content cuts a
      // long line there and the blanks after it go.
      if (*p == '<' || *p == '\n') {
        // Nothing between two tags, or nothing after the last one of a line:
        // the usual case, seen without a search.
        stop = p;
      } else if (m_trim) {
        const char* from = p;
        for (;;) {
          stop = FindAny<'<', '\n', '>'>(from, end);
          if (stop == end || *stop != '>') break;
          if (lineEnd == nullptr) {
            lineEnd = static_cast<const char*>(std::memchr(stop, '\n', end - stop));
            if (lineEnd == nullptr) lineEnd = end;
          }
          if (static_cast<std::size_t>(lineEnd - lineStart) <= kLongLine) {
            from = stop + 1;
            continue;
          }
          CollectContent(std::string_view(p, static_cast<std::size_t>(stop + 1 - p)));
          p = SkipBlanks(stop + 1, end);
          from = p;
        }
      } else {
        stop = FindAny<'<', '\n'>(p, end);
      }
      if (stop < end && *stop == '<') {
        std::string_view content(p, static_cast<std::size_t>(stop - p));
        m_state = 1;
        if (!m_contentPiece.empty() || !m_content.empty()) {
          // Content of earlier lines: as it stands in the text when it is one
          // piece (a content line of its own, as the writer writes it).
          if (content.empty() && m_content.empty()) {
            content = m_contentPiece;
          } else {
            CollectContent(content);
            content = Keep(m_content);
            m_content.clear();
          }
          m_contentPiece = std::string_view();
        }
        if (!content.empty()) FlushContent(content);
        p = stop + 1;
        if (m_trim) p = SkipBlanks(p, end);
        continue;
      }
      const std::string_view rest =
          m_trim ? TrimEnd(p, stop) : std::string_view(p, static_cast<std::size_t>(stop - p));
      CollectContent(rest);
    } else {
      if (fastTags && m_tag.empty()) {
        if (const char* after = ScanWrittenTag(p, end)) {
          m_state = 0;
          p = SkipBlanks(after, end);
          // Nothing but the line's end and the next line's indentation before
          // the next tag, as the writer writes them: no content to collect.
          if (p < end && *p == '\n') {
            const char* next = SkipBlanks(p + 1, end);
            if (next < end && *next == '<') {
              lineStart = p + 1;
              lineEnd = nullptr;
              m_state = 1;
              p = SkipBlanks(next + 1, end);
            } else if (next < end && *next != '\n') {
              // A content line of its own before the next tag, as the writer
              // writes an element's content: sent as the general reading
              // would send it, without collecting it first.
              const char* lineFeed = FindAny<'<', '\n', '>'>(next, end);
              if (lineFeed < end && *lineFeed == '\n') {
                const std::string_view content = TrimEnd(next, lineFeed);
                const char* tag = SkipBlanks(lineFeed + 1, end);
                if (!content.empty() && tag < end && *tag == '<') {
                  FlushContent(content);
                  lineStart = lineFeed + 1;
                  lineEnd = nullptr;
                  m_state = 1;
                  p = SkipBlanks(tag + 1, end);
                }
              }
            }
          }
          continue;
        }
      }
      stop = FindAny<'>', '\n'>(p, end);
      if (stop < end && *stop == '>') {
        std::string_view tag(p, static_cast<std::size_t>(stop - p));
        m_state = 0;
        if (!m_tag.empty()) {
          m_tag.append(tag.data(), tag.size());
          tag = Keep(m_tag);
          m_tag.clear();
        }
        ParseTag(tag);
        p = stop + 1;
        if (m_trim) p = SkipBlanks(p, end);
        continue;
      }
      const std::string_view rest =
          m_trim ? TrimEnd(p, stop) : std::string_view(p, static_cast<std::size_t>(stop - p));
      if (!rest.empty()) m_tag.append(rest.data(), rest.size());
    }
    // The end of a line (or of the text).
    if (stop == end) break;
    p = stop + 1;
    lineStart = p;
    lineEnd = nullptr;
    if (m_trim) p = SkipBlanks(p, end);
  }
}

void CXmlParser::CollectContent(std::string_view piece) {
  if (piece.empty()) return;
  if (m_content.empty() && m_contentPiece.empty()) {
    m_contentPiece = piece;
    return;
  }
  if (!m_contentPiece.empty()) {
    m_content.assign(m_contentPiece.data(), m_contentPiece.size());
    m_contentPiece = std::string_view();
  }
  m_content.append(piece.data(), piece.size());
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
  std::string_view name;
  bool selfClosing = false;
  if (!ParseWrittenTag(text, &name, &selfClosing)) {
    m_attributes.clear();
    // The rest of the tag is `name` followed by `tail`; a "/" at its end
    // makes the element end at once, with its name trimmed.
    name = text;
    std::string_view tail;
    if (text.find('=') != npos) name = ParseAttributes(text, &tail);
    if (!tail.empty() && tail.back() == '/' &&
        std::all_of(tail.begin(), tail.end() - 1, IsTrailingBlank)) {
      // Blanks and the "/": trimming leaves the name as it stood.
      selfClosing = true;
      name = Trim(name);
    } else {
      if (!tail.empty()) {
        if (name.data() != m_remainder.data()) m_remainder.assign(name.data(), name.size());
        m_remainder.append(tail.data(), tail.size());
        name = m_remainder;
      }
      if (!name.empty() && name.back() == '/') {
        selfClosing = true;
        name.remove_suffix(1);
        name = Trim(name);
      }
    }
  }
  // A name joined from parts of the tag is kept with the tree.
  if (m_treeHandler != nullptr && !name.empty() && name.data() >= m_remainder.data() &&
      name.data() < m_remainder.data() + m_remainder.size())
    name = Keep(name);
  SendStartElement(name);
  if (selfClosing) SendEndElement(name);
}

bool CXmlParser::ParseWrittenTag(std::string_view text, std::string_view* name,
                                 bool* selfClosing) {
  const char* p = text.data();
  const char* const end = p + text.size();
  if (p == end || IsBlank(*p) || IsTrailingBlank(end[-1])) return false;
  // The element name runs to the first blank.
  const char* q = p;
  while (q < end && *q != ' ') {
    if (*q == '=' || *q == '\t') return false;
    ++q;
  }
  *name = std::string_view(p, static_cast<std::size_t>(q - p));
  while (q < end) {
    // At the blank before an attribute or before the closing "/".
    if (*q != ' ') return false;
    ++q;
    if (end - q == 1 && *q == '/') {
      *selfClosing = true;
      break;
    }
    const char* attributeName = q;
    while (q < end && kWrittenNameByte[static_cast<unsigned char>(*q)]) ++q;
    if (q == attributeName || q == end || *q != '=') return false;
    const std::string_view attribute(attributeName, static_cast<std::size_t>(q - attributeName));
    ++q;
    if (q == end || *q != '"') return false;
    // Values are short: a plain walk beats a library search here.
    const char* close = q + 1;
    while (close < end && *close != '"') ++close;
    if (close == end) return false;
    m_attributes.push_back({attribute, std::string_view(q + 1, static_cast<std::size_t>(close - q - 1))});
    q = close + 1;
    if (end - q == 1 && *q == '/') {
      *selfClosing = true;
      break;
    }
  }
  if (*selfClosing) {
    *name = Trim(*name);
  } else if (!name->empty() && name->back() == '/') {
    *selfClosing = true;
    *name = Trim(name->substr(0, name->size() - 1));
  }
  SortAttributes();
  return true;
}

// Taken in line into Scan, its one caller: the call itself would cost about
// a twentieth of a parse.
__attribute__((always_inline)) inline const char* CXmlParser::ScanWrittenTag(const char* p,
                                                                             const char* end) {
  if (*p == '/') {
    // The tree builder closes the open element whatever the end tag names.
    const char* close = FindAny<'>', '\n'>(p, end);
    if (close == end || *close != '>') return nullptr;
    m_treeHandler->ParsedEndElement();
    return close + 1;
  }
  if (*p == '!' || *p == '?') return nullptr;
  // The walks over names and values end at the latest at the byte after the
  // text (kStopAfterText).
  const char* q = p;
  while (kWrittenNameByte[static_cast<unsigned char>(*q)]) ++q;
  if (q == p || q == end) return nullptr;
  const std::string_view name(p, static_cast<std::size_t>(q - p));
  // The attributes are written over the first `count` records of
  // m_attributes, which only grows here: the records after them are left
  // over from earlier tags (every other reading clears the list first).
  std::size_t count = 0;
  bool selfClosing = false;
  // Whether the names came in order (the first byte of each above the one
  // before), so that they need no sorting.
  bool inOrder = true;
  char previousFirst = 0;
  for (;;) {
    // At the ">", the "/>" or the blank before an attribute or before "/>".
    if (*q == '>') break;
    if (*q == '/') {
      if (end - q < 2 || q[1] != '>') return nullptr;
      selfClosing = true;
      ++q;
      break;
    }
    if (*q != ' ' || ++q == end) return nullptr;
    // The writer's blank before the end, which trimming takes off.
    if (*q == '/' || *q == '>') continue;
    const char* attributeName = q;
    while (kWrittenNameByte[static_cast<unsigned char>(*q)]) ++q;
    if (q == attributeName || end - q < 2 || q[0] != '=' || q[1] != '"') return nullptr;
    // A ">" or a line's end in the value ends the tag or the line there: the
    // general reading's case.
    const char* value = q + 2;
    const char* close = value;
    while (!kWrittenValueEnd[static_cast<unsigned char>(*close)]) ++close;
    if (close == end || *close != '"') return nullptr;
    // Filled in place: a record built aside and copied in is read back
    // before its parts have been stored.
    if (count == m_attributes.size()) m_attributes.resize(2 * count + 8);
    xml_detail::CParsedAttribute& attribute = m_attributes[count++];
    attribute.name = std::string_view(attributeName, static_cast<std::size_t>(q - attributeName));
    attribute.value = std::string_view(value, static_cast<std::size_t>(close - value));
    // The writer writes names in order; most differ in their first byte.
    if (inOrder && count > 1)
      inOrder =
          static_cast<unsigned char>(previousFirst) < static_cast<unsigned char>(*attributeName);
    previousFirst = *attributeName;
    q = close + 1;
    if (q == end) return nullptr;
  }
  if (!inOrder) {
    m_attributes.resize(count);
    SortAttributes();
    count = m_attributes.size();
  }
  // Only the tree builder's tags are read here.
  m_treeHandler->ParsedStartElement(name, m_attributes.data(), count);
  if (selfClosing) m_treeHandler->ParsedEndElement();
  return q + 1;
}

std::string_view CXmlParser::ParseAttributes(std::string_view tagText, std::string_view* tail) {
  // The text being worked on is the remainder followed by tagText[pos, end).
  // The remainder never holds a "=", so the next "=" is always in the tail.
  // The tail always runs to the end of the tag, whose trailing blanks the
  // first value's trimming removes once and for all. The remainder is
  // tagText[first, last) while it is one run of the tag (as it nearly always
  // is), else it is collected in m_remainder.
  std::size_t end = tagText.size();
  while (end > 0 && IsTrailingBlank(tagText[end - 1])) --end;
  std::size_t first = 0;
  std::size_t last = 0;
  bool collected = false;
  m_remainder.clear();
  auto remainder = [&]() -> std::string_view {
    return collected ? std::string_view(m_remainder) : tagText.substr(first, last - first);
  };
  auto append = [&](std::size_t from, std::size_t to) {
    if (from == to) return;
    if (!collected) {
      if (first == last) {
        first = from;
        last = to;
        return;
      }
      if (last == from) {
        last = to;
        return;
      }
      m_remainder.assign(tagText.data() + first, last - first);
      collected = true;
    }
    m_remainder.append(tagText.data() + from, to - from);
  };
  auto cut = [&](std::size_t length) {
    if (collected)
      m_remainder.resize(length);
    else
      last = first + length;
  };

  std::size_t pos = 0;
  std::size_t equals = tagText.find('=');
  while (equals != npos) {
    // The part before the "=", trimmed: the attribute name follows its last blank.
    std::size_t segmentStart = pos;
    std::size_t segmentEnd = equals;
    if (remainder().empty())
      while (segmentStart < segmentEnd && IsBlank(tagText[segmentStart])) ++segmentStart;
    while (segmentEnd > segmentStart && IsTrailingBlank(tagText[segmentEnd - 1])) --segmentEnd;
    if (segmentEnd == segmentStart) {
      std::string_view held = remainder();
      while (!held.empty() && IsTrailingBlank(held.back())) held.remove_suffix(1);
      cut(held.size());
    }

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
      append(segmentStart, blank);
    } else {
      const std::string_view held = remainder();
      std::size_t heldBlank = npos;
      for (std::size_t i = held.size(); i > 0; --i) {
        if (IsBlank(held[i - 1])) {
          heldBlank = i - 1;
          break;
        }
      }
      // Without any blank there is no element name before the attribute.
      const std::size_t nameStart = heldBlank == npos ? 0 : heldBlank + 1;
      if (nameStart == held.size()) {
        name = tagText.substr(segmentStart, segmentEnd - segmentStart);
      } else if (!collected && last == segmentStart) {
        // The end of the remainder and the segment are one run of the tag.
        name = tagText.substr(first + nameStart, segmentEnd - first - nameStart);
      } else {
        std::string joined(held.substr(nameStart));
        joined.append(tagText.data() + segmentStart, segmentEnd - segmentStart);
        name = Keep(joined);
      }
      cut(heldBlank == npos ? 0 : heldBlank);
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
  *tail = tagText.substr(pos, end - pos);

  SortAttributes();
  return remainder();
}

void CXmlParser::SortAttributes() {
  // Name order, the first of a name kept (a stable sort leaves it first).
  // Most names differ in their first byte.
  auto less = [](const xml_detail::CParsedAttribute& a, const xml_detail::CParsedAttribute& b) {
    if (!a.name.empty() && !b.name.empty() && a.name[0] != b.name[0])
      return static_cast<unsigned char>(a.name[0]) < static_cast<unsigned char>(b.name[0]);
    return a.name < b.name;
  };
  bool ordered = true;
  for (std::size_t i = 1; i < m_attributes.size() && ordered; ++i)
    ordered = less(m_attributes[i - 1], m_attributes[i]);
  if (ordered) return;
  std::stable_sort(m_attributes.begin(), m_attributes.end(), less);
  auto same = [](const xml_detail::CParsedAttribute& a, const xml_detail::CParsedAttribute& b) {
    return a.name == b.name;
  };
  m_attributes.erase(std::unique(m_attributes.begin(), m_attributes.end(), same),
                     m_attributes.end());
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
