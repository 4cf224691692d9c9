#include "vemo/xml/xmlfile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "vemo/io/keptaside.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/string/numbertext.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlhandler.h"
#include "vemo/xml/xmlparser.h"
#include "vemo/xml/xmlstreamhandler.h"

namespace vemo {

namespace {

void LogSaveFailure(const std::string& fileName) {
  CLog::GetSingletonPtr()->Error() << "Unable to save xml-file: " << fileName << std::endl;
}

// Temporary files that saves of earlier versions, killed before their rename,
// named "<name>.tmp<pid>_<count>". Today's one name is removed as it is made.
bool IsOldTemporaryRest(const std::string& rest) {
  const std::string::size_type cut = rest.find('_');
  return cut != std::string::npos && cut > 0 && cut + 1 < rest.size() &&
         rest.find_first_not_of("0123456789_") == std::string::npos &&
         rest.find('_', cut + 1) == std::string::npos;
}

}  // namespace

namespace xml_detail {

// CXmlStreamHandler's text of a whole tree, built straight into one string:
// the same start tags (attributes in byte-wise name order, each value followed
// by a blank), contents, end tags, indentation and line ends.
//
// A tree made node by node lies all over the heap, and writing it node after
// node would wait on memory at every one. So the walk runs some steps (a
// node's start or its end) ahead of the writing, and fetches the nodes, child
// lists and attribute lists it meets on the way. The text goes into blocks
// that are neither zeroed nor moved; the string is then sized once, to the
// text's length, and filled from them.
class CTreeTextWriter {
 public:
  CTreeTextWriter(std::string& out, bool compact) : m_out(out), m_compact(compact) {}

  void Write(const CXmlNode* root) {
    if (root == nullptr) return;
    Emit(root, false);
    m_open.emplace_back(root, 0);
    std::size_t written = 0;
    std::size_t depth = 0;
    for (;;) {
      while (m_emitted - written < kWindow && Advance()) {
      }
      if (written == m_emitted) break;
      const std::uintptr_t step = m_steps[written++ % kWindow];
      const CXmlNode& node = *reinterpret_cast<const CXmlNode*>(step & ~kEndBit);
      if ((step & kEndBit) != 0) {
        WriteEnd(node, --depth);
      } else {
        WriteStart(node, depth++);
      }
    }
    Seal();
    std::size_t total = 0;
    for (const CBlock& block : m_blocks) total += block.used;
    // Reserved, not resized: the string is not zeroed before it is filled.
    m_out.reserve(m_out.size() + total);
    for (const CBlock& block : m_blocks) m_out.append(block.text.get(), block.used);
  }

 private:
  struct CBlock {
    std::unique_ptr<char[]> text;
    std::size_t used;
  };
  static constexpr std::size_t kBlockSize = 64 * 1024;
  // Every request for room gets this much more at its end, so that short
  // pieces may be stored in fixed-size moves that reach past them.
  static constexpr std::size_t kSlack = 32;
  // Steps the walk runs ahead of the writing (a power of two).
  static constexpr std::size_t kWindow = 8;
  static constexpr std::size_t kSiblingsAhead = 8;
  // A step is a node's address, with this bit set for its end.
  static constexpr std::uintptr_t kEndBit = 1;
  // At most this much of an attribute list is fetched ahead.
  static constexpr std::size_t kFetchedAttributeBytes = 512;
  static constexpr std::uintptr_t kArenaAhead = 2048;
  static constexpr std::uintptr_t kArenaFetchStep = 256;

  // Keeps a step for the writing; a start fetches what the writing of the
  // node and the walk below it will read.
  void Emit(const CXmlNode* node, bool end) {
    if (!end) {
      FetchAttributes(*node);
      if (!node->m_children.empty()) __builtin_prefetch(&node->m_children[0]);
      if (node->m_arena != nullptr) FetchArenaAhead(reinterpret_cast<std::uintptr_t>(node));
    }
    m_steps[m_emitted++ % kWindow] = reinterpret_cast<std::uintptr_t>(node) | (end ? kEndBit : 0);
  }

  // One step of the walk, depth first: a node's start before its children,
  // its end after them. False once the walk is over.
  bool Advance() {
    if (m_open.empty()) return false;
    auto& top = m_open.back();
    const auto& siblings = top.first->m_children;
    if (top.second < siblings.size()) {
      const std::size_t index = top.second++;
      FetchSiblings(siblings, index);
      const CXmlNode* child = siblings[index];
      Emit(child, false);
      m_open.emplace_back(child, 0);
    } else {
      Emit(top.first, true);
      m_open.pop_back();
    }
    return true;
  }

  // The nodes of an arena lie one after another in the order they are
  // written, with their lists and texts: every line up to kArenaAhead bytes
  // beyond the node being walked is fetched once.
  void FetchArenaAhead(std::uintptr_t node) {
    const std::uintptr_t target = (node + kArenaAhead) & ~std::uintptr_t{63};
    // Another chunk, or a jump back: start afresh just before the target.
    if (target < m_fetchedTo || target - m_fetchedTo > kArenaAhead)
      m_fetchedTo = target - kArenaFetchStep;
    for (; m_fetchedTo < target; m_fetchedTo += 64)
      __builtin_prefetch(reinterpret_cast<const void*>(m_fetchedTo + 64));
  }

  // Siblings further on: the first few when a list is entered, then the one
  // eight ahead of each taken.
  template <class Siblings>
  static void FetchSiblings(const Siblings& siblings, std::size_t index) {
    const std::size_t count = siblings.size();
    if (index == 0)
      for (std::size_t i = 1; i < count && i < kSiblingsAhead; ++i) __builtin_prefetch(siblings[i]);
    if (index + kSiblingsAhead < count) __builtin_prefetch(siblings[index + kSiblingsAhead]);
  }

  static void FetchAttributes(const CXmlNode& node) {
    if (node.m_attributes.empty()) return;
    const char* first = reinterpret_cast<const char*>(&node.m_attributes[0]);
    const std::size_t bytes =
        std::min(kFetchedAttributeBytes, node.m_attributes.size() * sizeof(CXmlNode::CAttribute));
    for (std::size_t offset = 0; offset < bytes; offset += 64) __builtin_prefetch(first + offset);
  }

  // Room for `count` more characters in the current block; the place to
  // write them. Done() marks how far they went.
  char* Room(std::size_t count) {
    count += kSlack;
    if (m_next == nullptr || count > static_cast<std::size_t>(m_end - m_next)) {
      Seal();
      const std::size_t size = std::max(kBlockSize, count);
      m_blocks.push_back({std::unique_ptr<char[]>(new char[size]), 0});
      m_next = m_blocks.back().text.get();
      m_end = m_next + size;
    }
    return m_next;
  }
  void Done(char* end) { m_next = end; }
  void Seal() {
    if (!m_blocks.empty())
      m_blocks.back().used = static_cast<std::size_t>(m_next - m_blocks.back().text.get());
  }

  std::size_t IndentWidth(std::size_t depth) const { return m_compact ? 0 : 2 * depth; }
  std::size_t LineEnd() const { return m_compact ? 0 : 1; }

  // Short pieces (names, numbers) are moved in overlapping fixed-size words
  // rather than through a call.
  static char* Put(char* p, const char* text, std::size_t size) {
    if (size >= 8 && size <= 16) {
      std::memcpy(p, text, 8);
      std::memcpy(p + size - 8, text + size - 8, 8);
    } else if (size >= 4 && size < 8) {
      std::memcpy(p, text, 4);
      std::memcpy(p + size - 4, text + size - 4, 4);
    } else if (size > 0 && size < 4) {
      p[0] = text[0];
      p[size / 2] = text[size / 2];
      p[size - 1] = text[size - 1];
    } else if (size > 16) {
      std::memcpy(p, text, size);
    }
    return p + size;
  }
  template <class Text>
  static char* Put(char* p, const Text& text) {
    return Put(p, text.data(), text.size());
  }
  char* Indent(char* p, std::size_t depth) const {
    static constexpr char kBlanks[kSlack + 1] = "                                ";
    const std::size_t width = IndentWidth(depth);
    if (width <= kSlack) {
      // Within the slack of the room asked for.
      std::memcpy(p, kBlanks, kSlack);
    } else {
      std::memset(p, ' ', width);
    }
    return p + width;
  }
  char* EndLine(char* p) const {
    if (!m_compact) *p++ = '\n';
    return p;
  }

  // The text of a value that keeps none, made now and kept in m_madeTexts;
  // its length.
  std::size_t MakeText(const CXmlNode::CAttribute& attribute) {
    const std::size_t begin = m_madeTexts.size();
    char digits[kNumberTextRoom];
    // A value without its text has been made (the parsed ones keep theirs).
    const CAnyContainer& value = *attribute.value;
    if (const char* end = FormatNumber(value, digits))
      m_madeTexts.append(digits, static_cast<std::size_t>(end - digits));
    else
      m_madeTexts += value.ToString();
    m_madeEnds.push_back(m_madeTexts.size());
    return m_madeTexts.size() - begin;
  }

  void WriteStart(const CXmlNode& node, std::size_t depth) {
    const std::size_t count = node.m_attributes.size();
    // The whole start line and the content line in one room.
    std::size_t size = IndentWidth(depth) + node.m_name.size() + 3 + LineEnd();
    if (!node.m_content.empty()) size += IndentWidth(depth + 1) + node.m_content.size() + LineEnd();
    m_madeTexts.clear();
    m_madeEnds.clear();
    for (const CXmlNode::CAttribute& attribute : node.m_attributes)
      size += attribute.name.size() + 4 +
              (attribute.hasText ? attribute.text.size() : MakeText(attribute));
    char* p = Room(size);
    p = Indent(p, depth);
    *p++ = '<';
    p = Put(p, node.m_name);
    if (count > 0) *p++ = ' ';
    for (std::size_t rank = 0; rank < count; ++rank) {
      const std::size_t position = node.PositionInNameOrder(rank);
      const CXmlNode::CAttribute& attribute = node.m_attributes[position];
      p = Put(p, attribute.name);
      *p++ = '=';
      *p++ = '"';
      if (attribute.hasText) {
        p = Put(p, attribute.text);
      } else {
        // Texts made above are in position order; they are few, so the one
        // of this position is counted out.
        std::size_t made = 0;
        for (std::size_t i = 0; i < position; ++i)
          if (!node.m_attributes[i].hasText) ++made;
        const std::size_t begin = made > 0 ? m_madeEnds[made - 1] : 0;
        p = Put(p, m_madeTexts.data() + begin, m_madeEnds[made] - begin);
      }
      *p++ = '"';
      *p++ = ' ';
    }
    *p++ = '>';
    p = EndLine(p);
    if (!node.m_content.empty()) {
      p = Indent(p, depth + 1);
      p = Put(p, node.m_content);
      p = EndLine(p);
    }
    Done(p);
  }
  void WriteEnd(const CXmlNode& node, std::size_t depth) {
    char* p = Room(IndentWidth(depth) + node.m_name.size() + 3 + LineEnd());
    p = Indent(p, depth);
    *p++ = '<';
    *p++ = '/';
    p = Put(p, node.m_name);
    *p++ = '>';
    Done(EndLine(p));
  }

  std::string& m_out;
  bool m_compact;
  // The walk: the open nodes with the next child of each, and the steps
  // emitted, of which the last kWindow are kept.
  std::vector<std::pair<const CXmlNode*, std::size_t>> m_open;
  std::uintptr_t m_steps[kWindow];
  // The end of what FetchArenaAhead has fetched.
  std::uintptr_t m_fetchedTo = 0;
  std::size_t m_emitted = 0;
  std::vector<CBlock> m_blocks;
  char* m_next = nullptr;
  char* m_end = nullptr;
  // Texts made for the values of one node that keep none, one after the
  // other in position order, and where each ends.
  std::string m_madeTexts;
  std::vector<std::size_t> m_madeEnds;
};

}  // namespace xml_detail

CXmlNode* XmlParseFileToTree(const std::string& fileName, XmlFileState* state) {
  CXmlHandler handler;
  CXmlParser parser(&handler, true);
  const XmlReadResult read = parser.ParseFile(fileName);
  if (state != nullptr) {
    if (read == XmlReadResult::kMissing)
      *state = XmlFileState::kMissing;
    else if (read != XmlReadResult::kRead)
      *state = XmlFileState::kRefused;
    else
      *state = handler.IsWhole() ? XmlFileState::kWhole : XmlFileState::kMalformed;
  }
  return handler.GetRootNode();
}

CXmlNode* XmlParseKeptFileToTree(const std::string& fileName) {
  XmlFileState state = XmlFileState::kMissing;
  CXmlNode* root = XmlParseFileToTree(fileName, &state);
  if (state == XmlFileState::kWhole || state == XmlFileState::kMissing) return root;
  KeepFileAside(fileName);
  return root;
}

CXmlNode* XmlParseStringToTree(const std::string& text) {
  CXmlHandler handler;
  CXmlParser parser(&handler, true);
  parser.ParseString(text);
  return handler.GetRootNode();
}

std::string XmlTreeToString(const CXmlNode* root, bool compact) {
  // The text CXmlStreamHandler writes, built without a stream.
  std::string out;
  xml_detail::CTreeTextWriter(out, compact).Write(root);
  return out;
}

bool XmlWriteTreeToFile(const CXmlNode* root, const std::string& fileName) {
  const std::string text = XmlTreeToString(root, false);
  // A link is saved through: its target gets the new text, the link stays.
  if (!SaveFileSafely(fileName, text, SavedFileAccess::kUsual, IsOldTemporaryRest)) {
    LogSaveFailure(fileName);
    return false;
  }
  return true;
}

}  // namespace vemo
