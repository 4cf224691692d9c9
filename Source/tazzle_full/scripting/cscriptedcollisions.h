// CScriptedCollisions: the "scripted" collision listener. A level author gives
// a body a list of "OnCollision" entries, each an impact window, a time-out
// and a script; when something hits the body the entries are tried in the
// order of the file and the first that matches runs its script (at most one
// script per hit).
//
// What a caller must know:
// - The impact an entry is tested with comes from the physics task's
//   OnCollision. For entries that react to erasable bodies only (every entry
//   read from a level) a hit by a body that cannot be erased never matches,
//   and the impact of an erasable body is scaled once per hit: x 2 on the
//   first such hit within 3 s of the body's making (its bridge's stamp is
//   then put out of that window, so it counts double once), x 0.5 otherwise.
// - Limits are kept as written ("2.5" or a script constant name such as
//   "rocketImpactThreshold") and written back as written.
// - Scripts are level data: they run on the level-script console. While one
//   runs, the current script body (GetCurrentScriptBody) is the listener's
//   body, so lines it schedules go when that body goes.
// - Scripts are escaped when written and decoded when read, so any text
//   round-trips through a level file.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/presentation/icollisionlistener.h"

namespace tazzle {

// The body whose collision script is running, null outside a script run.
rbBody* GetCurrentScriptBody();

class CScriptedCollisions : public ICollisionListener {
 public:
  // Which impact test an entry applies.
  enum LimitType { kLimitNone = 0, kLimitBetween = 1, kLimitBelow = 2, kLimitAbove = 3 };

  struct CCollisionScript {
    int limitType = kLimitNone;
    float minImpact = 0.0f;
    float maxImpact = 0.0f;
    // Reacts only to hits by bodies the player can erase; not in the file.
    bool removableBodiesOnly = true;
    std::string minImpactText = "0";
    std::string maxImpactText = "0";
    // Least time between two runs (application-timer ms); 0: none.
    unsigned int timeOut = 0;
    // Application-timer ms of the last run; 0 (and hasRun false) when not
    // run since the last reset.
    unsigned int lastRun = 0;
    bool hasRun = false;
    std::string script;

    // Whether `impact` passes the entry's window (false for a NaN).
    bool Matches(float impact) const;
  };

  CScriptedCollisions() = default;

  std::string GetType() override { return "scripted"; }
  // Every entry may run again at once.
  void Reset() override;
  void OnCollision(rbBody* other, float impactSpeed, const rbVec2& point) override;
  // The text between each "[UID]" and "[/UID]" of every script becomes the id.
  void SetUid(int uid) override;
  void Serialize(vemo::CXmlSerializer* serializer) override;

  // One "OnCollision" element, both ways; the limits' numbers are derived
  // from their texts after reading.
  static void SerializeEntry(CCollisionScript* entry, vemo::CXmlSerializer* serializer);

  std::vector<std::unique_ptr<CCollisionScript>>& GetEntries() { return m_entries; }

 private:
  void RunScript(const std::string& script);

  std::vector<std::unique_ptr<CCollisionScript>> m_entries;
};

}  // namespace tazzle
