// CScriptedEvents: the script hooks of one level, embedded in the physics task.
// The task tells it what the player draws, erases and clicks, which bodies go,
// when the level ends, and how much game time passed; the gameplay tells it
// when the level starts; the level's "Events" element is bound here.
//
// It holds the level's three event scripts ("event_startup",
// "event_levelend", "event_drawanobject"), the timed script lines, the body
// emitters and the level's particle system, the level statistics, and the
// handle on the running tutorial, which hears of the player's actions.
//
// What a caller must know:
// - Event scripts and timed lines are level data: they run on the
//   level-script console (RunLevelScript, levelscriptrunner.h), never on
//   the shared console. The only exception are the lines the program itself
//   schedules for its automated test run (kProgram), which run on the shared
//   console.
// - A timed line scheduled while a collision script runs belongs to that
//   script's body and goes with it (OnBodyRemoved).
// - Update runs the due lines, then the emitters, then the particle system,
//   and counts the time into the game statistics.
// - Scripts are escaped when the "Events" element is written and decoded
//   when it is read, so any script round-trips through a level file.
// Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/effects/cparticlesystem.h"
#include "tazzle_full/scripting/clevelstats.h"
#include "tazzle_full/tutorials/itutorialrunner.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbBody;

namespace vemo {
class CXmlSerializer;
}  // namespace vemo

namespace tazzle {

class CScriptedEvents {
 public:
  // The level events; 0 stands for every other name and never fires.
  enum EventType { kEventNone = 0, kEventStartup = 1, kEventLevelEnd = 2, kEventDrawAnObject = 3 };
  // 1 to 3 for the exact names, 0 for anything else.
  static int EventTypeFromString(const std::string& name);
  // The names of 1 to 3, the empty text for any other number.
  static std::string EventTypeToString(int event);

  // Who scheduled a timed line, and so where it runs.
  enum class Origin {
    kLevelScript,  // level data: the level-script console
    kProgram,      // the program's own automated test run: the shared console
  };

  CScriptedEvents();
  ~CScriptedEvents();

  CScriptedEvents(const CScriptedEvents&) = delete;
  CScriptedEvents& operator=(const CScriptedEvents&) = delete;

  // Back to a new object's state except for the tutorial handle: no event
  // scripts, timed lines or emitters, level time 0, statistics cleared
  // (the level file name kept), no particles.
  void Reset();
  // Advances the level time by the elapsed milliseconds, runs the lines now
  // due (in due order), plays the emitters whose interval has passed, steps
  // the particle system and adds the time to the game statistics.
  void Update(int elapsedMs);

  // Runs the event's script when the level has one.
  void FireEvent(int event);

  // Schedules a line at level time now + delay (a negative delay counts as
  // 0; a due time past the end of the level clock is held at its end). Lines
  // due at the same time run in the order they came.
  void AddTimedCommand(const std::string& script, int delayMs,
                       Origin origin = Origin::kLevelScript);
  // Schedules a line at that level time; nothing when that time has passed.
  void AddTimedCommandAt(const std::string& script, int levelTimeMs,
                         Origin origin = Origin::kLevelScript);
  void ClearTimedCommands();
  int GetTimedCommandCount() const { return static_cast<int>(m_timed.size()); }
  // The pending lines' scripts, in due order.
  std::vector<std::string> GetTimedScripts() const;
  unsigned int GetLevelTime() const { return m_levelTimeMs; }

  // Plays the named effect at the body each time more than `intervalMs` of
  // level time passed since the last time, at the body's position plus the
  // offset (metres, body frame).
  void AttachParticlesToBody(rbBody* body, const std::string& effectName, int intervalMs,
                             const vemo::CVector2<float>& offset);
  int GetEmitterCount() const { return static_cast<int>(m_emitters.size()); }

  // Empties the script of the named level event (making the entry when the
  // level has none, so a saved level keeps it empty); other names do nothing.
  void ClearEvent(const std::string& eventName);
  // The event scripts by event number.
  const std::map<int, std::string>& GetEventScripts() const { return m_eventScripts; }

  CParticleSystem* GetParticleSystem() { return &m_particles; }
  // The running tutorial, shared with the game task; told of the player's
  // actions. The game task empties it when the tutorial is done.
  vemo::CSmartPtr<ITutorialRunner> tutorialRunner;

  // Before a body is destroyed or put back: its timed lines and emitters go
  // and its collision listener is reset.
  void OnBodyRemoved(rbBody* body);
  // The level is done by its stars: called at every physics update while it
  // stays done.
  void OnLevelEnd();
  void OnObjectDrawn(int shapeType);
  void OnRopeDrawn();
  void OnPinDrawn();
  void OnBallClickLeft();
  void OnBallClickRight();
  void OnObjectErased();
  // The first gameplay update of a prepared level: fires the start-up event,
  // schedules the automated test run when that debug option is on, and
  // clears the statistics.
  void OnLevelStart();
  int GetLevelStartCount() const { return m_levelStarts; }

  // The live record with its time set to the level time; never null.
  CLevelStats* GetLevelStats();
  // The statistics of the whole game (time played), made on first use.
  static CLevelStats* GetGameStats();

  // Two-way binding of the "Events" element the serializer stands on.
  void Serialize(vemo::CXmlSerializer* serializer);

 private:
  struct CTimedCommand {
    unsigned int due;
    std::string script;
    // The body whose collision script scheduled the line, else null.
    rbBody* owner;
    Origin origin;
  };
  struct CParticleEmitter {
    std::string effect;
    rbBody* body;
    unsigned int lastEmission;
    unsigned int interval;
    vemo::CVector2<float> offset;
  };

  void RunScript(const std::string& script, Origin origin);
  void ScheduleAutomatedTest();
  // Every number 0 and the texts of a new record, the level file name kept.
  void ClearStats();
  // Tells the tutorial of an action when one runs.
  template <class Call>
  void TellTutorial(Call call);
  // Tells the tutorial of the action, then counts it.
  void TellAndCount(void (ITutorialRunner::*action)(), int CLevelStats::*counter);

  std::map<int, std::string> m_eventScripts;
  std::vector<CTimedCommand> m_timed;
  unsigned int m_levelTimeMs = 0;
  CLevelStats m_stats;
  std::vector<CParticleEmitter> m_emitters;
  CParticleSystem m_particles;
  int m_levelStarts = 0;
};

}  // namespace tazzle
