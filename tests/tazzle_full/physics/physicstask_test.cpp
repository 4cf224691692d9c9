// The physics task's world and step: level completion by the ball, the star
// distance rule, the boundary box and the world box, the update order, the
// overflow popup line, the level drawing and the ball kick.
#include <gtest/gtest.h>

#include "Common/rbSettings.h"
#include "physicstesting.h"
#include "tazzle_full/ccollisionpairtable.h"
#include "tazzle_full/cscriptedevents.h"
#include "tazzle_full/ctazzledrawingdata.h"
#include "tazzle_full/physicsgeometry.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/recordingcommand.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"

namespace tazzle_test {
namespace {

using tazzle::CCollectable;
using tazzle::GetBridge;

// Builds small worlds on the fixture's task, steps them with Update and checks the bodies, the
// stars, the log and the command lines that come out. Public calls set a scene up, while Impl(),
// World() and Gameplay() reach the state behind them. The table tests run their cases on one task
// and start each with ClearLevel. That call gives a new world, so NoGravity, the bodies and the
// ball must be set up again after it, and body pointers from the previous case must not be used.
class PhysicsTask : public PhysicsFixture {};

TEST_F(PhysicsTask, BallFallingThroughTheStarCollectsItAndEndsTheLevel) {
  // y grows downwards: the ball starts at -5, meets the star at 5 and lands on this fixed floor at
  // 8.
  Box(0.0f, 8.0f, 20.0f, 1.0f, true);
  task->AddTheBall({0.0f, -5.0f});
  task->AddCollectable({0.0f, 5.0f});
  ASSERT_EQ(Impl()->collectables.size(), 1u);
  EXPECT_TRUE(Impl()->collectables[0].sprite.Get() != nullptr);
  EXPECT_FALSE(task->IsLevelComplete());

  // At most 300 steps, so a level that never completes fails the next check instead of hanging the
  // test.
  for (int i = 0; i < 300 && !task->IsLevelComplete(); ++i) task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
  const CCollectable& star = Impl()->collectables[0];
  EXPECT_TRUE(star.collected);
  EXPECT_TRUE(star.sprite.Get() == nullptr);
  // It stays done while the star is collected, and the ball lies on the floor.
  for (int i = 0; i < 60; ++i) task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
  // The resting centre is 6.75: the floor's centre 8, less half its height, less the ball's radius
  // 0.75.
  EXPECT_NEAR(task->GetBallPosition().y, 8.0f - 0.5f - 0.75f, 0.1f);
}

TEST_F(PhysicsTask, LevelEndSetByCommandHoldsUntilTheLevelIsCleared) {
  Box(0.0f, 8.0f, 20.0f, 1.0f, true);
  task->AddTheBall({0.0f, -5.0f});
  task->AddCollectable({0.0f, 5.0f});
  // Given before the ball reaches the star, so the command must outweigh the collection that
  // follows during the 200 steps.
  task->SetLevelEnd(false);
  for (int i = 0; i < 200; ++i) task->Update(0.016f);
  EXPECT_TRUE(Impl()->collectables[0].collected);
  EXPECT_FALSE(task->IsLevelComplete());

  // A level without stars is never done by itself, but the command ends it.
  task->ClearLevel();
  task->Update(0.016f);
  EXPECT_FALSE(task->IsLevelComplete());
  // The flag is checked after another Update, which shows that a step does not work the result out
  // afresh from the missing stars.
  task->SetLevelEnd(true);
  task->Update(0.016f);
  EXPECT_TRUE(task->IsLevelComplete());
}

TEST_F(PhysicsTask, StarIsCollectedOnlyWhenCloserThanTheSumOfTheRadii) {
  struct Case {
    float distance;
    bool collected;
  };
  // The radii add up to 1.75, and the comparison is strict: exactly 1.75 misses and 1.7499
  // collects. A float holds 1.75 exactly, so rounding does not blur the edge case.
  const Case cases[] = {{1.75f, false}, {1.7499f, true}, {0.0f, true}, {3.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    task->ClearLevel();
    // Without gravity the ball stays at the origin during the step, so the star's x is the
    // distance tested.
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
  EXPECT_EQ(ball->m_position.y, -5.0f);
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 0);
  // A negative value steps the world, but does not advance the events.
  task->Update(-1.0f);
  EXPECT_GT(ball->m_position.y, -5.0f);
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 0);
  task->Update(0.016f);
  // One step of 0.016 counts as 17, not 16. As this is the total, it also shows that the eleven
  // updates before it added nothing.
  EXPECT_EQ(task->GetScriptedEvents()->GetLevelStats()->time, 17);
}

TEST_F(PhysicsTask, BoundaryBoxPutsResettableBodiesBackOrDestroysThemOnceTheLevelIsDone) {
  struct Case {
    float x;
    bool levelDone;
    bool resetWhenDone;
    const char* expected;  // "stays", "reset", "destroyed"
  };
  // The limit itself is still inside: 35 stays and 35.001 is out, on the left side too. Once the
  // level is done, being out destroys the body unless gameResetThingsIfLevelFinished is set.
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
    // Written in every case, so the value of the case before cannot carry over.
    Gameplay()->gameResetThingsIfLevelFinished = c.resetWhenDone;
    rbBody* body = Box(c.x, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(body != nullptr);
    tazzle::CResetPose home;
    // No case starts at (1, 2), so a body found there can only have been reset.
    home.position.Set(1.0f, 2.0f);
    tazzle::SetResetPose(GetBridge(body), home);
    if (c.levelDone) task->SetLevelEnd(true);
    task->Update(0.016f);
    const std::string expected = c.expected;
    const std::vector<rbBody*> bodies = task->GetBodies();
    // Looks for the address only. A destroyed body must not be read, so its position is checked
    // just in the cases where it survives.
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
  task->AddTheBall({0.0f, 48.0f});
  rbBody* ball = tazzle::FindBallBody(World());
  ASSERT_TRUE(ball != nullptr);
  // Gives the pair table an entry that names the ball, so the size of 0 below shows that the entry
  // goes when the body does.
  tazzle::CCollisionPairTable::Get().Block(ball, World()->GetGroundBody());
  // From 48, this speed carries the ball out of the world within the two steps below.
  ball->m_linearVelocity.Set(0.0f, 400.0f);
  task->Update(0.016f);
  task->Update(0.016f);
  EXPECT_EQ(Lines("Physics broken, kinda. A resetable body passed the boarders and leaked and "
                  "died."),
            1);
  EXPECT_TRUE(tazzle::FindBallBody(World()) == nullptr);
  EXPECT_EQ(tazzle::CCollisionPairTable::Get().GetSize(), 0u);
  // Drops the lines of the two steps, so the count below covers the direct call alone.
  log.Clear();
  Impl()->RecheckBallPosition();
  EXPECT_EQ(Lines("CPhysicsTask::RecheckBallPosition() - couldn't find any reference to the ball "
                  "in this level."),
            1);
}

TEST_F(PhysicsTask, RecheckBallPositionReportsSeveralBallsAndIsQuietForOne) {
  task->AddTheBall({0.0f, 0.0f});
  Impl()->RecheckBallPosition();
  EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
  task->AddTheBall({3.0f, 0.0f});
  Impl()->RecheckBallPosition();
  EXPECT_EQ(Lines("CPhysicsTask::RecheckBallPosition() - found multiple balls in this level, "
                  "couldn't figure out which to use."),
            1);
}

// A task named "Game" that keeps the lines routed to it.
std::vector<std::string>& RoutedLines() {
  // The factory makes the probe, so the test holds no pointer to it and reads the lines from here.
  // They are never cleared: the counts in the test below are running totals.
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
  tasks->AddMaker("gameprobe", vemo::CTaskPlugFactory::NewMaker<CGameProbe>());
  // The task's name, not the maker's, is what the popup line is routed by, so it must be "Game".
  ASSERT_TRUE(tasks->StartTask("gameprobe", "Game", 10, nullptr));

  task->AddTheBall({0.0f, 0.0f});
  rbSetPairOverflow(true);
  // The overflow flag stays set through all five steps, yet only the first report may send a line.
  for (int i = 0; i < 5; ++i) task->Update(0.016f);
  ASSERT_EQ(RoutedLines().size(), 1u);
  // Frozen meanwhile: no body may be drawn.
  EXPECT_TRUE(Box(5.0f, 0.0f, 1.0f, 1.0f) == nullptr);

  vemo::testing::CCallRecord record;
  vemo::testing::CRecordingCommand popup(&record, "OpenPopUp", "");
  std::unique_ptr<vemo::CConsole> console(
      vemo::CApplicationFactory::GetSingletonPtr()->CreateConsole());
  console->AddCommand("OpenPopUp", &popup);
  // Runs the routed line through a real console. The apostrophes, the line break and the
  // semicolons between the button's commands must not split it: five arguments have to arrive.
  console->Execute(RoutedLines()[0]);
  EXPECT_EQ(record.Take(),
            "OpenPopUp['popup_messagebox','You broke my game!\nThere's too many objects on the "
            "screen. The physics engine can't keep up with it. Unfortunately you'll have to "
            "restart the level :(','Game::ClosePopUp();Game::Reset();Game::Undo()','Error','']");
  // The console was given the address of a local object, so the command is taken out while that
  // object still exists.
  console->RemoveCommand("OpenPopUp");

  // A new world clears the flag; a second overflow opens a second popup.
  task->ClearLevel();
  task->Update(0.016f);
  EXPECT_EQ(RoutedLines().size(), 1u);
  rbSetPairOverflow(true);
  task->Update(0.016f);
  task->Update(0.016f);
  EXPECT_EQ(RoutedLines().size(), 2u);
  // The flag belongs to no single world or task, so leaving it set would reach into later tests.
  rbSetPairOverflow(false);
}

TEST_F(PhysicsTask, LevelDrawingOfAnEmptyLevelHoldsJustTheTwoCorners) {
  vemo::CSmartPtr<tazzle::CTazzleDrawingDataCollection> drawing = task->CreateLevelDrawingData();
  ASSERT_TRUE(drawing.Get() != nullptr);
  ASSERT_EQ(drawing->Children.size(), 2u);
  // The bounds come from the children, here only the corners, so an empty level still spans the
  // full 1024 x 768.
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
  // A sleeping ball takes the whole kick, an awake one half: 3 gives 1.5. A kick of 2 along a
  // motion of 5 gives nothing, but with a spin of 1 it counts again, halved to force 1 and torque
  // 0.5.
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
    // Undoes the formula for L, so L comes out as vx whatever the ball's mass: 5 * 0.017 / m * m /
    // 0.017 = 5.
    ball->m_linearVelocity.Set(c.vx * 0.017f / ball->m_mass, 0.0f);
    if (c.asleep) ball->m_flags |= rbBody::e_sleepFlag;
    // No Update follows, so force and torque are read just as the kick left them. The 7 on the y
    // axis must have no effect.
    task->KickBall({c.kx, 7.0f}, c.spin);
    EXPECT_FLOAT_EQ(ball->m_force.x, c.force);
    EXPECT_EQ(ball->m_force.y, 0.0f);
    EXPECT_FLOAT_EQ(ball->m_torque, c.torque);
    EXPECT_FALSE(ball->IsSleeping());
  }
}

TEST_F(PhysicsTask, ErasingTheFirstOfThreeStarsMovesTheThirdIntoItsPlace) {
  task->AddCollectable({0.0f, 0.0f});
  task->AddCollectable({5.0f, 0.0f});
  task->AddCollectable({10.0f, 0.0f});
  // The point need not be the star's centre: half a unit beside it still hits.
  EXPECT_TRUE(Impl()->EraseCollectableAt({0.5f, 0.0f}));
  ASSERT_EQ(Impl()->collectables.size(), 2u);
  EXPECT_EQ(Impl()->collectables[0].position.x, 10.0f);
  // The last star fills the gap instead of the others moving down, so the order changes to 10, 5.
  // Its index is rewritten from 2 to 0, because an index must match the star's place in the list.
  EXPECT_EQ(Impl()->collectables[0].index, 0);
  EXPECT_EQ(Impl()->collectables[1].position.x, 5.0f);
  EXPECT_EQ(Impl()->collectables[1].index, 1);
  EXPECT_FALSE(Impl()->EraseCollectableAt({20.0f, 0.0f}));
}

TEST_F(PhysicsTask, QueriesFindBodiesByPointAndName) {
  NoGravity();
  rbBody* box = Box(2.0f, 0.0f, 1.0f, 1.0f, true, true);
  task->AddTheBall({-3.0f, 0.0f});
  EXPECT_EQ(task->GetBodyAt({2.2f, 0.1f}), box);
  // The box covers x from 1.5 to 2.5 and the ball from -3.75 to -2.25, so nothing lies at the
  // origin, and the ground body is not returned in their place.
  EXPECT_TRUE(task->GetBodyAt({0.0f, 0.0f}) == nullptr);
  EXPECT_EQ(task->FindBodyByName("da_ball"), tazzle::FindBallBody(World()));
  // The whole name must match; a beginning of it is not enough.
  EXPECT_TRUE(task->FindBodyByName("da_bal") == nullptr);
  EXPECT_EQ(BodyCount(), 3);  // the ground body too
}

}  // namespace
}  // namespace tazzle_test
