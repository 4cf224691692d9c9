// The gameplay console on a small level (a ball "da_ball" resting on a
// ground box): the answers it logs for a table of lines, the argument rules
// (truncated level-end values, damping written as text), the timed commands
// on the shared console and their end with their record; the level-script
// console's refusals; the cannon's line, its rest time and its XML; and a
// reload asked for inside a physics step, carried out at the next frame.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "tazzle_full/effects/ccannoncollision.h"
#include "tazzle_full/gameplay/clevelscriptconsole.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/gameplay/ctazzlegameplaycommands.h"
#include "tazzle_full/gameplay/ctazzletaskimpl.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/playback/iplayback.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

namespace {

// The ball has radius 0.75 at y = 0 and the box spans y from 1 to 3, so with y growing downwards
// the ball drops 0.25 and then rests. The star sits at x = 10, out of the ball's reach, so the
// level does not complete before a test asks for it. The two waking tests depend on this geometry.
const char kLevel[] =
    "<Level version=\"1.8.0\"><Collectables><Collectable gfx_file=\"\">"
    "<Position x=\"10\" y=\"0\"/><Radius>1</Radius></Collectable></Collectables>"
    "<World><Bodies>"
    "<Body><Position x=\"0\" y=\"0\"/><Shapes><Shape shape_type=\"0\"><Density>1</Density>"
    "<Radius>0.75</Radius></Shape></Shapes>"
    "<Gfx shape=\"1\"><GameSpecificData>da_ball</GameSpecificData></Gfx></Body>"
    "<Body><Position x=\"0\" y=\"2\"/><Shapes><Shape shape_type=\"2\"><Density>0</Density>"
    "<Vertices><Vertex x=\"-5\" y=\"-1\"/><Vertex x=\"5\" y=\"-1\"/><Vertex x=\"5\" y=\"1\"/>"
    "<Vertex x=\"-5\" y=\"1\"/></Vertices></Shape></Shapes></Body>"
    "</Bodies></World></Level>\n";

// The application's console, as opposed to the gameplay's private one that
// gameplay->ExecuteCommand uses. The timed commands are registered here, and a line reaches the
// gameplay from here through the "Game::" prefix.
vemo::CConsole* Shared() {
  return vemo::CApplicationFactory::GetSingletonPtr()->GetConsole();
}

// Loads and prepares the small level for each test on a clock that moves only when a test advances
// it. Tests drive it at three depths: whole updates through the gameplay, bare physics steps
// through its physics task, or level time through its scripted events.
class GameplayCommandsTest : public ::testing::Test {
 protected:
  // The members are built in the order of their declaration, so the environment, the log recorder
  // and the fake clock are in place before the gameplay is created. Moving gameplay above them
  // would build it without them.
  GameplayCommandsTest() : clock(vemo::testing::InstallFakeClock(10000)) {
    std::filesystem::create_directories("data/levels");
    std::ofstream("data/levels/one.xml") << kLevel;
    gameplay->LoadLevel("data/levels/one.xml");
    gameplay->PrepareLevel();
    // Whatever loading and preparing logged is dropped here, so that a test counts only the lines
    // it caused itself.
    log.Clear();
  }
  ~GameplayCommandsTest() override {
    // The gameplay has to go while the fake clock is still installed. Left to the members' own
    // destruction, it would be deleted after the next line has removed the timer. A test that has
    // already reset it loses nothing, as a second reset does nothing.
    gameplay.reset();
    vemo::SetGlobalTimerImpl(nullptr);
  }

  // Looks the ball up by name on each call instead of keeping a pointer, so the result follows the
  // bodies the physics task holds at that moment.
  rbBody* Ball() { return gameplay->GetPhysicsTask()->FindBodyByName("da_ball"); }
  tazzle::CScriptedEvents* Events() { return gameplay->GetScriptedEvents(); }
  std::vector<std::string> Errors() { return log.OfType(vemo::CLog::MESSAGE_ERROR); }
  std::vector<std::string> Warnings() { return log.OfType(vemo::CLog::MESSAGE_WARNING); }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
  std::unique_ptr<tazzle::CTazzleGameplay> gameplay{new tazzle::CTazzleGameplay};
};

TEST_F(GameplayCommandsTest, LinesGiveTheirAnswersInTheLog) {
  ASSERT_NE(Ball(), nullptr);
  struct Case {
    const char* line;
    const char* logged;  // the error line, or null for none
  };
  // The rows run in turn on one gameplay, so their effects add up: the recording started near the
  // end is stopped by the last row. A leading blank turns "Foo()" from an unknown command into
  // text that is echoed as the result. The two rows with "nobody" show the order of the checks:
  // with 1 the missing body is reported, with "yes" the boolean is refused first.
  const Case kCases[] = {
      {"Foo()", "Unknown command - Foo()"},
      {" Foo()", "Script returned: Foo()"},
      {"RecordingPlay",
       "Script returned: Error - RecordingPlay( filename ) requires at least one parameter."},
      {"PhysicsAddExplosion(1, 2, 3)",
       "Script returned: Error - PhysicsAddExplosion( position.x, position.y, radius, force ) "
       "requires "
       "at least couple of parameters."},
      {"PhysicsAddExplosion(1, 2, 3, \"x\")",
       "Script returned: Error - PhysicsAddExplosion( position.x, position.y, radius, force ) "
       "requires "
       "at least couple of parameters."},
      {"GameSetLevelEnd()",
       "Script returned: Error - GameSetLevelEnd( value ) requires at least one parameter."},
      {"PhysicsSetProperty(nobody, linearVelocity, 1)",
       "Script returned: Error - Couldn't find body with id: nobody"},
      {"PhysicsSetProperty(da_ball, spin, 1)", "Script returned: Error - Unknown property: spin"},
      {"PhysicsSetCollisionBetween(da_ball, nobody, 1)",
       "Script returned: Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) "
       "couldn't "
       "find object with id: nobody"},
      {"PhysicsSetCollisionBetween(da_ball, nobody, \"yes\")",
       "Script returned: Error - PhysicsSetCollisionBetween( object_id1, object_id2, collide ) "
       "collide "
       "wasn't a boolean value"},
      {"PhysicsAddConstantForce(da_ball, 1, 2, 0, 0, 0, \"yes\")",
       "Script returned: Error - PhysicsAddConstantForce( object_id, linear_force.x, "
       "linear_force.y, "
       "angular_force, apply_pos.x, apply_pos.y, is_relative ) is_relative wasn't a boolean value"},
      {"SetTimeout(\"x\")", "Unknown command - SetTimeout(\"x\")"},  // not on the private console
      {"Not(0)", "Script returned: 1"},
      {"MenuOpen(1, 2)", nullptr},
      {"TutorialStart(3)", nullptr},
      {"MovieBarsClose", nullptr},
      {"RecordingStart(mine)", nullptr},
      {"RecordingStop", nullptr},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    log.Clear();
    gameplay->ExecuteCommand(c.line);
    const std::vector<std::string> errors = Errors();
    if (c.logged == nullptr) {
      // The text after << is evaluated only when the expectation fails, so front() is not called
      // on an empty vector.
      EXPECT_TRUE(errors.empty()) << errors.front();
    } else {
      // This stops the test when the count is off, since the next line reads the first element.
      ASSERT_EQ(errors.size(), 1u);
      // Recorded lines keep their line end, which the table leaves out.
      EXPECT_EQ(errors[0], std::string(c.logged) + "\n");
    }
  }
}

TEST_F(GameplayCommandsTest, ValuesAreTruncatedAndTextCountsAsZero) {
  // 0.9 is cut to 0 and leaves the level running, while -1 is not zero and so counts as true. The
  // order matters: the first check needs a level that has not been completed yet.
  gameplay->ExecuteCommand("GameSetLevelEnd(0.9)");
  EXPECT_FALSE(gameplay->GetPhysicsTask()->IsLevelComplete());
  gameplay->ExecuteCommand("GameSetLevelEnd(-1)");
  EXPECT_TRUE(gameplay->GetPhysicsTask()->IsLevelComplete());

  gameplay->ExecuteCommand("PhysicsSetProperty(da_ball, linearDamping, \"much\")");
  gameplay->ExecuteCommand("PhysicsSetProperty(da_ball, angularDamping, 0.25)");
  gameplay->ExecuteCommand("PhysicsSetProperty(da_ball, linearVelocity, 3, -2)");
  // The body stores one minus the damping given. The text "much" counts as 0 and gives 1 - 0 = 1,
  // and 0.25 gives 1 - 0.25 = 0.75.
  EXPECT_FLOAT_EQ(Ball()->m_linearDamping, 1.0f);
  EXPECT_FLOAT_EQ(Ball()->m_angularDamping, 0.75f);
  EXPECT_FLOAT_EQ(Ball()->m_linearVelocity.x, 3.0f);
  EXPECT_FLOAT_EQ(Ball()->m_linearVelocity.y, -2.0f);
  // The x velocity was 3 just before, so reading 0 shows that the text was written as zero and not
  // skipped.
  gameplay->ExecuteCommand("PhysicsSetProperty(da_ball, linearVelocity, \"fast\")");
  EXPECT_FLOAT_EQ(Ball()->m_linearVelocity.x, 0.0f);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GameplayCommandsTest, AConstantForceWakesTheRestingBodyItPushes) {
  tazzle::CPhysicsTask* physics = gameplay->GetPhysicsTask();
  // Steps the physics directly, without the gameplay's clock, and stops as soon as the ball
  // sleeps. The limit of 120 steps of 17 ms, about two seconds, keeps a ball that never settles
  // from hanging the test.
  for (int i = 0; i < 120 && !Ball()->IsSleeping(); ++i)
    physics->Update(tazzle::CTazzleGameplay::kStepSeconds);
  // Without a sleeping ball the checks below would pass even if the command woke nothing.
  ASSERT_TRUE(Ball()->IsSleeping()) << "the ball comes to rest on the ground";
  const float restingY = Ball()->m_position.y;

  // Upwards (y grows downwards), several times the ball's weight.
  gameplay->ExecuteCommand("PhysicsAddConstantForce(da_ball, 0, -100, 0, 0, 0, 0)");
  EXPECT_TRUE(Errors().empty());
  for (int i = 0; i < 5; ++i) physics->Update(tazzle::CTazzleGameplay::kStepSeconds);
  EXPECT_FALSE(Ball()->IsSleeping());
  EXPECT_LT(Ball()->m_position.y, restingY - 0.05f);
}

TEST_F(GameplayCommandsTest, ASetVelocityWakesTheRestingBodyItChanges) {
  tazzle::CPhysicsTask* physics = gameplay->GetPhysicsTask();
  for (int i = 0; i < 120 && !Ball()->IsSleeping(); ++i)
    physics->Update(tazzle::CTazzleGameplay::kStepSeconds);
  ASSERT_TRUE(Ball()->IsSleeping()) << "the ball comes to rest on the ground";
  const float restingY = Ball()->m_position.y;

  // Upwards (y grows downwards).
  gameplay->ExecuteCommand("PhysicsSetProperty(da_ball, linearVelocity, 0, -7)");
  EXPECT_TRUE(Errors().empty());
  // Five steps are 85 ms, in which a speed of 7 covers about 0.6 units before gravity slows it.
  // The limit of 0.05 below leaves room for that and still rules out the jitter of a resting ball.
  for (int i = 0; i < 5; ++i) physics->Update(tazzle::CTazzleGameplay::kStepSeconds);
  EXPECT_FALSE(Ball()->IsSleeping());
  EXPECT_LT(Ball()->m_position.y, restingY - 0.05f);
}

TEST_F(GameplayCommandsTest, TimedLinesRunNowOrAtTheirUpdate) {
  // Every spelling reaches the one command of the shared console.
  vemo::CConsoleCommand* command = Shared()->GetCommand("SetTimeout");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(Shared()->GetCommand("SetTimeOut"), command);
  EXPECT_EQ(Shared()->GetCommand("SETTIMEOUT"), command);

  // An unfinished line: each use appends the value and the closing bracket. The value differs each
  // time, so the ball's angular velocity tells which timed line ran last.
  const std::string spin = "Game::PhysicsSetProperty(da_ball, angularVelocity, ";
  // A delay of zero or less runs the line inside Execute itself, so the velocity is checked
  // without any update in between.
  Shared()->Execute("SetTimeOut( \"" + spin + "7)\", 0)");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 7.0f);
  Shared()->Execute("SETTIMEOUT( \"" + spin + "-5)\", -5)");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, -5.0f);

  // Half a millisecond is still above zero, so the line is queued and the velocity stays at -5. It
  // is nevertheless due at an update that adds no time.
  Shared()->Execute("SetTimeout( \"" + spin + "2)\", 0.5)");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, -5.0f);
  EXPECT_EQ(Events()->GetTimedCommandCount(), 1);
  Events()->Update(0);
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 2.0f);

  // Due order, a passed level time, and ClearTimed.
  Shared()->Execute("SetTimeout( \"" + spin + "30)\", 30)");
  Shared()->Execute("SetTimeout( \"" + spin + "20)\", 20)");
  // Level time becomes 25: the line for 20 runs although it was queued second, and the one for 30
  // stays.
  Events()->Update(25);
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 20.0f);
  // SetTimeAt takes a level time, not a delay. The count of 1 below is the line for 30 alone, so a
  // time already passed adds nothing to the queue.
  Shared()->Execute("SetTimeAt( \"" + spin + "1)\", 10)");  // level time 25 has passed 10
  EXPECT_EQ(Events()->GetTimedCommandCount(), 1);
  Shared()->Execute("ClearTimed()");
  EXPECT_EQ(Events()->GetTimedCommandCount(), 0);

  log.Clear();
  Shared()->Execute("SetTimeout(\"x\")");
  // The types of the arguments are checked as well as their number: a number for the script, or
  // text for the time, gets the same message. It comes back as the result of Execute, and its
  // spelling has to match exactly.
  EXPECT_EQ(Shared()->Execute("SetTimeout(3, 4)"),
            "Error: SetTimeout( script, time ) requires atleast two parameter.");
  EXPECT_EQ(Shared()->Execute("SetTimeAt(\"x\", \"y\")"),
            "Error: SetTimeAt( script, time ) requires atleast two parameter.");
}

TEST_F(GameplayCommandsTest, ParticleEffectsPlayFromLevelLines) {
  tazzle::CParticleSystem* particles = Events()->GetParticleSystem();
  tazzle::CTazzleGameplayCommands::RunLevelScript(
      "Game::PlayParticleEffect(260, 260, \"explosion\")");
  // No update runs between the two effects, so no particle can expire meanwhile and a higher count
  // must come from the second line. That line gives the effect's name without quotes.
  const int quoted = particles->GetLiveCount();
  EXPECT_GT(quoted, 0);
  tazzle::CTazzleGameplayCommands::RunLevelScript("Game::PlayParticleEffect(260, 260, explosion)");
  EXPECT_GT(particles->GetLiveCount(), quoted);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(GameplayCommandsTest, TheTimedCommandsLeaveTheSharedConsoleWithTheirRecord) {
  ASSERT_NE(Shared()->GetCommand("SetTimeout"), nullptr);
  // Destroying the gameplay must take its commands off the shared console, which lives on. A
  // command left behind would refer to a deleted object.
  gameplay.reset();
  EXPECT_EQ(Shared()->GetCommand("SetTimeout"), nullptr);
  EXPECT_EQ(Shared()->GetCommand("SetTimeAt"), nullptr);
  EXPECT_EQ(Shared()->GetCommand("ClearTimed"), nullptr);
  // With the command gone the console hands the line back unchanged, which is how it answers text
  // it does not know.
  EXPECT_EQ(Shared()->Execute("SetTimeout(\"Game::PhysicsRemoveAllBodies()\", 5)"),
            "SetTimeout(\"Game::PhysicsRemoveAllBodies()\", 5)");
  log.Clear();
  // RunLevelScript is static and can still be called with no gameplay alive. It then refuses the
  // line with a warning.
  tazzle::CTazzleGameplayCommands::RunLevelScript("PhysicsRemoveAllBodies()");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Level script refused: PhysicsRemoveAllBodies()\n");
}

TEST_F(GameplayCommandsTest, TheLevelScriptConsoleRefusesAllButLevelCommands) {
  // Besides whole lines that are refused, the table hides an assignment and a call to another
  // console inside the arguments of PhysicsAddExplosion. That command is accepted further down, so
  // the arguments must be what gets these two rows refused.
  const char* const kRefused[] = {
      "load(x.txt)",
      "quit",
      "starttask(gfx, G)",
      "Game::StartSubTask(Menu)",
      "Game::ApplyGameOptions()",
      "gameplay_ball_kick = 0",
      "Game::PhysicsAddExplosion(x = 1, 0, 3, 10)",
      "Window::Resize(1, 1)",
      "Game::DebugLoadShape(data/x.xml)",
      "Game::RecordingStart()",
      "Game::Reset()",
      "Game::PhysicsAddExplosion(Window::Resize(1, 1), 0, 3, 10)",
  };
  const rbVec2 before = Ball()->m_linearVelocity;
  for (const char* line : kRefused) {
    SCOPED_TRACE(line);
    log.Clear();
    tazzle::CTazzleGameplayCommands::RunLevelScript(line);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], std::string("Level script refused: ") + line + "\n");
    // A refusal is a warning only. An error here would mean that the line had got as far as being
    // executed.
    EXPECT_TRUE(Errors().empty());
  }
  EXPECT_EQ(Ball()->m_linearVelocity.x, before.x);
  EXPECT_EQ(Ball()->m_linearVelocity.y, before.y);
  // The level's text reaches the log with its control characters written out.
  log.Clear();
  // Each control byte becomes four visible characters, \x01 and \x1b. In the literal a hex escape
  // runs on over all hex digits that follow, so the character after it must not be one: "i" and
  // "[" end it here.
  tazzle::CTazzleGameplayCommands::RunLevelScript("qu\x01it\x1b[2J");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Level script refused: qu\\x01it\\x1b[2J\n");

  // A refused statement does not stop the ones after it; an accepted call acts.
  log.Clear();
  tazzle::CTazzleGameplayCommands::RunLevelScript(
      "quit; Game::PhysicsAddExplosion(0, 0, 3, 10); PhysicsSetProperty(da_ball, angularVelocity, "
      "4)");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Level script refused: quit\n");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 4.0f);
  // The explosion changes the velocity only when the physics steps. The first update runs with no
  // time added, then 40 ms give room for two steps of 17 ms.
  gameplay->Update();
  clock->Advance(40);
  gameplay->Update();
  EXPECT_GT(std::abs(Ball()->m_linearVelocity.y), 0.01f);

  // A line a level script runs at once through "SetTimeout" is checked too.
  log.Clear();
  // The outer call is accepted, and with a delay of 0 its quoted text runs before RunLevelScript
  // returns. The warning names only the inner "x = 1", so the inner text is split and checked
  // statement by statement.
  tazzle::CTazzleGameplayCommands::RunLevelScript(
      "Game::SetTimeout(\"x = 1; PhysicsSetProperty(da_ball, angularVelocity, 3)\", 0)");
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Level script refused: x = 1\n");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 3.0f);

  // A timed line is level data: it runs on the level-script console.
  log.Clear();
  Events()->AddTimedCommand(
      "Game::RecordingStop(); Game::PhysicsSetProperty(da_ball, angularVelocity, 9)", 0);
  Events()->Update(0);
  ASSERT_EQ(Warnings().size(), 1u);
  EXPECT_EQ(Warnings()[0], "Level script refused: Game::RecordingStop()\n");
  EXPECT_FLOAT_EQ(Ball()->m_angularVelocity, 9.0f);
}

// Every script line under a node: the contents of the elements below it.
void CollectScripts(const vemo::CXmlNode* node, std::vector<std::string>* lines) {
  // A child's own text is added before that of its descendants, which keeps the lines in document
  // order. Elements without text of their own add nothing.
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = node->GetChild(i);
    if (!child->GetContent().empty()) lines->push_back(child->GetContent());
    CollectScripts(child, lines);
  }
}

// Walks the whole tree, appending the text below each "Events" element to lines and each
// "CollisionListener" to cannons, whatever its type attribute says. The collected nodes still
// belong to the tree, so the caller must finish with them before deleting it. Events nested in
// Events would be listed twice, which does no harm to a check for acceptance.
void FindScripts(const vemo::CXmlNode* node, std::vector<std::string>* lines,
                 std::vector<const vemo::CXmlNode*>* cannons) {
  for (int i = 0; i < node->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = node->GetChild(i);
    if (child->GetName() == "Events") CollectScripts(child, lines);
    if (child->GetName() == "CollisionListener") cannons->push_back(child);
    FindScripts(child, lines, cannons);
  }
}

// The script a cannon read from `element` queues when it fires on `body`:
// the quoted part of its "SetTimeOut" line.
std::string CannonScript(const vemo::CXmlNode* element, rbBody* body) {
  tazzle::CCannonCollision cannon;
  // The serializer wants a mutable node even in read mode, hence the cast.
  vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, const_cast<vemo::CXmlNode*>(element));
  cannon.Serialize(&reader);
  // MakeLine works out the explosion's place from the body's position and rotation, so the body
  // has to be set first.
  cannon.SetBody(body);
  const std::string line = cannon.MakeLine();
  const std::string::size_type open = line.find('"');
  const std::string::size_type close = line.rfind('"');
  // With no quote, or a single one where both searches find the same place, the whole line is
  // returned. The caller then checks and prints that text instead of an empty piece.
  if (open == std::string::npos || close <= open) return line;
  return line.substr(open + 1, close - open - 1);
}

TEST_F(GameplayCommandsTest, ShippedLevelScriptsPassTheLevelScriptConsole) {
  // Every line a shipped level holds for the level-script console: the lines
  // of its "Events" and the line each of its cannons queues.
  tazzle::CTazzleGameplayCommands record(gameplay.get());
  auto* console = static_cast<tazzle::CLevelScriptConsole*>(record.GetLevelScriptConsole());
  int levels = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TAZZLE_SHIPPED_LEVELS_DIR)) {
    if (entry.path().extension() != ".xml") continue;
    SCOPED_TRACE(entry.path().string());
    ++levels;
    vemo::CXmlNode* root = vemo::XmlParseFileToTree(entry.path().string());
    ASSERT_NE(root, nullptr);
    std::vector<std::string> lines;
    std::vector<const vemo::CXmlNode*> cannons;
    FindScripts(root, &lines, &cannons);
    // The cannons point into the tree, so their lines are made before the tree is deleted. The
    // lines themselves are copies and outlive it. The fixture's ball serves as the body, since
    // only the form of the line matters here.
    for (const vemo::CXmlNode* cannon : cannons) lines.push_back(CannonScript(cannon, Ball()));
    vemo::CXmlNode::DeleteNode(root);
    for (const std::string& line : lines) EXPECT_TRUE(console->IsAccepted(line)) << line;
  }
  // An empty directory would otherwise let the test pass without checking a single line.
  EXPECT_GT(levels, 0) << "no level in " << TAZZLE_SHIPPED_LEVELS_DIR;
  // The form every cannon queues, from a cannon read as levels hold it.
  vemo::CXmlNode* element = vemo::XmlParseStringToTree(
      "<CollisionListener type=\"cannon\"><RelativePosition x=\"0\" y=\"-1.5\"/>"
      "<ExplosionRadius>4</ExplosionRadius><ExplosionForce>40</ExplosionForce>"
      "<ExplosionTime>300</ExplosionTime></CollisionListener>");
  ASSERT_NE(element, nullptr);
  const std::string script = CannonScript(element, Ball());
  vemo::CXmlNode::DeleteNode(element);
  EXPECT_EQ(script.rfind("Game::PhysicsAddExplosion(", 0), 0u) << script;
  EXPECT_TRUE(console->IsAccepted(script)) << script;
}

// A playback that asks the game for a reset from inside its own Tick and counts how often it is
// told to start over. Comparing the two counters after each frame shows whether the reload was put
// off.
class CFakePlayback : public tazzle::IPlayback {
 public:
  explicit CFakePlayback(tazzle::CTazzleTask::CTazzleTaskImpl* game) : m_game(game) {}
  bool IsRecorder() override { return false; }
  std::string GetName() override { return "fake"; }
  vemo::CXmlNode* GetLevelXml() override { return nullptr; }
  void BeginLevel(const std::string&) override {}
  void SetMouseController(tazzle::CMouseController*) override {}
  void Tick() override {
    // As a solution player does: the reload arrives inside the step.
    if (resetAsked++ == 0) m_game->ExecuteCommand("Reset()");
  }
  void Restart() override { ++restarts; }
  void OnLevelCompleted(tazzle::CPhysicsTask*) override {}
  void OnLevelLoad() override { ++restarts; }

  // Shared by all instances, so the count survives the playback object and must be set to zero
  // before it is used.
  static int restarts;
  int resetAsked = 0;

 private:
  tazzle::CTazzleTask::CTazzleTaskImpl* m_game;
};
int CFakePlayback::restarts = 0;

TEST(GameTaskReloadTest, AResetInsideAStepWaitsForTheNextFrame) {
  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock = vemo::testing::InstallFakeClock(10000);
  std::filesystem::create_directories("data/levels");
  std::ofstream("data/levels/one.xml") << kLevel;
  std::ofstream("data/level_list.xml") << "<LevelList version=\"2\"><Level position=\"1\" "
                                          "filename=\"data/levels/one.xml\"/></LevelList>\n";
  {
    // The inner block ends the game's life before the fader is run down and the global level list
    // and timer are taken away.
    std::unique_ptr<tazzle::CTazzleTask::CTazzleTaskImpl> game(
        new tazzle::CTazzleTask::CTazzleTaskImpl("data/levels/one.xml"));
    // One frame in the order the test needs: the time moves first, then the fake threads run, then
    // the game sees both.
    auto frame = [&](unsigned int ms) {
      clock->Advance(ms);
      vemo::CFakeThread::UpdateAll(0);
      game->Update();
    };
    for (int i = 0; i < 5; ++i) frame(20);
    tazzle::CPhysicsTask* before = game->GetPhysicsTask();
    auto* playback = new CFakePlayback(game.get());
    game->SetPlayback(playback);
    // Set to zero after SetPlayback, so that a restart counted while the playback is attached is
    // not taken for the reload.
    CFakePlayback::restarts = 0;
    // 20 ms are more than one 17 ms step, so at least one Tick happens in this frame.
    frame(20);  // the step asks for the reset
    EXPECT_GE(playback->resetAsked, 1);
    EXPECT_EQ(CFakePlayback::restarts, 0);
    frame(20);  // carried out before this frame's steps
    EXPECT_GE(CFakePlayback::restarts, 1);
    // The reload refills the same physics task, so a pointer to it stays good; the ball is looked
    // up again.
    EXPECT_EQ(game->GetPhysicsTask(), before);
    ASSERT_NE(game->GetPhysicsTask()->FindBodyByName("da_ball"), nullptr);
    for (int i = 0; i < 5; ++i) frame(20);
  }
  // The fader may still be running and would reach into the next test. At most 1000 rounds of 8
  // ms, eight seconds of fake time, are spent on it, so a fader that never ends cannot hang the
  // run.
  for (int i = 0; i < 1000 && tazzle::IsBlackFaderRunning(); ++i) {
    clock->Advance(8);
    vemo::CFakeThread::UpdateAll(0);
  }
  tazzle::CTazzleLevelList::SetSingletonPtr(nullptr);
  vemo::SetGlobalTimerImpl(nullptr);
}

// Adds nothing to the fixture; it only groups the cannon tests under their own name.
class CannonTest : public GameplayCommandsTest {};

TEST_F(CannonTest, TheLineIsExactAndFiresOncePerTimePlusASecond) {
  tazzle::CCannonCollision cannon;
  cannon.relativePosition = vemo::CVector2<float>(1.0f, 0.0f);
  cannon.explosionRadius = 3.5f;
  cannon.explosionForce = 100.0f;
  cannon.explosionTime = 500;
  cannon.OnCollision(nullptr, 1.0f, rbVec2(0.0f, 0.0f));  // no body: nothing
  EXPECT_EQ(Events()->GetTimedCommandCount(), 0);

  rbBody* ball = Ball();
  ball->m_position = rbVec2(2.0f, -1.0f);
  // A quarter turn carries the offset (1, 0) to (0, 1), so the explosion lies at (2, -1) + (0, 1)
  // = (2, 0). With the rotation back at 0 it is (3, -1). The second line changes without another
  // SetBody, so the body is read each time a line is made.
  ball->m_rotation = 1.5707963f;
  cannon.SetBody(ball);
  EXPECT_EQ(cannon.MakeLine(), "SetTimeOut( \"Game::PhysicsAddExplosion(2, 0, 3.5, 100)\", 500);");
  ball->m_rotation = 0.0f;
  cannon.explosionRadius = 1.0f / 3.0f;
  EXPECT_EQ(cannon.MakeLine(),
            "SetTimeOut( \"Game::PhysicsAddExplosion(3, -1, 0.333333, 100)\", 500);");

  struct Touch {
    unsigned int advance;
    int queued;
  };
  // Up to 1500 ms after the last firing (0 at first) nothing happens.
  const Touch kTouches[] = {{1500, 0}, {1, 1}, {1000, 1}, {500, 1}, {1, 2}, {1501, 3}};
  // The wait is the explosion time plus a second, 500 + 1000 = 1500 ms, and has to be exceeded.
  // After the firing at 1501, the touches at 1000 and 1500 ms are too early and the one at 1501
  // fires again. The events are not updated in this loop, so the queue only grows.
  for (const Touch& t : kTouches) {
    clock->Advance(t.advance);
    cannon.OnCollision(nullptr, 1.0f, rbVec2(0.0f, 0.0f));
    EXPECT_EQ(Events()->GetTimedCommandCount(), t.queued) << t.advance;
  }

  // Values that are not finite never fire.
  cannon.explosionForce = std::numeric_limits<float>::infinity();
  // Far more than the 1500 ms wait, so only the infinite force can be holding the cannon back.
  clock->Advance(5000);
  cannon.OnCollision(nullptr, 1.0f, rbVec2(0.0f, 0.0f));
  EXPECT_EQ(Events()->GetTimedCommandCount(), 3);
}

// Numbers the stream would write with an exponent go into the line in fixed
// notation, so the console reads them as numbers and the explosion happens.
TEST_F(CannonTest, HugeForcesAndTinyOffsetsStillFire) {
  tazzle::CCannonCollision cannon;
  cannon.relativePosition = vemo::CVector2<float>(2e-05f, -1.5f);
  cannon.explosionRadius = 3.0f;
  cannon.explosionForce = 2000000.0f;
  cannon.explosionTime = 0;
  rbBody* ball = Ball();
  ball->m_position = rbVec2(0.0f, 0.0f);
  ball->m_rotation = 0.0f;
  // Cleared so that the force measured at the end comes from the explosion alone. It is read
  // before any physics step.
  ball->m_force.SetZero();
  cannon.SetBody(ball);
  const std::string line = cannon.MakeLine();
  EXPECT_EQ(line, "SetTimeOut( \"Game::PhysicsAddExplosion(0.00002, -1.5, 3, 2000000)\", 0);");
  // Cuts out the bare call, from the command's name up to the last quote. The "Game::" prefix and
  // the timer around it are left off because the line goes straight to the gameplay's own console.
  const std::string script = line.substr(line.find("PhysicsAddExplosion"),
                                         line.rfind('"') - line.find("PhysicsAddExplosion"));
  gameplay->ExecuteCommand(script);
  EXPECT_TRUE(Errors().empty()) << Errors().front();
  EXPECT_GT(ball->m_force.Length(), 1000.0f);

  // Six significant digits are kept and trailing zeros after the point dropped: 1234567 rounds to
  // 1234570, and -1.23456e-7 keeps all its digits behind six zeros. Negative zero keeps its sign.
  const struct {
    double value;
    const char* text;
  } cases[] = {{2e6, "2000000"},      {1234567.0, "1234570"},  {2e-05, "0.00002"},
               {-1.23456e-7, "-0.000000123456"}, {0.333333333, "0.333333"}, {1.5, "1.5"},
               {100000.0, "100000"},  {0.0001, "0.0001"},      {-0.0, "-0"}};
  for (const auto& c : cases) EXPECT_EQ(tazzle::FormatConsoleNumber(c.value), c.text) << c.value;
}

TEST_F(CannonTest, ReadFromALevelItWritesBackTheSameChildren) {
  const char kElement[] =
      "<CollisionListener type=\"cannon\"><RelativePosition x=\"0.5\" y=\"-1.25\"/>"
      "<ExplosionRadius>4</ExplosionRadius><ExplosionForce>250.5</ExplosionForce>"
      "<ExplosionTime>750</ExplosionTime></CollisionListener>";
  vemo::CXmlNode* in = vemo::XmlParseStringToTree(kElement);
  ASSERT_NE(in, nullptr);
  std::unique_ptr<tazzle::ICollisionListener> listener(
      tazzle::ICollisionListener::CreateNew("cannon"));
  ASSERT_NE(listener, nullptr);
  EXPECT_EQ(listener->GetType(), "cannon");
  vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, in);
  listener->Serialize(&reader);
  // The cast is unchecked; the type compared above is what justifies it.
  auto* cannon = static_cast<tazzle::CCannonCollision*>(listener.get());
  EXPECT_FLOAT_EQ(cannon->relativePosition.y, -1.25f);
  EXPECT_FLOAT_EQ(cannon->explosionForce, 250.5f);
  EXPECT_EQ(cannon->explosionTime, 750u);

  vemo::CXmlNode* out = vemo::CXmlNode::CreateNode();
  out->SetName("CollisionListener");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, out);
  listener->Serialize(&writer);
  // Comparing the trees as text makes the order of the children and the way numbers are written
  // count, not just the values.
  EXPECT_EQ(vemo::XmlTreeToString(out, true), vemo::XmlTreeToString(in, true));
  vemo::CXmlNode::DeleteNode(in);
  vemo::CXmlNode::DeleteNode(out);

  // Only a radius: the rest stays 0.
  vemo::CXmlNode* partial = vemo::XmlParseStringToTree(
      "<CollisionListener "
      "type=\"cannon\"><ExplosionRadius>2</ExplosionRadius></CollisionListener>");
  // A new cannon, so the zeros below are its own starting values and not something left from the
  // element read before.
  tazzle::CCannonCollision fresh;
  vemo::CXmlSerializer partialReader(vemo::CXmlSerializer::kRead, partial);
  fresh.Serialize(&partialReader);
  EXPECT_FLOAT_EQ(fresh.explosionRadius, 2.0f);
  EXPECT_FLOAT_EQ(fresh.explosionForce, 0.0f);
  EXPECT_EQ(fresh.explosionTime, 0u);
  vemo::CXmlNode::DeleteNode(partial);
}

}  // namespace
