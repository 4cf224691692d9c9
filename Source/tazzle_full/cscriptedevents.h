// CScriptedEvents: the script hooks of one level, embedded in the physics task.
// The task tells it what the player draws, erases and clicks, which bodies go,
// when the level ends, and how much game time passed; the level's "Events"
// element is bound here.
//
// This form keeps the statistics the game reads and the level time, and holds
// the "Events" element as an opaque copy: it is written back unchanged and
// none of its scripts is run. Main thread only.
#pragma once

#include <map>
#include <string>

class rbBody;

namespace vemo {
class CXmlNode;
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

// What the player did in the current level.
struct CLevelStats {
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

  // Empty scripts and statistics; the kept "Events" element is dropped.
  void Reset();
  // Advances the level time by the elapsed milliseconds.
  void Update(int elapsedMs);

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
  CLevelStats* GetLevelStats();

  // Two-way binding of the "Events" element the serializer stands on.
  void Serialize(vemo::CXmlSerializer* serializer);

 private:
  CLevelStats m_stats;
  int m_levelTimeMs = 0;
  int m_levelStarts = 0;
  // The "Events" element as read, owned; null when none was read.
  vemo::CXmlNode* m_events = nullptr;
};

}  // namespace tazzle
