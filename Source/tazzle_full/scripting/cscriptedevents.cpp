/*
 * Runs a level's scripts from two sources: the level clock, in milliseconds, and the hooks called
 * on the player's actions. Update advances the clock, and timed lines and emitters are measured
 * against it. Event scripts and due lines meet in RunScript, which picks the console by origin.
 * The action hooks tell the running tutorial first and then count in the level record. Bodies are
 * held as plain pointers, so OnBodyRemoved has to come before a body is destroyed.
 */
#include "tazzle_full/scripting/cscriptedevents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>

#include "Dynamics/rbBody.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/scripting/cscriptedcollisions.h"
#include "tazzle_full/scripting/levelscriptrunner.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace tazzle {

namespace {

// The order must follow EventType, since the index is the event number less 1: "event_levelend" at
// index 1 is event 2. A new event also needs the loop count in EventTypeFromString and the upper
// bound in EventTypeToString changed.
const char* const kEventNames[] = {"event_startup", "event_levelend", "event_drawanobject"};

bool IsBlank(const std::string& script) {
  return script.find_first_not_of(" \t\r\n") == std::string::npos;
}

}  // namespace

int CScriptedEvents::EventTypeFromString(const std::string& name) {
  for (int i = 0; i < 3; ++i) {
    if (name == kEventNames[i]) return i + 1;
  }
  return kEventNone;
}

std::string CScriptedEvents::EventTypeToString(int event) {
  if (event < kEventStartup || event > kEventDrawAnObject) return std::string();
  return kEventNames[event - 1];
}

CScriptedEvents::CScriptedEvents() = default;

CScriptedEvents::~CScriptedEvents() {
  Reset();
}

void CScriptedEvents::ClearStats() {
  // Copied out first, because the next assignment overwrites the whole record.
  const std::string levelFile = m_stats.LevelFilename;
  m_stats = CLevelStats();
  m_stats.LevelFilename = levelFile;
}

void CScriptedEvents::Reset() {
  m_eventScripts.clear();
  m_timed.clear();
  m_emitters.clear();
  // Lines and emitters go together with the clock, as their due times and stamps are level times
  // and mean nothing once it is back at 0. m_levelStarts is left alone and counts on across
  // resets.
  m_levelTimeMs = 0;
  ClearStats();
  m_particles.Clear();
}

void CScriptedEvents::RunScript(const std::string& script, Origin origin) {
  // An event emptied by ClearEvent ends here, so it neither reaches a console nor logs a refusal.
  if (IsBlank(script)) return;
  if (origin == Origin::kProgram)
    RunConsoleCommand(script);
  else
    RunLevelScript(script);
}

void CScriptedEvents::FireEvent(int event) {
  // Entries of other names are kept for the writer but never run.
  if (event == kEventNone) return;
  const auto found = m_eventScripts.find(event);
  if (found == m_eventScripts.end()) return;
  // A copy: the script may clear or replace the event scripts.
  const std::string script = found->second;
  RunScript(script, Origin::kLevelScript);
}

void CScriptedEvents::Update(int elapsedMs) {
  // A negative step counts as 0; cast directly, -1 would hand the particle system a step of
  // 4294967295 ms.
  const unsigned int elapsed = elapsedMs > 0 ? static_cast<unsigned int>(elapsedMs) : 0u;
  m_levelTimeMs += elapsed;

  // A running line may schedule or clear lines (or reset the level), so the
  // due line leaves the list before it runs and the front is looked at anew.
  while (!m_timed.empty() && m_levelTimeMs >= m_timed.front().due) {
    // Copied before the erase destroys the front element. A line that schedules another with delay
    // 0 sees it run in this same loop.
    const std::string script = m_timed.front().script;
    const Origin origin = m_timed.front().origin;
    m_timed.erase(m_timed.begin());
    RunScript(script, origin);
  }

  for (std::size_t i = 0; i < m_emitters.size(); ++i) {
    CParticleEmitter& emitter = m_emitters[i];
    // The interval must be exceeded, not just reached: with 100 ms and a last emission at 200,
    // level time 300 still waits and 301 plays.
    if (m_levelTimeMs - emitter.lastEmission <= emitter.interval) continue;
    // Stamped with the present time, so a 500 ms step over a 100 ms interval plays once and the
    // missed emissions are not made up.
    emitter.lastEmission = m_levelTimeMs;
    const rbBody* body = emitter.body;
    if (body == nullptr) continue;
    const float c = std::cos(body->m_rotation);
    const float s = std::sin(body->m_rotation);
    // Turns the offset by the body's angle, then adds its position: offset (1, 0) on a body at (3,
    // 2) turned a quarter turn gives (3, 3).
    const vemo::CVector2<float> world(
        emitter.offset.x * c - emitter.offset.y * s + body->m_position.x,
        emitter.offset.x * s + emitter.offset.y * c + body->m_position.y);
    const std::string effect = emitter.effect;
    m_particles.PlayEffect(CCamera::GetSingletonPtr()->WorldToScreen(world), effect);
  }

  m_particles.Update(elapsed);
  // Only the game record is summed here; the level record takes its time from the clock in
  // GetLevelStats.
  GetGameStats()->time += elapsed;
}

void CScriptedEvents::AddTimedCommand(const std::string& script, int delayMs, Origin origin) {
  // Summed in 64 bits and held at the end of the level clock: a delay near
  // the top of its range must not wrap round to a line due at once.
  const std::uint64_t sum =
      static_cast<std::uint64_t>(m_levelTimeMs) + static_cast<std::uint64_t>(std::max(delayMs, 0));
  // At level time 4294967290 a delay of 10 sums to 4294967300 and is held at 4294967295; in 32
  // bits it would wrap to 4.
  const unsigned int due = static_cast<unsigned int>(
      std::min<std::uint64_t>(sum, std::numeric_limits<unsigned int>::max()));
  // Finds the first line due later, which keeps the list sorted, as Update needs because it looks
  // at the front only. Among 100, 200 and 300 a new 200 goes just before the 300.
  const auto at =
      std::upper_bound(m_timed.begin(), m_timed.end(), due,
                       [](unsigned int value, const CTimedCommand& c) { return value < c.due; });
  m_timed.insert(at, CTimedCommand{due, script, GetCurrentScriptBody(), origin});
}

void CScriptedEvents::AddTimedCommandAt(const std::string& script, int levelTimeMs, Origin origin) {
  // The sign is tested first, since a negative time cast to unsigned would look far in the future.
  // A time equal to the clock is accepted and becomes delay 0.
  if (levelTimeMs < 0 || static_cast<unsigned int>(levelTimeMs) < m_levelTimeMs) return;
  AddTimedCommand(script, static_cast<int>(static_cast<unsigned int>(levelTimeMs) - m_levelTimeMs),
                  origin);
}

std::vector<std::string> CScriptedEvents::GetTimedScripts() const {
  std::vector<std::string> scripts;
  scripts.reserve(m_timed.size());
  for (const CTimedCommand& command : m_timed) scripts.push_back(command.script);
  return scripts;
}

void CScriptedEvents::ClearTimedCommands() {
  m_timed.clear();
}

void CScriptedEvents::AttachParticlesToBody(rbBody* body, const std::string& effectName,
                                            int intervalMs, const vemo::CVector2<float>& offset) {
  if (body == nullptr) return;
  const unsigned int interval = intervalMs > 0 ? static_cast<unsigned int>(intervalMs) : 0u;
  // The stamp starts at 0, not at the present time: attached at level time 5000 with an interval
  // of 1000, the emitter plays at the next Update.
  m_emitters.push_back(CParticleEmitter{effectName, body, 0u, interval, offset});
}

void CScriptedEvents::ClearEvent(const std::string& eventName) {
  const int event = EventTypeFromString(eventName);
  if (event == kEventNone) return;
  m_eventScripts[event].clear();
}

void CScriptedEvents::OnBodyRemoved(rbBody* body) {
  if (body == nullptr) return;
  // remove_if keeps the remaining lines in order, so the list stays sorted by due time. Lines
  // without an owner stay, as a null body has returned above.
  m_timed.erase(std::remove_if(m_timed.begin(), m_timed.end(),
                               [body](const CTimedCommand& c) { return c.owner == body; }),
                m_timed.end());
  for (std::size_t i = 0; i < m_emitters.size();) {
    if (m_emitters[i].body == body) {
      // The last emitter fills the gap and the index stays, so the moved one is tested next:
      // removing A from A, B, C leaves C, B. Emitters need no order.
      m_emitters[i] = m_emitters.back();
      m_emitters.pop_back();
    } else {
      ++i;
    }
  }
  CTazzleGraphicsBridge* bridge = GetBridge(body);
  if (bridge != nullptr && bridge->collisionListener != nullptr) bridge->collisionListener->Reset();
}

template <class Call>
void CScriptedEvents::TellTutorial(Call call) {
  // Held for the call: the runner may end the tutorial, and the game task
  // then lets go of its handles.
  vemo::CSmartPtr<ITutorialRunner> runner = tutorialRunner;
  if (runner.Get() != nullptr && !runner->IsDone()) call(runner.Get());
}

void CScriptedEvents::TellAndCount(void (ITutorialRunner::*action)(), int CLevelStats::*counter) {
  // During this call the counter still lacks the action: at the second rope drawn_ropes reads 1.
  TellTutorial([action](ITutorialRunner* runner) { (runner->*action)(); });
  ++(m_stats.*counter);
}

void CScriptedEvents::OnLevelStart() {
  ++m_levelStarts;
  FireEvent(kEventStartup);
  // Scheduled after the start-up script, so a script that clears the timed lines does not take the
  // test's lines with it.
  if (CGlobalOptions::GetSingletonPtr()->debugOptions->runAutomatedTests) ScheduleAutomatedTest();
  // The level time goes on: GetLevelStats gives the time since the last
  // Reset, a start does not restart it.
  ClearStats();
}

void CScriptedEvents::ScheduleAutomatedTest() {
  // The draws are made one by one, in this order, so that one seed gives one
  // run.
  AddTimedCommand("Game::RecordingStart(debug)", 0, Origin::kProgram);
  const int rows = vemo::RandomInt(1, 10);
  const int shapes = rows * vemo::RandomInt(1, 10);
  for (int i = 0; i < shapes; ++i) {
    // Separate statements fix the order of the draws; within one expression C++ would leave it
    // open.
    const int k = vemo::RandomInt(1, 350);
    const int a = vemo::RandomInt(1, 30);
    const int b = vemo::RandomInt(1, 20);
    const int c = vemo::RandomInt(1, 200);
    // The due time is the product of three draws, so 10, 5 and 100 give 5000 ms. A time already
    // passed drops the shape, though its draws are used up.
    AddTimedCommandAt("Game::DebugLoadShape(data/debug/mouse_path_" + std::to_string(k) + ".xml)",
                      a * b * c, Origin::kProgram);
  }
  AddTimedCommandAt("Game::LoadNextLevel()", vemo::RandomInt(1, 20) * 1000 + 15000,
                    Origin::kProgram);
  // A draw below 50 adds a second level change, otherwise two resets follow: draws of 4 and 7 put
  // them at 4000 and 22000 ms.
  if (vemo::RandomInt(1, 100) < 50) {
    vemo::CLog::GetSingletonPtr()->Debug() << "Game::LoadNextLevel()" << std::endl;
    AddTimedCommandAt("Game::LoadNextLevel()", vemo::RandomInt(1, 20) * 1000 + 15000,
                      Origin::kProgram);
  } else {
    vemo::CLog::GetSingletonPtr()->Debug() << "Game::Reset()" << std::endl;
    AddTimedCommandAt("Game::Reset()", vemo::RandomInt(1, 20) * 1000, Origin::kProgram);
    AddTimedCommandAt("Game::Reset()", vemo::RandomInt(1, 20) * 1000 + 15000, Origin::kProgram);
  }
}

void CScriptedEvents::OnLevelEnd() {
  // No earlier call is remembered, so the script runs again at each one.
  FireEvent(kEventLevelEnd);
}

void CScriptedEvents::OnObjectDrawn(int shapeType) {
  // The script runs before the count, so if it clears the statistics this object is counted in the
  // cleared record.
  FireEvent(kEventDrawAnObject);
  TellTutorial([shapeType](ITutorialRunner* runner) { runner->OnDrawObject(shapeType); });
  ++m_stats.drawn_objects;
}

void CScriptedEvents::OnObjectErased() {
  TellAndCount(&ITutorialRunner::OnEraseObject, &CLevelStats::erased_objects);
}

void CScriptedEvents::OnRopeDrawn() {
  TellAndCount(&ITutorialRunner::OnDrawRope, &CLevelStats::drawn_ropes);
}

void CScriptedEvents::OnPinDrawn() {
  TellAndCount(&ITutorialRunner::OnDrawPin, &CLevelStats::drawn_pins);
}

void CScriptedEvents::OnBallClickLeft() {
  TellAndCount(&ITutorialRunner::OnBallClickLeft, &CLevelStats::clicked_ball);
}

void CScriptedEvents::OnBallClickRight() {
  // Left and right clicks share one counter: two left and one right make 3.
  TellAndCount(&ITutorialRunner::OnBallClickRight, &CLevelStats::clicked_ball);
}

CLevelStats* CScriptedEvents::GetLevelStats() {
  // The time is filled in on request, so a pointer kept from an earlier call does not follow the
  // clock.
  m_stats.time = m_levelTimeMs;
  return &m_stats;
}

CLevelStats* CScriptedEvents::GetGameStats() {
  return vemo::CSingleton<CLevelStats>::GetSingletonPtr();
}

void CScriptedEvents::Serialize(vemo::CXmlSerializer* serializer) {
  if (serializer == nullptr || serializer->currentNode == nullptr) return;
  if (serializer->IsWriting()) {
    // Pairs, not structured bindings: a lambda may not capture a binding in C++17.
    for (const auto& entry : m_eventScripts) {
      WriteChild(serializer, "OnEvent", [&entry](vemo::CXmlSerializer* child) {
        // An entry kept under 0 is written with an empty name, which reads back as 0.
        WriteTextAttribute(child->currentNode, "event", EventTypeToString(entry.first));
        WriteEscapedText(child, "ExecuteScript", entry.second);
      });
    }
    return;
  }
  if (!serializer->IsReading()) return;
  // Needed because emplace below keeps an entry that is already there: without the clear, old
  // scripts would win over the file's.
  m_eventScripts.clear();
  // Names outside the table share key 0, so only the first of them is kept.
  ReadEachChild(serializer, "OnEvent", [this](vemo::CXmlSerializer* entry) {
    std::string name;
    ReadTextAttribute(entry->currentNode, "event", &name);
    std::string script;
    ReadText(entry, "ExecuteScript", &script);
    // The first entry of an event wins.
    m_eventScripts.emplace(EventTypeFromString(name), script);
  });
}

}  // namespace tazzle
