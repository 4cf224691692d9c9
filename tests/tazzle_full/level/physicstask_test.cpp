// The physics task's world and step: level completion by the ball, the star
// distance rule, the boundary box and the world box, the update order, the
// overflow popup line, the level drawing and the ball kick.
#include <gtest/gtest.h>

#include "Common/rbSettings.h"
#include "physicstesting.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/level/ccollisionpairtable.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/scripting/cscriptedevents.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/recordingcommand.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle_test {
namespace {

using tazzle::CCollectable;
using tazzle::GetBridge;

// Adds nothing to the fixture but a name for the tests. GoogleTest builds a new fixture for each
// test, so task, world and log start fresh, while library-wide flags and static tables live on and
// must be left clean.
class PhysicsTask : public PhysicsFixture {};

TEST_F(PhysicsTask, BallFallingThroughTheStarCollectsItAndEndsTheLevel) {
  // The y axis points down: the ball starts at -5 and falls towards larger y. The floor's top edge
  // is at 8 - 0.5 = 7.5, below the star at 5, so the ball must pass the star before it lands.
  Box(0.0f, 8.0f, 20.0f, 1.0f, true);
  task->AddTheBall({0.0f, -5.0f});
  task->AddCollectable({0.0f, 5.0f});
  ASSERT_EQ(Impl()->collectables.size(), 1u);
  EXPECT_TRUE(Impl()->collectables[0].sprite.Get() != nullptr);
  EXPECT_FALSE(task->IsLevelComplete());

  // The loop stops at the first update that completes the level; the bound of 300 keeps a ball
  // that misses the star from hanging the test.
  for (int i = 0; i < 300 && !task->IsLevelComplete(); ++i) task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
  // A collected star keeps its entry in the list and only loses its sprite, so index 0 is still
  // valid here.
  const CCollectable& star = Impl()->collectables[0];
  EXPECT_TRUE(star.collected);
  EXPECT_TRUE(star.sprite.Get() == nullptr);
  // It stays done while the star is collected, and the ball lies on the floor.
  for (int i = 0; i < 60; ++i) task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
  // The ball rests with its centre one radius above the floor's top: 8 - 0.5 - 0.75 = 6.75. The
  // tolerance allows for the solver's settling.
  EXPECT_NEAR(task->GetBallPosition().y, 8.0f - 0.5f - 0.75f, 0.1f);
}

TEST_F(PhysicsTask, LevelEndSetByCommandHoldsUntilTheLevelIsCleared) {
  Box(0.0f, 8.0f, 20.0f, 1.0f, true);
  task->AddTheBall({0.0f, -5.0f});
  task->AddCollectable({0.0f, 5.0f});
  // The command outranks the star rule. After 200 updates the star is collected, which would
  // otherwise complete the level, yet it still counts as unfinished.
  task->SetLevelEnd(false);
  for (int i = 0; i < 200; ++i) task->Update(0.016f);
  EXPECT_TRUE(Impl()->collectables[0].collected);
  EXPECT_FALSE(task->IsLevelComplete());

  // A level without stars is never done by itself, but the command ends it.
  task->ClearLevel();
  task->Update(0.016f);
  EXPECT_FALSE(task->IsLevelComplete());
  task->SetLevelEnd(true);
  task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
}

TEST_F(PhysicsTask, StarIsCollectedOnlyWhenCloserThanTheSumOfTheRadii) {
  struct Case {
    float distance;
    bool collected;
  };
  // The radii add up to 1.75 (ball 0.75, star 1), and the comparison is strict. 1.75 has an exact
  // float value, so the first case lies right on the limit and must not collect, while 1.7499
  // must.
  const Case cases[] = {{1.75f, false}, {1.7499f, true}, {0.0f, true}, {3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    task->ClearLevel();
    // Gravity goes off after ClearLevel, not before, because NoGravity changes the world the task
    // holds at that moment and clearing replaces it. Without gravity the ball is still at the
    // placed distance when the stars are checked.
    NoGravity();
    task->AddTheBall({0.0f, 0.0f});
    task->AddCollectable({c.distance, 0.0f});
    task->Update(0.016f);
    EXPECT_EQ(Impl()->collectables[0].collected, c.collected);
    EXPECT_EQ(Impl()->collectables[0].sprite.Get() == nullptr, c.collected);
  }
}

TEST_F(PhysicsTask, UpdateWithZeroElapsedNeverMovesTheWorldNorAdvancesTheEvents) {
  task->AddTheBall({0.0f, -5.0f});
  rbBody* ball = tazzle::FindBallBody(World());
  ASSERT_TRUE(ball != nullptr);
  for (int i = 0; i < 10; ++i) task->Update(0.0f);
  // Compared exactly on purpose: even a single step of gravity would shift the ball off -5.
  EXPECT_EQ(ball->m_position.y, -5.0f);
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 0u);
  // A negative value steps the world, but does not advance the events.
  task->Update(-1.0f);
  EXPECT_GT(ball->m_position.y, -5.0f);
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 0u);
  task->Update(0.016f);
  // One update of 0.016 adds 17 to the time, not the 16 that scaling the argument by 1000 would
  // give. The total also shows that the zero and negative updates before it added nothing.
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 17u);
}

TEST_F(PhysicsTask, BoundaryBoxPutsResettableBodiesBackOrDestroysThemOnceTheLevelIsDone) {
  struct Case {
    float x;
    bool levelDone;
    bool resetWhenDone;
    const char* expected;  // "stays", "reset", "destroyed"
  };
  // The limit itself still counts as inside: 35 stays and 35.001 does not, on either side. Past
  // it, a finished level destroys the body unless the gameplay option asks for a reset even then.
  const Case cases[] = {
      {35.0f, false, false, "stays"},    {35.001f, false, false, "reset"},
      {-35.001f, false, false, "reset"}, {35.001f, true, false, "destroyed"},
      {35.001f, true, true, "reset"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + (c.levelDone ? " done" : "") +
                 (c.resetWhenDone ? " reset-when-done" : ""));
    task->ClearLevel();
    NoGravity();
    Gameplay()->gameResetThingsIfLevelFinished = c.resetWhenDone;
    rbBody* body = Box(c.x, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(body != nullptr);
    tazzle::CResetPose home;
    // The reset pose differs from every start position in the table, so a body that was put back
    // cannot be mistaken for one that never moved.
    home.position.Set(1.0f, 2.0f);
    tazzle::SetResetPose(GetBridge(body), home);
    if (c.levelDone) task->SetLevelEnd(true);
    task->Update(0.016f);
    const std::string expected = c.expected;
    const std::vector<rbBody*> bodies = task->GetBodies();
    // Only the pointer's value is compared, since a destroyed body must not be read. Its position
    // is looked at further down just in the cases that expect it to survive.
    const bool alive = std::find(bodies.begin(), bodies.end(), body) != bodies.end();
    EXPECT_EQ(alive, expected != "destroyed");
    if (expected == "stays") {
      EXPECT_EQ(body->m_position.x, c.x);
    }
    if (expected == "reset") {
      EXPECT_EQ(body->m_position.x, 1.0f);
      EXPECT_EQ(body->m_position.y, 2.0f);
    }
  }
  // A body without a reset record is never touched, however far it is.
  task->ClearLevel();
  NoGravity();
  rbBody* loose = Box(40.0f, 0.0f, 1.0f, 1.0f);
  task->Update(0.016f);
  EXPECT_EQ(loose->m_position.x, 40.0f);
}

TEST_F(PhysicsTask, BallLeavingTheWorldBoxIsLoggedAndTheLevelHasNoBall) {
  // Placed beyond the world box (as a level may place it), the ball is frozen
  // at once and reported by the world at its next step.
  task->AddTheBall({0.0f, 60.0f});
  rbBody* ball = tazzle::FindBallBody(World());
  ASSERT_TRUE(ball != nullptr);
  // A blocked pair naming the ball is entered so that the test can see it leave the table with the
  // body; otherwise the table would keep a pointer to a dead ball.
  tazzle::CCollisionPairTable::Get().Block(ball, World()->GetGroundBody());
  task->Update(0.016f);
  task->Update(0.016f);
  EXPECT_EQ(Lines("Physics broken, kinda. A resetable body passed the boarders and leaked and "
                  "died."),
            1);
  EXPECT_TRUE(tazzle::FindBallBody(World()) == nullptr);
  EXPECT_EQ(tazzle::CCollisionPairTable::Get().GetSize(), 0u);
  // Emptied so that the count of 1 below belongs to this direct call and not to a check made
  // during the updates.
  log.Clear();
  Impl()->RecheckBallPosition();
  EXPECT_EQ(Lines("CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball "
                  "in this level."),
            1);
}

TEST_F(PhysicsTask, RecheckBallPositionReportsSeveralBallsAndIsQuietForOne) {
  task->AddTheBall({0.0f, 0.0f});
  Impl()->RecheckBallPosition();
  EXPECT_EQ(Lines("CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball "
                  "in this level."),
            0);
  // A second call adds another ball instead of moving the first, which is what makes the choice
  // ambiguous.
  task->AddTheBall({3.0f, 0.0f});
  Impl()->RecheckBallPosition();
  EXPECT_EQ(Lines("CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, "
                  "couldn't figure out which to use."),
            1);
}

// A task named "Game" that keeps the lines routed to it.
std::vector<std::string>& RoutedLines() {
  // Static because the task factory creates the probe and the test holds no pointer to it. Nothing
  // empties the list, so the sizes checked are running totals: 1 after the first overflow, 2 after
  // the second.
  static std::vector<std::string> lines;
  return lines;
}

class CGameProbe : public vemo::CTask {
 public:
  void Update() override {}
  bool ExecuteCommand(const std::string& line) override {
    RoutedLines().push_back(line);
    return true;
  }
};

TEST_F(PhysicsTask, PairOverflowOpensOnePopupPerWorldWithTheLineTheConsoleReadsAsQuoted) {
  vemo::CTaskFactory* tasks = vemo::CTaskFactory::GetSingletonPtr();
  // The maker has to be registered before StartTask can find it. "gameprobe" names the kind of
  // task, "Game" the running task that the popup line is addressed to.
  tasks->AddMaker("gameprobe", vemo::CTaskPlugFactory::NewMaker<CGameProbe>());
  ASSERT_TRUE(tasks->StartTask("gameprobe", "Game", 10, nullptr));

  task->AddTheBall({0.0f, 0.0f});
  // The flag is raised by hand, which spares the test from building enough touching bodies to
  // overflow the pairs. It stays up through all five updates, yet only one line may be sent.
  rbSetPairOverflow(true);
  for (int i = 0; i < 5; ++i) task->Update(0.016f);
  ASSERT_EQ(RoutedLines().size(), 1u);
  // Frozen meanwhile: no body may be drawn.
  EXPECT_TRUE(Box(5.0f, 0.0f, 1.0f, 1.0f) == nullptr);

  vemo::testing::CCallRecord record;
  vemo::testing::CRecordingCommand popup(&record, "OpenPopUp", "");
  std::unique_ptr<vemo::CConsole> console(
      vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole());
  console->AddCommand("OpenPopUp", &popup);
  // The line goes through a real console, so the quoting is tested by its reader. The line break,
  // the apostrophe in THERE'S and the semicolons of the third argument must arrive inside their
  // arguments and not split the command.
  console->Execute(RoutedLines()[0]);
  EXPECT_EQ(record.Take(),
            "OpenPopUp['popup_messagebox','LOL_YOU_BROKE_MY\nLOL_THERE'S_TOO_MANY',"
            "'Game::ClosePopUp();Game::Reset();Game::Undo()','LOL_ERROR','']");
  // The command lives on the test's stack, so the console gives up its pointer before either of
  // them goes away.
  console->RemoveCommand("OpenPopUp");

  // A new world clears the flag; a second overflow opens a second popup.
  task->ClearLevel();
  task->Update(0.016f);
  EXPECT_EQ(RoutedLines().size(), 1u);
  rbSetPairOverflow(true);
  task->Update(0.016f);
  task->Update(0.016f);
  EXPECT_EQ(RoutedLines().size(), 2u);
  // The flag belongs to the physics library and not to the task, so it would carry over into
  // whichever test runs next.
  rbSetPairOverflow(false);
}

TEST_F(PhysicsTask, LevelDrawingOfAnEmptyLevelHoldsJustTheTwoCorners) {
  vemo::CSmartPtr<tazzle::CTazzleDrawingDataCollection> drawing = task->CreateLevelDrawingData();
  ASSERT_TRUE(drawing.Get() != nullptr);
  ASSERT_EQ(drawing->Children.size(), 2u);
  // The bounds are computed on request, so this must come before they are read. The two corners
  // alone stretch them over the full 1024 x 768 area.
  drawing->RecalculateBounds();
  EXPECT_EQ(drawing->MinX, 0.0f);
  EXPECT_EQ(drawing->MinY, 0.0f);
  EXPECT_EQ(drawing->MaxX, 1024.0f);
  EXPECT_EQ(drawing->MaxY, 768.0f);
}

TEST_F(PhysicsTask, KickCountsOnlyAgainstTheBallsOwnMotion) {
  struct Case {
    bool asleep;
    float vx;  // the ball's velocity, as L = vx * mass / 0.017
    float kx, spin;
    float force, torque;
  };
  // A sleeping ball takes the whole kick (3 gives 3), one awake but still takes half (3 gives
  // 1.5). A kick of 2 along a motion of 5 adds nothing, but with a spin of 1 the halves count
  // again: force 1, torque 0.5.
  const Case cases[] = {
      {true, 0.0f, 3.0f, 0.0f, 3.0f, 0.0f},  {false, 0.0f, 3.0f, 0.0f, 1.5f, 0.0f},
      {false, 5.0f, 2.0f, 0.0f, 0.0f, 0.0f}, {false, 5.0f, 2.0f, 1.0f, 1.0f, 0.5f},
      {false, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, {false, 0.0f, -3.0f, 0.0f, -1.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kx) + " " + std::to_string(c.vx));
    task->ClearLevel();
    task->AddTheBall({0.0f, 0.0f});
    rbBody* ball = tazzle::FindBallBody(World());
    // The table's value is turned back into a velocity: 5 becomes 5 * 0.017 / mass, which times
    // mass / 0.017 is 5 again whatever the ball weighs.
    ball->m_linearVelocity.Set(c.vx * 0.017f / ball->m_mass, 0.0f);
    if (c.asleep) ball->m_flags |= rbBody::e_sleepFlag;
    task->KickBall({c.kx, 7.0f}, c.spin);
    EXPECT_FLOAT_EQ(ball->m_force.x, c.force);
    // The kick's y of 7 is dropped; only the sideways part reaches the ball.
    EXPECT_EQ(ball->m_force.y, 0.0f);
    EXPECT_FLOAT_EQ(ball->m_torque, c.torque);
    EXPECT_FALSE(ball->IsSleeping());
  }
}

TEST_F(PhysicsTask, ErasingTheFirstOfThreeStarsMovesTheThirdIntoItsPlace) {
  task->AddCollectable({0.0f, 0.0f});
  task->AddCollectable({5.0f, 0.0f});
  task->AddCollectable({10.0f, 0.0f});
  // The last star fills the gap, so [0, 5, 10] becomes [10, 5] and the order is not kept. The
  // moved star's index must be rewritten from 2 to 0 to match its new slot.
  EXPECT_TRUE(Impl()->EraseCollectableAt({0.5f, 0.0f}));
  ASSERT_EQ(Impl()->collectables.size(), 2u);
  EXPECT_EQ(Impl()->collectables[0].position.x, 10.0f);
  EXPECT_EQ(Impl()->collectables[0].index, 0);
  EXPECT_EQ(Impl()->collectables[1].position.x, 5.0f);
  EXPECT_EQ(Impl()->collectables[1].index, 1);
  EXPECT_FALSE(Impl()->EraseCollectableAt({20.0f, 0.0f}));
}

TEST_F(PhysicsTask, QueriesFindBodiesByPointAndName) {
  NoGravity();
  rbBody* box = Box(2.0f, 0.0f, 1.0f, 1.0f, true, true);
  task->AddTheBall({-3.0f, 0.0f});
  // The box covers x from 1.5 to 2.5 and y from -0.5 to 0.5, so this point is inside. The origin,
  // tried next, lies between the box and the ball, which ends at x = -2.25.
  EXPECT_EQ(task->GetBodyAt({2.2f, 0.1f}), box);
  EXPECT_TRUE(task->GetBodyAt({0.0f, 0.0f}) == nullptr);
  EXPECT_EQ(task->FindBodyByName("da_ball"), tazzle::FindBallBody(World()));
  // Names must match in full; a search for part of a name would find the ball here.
  EXPECT_TRUE(task->FindBodyByName("da_bal") == nullptr);
  EXPECT_EQ(BodyCount(), 3);  // the ground body too
}

}  // namespace
}  // namespace tazzle_test

namespace tazzle_test {
namespace {

// A listener that keeps the contacts handed to it.
class CRecordingListener : public tazzle::ICollisionListener {
 public:
  std::string GetType() override { return "recording"; }
  void Reset() override {}
  void OnCollision(rbBody* other, float impactSpeed, const rbVec2& point) override {
    others.push_back(other);
    speeds.push_back(impactSpeed);
    points.push_back(point);
  }
  void Serialize(vemo::CXmlSerializer*) override {}

  // The three lists grow together, so the same index in each describes one contact.
  std::vector<rbBody*> others;
  std::vector<float> speeds;
  std::vector<rbVec2> points;
};

TEST_F(PhysicsTask, ContactsReachTheBodysListenerWithTheImpactSpeedAndPoint) {
  rbBody* floor = Box(0.0f, 5.0f, 20.0f, 1.0f, true);
  rbBody* box = Box(0.0f, 0.0f, 1.0f, 1.0f);
  auto* listener = new CRecordingListener();
  GetBridge(box)->SetCollisionListener(listener);
  // Ends at the first contact, so entry 0 is the landing itself and not a later touch while the
  // box rests.
  for (int i = 0; i < 80 && listener->others.empty(); ++i) task->Update(0.016f);
  ASSERT_FALSE(listener->others.empty());
  EXPECT_EQ(listener->others[0], floor);
  // The box hit the floor after falling about 4 m: some 8 to 9 m/s.
  EXPECT_GT(listener->speeds[0], 7.0f);
  EXPECT_LT(listener->speeds[0], 10.0f);
  // The contact lies on the floor's top edge, 5 - 0.5 = 4.5. The box's underside starts at 0.5,
  // which gives the 4 m fall.
  EXPECT_NEAR(listener->points[0].y, 4.5f, 0.1f);
}

TEST_F(PhysicsTask, ExplosionPushesBodiesAwayFromItsPoint) {
  NoGravity();
  rbBody* left = Box(-1.0f, 0.0f, 1.0f, 1.0f);
  rbBody* right = Box(1.0f, 0.0f, 1.0f, 1.0f, false, true);
  // Removeable like the right box, so its standing still comes from its distance of 10. The left
  // box is not removeable and is pushed all the same, so that setting plays no part.
  rbBody* far = Box(10.0f, 0.0f, 1.0f, 1.0f, false, true);
  task->AddExplosion({0.0f, 0.0f}, 2.0f, 50.0f);
  task->Update(0.016f);
  EXPECT_LT(left->m_linearVelocity.x, 0.0f);
  EXPECT_GT(right->m_linearVelocity.x, 0.0f);
  EXPECT_EQ(far->m_linearVelocity.x, 0.0f);
}

TEST_F(PhysicsTask, ShapeLiftingWatchStaysQuietWithoutDrawnShapesNearTheBall) {
  Box(0.0f, 8.0f, 20.0f, 1.0f, true);
  task->AddTheBall({0.0f, 0.0f});
  for (int i = 0; i < 600; ++i) task->Update(0.016f);
  // The counter runs on across the windows of 60 updates instead of starting again with each one.
  EXPECT_EQ(Impl()->watch.updateCounter, 600);
  EXPECT_EQ(Impl()->watch.liftLevel, 0);
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->drawing_under_the_ball, 0);
}

TEST_F(PhysicsTask, ShapeLiftingWatchResetsTheBallRaisedByShapesDrawnUnderIt) {
  Gameplay()->resetBallIfShapeLifting = true;
  task->AddTheBall({0.0f, 0.0f});
  rbBody* ball = tazzle::FindBallBody(World());
  // The ball rises window after window with many drawings right at it.
  // Windows of 60 updates: after the first the lift level is 1, after the
  // second (24 drawings at the ball) it passes 2 and the ball is put back.
  for (int i = 0; i < 120; ++i) {
    // Recorded at the ball's current place, because the ball keeps rising and drawings left at its
    // start would soon be too far below it to count.
    if (i % 10 == 0)
      Impl()->RecordDrawnObject(0, {task->GetBallPosition().x, task->GetBallPosition().y});
    // Set anew before each update, since gravity would otherwise soon turn the rise into a fall.
    // Negative y is up.
    ball->m_linearVelocity.Set(0.0f, -2.0f);
    task->Update(0.016f);
  }
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->drawing_under_the_ball, 1);
  // An exact comparison works because the last of the 120 updates closes the second window and
  // puts the ball back; one more pass would move it again.
  EXPECT_EQ(ball->m_position.y, 0.0f) << "put back to its start";
  EXPECT_EQ(Impl()->watch.liftLevel, 0);
}

TEST_F(PhysicsTask, EventsScriptsAreReadDecodedAndWrittenEscaped) {
  // Entities of the file are decoded into the script and written back; an
  // element of another name is not an event.
  const std::string text =
      "<Events><OnEvent event=\"event_levelend\"><ExecuteScript>Game::Say(&quot;a &amp; "
      "b&quot;)</ExecuteScript></OnEvent><Other x=\"1\"/></Events>";
  vemo::CXmlNode* read = vemo::XmlParseStringToTree(text);
  ASSERT_TRUE(read != nullptr);
  tazzle::CScriptedEvents* events = task->GetScriptedEvents();
  vemo::XmlRead(read, events);
  ASSERT_EQ(events->GetEventScripts().size(), 1u);
  EXPECT_EQ(events->GetEventScripts().at(tazzle::CScriptedEvents::kEventLevelEnd),
            "Game::Say(\"a & b\")");
  // Written from the events object and not from the tree that was read, so the text shows what was
  // really stored. The test owns both trees and has to delete each of them.
  vemo::CXmlNode* written = vemo::XmlWriteNode(events, "Events");
  EXPECT_EQ(vemo::XmlTreeToString(written, true),
            "<Events><OnEvent event=\"event_levelend\" ><ExecuteScript>Game::Say(&quot;a &amp; "
            "b&quot;)</ExecuteScript></OnEvent></Events>");
  vemo::CXmlNode::DeleteNode(written);
  vemo::CXmlNode::DeleteNode(read);
  // Clearing the level drops the scripts.
  task->ClearLevel();
  written = vemo::XmlWriteNode(events, "Events");
  EXPECT_EQ(written->GetChildCount(), 0);
  vemo::CXmlNode::DeleteNode(written);
}

}  // namespace
}  // namespace tazzle_test
