/*
 * Holds one owned XML tree, or null, for each name in a fixed table. Keep replaces a slot with a
 * deep copy and MakeElement hands out another, so no tree is shared with a caller.
 */
#include "tazzle_full/ckeptlevelelements.h"

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

const char* const CKeptLevelElements::kNames[kCount] = {"WallPins", "ForceObjects", "UserPins",
                                                        "Ropes"};

void CKeptLevelElements::Clear() {
  for (vemo::CXmlNode*& element : m_elements) {
    vemo::CXmlNode::DeleteNode(element);
    element = nullptr;
  }
}

void CKeptLevelElements::Keep(int index, const vemo::CXmlNode* element) {
  if (index < 0 || index >= kCount) return;
  vemo::CXmlNode::DeleteNode(m_elements[index]);
  // Stored escaped, ready for the writer: the file gets back what it gave.
  m_elements[index] = CopyXmlTree(element, true);
}

vemo::CXmlNode* CKeptLevelElements::MakeElement(int index) const {
  if (index < 0 || index >= kCount) return nullptr;
  if (m_elements[index] != nullptr) {
    // Copied without escaping, since the kept text is escaped already and a second pass would
    // escape it twice.
    vemo::CXmlNode* copy = CopyXmlTree(m_elements[index], false);
    copy->SetName(kNames[index]);
    return copy;
  }
  vemo::CXmlNode* empty = vemo::CXmlNode::CreateNode();
  empty->SetName(kNames[index]);
  return empty;
}

}  // namespace tazzle
