// CScriptedEvents: the script hooks of one level, embedded in the physics task.
// The task tells it what the player draws, erases and clicks, which bodies go,
// when the level ends, and how much game time passed; the level's "Events"
// element is bound here.
//
// This form keeps the statistics the game reads and the level time, the timed
// script lines, the body emitters and the level's particle system, and holds
// the "Events" element as an opaque copy: it is written back unchanged and
// none of its event scripts is run yet.
//
// What a caller must know:
// - Timed lines are level data: when due they run on the level-script console
//   (CTazzleGameplayCommands::RunLevelScript), never on the shared console.
// - Update runs the due lines, then the emitters, then the particle system.
// Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tazzle_full/cparticlesystem.h"
#include "tazzle_full/itutorialrunner.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbBody;

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

// What the player did in the current level.
struct CLevelCounts {
  // Milliseconds of stepped game time.
  int time = 0;
  // Counts by name: "drawn_objects", "drawn_ropes", "drawn_pins",
  // "clicked_ball", "erased_objects", "drawing_under_the_ball".
  std::map<std::string, int> counts;
};

class CScriptedEvents {
 public:
  CScriptedEvents();
  ~CScriptedEvents();

  CScriptedEvents(const CScriptedEvents&) = delete;
  CScriptedEvents& operator=(const CScriptedEvents&) = delete;

  // Empty scripts, statistics, timed lines and emitters; the kept "Events"
  // element is dropped and the particles go.
  void Reset();
  // Advances the level time by the elapsed milliseconds, runs the lines now
  // due (in due order), plays the emitters whose interval has passed and
  // steps the particle system.
  void Update(int elapsedMs);

  // Schedules a script line at level time now + delay (a negative delay
  // counts as 0); lines due at the same time run in the order they came.
  void AddTimedCommand(const std::string& script, int delayMs);
  // Schedules a line at that level time; nothing when that time has passed.
  void AddTimedCommandAt(const std::string& script, int levelTimeMs);
  void ClearTimedCommands();
  int GetTimedCommandCount() const { return static_cast<int>(m_timed.size()); }
  int GetLevelTime() const { return m_levelTimeMs; }

  // Plays the named effect at the body every `intervalMs` (at least once per
  // update), at the body's position plus the offset (metres, body frame).
  void AttachParticlesToBody(rbBody* body, const std::string& effectName, int intervalMs,
                             const vemo::CVector2<float>& offset);
  int GetEmitterCount() const { return static_cast<int>(m_emitters.size()); }

  // Empties the script of the named level event; unknown names are ignored.
  void ClearEvent(const std::string& eventName) { (void)eventName; }

  CParticleSystem* GetParticleSystem() { return &m_particles; }
  // The running tutorial, shared with the game task; told of the player's actions.
  vemo::CSmartPtr<ITutorialRunner> tutorialRunner;

  void OnBodyRemoved(rbBody* body);
  void OnLevelEnd();
  void OnObjectDrawn(int shapeType);
  void OnRopeDrawn();
  void OnPinDrawn();
  void OnBallClickLeft();
  void OnBallClickRight();
  void OnObjectErased();
  // The level's start-up event, fired by the gameplay on the first update of
  // a prepared level; counted until the level scripts run.
  void OnLevelStart() { ++m_levelStarts; }
  int GetLevelStartCount() const { return m_levelStarts; }

  // The record with its time set to the time played so far; never null.
  CLevelCounts* GetLevelStats();

  // Two-way binding of the "Events" element the serializer stands on.
  void Serialize(vemo::CXmlSerializer* serializer);

 private:
  struct CTimedLine {
    int due;
    std::string script;
  };
  struct CEmitter {
    rbBody* body;
    std::string effect;
    int interval;
    vemo::CVector2<float> offset;
    int elapsed;
  };

  CLevelCounts m_stats;
  std::vector<CTimedLine> m_timed;
  std::vector<CEmitter> m_emitters;
  CParticleSystem m_particles;
  int m_levelTimeMs = 0;
  int m_levelStarts = 0;
  // The "Events" element as read, owned; null when none was read.
  vemo::CXmlNode* m_events = nullptr;
};

}  // namespace tazzle
