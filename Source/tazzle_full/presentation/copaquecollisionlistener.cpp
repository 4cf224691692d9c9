/*
 * Carries an XML element from load to save without interpreting it: reading keeps a copy of the
 * current node, and writing pours the copy's attributes, content and children into the node being
 * written.
 */
#include "tazzle_full/presentation/copaquecollisionlistener.h"

#include <ostream>

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

COpaqueCollisionListener::COpaqueCollisionListener(const std::string& type) : m_type(type) {}

COpaqueCollisionListener::~COpaqueCollisionListener() {
  vemo::CXmlNode::DeleteNode(m_element);
}

void COpaqueCollisionListener::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsReading()) {
    // Frees the copy of an earlier read, so reading twice keeps just the latest.
    vemo::CXmlNode::DeleteNode(m_element);
    m_element = CopyXmlTree(node, true);
  } else if (serializer->IsWriting()) {
    if (m_element == nullptr) {
      node->AddAttribute("type", vemo::CAnyContainer(m_type));
      return;
    }
    for (int i = 0; i < m_element->GetAttributeCount(); ++i) {
      // An attribute without a value is written with an empty one, so its name survives.
      const vemo::CAnyContainer* value = m_element->GetAttributeValue(i);
      node->AddAttribute(m_element->GetAttributeName(i),
                         value != nullptr ? *value : vemo::CAnyContainer());
    }
    // The kept content is stored escaped already; it moves over as it is.
    const bool decode = vemo::CXmlNode::DecodeEntities;
    // The switch is static and shared by all nodes, so its former value is put back straight
    // after.
    vemo::CXmlNode::DecodeEntities = false;
    node->SetContent(m_element->GetContent());
    vemo::CXmlNode::DecodeEntities = decode;
    // Children are copied, not handed over, so the listener can be written again.
    for (int i = 0; i < m_element->GetChildCount(); ++i)
      node->AddChild(CopyXmlTree(m_element->GetChild(i), false));
  }
}

}  // namespace tazzle
