/*
 * Looks texts up in a map by id and moves that map to and from XML. Serialize handles both
 * directions, chosen by the serializer's mode; Load and the destructor hand this object to the XML
 * file functions. Lookups can fill the map too: in record mode GetText enters what it misses.
 */
#include "vemo/utils/localization/localization.h"

#include "vemo/xml/xmlescape.h"
#include "vemo/xml/xmlfile.h"

namespace vemo {

namespace {

const char kRecordFile[] = "temp/localization.xml";
const char kRecordRoot[] = "Locales";
const char kEntry[] = "Entry";
const char kId[] = "id";

}  // namespace

CLocalization::~CLocalization() {
  if (m_record) XmlSaveToFile(this, kRecordFile, kRecordRoot);
}

bool CLocalization::HasText(const std::string& id) const {
  return m_texts.count(id) != 0;
}

std::string CLocalization::GetText(const std::string& id) {
  auto it = m_texts.find(id);
  if (it != m_texts.end()) return it->second;
  if (m_record) m_texts.emplace(id, id);
  return id;
}

void CLocalization::SetText(const std::string& id, const std::string& text) {
  // An id that GetText has entered in record mode already counts as having a text, so setting it
  // afterwards changes nothing.
  m_texts.emplace(id, text);
}

void CLocalization::Serialize(CXmlSerializer* serializer) {
  if (serializer == nullptr) return;
  CXmlNode* current = serializer->currentNode;
  if (serializer->mode == CXmlSerializer::kWrite) {
    for (const auto& entry : m_texts) {
      CXmlNode* node = CXmlNode::CreateNode();
      node->SetName(kEntry);
      // The writer escapes nothing; the content is decoded once as it is
      // set, so it is escaped twice to be written escaped once.
      node->AddAttribute(kId, CAnyContainer(EscapeXmlAttributeText(entry.first)));
      // The text "A & B" is passed in as "A &amp;amp; B", held as "A &amp; B" and written that
      // way.
      node->SetContent(EscapeXmlText(EscapeXmlText(entry.second)));
      current->AddChild(node);
    }
  } else if (serializer->mode == CXmlSerializer::kRead) {
    m_texts.clear();
    for (int i = 0; i < current->GetChildCount(); ++i) {
      const CXmlNode* child = current->GetChild(i);
      if (child->GetName() != kEntry) continue;
      const CAnyContainer* id = child->GetAttribute(kId);
      // An entry without an id attribute is kept under the empty id. Only the id is decoded here,
      // as the content was decoded when it was set.
      m_texts.emplace(id != nullptr ? DecodeXmlEntities(id->Get<std::string>()) : std::string(),
                      child->GetContent());
    }
  }
}

void CLocalization::Load(const std::string& fileName) {
  XmlLoadFromFile(this, fileName);
}

}  // namespace vemo
