#include "tazzle_full/scripting/cscriptedcollisions.h"

#include <ostream>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/scripting/levelscriptrunner.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

rbBody* g_currentScriptBody = nullptr;

// A body made less than this long ago (application-timer ms) hits double.
constexpr unsigned int kFreshBodyMs = 2999;

unsigned int Now() {
  return vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
}

// A limit as a number: the text itself when it is one, else the script
// constant of that name (0 for an unknown name).
float LimitFromText(const std::string& text) {
  if (vemo::IsNumber(text)) return vemo::CAnyContainer(text).Get<float>();
  return GetScriptConstant(text).Get<float>();
}

// The impact that the removable-body entries test a hit by `other` with:
// doubled on the first hit of a body made within the last 3 s (that ages
// its stamp), halved otherwise.
float ScaledImpact(rbBody* other, float impact) {
  CTazzleGraphicsBridge* bridge = GetBridge(other);
  if (bridge == nullptr) return impact;
  const unsigned int now = Now();
  if (now - bridge->creationTime > kFreshBodyMs) return impact * 0.5f;
  // The stamp goes back out of the window (rather than to 0, which would be
  // fresh again in the program's first 3 s): the body counts double once.
  bridge->creationTime = now - (kFreshBodyMs + 1);
  return impact * 2.0f;
}

unsigned int ReadUnsignedAttribute(const vemo::CXmlNode* node, const std::string& name,
                                   unsigned int fallback) {
  if (!node->HasAttribute(name)) return fallback;
  const vemo::CAnyContainer* value = node->GetAttribute(name);
  double number = 0.0;
  if (value == nullptr || !ParseLevelNumber(value->ToString(), 4294967295.0, &number)) return 0;
  return number > 0.0 ? static_cast<unsigned int>(number) : 0u;
}

}  // namespace

rbBody* GetCurrentScriptBody() {
  return g_currentScriptBody;
}

bool CScriptedCollisions::CCollisionScript::Matches(float impact) const {
  switch (limitType) {
    case kLimitNone:
      return true;
    case kLimitBetween:
      return minImpact <= impact && impact <= maxImpact;
    case kLimitBelow:
      return impact < minImpact;
    case kLimitAbove:
      return impact > maxImpact;
    default:
      return false;
  }
}

void CScriptedCollisions::Reset() {
  for (auto& entry : m_entries) {
    entry->lastRun = 0;
    entry->hasRun = false;
  }
}

void CScriptedCollisions::OnCollision(rbBody* other, float impactSpeed, const rbVec2&) {
  if (m_entries.empty()) return;
  const bool printImpacts =
      CGlobalOptions::GetSingletonPtr()->debugOptions->physicsPrintOutImpactInfo;
  // Scaled once for the whole hit, before any entry is tried: every entry of
  // this hit sees the same impact.
  const bool removable = IsBodyRemovable(other);
  const float scaled = removable ? ScaledImpact(other, impactSpeed) : impactSpeed;

  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    CCollisionScript& entry = *m_entries[i];
    if (printImpacts)
      vemo::CLog::GetSingletonPtr()->Debug() << "collision-info: " << impactSpeed << std::endl;
    // An entry that has not run since the last reset is never resting, also
    // while the application timer is still below its time-out.
    if (entry.timeOut != 0 && entry.hasRun && Now() - entry.lastRun < entry.timeOut) continue;
    float impact = impactSpeed;
    if (entry.removableBodiesOnly) {
      if (!removable) continue;
      impact = scaled;
    }
    if (!entry.Matches(impact)) continue;
    entry.lastRun = Now();
    entry.hasRun = true;
    // The script may reset or replace this listener's entries: it runs on a
    // copy and nothing of the entry is touched afterwards.
    const std::string script = entry.script;
    RunScript(script);
    return;
  }
}

void CScriptedCollisions::RunScript(const std::string& script) {
  // A script run from inside another one's run gives the outer body back;
  // outside every run the body is null. The listener may be gone when the
  // script returns (its body erased), so nothing of it is read afterwards.
  rbBody* const outer = g_currentScriptBody;
  g_currentScriptBody = m_body;
  RunLevelScript(script);
  g_currentScriptBody = outer;
}

void CScriptedCollisions::SetUid(int uid) {
  const std::string id = std::to_string(uid);
  for (auto& entry : m_entries) entry->script = ReplaceUidTags(entry->script, id);
}

void CScriptedCollisions::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("type", vemo::CAnyContainer(GetType()));
    for (auto& entry : m_entries) {
      WriteChild(serializer, "OnCollision",
                 [&](vemo::CXmlSerializer* child) { SerializeEntry(entry.get(), child); });
    }
    return;
  }
  if (!serializer->IsReading()) return;
  m_entries.clear();
  ReadEachChild(serializer, "OnCollision", [this](vemo::CXmlSerializer* element) {
    auto entry = std::make_unique<CCollisionScript>();
    SerializeEntry(entry.get(), element);
    m_entries.push_back(std::move(entry));
  });
}

void CScriptedCollisions::SerializeEntry(CCollisionScript* entry,
                                         vemo::CXmlSerializer* serializer) {
  if (entry == nullptr || serializer == nullptr || serializer->currentNode == nullptr) return;
  vemo::CXmlNode* node = serializer->currentNode;
  if (serializer->IsWriting()) {
    node->AddAttribute("limit_type", vemo::CAnyContainer(entry->limitType));
    WriteTextAttribute(node, "min_impact", entry->minImpactText);
    WriteTextAttribute(node, "max_impact", entry->maxImpactText);
    node->AddAttribute("time_out", vemo::CAnyContainer(entry->timeOut));
    WriteEscapedText(serializer, "ExecuteScript", entry->script);
    return;
  }
  if (!serializer->IsReading()) return;
  int limitType = entry->limitType;
  if (node->HasAttribute("limit_type") &&
      !ReadIntAttribute(node, "limit_type", -2147483647 - 1, 2147483647, &limitType))
    limitType = 0;
  entry->limitType = limitType;
  ReadTextAttribute(node, "min_impact", &entry->minImpactText);
  ReadTextAttribute(node, "max_impact", &entry->maxImpactText);
  entry->timeOut = ReadUnsignedAttribute(node, "time_out", entry->timeOut);
  ReadText(serializer, "ExecuteScript", &entry->script);
  entry->minImpact = LimitFromText(entry->minImpactText);
  entry->maxImpact = LimitFromText(entry->maxImpactText);
}

}  // namespace tazzle
