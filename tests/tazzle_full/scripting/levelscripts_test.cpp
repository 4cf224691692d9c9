// A level's scripts over a real gameplay and physics task: the event scripts
// of "Events" and the "OnCollision" scripts of a "scripted" body. A recording
// command "Note" on the level-script console writes down what the scripts
// run; "Probe" writes down the current script body as well. The fixture's
// level holds the ball on a static ground, a removable box "crate" (a body
// the player could erase) and a removable scripted box "bell".
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/presentation/copaquecollisionlistener.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/scripting/cscriptedcollisions.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/confinedfilename.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/recordingcommand.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace {

using tazzle::CScriptedCollisions;
using tazzle::CScriptedEvents;

std::string Box(const std::string& name, float x, float y, float density,
                const std::string& listener = std::string()) {
  return "<Body><Position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
         "\"/><Shapes><Shape shape_type=\"2\"><Density>" + std::to_string(density) +
         "</Density><Vertices><Vertex x=\"-0.5\" y=\"-0.5\"/><Vertex x=\"0.5\" y=\"-0.5\"/>"
         "<Vertex x=\"0.5\" y=\"0.5\"/><Vertex x=\"-0.5\" y=\"0.5\"/></Vertices></Shape>"
         "</Shapes><Gfx><GameSpecificData>" +
         name + "</GameSpecificData>" + listener + "</Gfx></Body>";
}

// A level with the given "Events" children and the bell's listener element.
// The star lies at the ball (collected at the first step) when `won`, far
// away otherwise.
std::string Level(const std::string& events, const std::string& bellListener, bool won = false) {
  return std::string("<Level version=\"1.8.0\"><Events>") + events +
         "</Events><Collectables><Collectable gfx_file=\"\"><Position x=\"" + (won ? "0" : "40") +
         "\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables><World><Bodies>"
         "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
         "<Radius>0.75</Radius></Shape></Shapes>"
         "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
         "<Body><Position x=\"0\" y=\"2\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density>"
         "<Vertices><Vertex x=\"-20\" y=\"-1\"/><Vertex x=\"20\" y=\"-1\"/><Vertex x=\"20\" "
         "y=\"1\"/><Vertex x=\"-20\" y=\"1\"/></Vertices></Shape></Shapes>"
         "<Gfx><GameSpecificData>ground</GameSpecificData></Gfx></Body>" +
         Box("crate_removeable", 6.0f, 0.5f, 1.0f) +
         Box("bell_removeable", -6.0f, 0.5f, 1.0f, bellListener) + "</Bodies></World></Level>\n";
}

std::string Event(const std::string& name, const std::string& script) {
  return "<OnEvent event=\"" + name + "\"><ExecuteScript>" + script + "</ExecuteScript></OnEvent>";
}

// An "OnCollision" entry; `extra` holds more attributes.
std::string Entry(int limitType, const std::string& minImpact, const std::string& maxImpact,
                  const std::string& script, const std::string& extra = std::string()) {
  return "<OnCollision limit_type=\"" + std::to_string(limitType) + "\" min_impact=\"" + minImpact +
         "\" max_impact=\"" + maxImpact + "\"" + extra + "><ExecuteScript>" + script +
         "</ExecuteScript></OnCollision>";
}

std::string Scripted(const std::string& entries, const std::string& type = "scripted") {
  return "<CollisionListener type=\"" + type + "\">" + entries + "</CollisionListener>";
}

// Writes down its calls like "Note" and whether a collision script's body
// was current: "Probe[body]" or "Probe[none]".
class CProbeCommand : public vemo::CConsoleCommand {
 public:
  explicit CProbeCommand(vemo::testing::CCallRecord* record) : m_record(record) {}
  std::string Execute() override {
    const rbBody* body = tazzle::GetCurrentScriptBody();
    m_record->Add(std::string("Probe[") + (body == nullptr ? "none" : "body") + "]");
    if (body != nullptr) seen = body;
    return std::string();
  }
  std::string ExecuteWithParameters(vemo::CParameterList*) override { return Execute(); }
  const rbBody* seen = nullptr;

 private:
  vemo::testing::CCallRecord* m_record;
};

class LevelScriptsTest : public ::testing::Test {
 protected:
  LevelScriptsTest() : clock(vemo::testing::InstallFakeClock(100000)) {
    std::filesystem::create_directories("data/levels");
    record.reset(new tazzle::CTazzleGameplayCommands(gameplay.get()));
    record->Register(&console);
    record->GetLevelScriptConsole()->AddCommand("Note", &note);
    record->GetLevelScriptConsole()->AddCommand("Probe", &probe);
  }
  ~LevelScriptsTest() override {
    record.reset();
    gameplay.reset();
    Debug()->physicsPrintOutImpactInfo = false;
    Debug()->runAutomatedTests = false;
    vemo::SetGlobalTimerImpl(nullptr);
  }

  static tazzle::COptionsDebug* Debug() {
    return tazzle::CGlobalOptions::GetSingletonPtr()->debugOptions;
  }

  // Loads the level as the game does and runs its first update (the start).
  void Load(const std::string& level) {
    std::ofstream("data/levels/test.xml") << level;
    gameplay->LoadLevel("data/levels/test.xml");
    gameplay->PrepareLevel();
    gameplay->GetTimer().Reset();
    gameplay->Update();
    log.Clear();
  }
  void Steps(int count) {
    for (int i = 0; i < count; ++i) Physics()->Update(tazzle::CTazzleGameplay::kStepSeconds);
  }

  tazzle::CPhysicsTask* Physics() { return gameplay->GetPhysicsTask(); }
  CScriptedEvents* Events() { return gameplay->GetScriptedEvents(); }
  rbBody* Body(const char* name) { return Physics()->FindBodyByName(name); }
  CScriptedCollisions* Bell() {
    rbBody* bell = Body("bell_removeable");
    if (bell == nullptr || tazzle::GetBridge(bell) == nullptr) return nullptr;
    return dynamic_cast<CScriptedCollisions*>(tazzle::GetBridge(bell)->collisionListener);
  }
  // The crate hits the bell with that impact speed.
  void Hit(float impact) { Bell()->OnCollision(Body("crate_removeable"), impact, rbVec2(0, 0)); }
  // The crate gets older than 3 s (its hits count half).
  void AgeTheCrate() { clock->Advance(3000); }
  std::string Calls() { return calls.Take(); }
  // The bell's listener element of the saved level, as one line.
  std::string SavedListener() {
    if (!Physics()->SaveLevelToFile("data/levels/saved.xml")) return "not saved";
    vemo::CXmlNode* root = vemo::XmlParseFileToTree("data/levels/saved.xml");
    if (root == nullptr) return "not read";
    std::vector<const vemo::CXmlNode*> pending{root};
    std::string found;
    while (!pending.empty() && found.empty()) {
      const vemo::CXmlNode* node = pending.back();
      pending.pop_back();
      if (node->GetName() == "CollisionListener") found = vemo::XmlTreeToString(node, true);
      for (int i = 0; i < node->GetChildCount(); ++i) pending.push_back(node->GetChild(i));
    }
    vemo::CXmlNode::DeleteNode(root);
    return found;
  }
  std::vector<std::string> Warnings() { return log.OfType(vemo::CLog::MESSAGE_WARNING); }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<tazzle::CTazzleGameplay> gameplay{new tazzle::CTazzleGameplay};
  vemo::testing::CCallRecord calls;
  vemo::testing::CRecordingCommand note{&calls, "Note", ""};
  CProbeCommand probe{&calls};
  vemo::CConsole console;
  std::unique_ptr<tazzle::CTazzleGameplayCommands> record;
};

TEST_F(LevelScriptsTest, EventScriptsRunAtTheirEventsAndTheFirstEntryOfAnEventWins) {
  Load(Level(Event("event_startup", "Note(first)") + Event("event_startup", "Note(second)") +
                 Event("event_drawanobject", "Note(drawn)") + Event("event_other", "Note(never)"),
             ""));
  EXPECT_EQ(Calls(), "Note['first']");
  // The statistics count after the script (it sees none yet).
  Events()->OnObjectDrawn(0);
  Events()->OnObjectDrawn(1);
  EXPECT_EQ(Calls(), "Note['drawn'] Note['drawn']");
  EXPECT_EQ(Events()->GetLevelStats()->drawn_objects, 2);
  // A start clears the statistics but not the level time.
  Steps(3);
  Events()->OnLevelStart();
  EXPECT_EQ(Calls(), "Note['first']");
  EXPECT_EQ(Events()->GetLevelStats()->drawn_objects, 0);
  EXPECT_EQ(Events()->GetLevelStats()->time, 51u);
  Events()->FireEvent(CScriptedEvents::kEventNone);
  EXPECT_EQ(Calls(), "");
}

TEST_F(LevelScriptsTest, TheEventsElementRoundTripsThroughALevelFile) {
  // A script holding "&" and "<" (escaped in the file), a cleared event, an
  // entry of another name kept with an empty name, and the first of two.
  const std::string script = "Note(\"a & b < c\")";
  Load(Level(Event("event_startup", "Note(\"a &amp; b &lt; c\")") +
                 Event("event_startup", "Note(twice)") + Event("event_mystery", "Note(x)"),
             ""));
  EXPECT_EQ(Calls(), "Note['a & b < c']");
  Events()->ClearEvent("event_levelend");
  Events()->ClearEvent("event_nothing");
  ASSERT_TRUE(Physics()->SaveLevelToFile("data/levels/saved.xml"));

  vemo::CXmlNode* root = vemo::XmlParseFileToTree("data/levels/saved.xml");
  ASSERT_NE(root, nullptr);
  std::vector<std::pair<std::string, std::string>> entries;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* events = root->GetChild(i);
    if (events->GetName() != "Events") continue;
    for (int j = 0; j < events->GetChildCount(); ++j) {
      const vemo::CXmlNode* entry = events->GetChild(j);
      ASSERT_EQ(entry->GetName(), "OnEvent");
      ASSERT_EQ(entry->GetChildCount(), 1);
      entries.emplace_back(entry->GetAttribute("event")->ToString(),
                           entry->GetChild(0)->GetContent());
    }
  }
  vemo::CXmlNode::DeleteNode(root);
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"", "Note(x)"}, {"event_startup", script}, {"event_levelend", ""}};
  EXPECT_EQ(entries, expected);

  // Read back by the game: the same scripts.
  gameplay->LoadLevel("data/levels/saved.xml");
  const std::map<int, std::string> scripts = {{0, "Note(x)"}, {1, script}, {2, ""}};
  EXPECT_EQ(Events()->GetEventScripts(), scripts);
}

TEST_F(LevelScriptsTest, TheLevelEndScriptRunsAtEveryUpdateWhileTheLevelIsDone) {
  const std::string level = Level(Event("event_levelend", "Note(won)"), "", true);
  Load(level);
  EXPECT_FALSE(Physics()->IsLevelComplete());
  // The star lies at the ball: the first step collects it.
  Steps(4);
  EXPECT_TRUE(Physics()->IsLevelComplete());
  EXPECT_EQ(Calls(), "Note['won'] Note['won'] Note['won'] Note['won']");
  // Update(0), as the editor calls it, finds the level done too.
  Physics()->Update(0.0f);
  EXPECT_EQ(Calls(), "Note['won']");
  // A reset puts the star back until the ball takes it again.
  gameplay->ReloadLevel();
  EXPECT_FALSE(Physics()->IsLevelComplete());
  EXPECT_EQ(Calls(), "");
  Steps(3);
  EXPECT_EQ(Calls(), "Note['won'] Note['won'] Note['won']");
  // Never while the level end is set by the console command, also when the
  // ball takes the star.
  Load(Level(Event("event_levelend", "Note(won)"), "", true));
  Physics()->SetLevelEnd(true);
  Steps(5);
  EXPECT_TRUE(Physics()->IsLevelComplete());
  EXPECT_EQ(Calls(), "");
}

TEST_F(LevelScriptsTest, TheStatisticsCountTheLevelTimeAndThePlayersActions) {
  Load(Level("", ""));
  const unsigned int gameTime = CScriptedEvents::GetGameStats()->time;
  Steps(100);
  EXPECT_EQ(Events()->GetLevelStats()->time, 1700u);
  EXPECT_EQ(CScriptedEvents::GetGameStats()->time, gameTime + 1700u);
  Events()->OnBallClickLeft();
  Events()->OnBallClickRight();
  Events()->OnRopeDrawn();
  Events()->OnPinDrawn();
  Events()->OnObjectErased();
  const tazzle::CLevelStats* stats = Events()->GetLevelStats();
  EXPECT_EQ(stats->clicked_ball, 2);
  EXPECT_EQ(stats->drawn_ropes, 1);
  EXPECT_EQ(stats->drawn_pins, 1);
  EXPECT_EQ(stats->erased_objects, 1);
  // A new level starts from nothing.
  Load(Level("", ""));
  EXPECT_EQ(Events()->GetLevelStats()->time, 0u);
  EXPECT_EQ(Events()->GetLevelStats()->clicked_ball, 0);
}

// Records what the scripted events tell it, and its end.
class CFakeTutorial : public tazzle::ITutorialRunner {
 public:
  explicit CFakeTutorial(vemo::testing::CCallRecord* record) : m_record(record) {}
  int GetType() override { return 1; }
  void NextPage() override {}
  void LoadFromFile(const std::string&) override {}
  void Update() override {}
  bool IsDone() override { return done; }
  void OnResetLevel() override {}
  void OnAccessMenu() override {}
  void OnEvent(int trigger) override { m_record->Add("Tutorial[" + std::to_string(trigger) + "]"); }
  bool done = false;

 private:
  vemo::testing::CCallRecord* m_record;
};

TEST_F(LevelScriptsTest, ThePlayersActionsReachTheTutorialAfterTheScriptAndNotWhenItIsDone) {
  Load(Level(Event("event_drawanobject", "Note(drawn)"), ""));
  auto* tutorial = new CFakeTutorial(&calls);
  Events()->tutorialRunner = vemo::CSmartPtr<tazzle::ITutorialRunner>(tutorial);
  Events()->OnObjectDrawn(0);
  Events()->OnObjectErased();
  Events()->OnRopeDrawn();
  Events()->OnPinDrawn();
  Events()->OnBallClickLeft();
  Events()->OnBallClickRight();
  EXPECT_EQ(Calls(),
            "Note['drawn'] Tutorial[1] Tutorial[2] Tutorial[5] Tutorial[6] Tutorial[7] "
            "Tutorial[8]");
  tutorial->done = true;
  Events()->OnObjectDrawn(0);
  EXPECT_EQ(Calls(), "Note['drawn']");
  // A reset keeps the handle.
  Events()->Reset();
  EXPECT_EQ(Events()->tutorialRunner.Get(), tutorial);
}

TEST_F(LevelScriptsTest, ARemovedBodyTakesOnlyTheLinesItsCollisionScriptsScheduled) {
  Load(Level(Event("event_startup", "SetTimeout(\"Note(event)\", 1000)"),
             Scripted(Entry(0, "0", "0",
                            "Probe(); SetTimeout(\"Note(bell)\", 1000); "
                            "AddParticlesToBody(bell_removeable, smoke, 100)"))));
  EXPECT_EQ(Events()->GetTimedCommandCount(), 1);
  Hit(3.0f);
  // The script ran with its body current, and only while it ran.
  EXPECT_EQ(Calls(), "Probe[body]");
  EXPECT_EQ(probe.seen, Body("bell_removeable"));
  EXPECT_EQ(tazzle::GetCurrentScriptBody(), nullptr);
  EXPECT_EQ(Events()->GetTimedCommandCount(), 2);
  EXPECT_EQ(Events()->GetEmitterCount(), 1);

  // The bell is erased: its line and its emitter go, the event's line stays.
  ASSERT_TRUE(Physics()->EraseBodyAt(rbVec2(-6.0f, 0.5f)));
  EXPECT_EQ(Body("bell_removeable"), nullptr);
  EXPECT_EQ(Events()->GetTimedCommandCount(), 1);
  EXPECT_EQ(Events()->GetEmitterCount(), 0);
  Steps(60);
  EXPECT_EQ(Calls(), "Note['event']");
}

// Lines due at the same time run in the order they were added, also with
// lines of other due times added between them.
TEST_F(LevelScriptsTest, LinesDueAtTheSameTimeRunInTheOrderTheyWereAdded) {
  Load(Level("", ""));
  Events()->AddTimedCommand("Note(a)", 100);
  Events()->AddTimedCommand("Note(late)", 200);
  Events()->AddTimedCommand("Note(b)", 100);
  Events()->AddTimedCommand("Note(early)", 50);
  Events()->AddTimedCommand("Note(c)", 100);
  EXPECT_EQ(Events()->GetTimedScripts(),
            (std::vector<std::string>{"Note(early)", "Note(a)", "Note(b)", "Note(c)",
                                      "Note(late)"}));
  Events()->Update(100);
  EXPECT_EQ(Calls(), "Note['early'] Note['a'] Note['b'] Note['c']");
}

TEST_F(LevelScriptsTest, TimedLinesWithHugeDelaysWaitInsteadOfRunningAtOnce) {
  Load(Level("", ""));
  Steps(2);
  // As a level script asks for it (the command holds the delay at INT_MAX),
  // and directly.
  tazzle::CTazzleGameplayCommands::RunLevelScript("SetTimeout(\"Note(late)\", 99999999999)");
  Events()->AddTimedCommand("Note(later)", INT_MAX - 1);
  Events()->AddTimedCommand("Note(soon)", 10);
  Steps(2);
  EXPECT_EQ(Calls(), "Note['soon']");
  EXPECT_EQ(Events()->GetTimedCommandCount(), 2);
  Events()->Update(INT_MAX);
  EXPECT_EQ(Calls(), "Note['later'] Note['late']");
}

TEST_F(LevelScriptsTest, AnEventScriptCallingQuitIsRefusedAndTheProgramGoesOn) {
  // A "quit" of the shared console would be heard here.
  vemo::testing::CRecordingCommand quit(&calls, "quit", "");
  vemo::CConsole* shared = vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
  shared->AddCommand("quit", &quit);
  std::ofstream("data/levels/test.xml") << Level(
      Event("event_startup", "quit; Note(after)") + Event("event_levelend", "quit()"), "", true);
  gameplay->LoadLevel("data/levels/test.xml");
  gameplay->PrepareLevel();
  gameplay->GetTimer().Reset();
  log.Clear();
  gameplay->Update();
  Steps(2);
  shared->RemoveCommand("quit");
  EXPECT_EQ(Calls(), "Note['after']");
  // The level-end script is refused at each of the two steps.
  const std::vector<std::string> expected = {"Level script refused: quit\n",
                                             "Level script refused: quit()\n",
                                             "Level script refused: quit()\n"};
  EXPECT_EQ(Warnings(), expected);
}

TEST_F(LevelScriptsTest, TheAutomatedTestRunIsScheduledOnTheSharedConsoleWithConfinedShapes) {
  Debug()->runAutomatedTests = true;
  std::srand(7);
  Load(Level(Event("event_startup", "Note(start)"), ""));
  EXPECT_EQ(Calls(), "Note['start']");
  // The recording start, 1 to 100 strokes, the next level, and one next
  // level or two resets.
  const std::vector<std::string> lines = Events()->GetTimedScripts();
  ASSERT_GE(lines.size(), 4u);
  ASSERT_LE(lines.size(), 104u);
  EXPECT_EQ(lines.front(), "Game::RecordingStart(debug)");
  int shapes = 0;
  for (const std::string& line : lines) {
    const std::string head = "Game::DebugLoadShape(";
    if (line.rfind(head, 0) != 0) continue;
    ++shapes;
    const std::string name = line.substr(head.size(), line.size() - head.size() - 1);
    EXPECT_EQ(name.rfind("data/debug/mouse_path_", 0), 0u) << name;
    // The shape files a tester puts there pass the check of "DebugLoadShape".
    std::filesystem::create_directories("data/debug");
    std::ofstream(name) << "<MousePath/>\n";
    EXPECT_FALSE(tazzle::ConfineDataFileName(name, std::string()).empty()) << name;
  }
  EXPECT_GE(shapes, 1);
  // None of them is refused as a level line: they are the program's own.
  Events()->Update(121000);
  EXPECT_EQ(Events()->GetTimedCommandCount(), 0);
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

// --- collision scripts

TEST_F(LevelScriptsTest, ImpactWindowsIncludeTheirLimits) {
  struct Case {
    int limitType;
    float impact;  // as tested: the crate was made long ago, so half the speed
    bool runs;
  };
  const Case kCases[] = {
      {1, 2.0f, true},    {1, 5.0f, true},  {1, 5.0001f, false}, {1, 1.999f, false},
      {2, 1.999f, true},  {2, 2.0f, false}, {3, 5.0001f, true},  {3, 5.0f, false},
      {0, 1000.0f, true}, {7, 3.0f, false}, {-1, 3.0f, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.limitType) + " at " + std::to_string(c.impact));
    Load(Level("", Scripted(Entry(c.limitType, "2", "5", "Note(hit)"))));
    AgeTheCrate();
    Hit(c.impact * 2.0f);
    EXPECT_EQ(Calls(), c.runs ? "Note['hit']" : "");
  }
}

TEST_F(LevelScriptsTest, AFreshBodyHitsDoubleOnceAndHalfAfterwardsScaledOncePerHit) {
  // The first entry's window is out of reach: the second entry of the same
  // hit sees the same doubled impact.
  Load(Level(
      "", Scripted(Entry(1, "100", "200", "Note(never)") + Entry(1, "5.9", "6.1", "Note(double)") +
                   Entry(1, "1.4", "1.6", "Note(half)"))));
  Hit(3.0f);  // the crate was made just now
  EXPECT_EQ(Calls(), "Note['double']");
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['half']");
  // A body made 10 s ago counts half on its first hit.
  Load(Level(
      "", Scripted(Entry(1, "5.9", "6.1", "Note(double)") + Entry(1, "1.4", "1.6", "Note(half)"))));
  clock->Advance(10000);
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['half']");
  // 2999 ms after its making it is still fresh.
  Load(Level("", Scripted(Entry(1, "5.9", "6.1", "Note(double)"))));
  clock->Advance(2999);
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['double']");
}

TEST_F(LevelScriptsTest, OnlyErasableBodiesSetOffLevelScripts) {
  Load(Level("", Scripted(Entry(0, "0", "0", "Note(hit)"))));
  rbBody* bell = Body("bell_removeable");
  Bell()->OnCollision(Body("ground"), 3.0f, rbVec2(0, 0));   // static
  Bell()->OnCollision(Body("da_ball"), 3.0f, rbVec2(0, 0));  // not erasable
  EXPECT_EQ(Calls(), "");
  // A real contact: the crate dropped onto the bell.
  rbBody* crate = Body("crate_removeable");
  crate->m_position = rbVec2(bell->m_position.x, bell->m_position.y - 1.5f);
  crate->WakeUp();
  Steps(60);
  EXPECT_NE(Calls().find("Note['hit']"), std::string::npos);
}

TEST_F(LevelScriptsTest, TimeOutsCountOnTheApplicationTimerAndOnlyTheFirstMatchRuns) {
  Load(Level("", Scripted(Entry(0, "0", "0", "Note(first)", " time_out=\"500\"") +
                          Entry(0, "0", "0", "Note(second)"))));
  std::vector<std::unique_ptr<CScriptedCollisions::CCollisionScript>>& entries =
      Bell()->GetEntries();
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['first']");
  EXPECT_EQ(entries[0]->lastRun, vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds());
  EXPECT_EQ(entries[1]->lastRun, 0u);
  clock->Advance(499);
  Hit(3.0f);  // the first is resting: the next entry is tried
  EXPECT_EQ(Calls(), "Note['second']");
  clock->Advance(1);
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['first']");
  // After a reset the next hit runs at once.
  Bell()->Reset();
  Hit(3.0f);
  EXPECT_EQ(Calls(), "Note['first']");
}

TEST_F(LevelScriptsTest, ImpactsAreLoggedForEveryEntryLookedAt) {
  Debug()->physicsPrintOutImpactInfo = true;
  Load(Level("", Scripted(Entry(3, "0", "100", "Note(no)") + Entry(0, "0", "0", "Note(yes)"))));
  Hit(3.5f);
  EXPECT_EQ(Calls(), "Note['yes']");
  EXPECT_EQ(log.Count("collision-info: 3.5"), 2);
  // No entries: no line.
  Load(Level("", Scripted("")));
  Hit(3.5f);
  EXPECT_EQ(log.Count("collision-info: 3.5"), 0);
}

TEST_F(LevelScriptsTest, ListenersRoundTripWithTheirLimitTextsTagsAndEscapes) {
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->rocketImpactThreshold = 4.5f;
  Load(Level("", Scripted(Entry(1, "rocketImpactThreshold", "1e3",
                                "Note(\"[UID]x[/UID] &amp; &lt;\")", " time_out=\"250\""))));
  CScriptedCollisions::CCollisionScript& entry = *Bell()->GetEntries().at(0);
  EXPECT_FLOAT_EQ(entry.minImpact, 4.5f);
  EXPECT_FLOAT_EQ(entry.maxImpact, 0.0f) << "\"1e3\" is not a number to the level reader";
  EXPECT_EQ(entry.timeOut, 250u);
  // The bridge gave the body its id: the text between the tags is the id.
  const std::string& script = entry.script;
  ASSERT_EQ(script.rfind("Note(\"[UID]", 0), 0u) << script;
  const std::string::size_type close = script.find("[/UID] & <\")");
  ASSERT_NE(close, std::string::npos) << script;
  const std::string id = script.substr(11, close - 11);
  EXPECT_GT(std::atoi(id.c_str()), 0) << script;

  ASSERT_TRUE(Physics()->SaveLevelToFile("data/levels/saved.xml"));
  std::ifstream in("data/levels/saved.xml");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The limits as written, the script escaped.
  for (const std::string& part :
       {std::string("<CollisionListener type=\"scripted\" >"),
        std::string("min_impact=\"rocketImpactThreshold\""), std::string("max_impact=\"1e3\""),
        std::string("time_out=\"250\""), "Note(&quot;[UID]" + id + "[/UID] &amp; &lt;&quot;)"})
    EXPECT_NE(text.find(part), std::string::npos) << part;
  gameplay->LoadLevel("data/levels/saved.xml");
  ASSERT_NE(Bell(), nullptr);
  EXPECT_EQ(Bell()->GetEntries().at(0)->minImpactText, "rocketImpactThreshold");
  EXPECT_EQ(Bell()->GetEntries().at(0)->script.find(" & <\")"), close + 6);
}

TEST_F(LevelScriptsTest, SetUidReplacesTheTextBetweenTheTags) {
  CScriptedCollisions listener;
  vemo::CXmlNode* element = vemo::XmlParseStringToTree(
      Scripted(Entry(0, "0", "0", "a[UID]x[/UID]b") + Entry(0, "0", "0", "none")));
  ASSERT_NE(element, nullptr);
  vemo::XmlRead(element, &listener);
  vemo::CXmlNode::DeleteNode(element);
  listener.SetUid(17);
  ASSERT_EQ(listener.GetEntries().size(), 2u);
  EXPECT_EQ(listener.GetEntries()[0]->script, "a[UID]17[/UID]b");
  EXPECT_EQ(listener.GetEntries()[1]->script, "none");
}

TEST_F(LevelScriptsTest, UnknownListenerTypesAreLoggedAndKeptAsTheyWere) {
  const std::string odd =
      "<CollisionListener type=\"Scripted\"><OnCollision limit_type=\"0\"><ExecuteScript>"
      "Note(x)</ExecuteScript></OnCollision></CollisionListener>";
  Load(Level("", ""));  // clears the log
  log.Clear();
  std::ofstream("data/levels/test.xml") << Level("", odd);
  gameplay->LoadLevel("data/levels/test.xml");
  EXPECT_EQ(log.Count("ICollisionListener::CreateNew() - couldn't create a new "
                      "ICollisionListener of type: Scripted"),
            1);
  rbBody* bell = Body("bell_removeable");
  ASSERT_NE(bell, nullptr);
  EXPECT_NE(
      dynamic_cast<tazzle::COpaqueCollisionListener*>(tazzle::GetBridge(bell)->collisionListener),
      nullptr);
  tazzle::GetBridge(bell)->collisionListener->OnCollision(Body("crate_removeable"), 3.0f,
                                                          rbVec2(0, 0));
  EXPECT_EQ(Calls(), "");
  EXPECT_EQ(SavedListener(),
            "<CollisionListener type=\"Scripted\" ><OnCollision limit_type=\"0\" >"
            "<ExecuteScript>Note(x)</ExecuteScript></OnCollision></CollisionListener>");
}

}  // namespace
