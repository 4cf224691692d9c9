// Scenario tests of the world's time step: resting, stacking, rolling,
// sleeping, the pair-overflow stop, the boundary listener, body destruction
// from callbacks and bit-identical reruns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "test_world.h"

namespace {

using rbtest::AddBox;
using rbtest::AddCircle;

const float kDt = 1.0f / 60.0f;
const int kIterations = 10;

std::unique_ptr<rbWorld> GravityWorld(bool doSleep = true) {
  return std::unique_ptr<rbWorld>(
      new rbWorld(rbtest::Box(-100.0f, -100.0f, 100.0f, 100.0f), rbVec2(0.0f, -10.0f), doSleep));
}

// A static slab whose top is y = 0.
rbBody* AddGround(rbWorld* world) {
  return AddBox(world, rbVec2(0.0f, -1.0f), rbVec2(30.0f, 1.0f), 0.0f);
}

void StepFor(rbWorld* world, int steps) {
  for (int i = 0; i < steps; ++i) world->Step(kDt, kIterations);
}

// Every body's pose and velocities, as raw bits.
struct Pose {
  rbVec2 position;
  float rotation;
  rbVec2 linearVelocity;
  float angularVelocity;
};

std::vector<Pose> Poses(const rbWorld* world) {
  std::vector<Pose> poses;
  for (rbBody* b = world->m_bodyList; b; b = b->m_next) {
    poses.push_back({b->m_position, b->m_rotation, b->m_linearVelocity, b->m_angularVelocity});
  }
  return poses;
}

bool SameBits(const std::vector<Pose>& a, const std::vector<Pose>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Pose)) == 0;
}

// A pile of boxes and balls on the ground, for the rerun and overflow tests.
void BuildPile(rbWorld* world) {
  AddGround(world);
  for (int i = 0; i < 12; ++i) {
    float x = -2.0f + 0.37f * static_cast<float>(i % 6);
    float y = 0.6f + 1.1f * static_cast<float>(i / 6);
    if (i % 3 == 0) {
      AddCircle(world, rbVec2(x, y), 0.3f, 1.0f);
    } else {
      AddBox(world, rbVec2(x, y), rbVec2(0.25f, 0.25f), 1.0f, 0.1f * static_cast<float>(i));
    }
  }
}

class RecordingListener : public rbWorldListener {
 public:
  void NotifyJointDestroyed(rbJoint* joint) override {
    destroyedJoints.push_back(joint);
    if (bodyToDestroyOnJoint) {
      world->DestroyBody(bodyToDestroyOnJoint);
      bodyToDestroyOnJoint = nullptr;
    }
  }
  rbBoundaryResponse NotifyBoundaryViolated(rbBody* body) override {
    violated.push_back(body);
    for (rbBody* b : alsoDestroy) world->DestroyBody(b);
    alsoDestroy.clear();
    return answer;
  }

  rbWorld* world = nullptr;
  std::vector<rbJoint*> destroyedJoints;
  std::vector<rbBody*> violated;
  std::vector<rbBody*> alsoDestroy;
  rbBody* bodyToDestroyOnJoint = nullptr;
  rbBoundaryResponse answer = rb_freezeBody;
};

}  // namespace

TEST(WorldStep, BoxDroppedOnGroundComesToRestWithinTheSlopAndFallsAsleep) {
  auto world = GravityWorld();
  AddGround(world.get());
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 2.0f), rbVec2(0.5f, 0.5f), 1.0f);

  int stepsToSleep = -1;
  for (int i = 0; i < 600 && stepsToSleep < 0; ++i) {
    world->Step(kDt, kIterations);
    if (box->IsSleeping()) stepsToSleep = i + 1;
  }
  ASSERT_GT(stepsToSleep, 30) << "sleeps only after resting for half a second";
  EXPECT_NEAR(box->m_position.y, 0.5f, 2.0f * rb_linearSlop);
  EXPECT_NEAR(box->m_position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(box->m_rotation, 0.0f, 1e-3f);

  // Asleep, it is neither integrated nor corrected.
  std::vector<Pose> before = Poses(world.get());
  StepFor(world.get(), 30);
  EXPECT_TRUE(SameBits(before, Poses(world.get())));
}

TEST(WorldStep, WithoutSleepingTheRestingBoxStaysAwake) {
  auto world = GravityWorld(false);
  AddGround(world.get());
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 2.0f), rbVec2(0.5f, 0.5f), 1.0f);
  StepFor(world.get(), 300);
  EXPECT_FALSE(box->IsSleeping());
  EXPECT_NEAR(box->m_position.y, 0.5f, 2.0f * rb_linearSlop);
}

TEST(WorldStep, BodyThatMayNotSleepKeepsItsWholeIslandAwake) {
  auto world = GravityWorld();
  rbBody* ground = AddGround(world.get());
  rbBoxDef sd;
  sd.extents.Set(0.5f, 0.5f);
  sd.density = 1.0f;
  rbBodyDef bd;
  bd.AddShape(&sd);
  bd.position.Set(0.0f, 0.5f);
  rbBody* lower = world->CreateBody(&bd);
  bd.position.Set(0.0f, 1.5f);
  bd.allowSleep = false;
  rbBody* upper = world->CreateBody(&bd);

  StepFor(world.get(), 120);
  EXPECT_FALSE(lower->IsSleeping());
  EXPECT_FALSE(upper->IsSleeping());

  // Alone, the lower box sleeps, and the static ground with it.
  world->DestroyBody(upper);
  StepFor(world.get(), 120);
  EXPECT_TRUE(lower->IsSleeping());
  EXPECT_TRUE(ground->IsSleeping());
}

TEST(WorldStep, StackOfBoxesStaysStanding) {
  auto world = GravityWorld();
  AddGround(world.get());
  std::vector<rbBody*> boxes;
  for (int i = 0; i < 5; ++i) {
    boxes.push_back(AddBox(world.get(), rbVec2(0.0f, 0.5f + 1.0f * static_cast<float>(i)),
                           rbVec2(0.5f, 0.5f), 1.0f));
  }
  StepFor(world.get(), 240);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(boxes[i]->m_position.x, 0.0f, 0.02f);
    EXPECT_NEAR(boxes[i]->m_position.y, 0.5f + 1.0f * static_cast<float>(i), 0.05f);
    EXPECT_NEAR(boxes[i]->m_rotation, 0.0f, 0.02f);
  }
}

TEST(WorldStep, CircleRollsDownARamp) {
  auto world = GravityWorld();
  // A ramp falling to the right at 0.3 rad, its top surface through the origin.
  const float slope = 0.3f;
  rbVec2 down(std::cos(slope), -std::sin(slope));
  rbVec2 up(std::sin(slope), std::cos(slope));  // the surface normal
  AddBox(world.get(), -1.0f * up, rbVec2(20.0f, 1.0f), 0.0f, -slope);
  const float radius = 0.5f;
  rbBody* ball = AddCircle(world.get(), radius * up, radius, 1.0f);

  StepFor(world.get(), 90);

  rbVec2 p = ball->m_position;
  float along = rbDot(p, down);
  float height = rbDot(p, up);
  EXPECT_GT(along, 2.0f) << "it has moved down the slope";
  EXPECT_NEAR(height, radius, 0.02f) << "and stayed on the surface";
  // Rolling down to the right turns it clockwise, at about v / r.
  float speed = rbDot(ball->m_linearVelocity, down);
  EXPECT_GT(speed, 1.0f);
  EXPECT_LT(ball->m_angularVelocity, 0.0f);
  EXPECT_NEAR(-ball->m_angularVelocity * radius, speed, 0.2f * speed);
}

TEST(WorldStep, PairOverflowLeavesEveryPoseBitIdenticalAndCallsNobody) {
  auto world = GravityWorld();
  BuildPile(world.get());
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  rbBody* gone = AddBox(world.get(), rbVec2(200.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  ASSERT_TRUE(gone->IsFrozen());
  world->DestroyBody(world->m_bodyList->m_next);
  StepFor(world.get(), 20);
  world->DestroyBody(world->m_bodyList->m_next);
  listener.violated.clear();

  rbSetPairOverflow(true);
  std::vector<Pose> before = Poses(world.get());
  int32_t bodyCount = world->m_bodyCount;
  int32_t contactCount = world->m_contactCount;
  rbBody* destroyList = world->m_bodyDestroyList;
  StepFor(world.get(), 10);
  EXPECT_TRUE(SameBits(before, Poses(world.get())));
  EXPECT_EQ(world->m_bodyCount, bodyCount);
  EXPECT_EQ(world->m_contactCount, contactCount);
  EXPECT_EQ(world->m_bodyDestroyList, destroyList) << "nothing is destroyed";
  EXPECT_TRUE(listener.violated.empty());

  rbSetPairOverflow(false);
  StepFor(world.get(), 1);
  EXPECT_FALSE(SameBits(before, Poses(world.get())));
}

TEST(WorldStep, TwoRunsOfTheSameScenarioGiveBitIdenticalPoses) {
  // Both worlds live at once, so every body, shape, contact and joint of the
  // second sits at other addresses than its twin; the second is built after
  // some unrelated allocations, so the order of addresses differs as well.
  std::unique_ptr<rbWorld> worlds[2];
  std::vector<std::unique_ptr<char[]>> scratch;
  for (auto& world : worlds) {
    world = GravityWorld();
    BuildPile(world.get());
    rbRevoluteJointDef jd;
    jd.body1 = world->m_groundBody;
    jd.body2 = world->m_bodyList;
    jd.anchorPoint = jd.body2->m_position + rbVec2(0.2f, 0.3f);
    jd.breakable = true;
    world->CreateJoint(&jd);
    for (int i = 0; i < 7; ++i) scratch.emplace_back(new char[48 + 40 * i]);
  }
  ASSERT_NE(worlds[0]->m_bodyList, worlds[1]->m_bodyList);
  for (int i = 0; i < 150; ++i) {
    for (auto& world : worlds) world->Step(kDt, kIterations);
  }
  std::vector<Pose> first = Poses(worlds[0].get());
  ASSERT_EQ(first.size(), 14u);
  EXPECT_TRUE(SameBits(first, Poses(worlds[1].get())));
}

TEST(WorldStep, OnlyTheGroundBodyStepsWithoutIterations) {
  auto world = GravityWorld();
  StepFor(world.get(), 3);
  EXPECT_EQ(world->m_positionIterationCount, 0);
  EXPECT_EQ(world->m_bodyCount, 1);
}

// A body may move at most 2 m and turn at most half a turn in one step; below
// those limits its velocities are integrated untouched, and a velocity out of
// the float range is dropped.
TEST(WorldStep, RunawayVelocitiesAreLimitedToOneStepsTravelAndTurn) {
  struct SpeedCase {
    float vx, w;
    float expectedMove, expectedTurn;
  };
  const float dt = 0.017f;
  const SpeedCase kCases[] = {
      {50.0f, 100.0f, 50.0f * dt, 100.0f * dt},
      {117.0f, -184.0f, 117.0f * dt, -184.0f * dt},
      {1000.0f, 1000.0f, 2.0f, rb_pi},
      {-1e15f, -1e15f, -2.0f, -rb_pi},
      // Out of the float range: nothing to scale, the velocity is dropped.
      {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f},
  };
  for (const SpeedCase& c : kCases) {
    SCOPED_TRACE(c.vx);
    std::unique_ptr<rbWorld> world = rbtest::MakeWorld();
    rbBody* body = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.5f, 1.0f);
    body->m_linearVelocity.Set(c.vx, 0.0f);
    body->m_angularVelocity = c.w;
    world->Step(dt, kIterations);
    EXPECT_NEAR(body->m_position.x, c.expectedMove, 1e-4f);
    EXPECT_NEAR(body->m_rotation, c.expectedTurn, 1e-4f);
    EXPECT_TRUE(std::isfinite(body->m_linearVelocity.x));
  }
}

// A small body held far from its anchor by a distance joint, thrown sideways:
// the position pass must not overshoot it into a spin of many radians.
TEST(WorldStep, DistanceJointOnALongLeverStaysFinite) {
  auto world = GravityWorld(false);
  rbBody* heavy = AddBox(world.get(), rbVec2(0.0f, 10.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* tiny = AddCircle(world.get(), rbVec2(6.0f, 0.0f), 0.05f, 0.1f);
  rbDistanceJointDef def;
  def.body1 = heavy;
  def.body2 = tiny;
  def.anchorPoint1.Set(0.0f, 10.0f);
  def.anchorPoint2.Set(-8.0f, 16.0f);  // 14 m from the tiny body's centre
  world->CreateJoint(&def);
  tiny->m_angularVelocity = 40.0f;
  tiny->m_linearVelocity.Set(0.0f, 30.0f);
  for (int step = 0; step < 600; ++step) {
    world->Step(0.025f, 3);
    ASSERT_TRUE(std::isfinite(tiny->m_position.x) && std::isfinite(tiny->m_position.y) &&
                std::isfinite(tiny->m_rotation) && std::isfinite(tiny->m_angularVelocity))
        << "step " << step;
  }
}

TEST(WorldStep, ZeroStepRunsNoPositionsPass) {
  auto world = GravityWorld();
  AddGround(world.get());
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 0.45f), rbVec2(0.5f, 0.5f), 1.0f);
  StepFor(world.get(), 1);
  EXPECT_GT(world->m_positionIterationCount, 0);
  rbVec2 position = box->m_position;
  world->Step(0.0f, kIterations);
  EXPECT_EQ(world->m_positionIterationCount, 0);
  EXPECT_EQ(box->m_position.x, position.x);
  EXPECT_EQ(box->m_position.y, position.y);
}

TEST(WorldStep, BodyLeavingTheWorldBoxReachesTheListenerUntilItIsDestroyed) {
  auto world = GravityWorld();
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  rbBodyDef bd;
  rbCircleDef sd;
  sd.density = 1.0f;
  sd.radius = 0.5f;
  bd.AddShape(&sd);
  bd.position.Set(98.0f, 0.0f);
  bd.linearVelocity.Set(120.0f, 0.0f);
  rbBody* ball = world->CreateBody(&bd);

  // Frozen once its swept box lies wholly outside the world box.
  for (int i = 0; i < 10 && !ball->IsFrozen(); ++i) {
    EXPECT_TRUE(listener.violated.empty());
    world->Step(kDt, kIterations);
  }
  ASSERT_TRUE(ball->IsFrozen());
  ASSERT_FALSE(listener.violated.empty());
  EXPECT_EQ(listener.violated[0], ball);
  EXPECT_EQ(ball->m_linearVelocity.x, 0.0f);

  // Kept, it is asked again in every step; any answer but rb_destroyBody
  // keeps it.
  size_t asked = listener.violated.size();
  StepFor(world.get(), 1);
  EXPECT_GT(listener.violated.size(), asked);
  listener.answer = static_cast<rbBoundaryResponse>(7);
  asked = listener.violated.size();
  StepFor(world.get(), 1);
  EXPECT_GT(listener.violated.size(), asked);
  EXPECT_EQ(world->m_bodyCount, 2);
  EXPECT_TRUE(ball->IsFrozen());

  listener.answer = rb_destroyBody;
  StepFor(world.get(), 1);
  EXPECT_EQ(world->m_bodyCount, 1);
  asked = listener.violated.size();
  StepFor(world.get(), 2);
  EXPECT_EQ(listener.violated.size(), asked);
  EXPECT_EQ(world->m_bodyDestroyList, nullptr);
}

TEST(WorldStep, ListenerMayDestroyOtherBodiesWhenAskedAboutAFrozenOne) {
  auto world = GravityWorld();
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  AddGround(world.get());
  // Frozen bodies between live ones in the list, and live ones the listener
  // destroys while the world walks the list.
  std::vector<rbBody*> live;
  std::vector<rbBody*> frozen;
  for (int i = 0; i < 4; ++i) {
    live.push_back(
        AddBox(world.get(), rbVec2(2.0f * static_cast<float>(i), 0.5f), rbVec2(0.5f, 0.5f), 1.0f));
    frozen.push_back(AddCircle(world.get(), rbVec2(150.0f, 0.0f), 0.5f, 1.0f));
  }
  // A joint from a live body to a frozen one puts the frozen body in an island.
  rbJointDef jd;
  jd.type = e_removeCollisionJoint;
  jd.body1 = live[0];
  jd.body2 = frozen[0];
  world->CreateJoint(&jd);

  listener.alsoDestroy = {live[1], live[2], frozen[3]};
  listener.answer = rb_destroyBody;
  StepFor(world.get(), 1);
  // The frozen bodies were answered for, and the marked ones are not asked
  // about again in the positions pass.
  for (rbBody* b : frozen) EXPECT_TRUE(b->m_flags & rbBody::e_destroyFlag);
  EXPECT_EQ(world->m_bodyCount, 1 + 1 + 2);
  StepFor(world.get(), 10);
  EXPECT_EQ(world->m_bodyDestroyList, nullptr);
  EXPECT_EQ(world->m_jointCount, 0);
  EXPECT_EQ(listener.destroyedJoints.size(), 1u);
}

TEST(WorldStep, IslandsHoldBodiesMarkedEarlierInTheSameStep) {
  // A plank on six static pedestals. The listener marks every pedestal in
  // the step's boundary report, before the positions pass builds its
  // islands: the plank's island then holds more bodies than the live count.
  auto world = GravityWorld();
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  std::vector<rbBody*> pedestals;
  for (int i = 0; i < 6; ++i) {
    pedestals.push_back(AddBox(world.get(), rbVec2(-3.0f + 1.2f * static_cast<float>(i), 0.0f),
                               rbVec2(0.2f, 0.2f), 0.0f));
  }
  rbBody* plank = AddBox(world.get(), rbVec2(0.0f, 0.45f), rbVec2(3.5f, 0.25f), 1.0f);
  StepFor(world.get(), 5);
  ASSERT_NEAR(plank->m_position.y, 0.45f, 0.01f);

  rbBody* lost = AddCircle(world.get(), rbVec2(0.0f, 150.0f), 0.5f, 1.0f);
  ASSERT_TRUE(lost->IsFrozen());
  listener.alsoDestroy = pedestals;
  StepFor(world.get(), 1);
  EXPECT_EQ(world->m_bodyCount, 3);
  // Each pedestal was in the plank's island (its flag is cleared after the
  // island as for every static member), and the plank still rested on them.
  for (rbBody* p : pedestals) EXPECT_FALSE(p->m_flags & rbBody::e_islandFlag);
  EXPECT_NEAR(plank->m_position.y, 0.45f, 0.01f);

  StepFor(world.get(), 10);
  EXPECT_LT(plank->m_position.y, 0.3f) << "with the pedestals gone it falls";
}

// A body the listener marks in the step's boundary report, between the two
// passes, is still reachable through its contacts and joints in the positions
// pass of that step: it joins its neighbours' island there as if it were
// live, so the step ends with every pose and velocity, its own included, bit
// for bit as when the listener leaves it alone. Boxes drawn over each other
// (each pushed out of the other by the positions pass), floating or resting on
// the ground (whose pairs the continuous pass sweeps, moving the shapes of
// both of their bodies); a ball far outside the world box keeps the listener
// asked in every step.
TEST(WorldStep, BodyMarkedBetweenThePassesStillTakesPartInThePositionsPass) {
  struct SScene {
    const char* name;
    // A second neighbour on the other side, touching only the marked box:
    // the marked box alone holds the three in one island.
    bool between;
    // A box joined to the neighbour by a revolute joint: the island is then
    // solved alone instead of side by side with others.
    bool joint;
    // Under gravity on the ground rather than floating.
    bool ground;
  };
  const SScene kScenes[] = {
      {"one neighbour, solved side by side", false, false, false},
      {"between two neighbours", true, false, false},
      {"one neighbour whose island has a joint", false, true, false},
      {"one neighbour, on the ground", false, false, true},
      {"between two neighbours, on the ground", true, false, true},
  };
  // The poses after the third step; the listener marks the first box in it
  // when asked to.
  auto run = [](const SScene& scene, bool mark) {
    auto world = scene.ground ? GravityWorld() : rbtest::MakeWorld();
    RecordingListener listener;
    listener.world = world.get();
    world->SetListener(&listener);
    if (scene.ground) AddGround(world.get());
    std::vector<rbBody*> boxes;
    boxes.push_back(AddBox(world.get(), rbVec2(0.0f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f));
    boxes.push_back(AddBox(world.get(), rbVec2(0.7f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f));
    if (scene.between)
      boxes.push_back(AddBox(world.get(), rbVec2(-0.7f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f));
    if (scene.joint) {
      boxes.push_back(AddBox(world.get(), rbVec2(2.0f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f));
      rbRevoluteJointDef jd;
      jd.body1 = boxes[1];
      jd.body2 = boxes.back();
      jd.anchorPoint.Set(1.35f, 0.5f);
      world->CreateJoint(&jd);
    }
    AddCircle(world.get(), rbVec2(0.0f, 150.0f), 0.5f, 1.0f);
    StepFor(world.get(), 2);
    if (mark) listener.alsoDestroy = {boxes[0]};
    const int32_t live = world->m_bodyCount;
    StepFor(world.get(), 1);
    EXPECT_EQ(world->m_bodyCount, mark ? live - 1 : live);
    std::vector<Pose> poses;
    for (rbBody* b : boxes)
      poses.push_back({b->m_position, b->m_rotation, b->m_linearVelocity, b->m_angularVelocity});
    return poses;
  };
  for (const SScene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    EXPECT_TRUE(SameBits(run(scene, true), run(scene, false)));
  }
}

TEST(WorldStep, ListenerMayDestroyBodiesWhenToldAboutAJoint) {
  auto world = GravityWorld();
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  rbBody* a = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(2.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* c = AddBox(world.get(), rbVec2(4.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbRevoluteJointDef jd;
  jd.body1 = a;
  jd.body2 = b;
  jd.anchorPoint.Set(1.0f, 0.0f);
  world->CreateJoint(&jd);
  jd.body1 = b;
  jd.body2 = c;
  jd.anchorPoint.Set(3.0f, 0.0f);
  world->CreateJoint(&jd);
  jd.body1 = a;
  jd.body2 = c;
  jd.anchorPoint.Set(2.0f, 0.0f);
  world->CreateJoint(&jd);

  listener.bodyToDestroyOnJoint = c;
  world->DestroyBody(a);
  world->CleanBodyList();
  // a had two joints; the listener marked c while told of the first, and c's
  // remaining joint went with it.
  EXPECT_EQ(listener.destroyedJoints.size(), 3u);
  EXPECT_EQ(world->m_jointCount, 0);
  EXPECT_EQ(world->m_bodyCount, 2);
  EXPECT_EQ(world->m_bodyDestroyList, nullptr);
  EXPECT_EQ(b->m_jointList, nullptr);
}

TEST(WorldStep, DestroyingABodyNotifiesOncePerJointAndWakesTheOthers) {
  auto world = GravityWorld();
  RecordingListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  rbBody* hub = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  std::vector<rbBody*> others;
  for (int i = 0; i < 3; ++i) {
    rbBody* o = AddBox(world.get(), rbVec2(3.0f * static_cast<float>(i + 1), 0.0f),
                       rbVec2(0.5f, 0.5f), 1.0f);
    o->m_flags |= rbBody::e_sleepFlag;
    rbDistanceJointDef jd;
    jd.body1 = hub;
    jd.body2 = o;
    jd.anchorPoint1 = hub->m_position;
    jd.anchorPoint2 = o->m_position;
    world->CreateJoint(&jd);
    others.push_back(o);
  }
  world->DestroyBody(hub);
  world->DestroyBody(hub);
  EXPECT_EQ(world->m_bodyCount, 4);
  world->CleanBodyList();
  EXPECT_EQ(listener.destroyedJoints.size(), 3u);
  EXPECT_EQ(world->m_jointCount, 0);
  EXPECT_EQ(world->m_jointList, nullptr);
  for (rbBody* o : others) {
    EXPECT_FALSE(o->IsSleeping());
    EXPECT_EQ(o->m_jointList, nullptr);
  }
}

TEST(WorldStep, RandomChurnOfBodiesJointsAndListenerAnswersKeepsTheListsConsistent) {
  // Bodies thrown about, some out of the world box, joined by pins (some
  // breakable) and collision-removal joints, destroyed at random by the test
  // and by the listener. The sanitizers watch the memory; the test watches
  // the lists and counts.
  struct ChurnListener : public rbWorldListener {
    void NotifyJointDestroyed(rbJoint*) override {
      ++jointsTold;
      if (Next() % 3 == 0) world->DestroyBody(world->m_bodyList);
    }
    rbBoundaryResponse NotifyBoundaryViolated(rbBody*) override {
      ++boundaryTold;
      if (Next() % 4 == 0 && world->m_bodyList->m_next) world->DestroyBody(world->m_bodyList);
      return Next() % 2 == 0 ? rb_destroyBody : rb_freezeBody;
    }
    uint32_t Next() {
      seed = seed * 1664525u + 1013904223u;
      return seed >> 8;
    }
    rbWorld* world = nullptr;
    uint32_t seed = 99u;
    int jointsTold = 0;
    int boundaryTold = 0;
  };

  auto world = std::unique_ptr<rbWorld>(
      new rbWorld(rbtest::Box(-30.0f, -30.0f, 30.0f, 30.0f), rbVec2(0.0f, -10.0f), true));
  ChurnListener listener;
  listener.world = world.get();
  world->SetListener(&listener);
  AddBox(world.get(), rbVec2(0.0f, -1.0f), rbVec2(20.0f, 1.0f), 0.0f);

  uint32_t seed = 7u;
  auto next = [&seed]() {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  auto randomBody = [&]() -> rbBody* {
    int skip = static_cast<int>(next() % static_cast<uint32_t>(world->m_bodyCount));
    rbBody* b = world->m_bodyList;
    while (skip-- > 0 && b->m_next) b = b->m_next;
    return b;
  };

  for (int step = 0; step < 240; ++step) {
    if (world->m_bodyCount < 60) {
      float x = static_cast<float>(next() % 200) * 0.1f - 10.0f;
      rbBody* b = (next() % 2) ? AddBox(world.get(), rbVec2(x, 5.0f), rbVec2(0.3f, 0.3f), 1.0f)
                               : AddCircle(world.get(), rbVec2(x, 5.0f), 0.3f, 1.0f);
      b->m_linearVelocity.Set(static_cast<float>(next() % 41) - 20.0f, 0.0f);
    }
    if (next() % 3 == 0 && world->m_bodyCount > 2) {
      rbBody* a = randomBody();
      rbBody* b = randomBody();
      if (a != b) {
        if (next() % 2) {
          rbRevoluteJointDef jd;
          jd.body1 = a;
          jd.body2 = b;
          jd.anchorPoint = a->m_position;
          jd.breakable = next() % 2 == 0;
          world->CreateJoint(&jd);
        } else {
          rbJointDef jd;
          jd.type = e_removeCollisionJoint;
          jd.body1 = a;
          jd.body2 = b;
          world->CreateJoint(&jd);
        }
      }
    }
    if (next() % 5 == 0 && world->m_jointList) world->DestroyJoint(world->m_jointList);
    if (next() % 4 == 0 && world->m_bodyCount > 2) world->DestroyBody(randomBody());

    world->Step(kDt, kIterations);
    ASSERT_FALSE(rbGetPairOverflow());

    int bodies = 0;
    for (rbBody* b = world->m_bodyList; b; b = b->m_next) {
      ++bodies;
      ASSERT_FALSE(b->m_flags & rbBody::e_destroyFlag);
    }
    ASSERT_EQ(bodies, world->m_bodyCount);
    int joints = 0;
    for (rbJoint* j = world->m_jointList; j; j = j->m_next) ++joints;
    ASSERT_EQ(joints, world->m_jointCount);
    int contacts = 0;
    for (rbContact* c = world->m_contactList; c; c = c->m_next) ++contacts;
    ASSERT_EQ(contacts, world->m_contactCount);
  }
  EXPECT_GT(listener.jointsTold, 0);
  EXPECT_GT(listener.boundaryTold, 0);
}
