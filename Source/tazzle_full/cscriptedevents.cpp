#include "tazzle_full/cscriptedevents.h"

#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// Copies the attributes, the content and (deeply) the children of `from` into
// `to`, whose own name is kept. Contents are taken as they are: they were
// decoded when read, so decoding them again would change them.
void CopyNodeInto(const vemo::CXmlNode* from, vemo::CXmlNode* to) {
  for (int i = 0; i < from->GetAttributeCount(); ++i) {
    to->AddAttribute(from->GetAttributeName(i), *from->GetAttributeValue(i));
  }
  const bool decode = vemo::CXmlNode::DecodeEntities;
  vemo::CXmlNode::DecodeEntities = false;
  to->SetContent(from->GetContent());
  vemo::CXmlNode::DecodeEntities = decode;
  for (int i = 0; i < from->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = from->GetChild(i);
    vemo::CXmlNode* copy = vemo::CXmlNode::CreateNode();
    copy->SetName(child->GetName());
    CopyNodeInto(child, copy);
    to->AddChild(copy);
  }
}

}  // namespace

CScriptedEvents::CScriptedEvents() = default;

CScriptedEvents::~CScriptedEvents() {
  if (m_events) vemo::CXmlNode::DeleteNode(m_events);
}

void CScriptedEvents::Reset() {
  m_stats = CLevelCounts();
  m_levelTimeMs = 0;
  if (m_events) vemo::CXmlNode::DeleteNode(m_events);
  m_events = nullptr;
}

void CScriptedEvents::Update(int elapsedMs) {
  if (elapsedMs > 0) m_levelTimeMs += elapsedMs;
}

void CScriptedEvents::OnBodyRemoved(rbBody* body) {
  (void)body;
}

void CScriptedEvents::OnLevelEnd() {}

void CScriptedEvents::OnObjectDrawn(int shapeType) {
  (void)shapeType;
}

void CScriptedEvents::OnRopeDrawn() {}

void CScriptedEvents::OnPinDrawn() {}

void CScriptedEvents::OnBallClickLeft() {}

void CScriptedEvents::OnBallClickRight() {}

void CScriptedEvents::OnObjectErased() {}

CLevelCounts* CScriptedEvents::GetLevelStats() {
  m_stats.time = m_levelTimeMs;
  return &m_stats;
}

void CScriptedEvents::Serialize(vemo::CXmlSerializer* serializer) {
  if (!serializer || !serializer->currentNode) return;
  if (serializer->IsReading()) {
    if (m_events) vemo::CXmlNode::DeleteNode(m_events);
    m_events = vemo::CXmlNode::CreateNode();
    m_events->SetName(serializer->currentNode->GetName());
    CopyNodeInto(serializer->currentNode, m_events);
  } else if (serializer->IsWriting() && m_events) {
    CopyNodeInto(m_events, serializer->currentNode);
  }
}

}  // namespace tazzle
