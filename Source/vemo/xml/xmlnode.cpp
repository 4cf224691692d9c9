#include "vemo/xml/xmlnode.h"

#include <cstring>
#include <typeinfo>
#include <utility>

#include "vemo/utils/string/numbertext.h"

namespace vemo {

namespace {

struct CEntity {
  const char* text;
  std::size_t length;
  char decoded;
};

const CEntity kEntities[] = {
    {"&lt;", 4, '<'}, {"&gt;", 4, '>'}, {"&amp;", 5, '&'}, {"&apos;", 6, '\''}, {"&quot;", 6, '"'},
};

// One left-to-right pass: a decoded character is never read again, so
// "&amp;lt;" becomes "&lt;" and not "<".
void DecodePredefinedEntities(std::string_view text, std::string& decoded) {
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
      if (text.compare(i, entity.length, entity.text) == 0) {
        decoded += entity.decoded;
        i += entity.length;
        matched = true;
        break;
      }
    }
    if (!matched) {
      decoded += '&';
      ++i;
    }
  }
}

}  // namespace

namespace xml_detail {

// The held types of nearly every attribute are formatted here directly,
// exactly as the classic-locale stream behind ToString formats them (printf's
// "%.6g" in the "C" locale for floating point).
char* FormatNumber(const CAnyContainer& value, char* out) {
  const std::type_info& type = value.GetType();
  if (type == typeid(float)) return WriteNumberText(value.Get<float>(), out);
  if (type == typeid(int)) return WriteNumberText(value.Get<int>(), out);
  if (type == typeid(double)) return WriteNumberText(value.Get<double>(), out);
  if (type == typeid(bool)) return WriteNumberText(value.Get<bool>(), out);
  if (type == typeid(unsigned int)) return WriteNumberText(value.Get<unsigned int>(), out);
  if (type == typeid(long)) return WriteNumberText(value.Get<long>(), out);
  if (type == typeid(unsigned long)) return WriteNumberText(value.Get<unsigned long>(), out);
  return nullptr;
}

}  // namespace xml_detail

CXmlNode* CXmlNode::CreateNode() {
  return new CXmlNode;
}

void CXmlNode::DeleteNode(CXmlNode* node) {
  delete node;
}

void CXmlNode::RecycleNode(std::vector<CXmlNode*>& recycled, CXmlNode* node) {
  if (node == nullptr) return;
  node->Clear();
  recycled.push_back(node);
}

CXmlNode* CXmlNode::TakeRecycledNode(std::vector<CXmlNode*>& recycled) {
  if (recycled.empty()) return nullptr;
  CXmlNode* node = recycled.back();
  recycled.pop_back();
  return node;
}

CXmlNode::~CXmlNode() {
  Clear();
}

void CXmlNode::Clear() {
  // Deletes the subtree without recursion: each node's children are taken
  // over before it goes, so its own Clear finds none.
  std::vector<CXmlNode*> pending;
  pending.swap(m_children);
  while (!pending.empty()) {
    CXmlNode* node = pending.back();
    pending.pop_back();
    pending.insert(pending.end(), node->m_children.begin(), node->m_children.end());
    node->m_children.clear();
    delete node;
  }
  m_parent = nullptr;
  m_name.clear();
  m_content.clear();
  m_attributes.clear();
  m_nameOrder.clear();
}

void CXmlNode::SetContentText(std::string_view content) {
  if (DecodeEntities && content.find('&') != std::string_view::npos) {
    // Decoded into a text of its own: `content` may be a view of m_content.
    std::string decoded;
    DecodePredefinedEntities(content, decoded);
    m_content.swap(decoded);
  } else if (m_content.empty()) {
    m_content = std::string(content);
  } else {
    m_content.assign(content.data(), content.size());
  }
}

const CXmlNode* CXmlNode::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

CXmlNode* CXmlNode::GetChild(int index) {
  if (index < 0 || index >= GetChildCount()) return nullptr;
  return m_children[static_cast<std::size_t>(index)];
}

void CXmlNode::AddChild(CXmlNode* child) {
  if (child == nullptr) return;
  m_children.push_back(child);
  child->m_parent = this;
}

std::string CXmlNode::GetAttributeName(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return std::string();
  return m_attributes[static_cast<std::size_t>(index)].name;
}

const CAnyContainer& CXmlNode::ValueAt(std::size_t position) const {
  const CAttribute& attribute = m_attributes[position];
  if (attribute.pending) {
    attribute.value = CAnyContainer(attribute.text);
    attribute.pending = false;
  }
  return attribute.value;
}

const CAnyContainer* CXmlNode::GetAttributeValue(int index) const {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  return &ValueAt(static_cast<std::size_t>(index));
}

CAnyContainer* CXmlNode::GetAttributeValue(int index) {
  if (index < 0 || index >= GetAttributeCount()) return nullptr;
  // The caller may replace the value: the kept text no longer counts.
  const std::size_t position = static_cast<std::size_t>(index);
  ValueAt(position);
  m_attributes[position].hasText = false;
  return &m_attributes[position].value;
}

std::size_t CXmlNode::LowerBoundInNameOrder(std::string_view name) const {
  std::size_t low = 0;
  std::size_t high = m_attributes.size();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (std::string_view(m_attributes[PositionInNameOrder(middle)].name) < name)
      low = middle + 1;
    else
      high = middle;
  }
  return low;
}

int CXmlNode::FindAttribute(std::string_view name) const {
  const std::size_t count = m_attributes.size();
  if (count <= 8) {
    for (std::size_t i = 0; i < count; ++i)
      if (std::string_view(m_attributes[i].name) == name) return static_cast<int>(i);
    return -1;
  }
  const std::size_t rank = LowerBoundInNameOrder(name);
  if (rank == count) return -1;
  const std::size_t position = PositionInNameOrder(rank);
  return m_attributes[position].name == name ? static_cast<int>(position) : -1;
}

bool CXmlNode::HasAttribute(const std::string& name) const {
  return FindAttribute(name) >= 0;
}

const CAnyContainer* CXmlNode::GetAttribute(const std::string& name) const {
  const int position = FindAttribute(name);
  if (position < 0) return nullptr;
  return &ValueAt(static_cast<std::size_t>(position));
}

CAnyContainer* CXmlNode::GetAttribute(const std::string& name) {
  const int position = FindAttribute(name);
  if (position < 0) return nullptr;
  return GetAttributeValue(position);
}

void CXmlNode::AddAttribute(const std::string& name, const CAnyContainer& value) {
  const std::size_t count = m_attributes.size();
  const std::size_t rank = LowerBoundInNameOrder(name);
  if (rank < count && m_attributes[PositionInNameOrder(rank)].name == name) return;
  if (m_nameOrder.empty() && rank < count) {
    // The new name sorts before an earlier one: from now on the order of the
    // names is kept apart.
    m_nameOrder.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) m_nameOrder.push_back(static_cast<int>(i));
  }
  if (!m_nameOrder.empty())
    m_nameOrder.insert(m_nameOrder.begin() + static_cast<std::ptrdiff_t>(rank),
                       static_cast<int>(count));
  CAttribute attribute;
  attribute.name = name;
  attribute.value = value;
  // The written text, made now while the value is at hand.
  char digits[kNumberTextRoom];
  if (const char* end = xml_detail::FormatNumber(value, digits)) {
    attribute.text.assign(digits, static_cast<std::size_t>(end - digits));
    attribute.hasText = true;
  } else if (value.GetType() == typeid(std::string)) {
    attribute.text = value.Get<std::string>();
    attribute.hasText = true;
  }
  m_attributes.push_back(std::move(attribute));
}

void CXmlNode::AdoptParsedAttributes(const xml_detail::CParsedAttribute* attributes,
                                     std::size_t count) {
  m_attributes.reserve(count);
  for (std::size_t i = 0; i < count; ++i)
    m_attributes.emplace_back(attributes[i].name, attributes[i].value);
}

std::map<std::string, int> CXmlNode::GetAttributeIndex() const {
  std::map<std::string, int> index;
  for (std::size_t i = 0; i < m_attributes.size(); ++i)
    index.emplace(m_attributes[i].name, static_cast<int>(i));
  return index;
}

}  // namespace vemo
