#include "tazzle_full/cscriptedevents.h"

#include <algorithm>
#include <cmath>

#include "Dynamics/rbBody.h"
#include "tazzle_full/ccamera.h"
#include "tazzle_full/ctazzlegameplaycommands.h"
#include "tazzle_full/utils/levelxmlvalues.h"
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
  m_timed.clear();
  m_emitters.clear();
  m_particles.Clear();
  if (m_events) vemo::CXmlNode::DeleteNode(m_events);
  m_events = nullptr;
}

void CScriptedEvents::Update(int elapsedMs) {
  if (elapsedMs < 0) elapsedMs = 0;
  m_levelTimeMs += elapsedMs;

  // A running line may schedule or clear lines (or reset the level), so the
  // due line leaves the list before it runs and the front is looked at anew.
  while (!m_timed.empty() && m_timed.front().due <= m_levelTimeMs) {
    const std::string script = m_timed.front().script;
    m_timed.erase(m_timed.begin());
    CTazzleGameplayCommands::RunLevelScript(script);
  }

  for (std::size_t i = 0; i < m_emitters.size(); ++i) {
    CEmitter& emitter = m_emitters[i];
    emitter.elapsed += elapsedMs;
    if (emitter.elapsed < emitter.interval) continue;
    emitter.elapsed = 0;
    const rbBody* body = emitter.body;
    const float c = std::cos(body->m_rotation);
    const float s = std::sin(body->m_rotation);
    const vemo::CVector2<float> world(
        body->m_position.x + emitter.offset.x * c - emitter.offset.y * s,
        body->m_position.y + emitter.offset.x * s + emitter.offset.y * c);
    const std::string effect = emitter.effect;
    m_particles.PlayEffect(CCamera::GetSingletonPtr()->WorldToScreen(world), effect);
  }

  m_particles.Update(static_cast<unsigned int>(elapsedMs));
}

void CScriptedEvents::AddTimedCommand(const std::string& script, int delayMs) {
  const int due = m_levelTimeMs + std::max(delayMs, 0);
  auto at = std::upper_bound(m_timed.begin(), m_timed.end(), due,
                             [](int value, const CTimedLine& line) { return value < line.due; });
  m_timed.insert(at, CTimedLine{due, script});
}

void CScriptedEvents::AddTimedCommandAt(const std::string& script, int levelTimeMs) {
  if (levelTimeMs < m_levelTimeMs) return;
  AddTimedCommand(script, levelTimeMs - m_levelTimeMs);
}

void CScriptedEvents::ClearTimedCommands() {
  m_timed.clear();
}

void CScriptedEvents::AttachParticlesToBody(rbBody* body, const std::string& effectName,
                                            int intervalMs, const vemo::CVector2<float>& offset) {
  if (body == nullptr) return;
  m_emitters.push_back(CEmitter{body, effectName, std::max(intervalMs, 0), offset, 0});
}

void CScriptedEvents::OnBodyRemoved(rbBody* body) {
  m_emitters.erase(std::remove_if(m_emitters.begin(), m_emitters.end(),
                                  [body](const CEmitter& e) { return e.body == body; }),
                   m_emitters.end());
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
    // Kept escaped, ready for the writer, which escapes nothing: a script
    // holding "&lt;" or "&amp;" is written back as it was read.
    m_events = CopyXmlTree(serializer->currentNode, true);
  } else if (serializer->IsWriting() && m_events) {
    CopyNodeInto(m_events, serializer->currentNode);
  }
}

}  // namespace tazzle
