// Joint tests: the factory, the collision-removal joint, breakable revolute
// pins, and the revolute, prismatic, distance, mouse, pulley and gear joints
// holding their constraints in stepped worlds.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbGearJoint.h"
#include "Dynamics/Joints/rbJoint.h"
#include "Dynamics/Joints/rbMouseJoint.h"
#include "Dynamics/Joints/rbPrismaticJoint.h"
#include "Dynamics/Joints/rbPulleyJoint.h"
#include "Dynamics/Joints/rbRemoveCollisionJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "test_world.h"

namespace {

using rbtest::AddBox;
using rbtest::AddCircle;

// One simulated second is 60 steps, so a body at 4 units per second covers 4 units in
// StepFor(world, 60). The expected positions below rest on this.
const float kDt = 1.0f / 60.0f;
const int kIterations = 10;

// Gravity is 10 units per second squared downwards, and the last argument lets bodies fall asleep,
// which the sleep checks below need.
std::unique_ptr<rbWorld> GravityWorld() {
  return std::unique_ptr<rbWorld>(
      new rbWorld(rbtest::Box(-100.0f, -100.0f, 100.0f, 100.0f), rbVec2(0.0f, -10.0f), true));
}

// Passing iterations = 1 makes a step's first solver iteration also its last. The break tests use
// that, because pins are checked for breaking in the last iteration.
void StepFor(rbWorld* world, int steps, int iterations = kIterations) {
  for (int i = 0; i < steps; ++i) world->Step(kDt, iterations);
}

// The contacts between two bodies, touching or not.
int ContactsBetween(rbWorld* world, rbBody* a, rbBody* b) {
  int count = 0;
  // The whole world's list is walked, so a contact is counted wherever it stands in the list and
  // whether or not the shapes touch.
  for (rbContact* c = world->m_contactList; c; c = c->m_next) {
    rbBody* b1 = c->m_shape1->m_body;
    rbBody* b2 = c->m_shape2->m_body;
    // Which of the two shapes comes first in a contact is not the caller's choice, so both orders
    // are accepted.
    if ((b1 == a && b2 == b) || (b1 == b && b2 == a)) ++count;
  }
  return count;
}

// Searches the whole list rather than looking at its head, because joints created later are linked
// in front of older ones.
bool InJointList(const rbBody* body, const rbJoint* joint) {
  for (rbJointNode* jn = body->m_jointList; jn; jn = jn->next) {
    if (jn->joint == joint) return true;
  }
  return false;
}

// Fields not set here keep the definition's defaults, so the pin has no motor or limit unless
// those defaults say so. The cast fits because a revolute definition makes a revolute joint; a
// null result is passed on unchecked.
rbRevoluteJoint* Pin(rbWorld* world, rbBody* body1, rbBody* body2, const rbVec2& anchor,
                     bool breakable) {
  rbRevoluteJointDef jd;
  jd.body1 = body1;
  jd.body2 = body2;
  jd.anchorPoint = anchor;
  jd.breakable = breakable;
  return static_cast<rbRevoluteJoint*>(world->CreateJoint(&jd));
}

}  // namespace

// Creates one joint of each kind between the same two boxes and checks the links after each
// creation. It then destroys them all and expects every list to be empty again.
TEST(JointFactory, EveryKnownTypeMakesItsJointAndLinksIt) {
  auto world = rbtest::MakeWorld();
  rbBody* a = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(3.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);

  rbRevoluteJointDef revolute;
  rbPrismaticJointDef prismatic;
  rbDistanceJointDef distance;
  rbPulleyJointDef pulley;
  pulley.groundPoint1.Set(0.0f, 5.0f);
  pulley.groundPoint2.Set(3.0f, 5.0f);
  rbMouseJointDef mouse;
  rbJointDef removeCollision;
  removeCollision.type = e_removeCollisionJoint;
  rbJointDef* defs[] = {&revolute, &prismatic, &distance, &pulley, &mouse, &removeCollision};

  std::vector<rbJoint*> made;
  // A new joint goes to the head of the world's list and of both bodies' lists, so the newest one
  // must be found at all three heads. m_node1 sits in body1's list and names body2 as the other
  // body, and m_node2 the reverse.
  for (rbJointDef* def : defs) {
    SCOPED_TRACE(def->type);
    def->body1 = a;
    def->body2 = b;
    rbJoint* j = world->CreateJoint(def);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(j->m_type, def->type);
    EXPECT_EQ(world->m_jointList, j);
    EXPECT_EQ(a->m_jointList, &j->m_node1);
    EXPECT_EQ(j->m_node1.other, b);
    EXPECT_EQ(b->m_jointList, &j->m_node2);
    EXPECT_EQ(j->m_node2.other, a);
    made.push_back(j);
  }

  rbGearJointDef gear;
  // A gear reads its coordinates from two existing joints, so both wheels are pinned to the ground
  // body first. The ground is body1 of each pin, which makes a and b the second bodies that the
  // gear takes over.
  rbRevoluteJoint* wheel1 = Pin(world.get(), world->m_groundBody, a, a->m_position, false);
  rbRevoluteJoint* wheel2 = Pin(world.get(), world->m_groundBody, b, b->m_position, false);
  // The definition names the ground twice, yet the finished gear must act on a and b. The bodies
  // given here therefore only have to be present.
  gear.body1 = world->m_groundBody;
  gear.body2 = world->m_groundBody;
  gear.joint1 = wheel1;
  gear.joint2 = wheel2;
  rbJoint* g = world->CreateJoint(&gear);
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->m_body1, a) << "the gear's bodies are its joints' second bodies";
  EXPECT_EQ(g->m_body2, b);
  EXPECT_TRUE(InJointList(a, g));
  EXPECT_TRUE(InJointList(b, g));
  // Six joints from the loop, two pins and the gear make 9.
  EXPECT_EQ(world->m_jointCount, 9);

  // The gear goes first because it keeps pointers to the two pins; the pins must outlive it.
  world->DestroyJoint(g);
  for (rbJoint* j : made) world->DestroyJoint(j);
  world->DestroyJoint(wheel1);
  world->DestroyJoint(wheel2);
  EXPECT_EQ(world->m_jointCount, 0);
  EXPECT_EQ(world->m_jointList, nullptr);
  EXPECT_EQ(a->m_jointList, nullptr);
  EXPECT_EQ(b->m_jointList, nullptr);
}

// Creation that fails must leave no trace: no joint in any list, no new memory chunk, and the
// contact between the two boxes still in place. The boxes are 1 wide with centres 0.5 apart, so
// they overlap from the start.
TEST(JointFactory, UnknownTypeGivesANullJointLinkedNowhere) {
  auto world = rbtest::MakeWorld();
  rbBody* a = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(0.5f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  StepFor(world.get(), 1);
  int contacts = ContactsBetween(world.get(), a, b);
  ASSERT_EQ(contacts, 1);
  // Taken after the first step, so that the chunks needed by the bodies and their contact are
  // already counted.
  int32_t chunks = world->m_blockAllocator.GetChunkCount();

  for (int type : {0, 8, -1, 1000}) {
    SCOPED_TRACE(type);
    rbJointDef def;
    def.type = static_cast<rbJointType>(type);
    def.body1 = a;
    def.body2 = b;
    EXPECT_EQ(world->CreateJoint(&def), nullptr);
    // The factory is also called directly, to show that it returns null by itself and not just
    // because the world screens the definition first.
    EXPECT_EQ(rbJoint::Create(&def, &world->m_blockAllocator), nullptr);
  }
  // Nor does a definition that lacks a body, or a gear that lacks a joint.
  rbRevoluteJointDef oneBody;
  oneBody.body1 = a;
  EXPECT_EQ(world->CreateJoint(&oneBody), nullptr);
  rbGearJointDef noJoints;
  noJoints.body1 = a;
  noJoints.body2 = b;
  EXPECT_EQ(world->CreateJoint(&noJoints), nullptr);
  rbDistanceJointDef rodDef;
  rodDef.body1 = a;
  rodDef.body2 = b;
  rbJoint* rod = world->CreateJoint(&rodDef);
  // A gear needs a revolute or prismatic joint on each side, since those have an angle or a
  // translation to couple. A distance joint has neither, so creation must fail even though both
  // pointers are set.
  noJoints.joint1 = rod;
  noJoints.joint2 = rod;
  EXPECT_EQ(world->CreateJoint(&noJoints), nullptr) << "a rod has no joint coordinate";
  world->DestroyJoint(rod);

  EXPECT_EQ(world->m_jointCount, 0);
  EXPECT_EQ(world->m_jointList, nullptr);
  EXPECT_EQ(a->m_jointList, nullptr);
  EXPECT_EQ(b->m_jointList, nullptr);
  EXPECT_EQ(world->m_blockAllocator.GetChunkCount(), chunks);
  // A successful joint without collideConnected would make the pair drop its contact by the next
  // step. The contact still being there shows that the failed attempts did not touch the shapes.
  StepFor(world.get(), 1);
  EXPECT_EQ(ContactsBetween(world.get(), a, b), 1) << "the pair was not reset";
}

TEST(RemoveCollisionJoint, BodiesPassThroughEachOtherUntilItIsDestroyed) {
  auto world = rbtest::MakeWorld();
  rbBody* a = AddBox(world.get(), rbVec2(-2.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(2.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbJointDef def;
  def.type = e_removeCollisionJoint;
  def.body1 = a;
  def.body2 = b;
  rbJoint* j = world->CreateJoint(&def);
  ASSERT_NE(j, nullptr);
  // The joint applies no impulse, so its reactions must be zero for any inverse time step,
  // including the 0 that stands for no elapsed time.
  for (float invDt : {0.0f, 60.0f}) {
    EXPECT_EQ(j->GetAnchor1().x, 0.0f);
    EXPECT_EQ(j->GetAnchor2().y, 0.0f);
    EXPECT_EQ(j->GetReactionForce(invDt).x, 0.0f);
    EXPECT_EQ(j->GetReactionForce(invDt).y, 0.0f);
    EXPECT_EQ(j->GetReactionTorque(invDt), 0.0f);
  }

  // The boxes start 4 apart and each covers 4 units in 60 steps, so they swap places: a goes from
  // -2 to 2 and b from 2 to -2, straight through each other.
  a->m_linearVelocity.Set(4.0f, 0.0f);
  b->m_linearVelocity.Set(-4.0f, 0.0f);
  StepFor(world.get(), 60);
  EXPECT_EQ(ContactsBetween(world.get(), a, b), 0);
  // Compared exactly, because even a tiny impulse from a contact or the joint would change the
  // value.
  EXPECT_EQ(a->m_linearVelocity.x, 4.0f) << "nothing but the collision is taken away";
  EXPECT_EQ(b->m_linearVelocity.x, -4.0f);
  EXPECT_NEAR(a->m_position.x, 2.0f, 1e-3f);
  EXPECT_NEAR(b->m_position.x, -2.0f, 1e-3f);

  // Turned round and sent through each other once more, with the joint gone.
  world->DestroyJoint(j);
  a->m_linearVelocity.Set(-4.0f, 0.0f);
  b->m_linearVelocity.Set(4.0f, 0.0f);
  StepFor(world.get(), 60);
  EXPECT_EQ(ContactsBetween(world.get(), a, b), 1);
  // Now a starts on the right and moves left. Had they passed again, a would be near -2 and b near
  // 2; a collision keeps a on the right.
  EXPECT_GT(a->m_position.x, b->m_position.x) << "they collided instead of passing";
  EXPECT_GT(a->m_linearVelocity.x, -4.0f);
}

TEST(RemoveCollisionJoint, OverlappingBodiesStopCollidingAtTheNextCommitAndSleepTogether) {
  auto world = GravityWorld();
  rbBody* ground = AddBox(world.get(), rbVec2(0.0f, -1.0f), rbVec2(20.0f, 1.0f), 0.0f);
  rbBody* lower = AddBox(world.get(), rbVec2(0.0f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* upper = AddBox(world.get(), rbVec2(0.0f, 1.5f), rbVec2(0.5f, 0.5f), 1.0f);
  // The ground's top is at y = 0, so the boxes are stacked exactly on it and on each other. Ten
  // steps let the contacts form before the joints are added.
  StepFor(world.get(), 10);
  ASSERT_EQ(ContactsBetween(world.get(), lower, upper), 1);
  ASSERT_NEAR(upper->m_position.y, 1.5f, 0.02f);

  rbJointDef def;
  def.type = e_removeCollisionJoint;
  def.body1 = ground;
  def.body2 = upper;
  rbJoint* j = world->CreateJoint(&def);
  // One joint switches off one pair only. The second, between lower and upper, is needed as well,
  // or the upper box would stay on the lower one. Only body1 changes; body2 is still upper.
  def.body1 = lower;
  world->CreateJoint(&def);
  // The upper box falls through the lower one and through the ground.
  StepFor(world.get(), 60);
  // Free fall for 60 steps at 10 units per second squared covers about 5.1 units, which takes the
  // box from 1.5 to about -3.6, well under the ground's centre at -1.
  EXPECT_LT(upper->m_position.y, -1.0f);
  world->DestroyJoint(j);

  // With a collide-connected joint instead, they would still collide; and
  // the joint puts both boxes in one island, so they sleep together.
  auto second = GravityWorld();
  AddBox(second.get(), rbVec2(0.0f, -1.0f), rbVec2(20.0f, 1.0f), 0.0f);
  rbBody* left = AddBox(second.get(), rbVec2(-3.0f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* right = AddBox(second.get(), rbVec2(3.0f, 0.5f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* stacked = AddBox(second.get(), rbVec2(3.0f, 1.5f), rbVec2(0.5f, 0.5f), 1.0f);
  // These two boxes are 6 apart and never touch, so the joint is the only thing that can tie their
  // sleep states together. The definition still has the collision-removal type.
  def.body1 = left;
  def.body2 = right;
  second->CreateJoint(&def);
  def.body1 = right;
  def.body2 = stacked;
  def.collideConnected = true;
  second->CreateJoint(&def);
  bool together = true;
  for (int i = 0; i < 120; ++i) {
    second->Step(kDt, kIterations);
    // Compared after every step and not just at the end, so a single step with one box asleep and
    // the other awake fails the test.
    together = together && left->IsSleeping() == right->IsSleeping();
  }
  EXPECT_TRUE(together);
  EXPECT_TRUE(left->IsSleeping());
  EXPECT_NEAR(stacked->m_position.y, 1.5f, 0.02f) << "collide-connected keeps the contact";

  // Destroying a joint wakes both of its bodies.
  second->DestroyJoint(second->m_jointList);
  // The head of the list is the joint created last, the one between right and stacked. These are
  // the two bodies that must wake; left is not checked.
  EXPECT_FALSE(right->IsSleeping());
  EXPECT_FALSE(stacked->IsSleeping());
}

// A pin counts consecutive checks in which its anchors are more than 0.25 apart and breaks on the
// eleventh. CheckBreak is called directly here, without stepping, so nothing pulls the boxes
// together between checks.
TEST(RevoluteBreak, ElevenConsecutiveChecksBeyondTheDistanceBreakTheJoint) {
  auto world = rbtest::MakeWorld();
  rbBody* a = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(1.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbRevoluteJoint* pin = Pin(world.get(), a, b, rbVec2(0.5f, 0.0f), true);
  // A second, unbreakable pin on the same bodies sees the same gaps and must neither count nor
  // break.
  rbRevoluteJoint* rigid = Pin(world.get(), a, b, rbVec2(0.5f, 0.0f), false);

  struct Case {
    float gap;
    int expectedCount;
  };
  // Exactly 0.25 does not count and resets the run; 0.2500001 counts.
  const Case kRun[] = {{0.3f, 1}, {0.3f, 2}, {0.25f, 0}, {0.3f, 1}, {0.2f, 0}};
  for (const Case& c : kRun) {
    SCOPED_TRACE(c.gap);
    // The anchors coincide when b is at x = 1, so placing it at 1 + gap separates them by that
    // gap. For 0.25 the sum 1.25 is exact in binary, which makes the boundary case a true
    // equality.
    b->SetCenterPosition(rbVec2(1.0f + c.gap, 0.0f), 0.0f);
    pin->CheckBreak();
    rigid->CheckBreak();
    EXPECT_EQ(pin->m_breakCount, c.expectedCount);
    EXPECT_EQ(rigid->m_breakCount, 0);
  }

  // The last case above left the count at 0, so ten checks at a gap of 0.3 bring it to 10 without
  // breaking, and one more breaks the pin.
  b->SetCenterPosition(rbVec2(1.3f, 0.0f), 0.0f);
  for (int check = 1; check <= 10; ++check) {
    pin->CheckBreak();
    rigid->CheckBreak();
    ASSERT_FALSE(pin->m_broken) << check;
  }
  EXPECT_FALSE(a->m_jointBroken);
  pin->CheckBreak();
  EXPECT_TRUE(pin->m_broken);
  // Breaking is recorded on both bodies as well as on the joint.
  EXPECT_TRUE(a->m_jointBroken);
  EXPECT_TRUE(b->m_jointBroken);
  EXPECT_FALSE(rigid->m_broken);

  // A broken pin checks no more, and still answers its queries.
  pin->CheckBreak();
  // The count stays at the 11 that broke the pin; this twelfth call must not raise it.
  EXPECT_EQ(pin->m_breakCount, 11);
  EXPECT_NEAR((pin->GetAnchor2() - pin->GetAnchor1()).Length(), 0.3f, 1e-5f);
  // A broken pin reports its position as solved although the gap is still 0.3, so it no longer
  // keeps the solver iterating.
  EXPECT_TRUE(pin->SolvePositionConstraints());
}

TEST(RevoluteBreak, PinWrenchedApartEveryStepBreaksOnTheEleventhStepAndStops) {
  // A small ball pinned 2 units from its centre and turned a full radian
  // before every step: one position iteration cannot close that gap.
  for (bool breakable : {true, false}) {
    SCOPED_TRACE(breakable);
    auto world = rbtest::MakeWorld();
    rbBody* ball = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.1f, 1.0f);
    rbRevoluteJoint* pin =
        Pin(world.get(), world->m_groundBody, ball, rbVec2(-2.0f, 0.0f), breakable);
    for (int step = 1; step <= 40; ++step) {
      // Turning the ball by 1 radian about its centre moves an anchor 2 units away by 2 * 2 *
      // sin(0.5), about 1.92. Position and velocities are reset each time, so every step starts
      // from the same gap.
      ball->SetCenterPosition(rbVec2(0.0f, 0.0f), 1.0f);
      ball->m_linearVelocity.SetZero();
      ball->m_angularVelocity = 0.0f;
      world->Step(kDt, 1);
      EXPECT_GT((pin->GetAnchor2() - pin->GetAnchor1()).Length(), rb_jointBreakDistance);
      // The limit is passed, not merely reached: with the eleventh check needed to break, step 10
      // must leave the pin whole and step 11 must break it. It then stays broken through step 40.
      bool shouldBeBroken = breakable && step >= rb_jointBreakCount + 1;
      ASSERT_EQ(pin->m_broken, shouldBeBroken) << step;
      ASSERT_EQ(ball->m_jointBroken, shouldBeBroken) << step;
    }
    EXPECT_EQ(pin->m_breakCount, breakable ? 11 : 0);
    // The fixed ground body gets the flag too, not just the body that moves.
    EXPECT_EQ(world->m_groundBody->m_jointBroken, breakable);
    EXPECT_EQ(world->m_jointList, pin) << "a broken joint stays in the world";

    // Broken, it no longer holds the ball, which flies off freely.
    ball->WakeUp();
    ball->m_linearVelocity.Set(5.0f, 0.0f);
    StepFor(world.get(), 30);
    if (breakable) {
      // Half a second at 5 units per second carries the free ball about 2.5 units. The unbroken
      // pin instead has ten iterations per step to close its gap and keeps the ball attached.
      EXPECT_GT(ball->m_position.x, 2.0f);
    } else {
      EXPECT_LT((pin->GetAnchor2() - pin->GetAnchor1()).Length(), 0.01f);
    }
  }
}

// The break check belongs to the last allowed iteration. A step whose constraints are satisfied
// sooner leaves the loop before reaching it, and the count keeps its old value.
TEST(RevoluteBreak, StepThatConvergesEarlyRunsNoCheck) {
  auto world = rbtest::MakeWorld();
  rbBody* ball = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.5f, 1.0f);
  rbRevoluteJoint* pin = Pin(world.get(), world->m_groundBody, ball, rbVec2(0.0f, 0.0f), true);
  // A planted value that tells the two outcomes apart: it stays 5 if no check runs, and drops to 0
  // if a check finds the anchors together.
  pin->m_breakCount = 5;
  StepFor(world.get(), 3);
  EXPECT_EQ(pin->m_breakCount, 5) << "converged in the first of ten iterations";
  StepFor(world.get(), 1, 1);
  EXPECT_EQ(pin->m_breakCount, 0) << "the single iteration is the last one";
}

// Collision filtering follows the joint's presence between the bodies, not whether it still holds
// them. The final positions also show that the broken pin exerts no pull, since a working one
// would have stopped the boxes from swapping places.
TEST(RevoluteBreak, BrokenPinStillKeepsItsBodiesFromColliding) {
  auto world = rbtest::MakeWorld();
  rbBody* a = AddBox(world.get(), rbVec2(-2.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(2.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbRevoluteJoint* pin = Pin(world.get(), a, b, rbVec2(0.0f, 0.0f), true);
  pin->m_broken = true;
  a->m_linearVelocity.Set(4.0f, 0.0f);
  b->m_linearVelocity.Set(-4.0f, 0.0f);
  StepFor(world.get(), 60);
  EXPECT_EQ(ContactsBetween(world.get(), a, b), 0);
  EXPECT_NEAR(a->m_position.x, 2.0f, 1e-3f);
  EXPECT_NEAR(b->m_position.x, -2.0f, 1e-3f);
}

TEST(RevoluteJoint, PendulumKeepsItsPinAndMotorAndLimitsAct) {
  auto world = GravityWorld();
  rbBody* bob = AddBox(world.get(), rbVec2(2.0f, 5.0f), rbVec2(0.25f, 0.25f), 1.0f);
  rbRevoluteJoint* pin = Pin(world.get(), world->m_groundBody, bob, rbVec2(0.0f, 5.0f), false);
  float maxGap = 0.0f;
  float lowest = 5.0f;
  for (int i = 0; i < 120; ++i) {
    world->Step(kDt, kIterations);
    maxGap = rbMax(maxGap, (pin->GetAnchor2() - pin->GetAnchor1()).Length());
    lowest = rbMin(lowest, bob->m_position.y);
  }
  EXPECT_LT(maxGap, 0.02f);
  // The bob starts level with the pin at a distance of 2, so the bottom of its swing is y = 3. Two
  // seconds are enough to get there, and 3.2 leaves a margin.
  EXPECT_LT(lowest, 3.2f) << "it swung down";

  // The joint angle is measured from the bodies' rotations, not from zero.
  auto plain = rbtest::MakeWorld();
  // The boxes start rotated by 0.5 and 0.2, so the joint angle is 0.2 - 0.5 = -0.3 from the
  // beginning.
  rbBody* b1 = AddBox(plain.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f, 0.5f);
  rbBody* b2 = AddBox(plain.get(), rbVec2(1.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f, 0.2f);
  rbRevoluteJointDef jd;
  jd.body1 = b1;
  jd.body2 = b2;
  jd.anchorPoint.Set(0.5f, 0.0f);
  jd.enableMotor = true;
  jd.motorSpeed = 2.0f;
  // Large enough for the motor to reach its speed within a single step, so that the check after
  // that step is meaningful.
  jd.motorTorque = 1000.0f;
  rbRevoluteJoint* motor = static_cast<rbRevoluteJoint*>(plain->CreateJoint(&jd));
  EXPECT_FLOAT_EQ(motor->GetJointAngle(), -0.3f);
  plain->Step(kDt, kIterations);
  EXPECT_NEAR(motor->GetJointSpeed(), 2.0f, 0.05f) << "the motor runs from the first step";

  // Limits closer than two angular slops hold the angle at its start.
  jd.enableMotor = false;
  jd.enableLimit = true;
  jd.lowerAngle = 0.4f;
  jd.upperAngle = 0.45f;
  rbBody* b3 = AddBox(plain.get(), rbVec2(0.0f, 3.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbBody* b4 = AddBox(plain.get(), rbVec2(1.0f, 3.0f), rbVec2(0.5f, 0.5f), 1.0f);
  // Left free, this spin would turn the box 1.5 radians in 30 steps. The limits are only 0.05
  // apart, so they act as a lock, and the angle stays at its starting 0 even though 0 lies outside
  // 0.4 to 0.45.
  b4->m_angularVelocity = 3.0f;
  jd.body1 = b3;
  jd.body2 = b4;
  jd.anchorPoint.Set(0.5f, 3.0f);
  rbRevoluteJoint* held = static_cast<rbRevoluteJoint*>(plain->CreateJoint(&jd));
  StepFor(plain.get(), 30);
  EXPECT_EQ(held->m_limitState, e_equalLimits);
  EXPECT_NEAR(held->GetJointAngle(), 0.0f, 0.04f);
}

TEST(PrismaticJoint, BodySlidesAlongTheAxisOnlyAndStopsAtTheLimit) {
  auto world = GravityWorld();
  rbBody* slider = AddBox(world.get(), rbVec2(0.0f, 5.0f), rbVec2(0.25f, 0.25f), 1.0f);
  rbPrismaticJointDef jd;
  jd.body1 = world->m_groundBody;
  jd.body2 = slider;
  jd.anchorPoint = slider->m_position;
  const float s = std::sqrt(0.5f);
  // Both components are sqrt(0.5), so the axis has length 1 and the translation is in world units.
  // Gravity along it is about 7.1, which covers the 2 units to the upper limit in roughly 0.75 of
  // the 3 seconds simulated.
  jd.axis.Set(s, -s);  // down to the right
  jd.enableLimit = true;
  jd.lowerTranslation = -1.0f;
  jd.upperTranslation = 2.0f;
  rbPrismaticJoint* joint = static_cast<rbPrismaticJoint*>(world->CreateJoint(&jd));
  // The joint must also lock rotation; this spin would show up in the rotation check if it did
  // not.
  slider->m_angularVelocity = 2.0f;

  for (int i = 0; i < 180; ++i) {
    world->Step(kDt, kIterations);
    rbVec2 d = slider->m_position - rbVec2(0.0f, 5.0f);
    ASSERT_NEAR(d.x, -d.y, 0.02f) << "off the axis at step " << i;
    ASSERT_NEAR(slider->m_rotation, 0.0f, 0.02f);
  }
  EXPECT_NEAR(joint->GetJointTranslation(), 2.0f, 0.02f);
  EXPECT_EQ(joint->m_limitState, e_atUpperLimit);

  // An axis of length 2 doubles the measured translation.
  rbBody* other = AddBox(world.get(), rbVec2(5.0f, 5.0f), rbVec2(0.25f, 0.25f), 1.0f);
  jd.body2 = other;
  jd.anchorPoint = other->m_position;
  jd.axis.Set(0.0f, 2.0f);
  // The limits in the reused definition must be off. The box falls about 0.58 in 20 steps, which
  // this axis measures as about -1.17, past the lower limit of -1.
  jd.enableLimit = false;
  rbPrismaticJoint* scaled = static_cast<rbPrismaticJoint*>(world->CreateJoint(&jd));
  StepFor(world.get(), 20);
  EXPECT_NEAR(scaled->GetJointTranslation(), 2.0f * (other->m_position.y - 5.0f), 1e-4f);
}

TEST(DistanceJoint, KeepsItsLengthAndCorrectsAtMostTheMaximumPerIteration) {
  auto world = GravityWorld();
  rbBody* anchor = AddBox(world.get(), rbVec2(0.0f, 10.0f), rbVec2(0.2f, 0.2f), 0.0f);
  rbBody* bob = AddCircle(world.get(), rbVec2(3.0f, 10.0f), 0.25f, 1.0f);
  rbDistanceJointDef jd;
  jd.body1 = anchor;
  jd.body2 = bob;
  jd.anchorPoint1 = anchor->m_position;
  // The anchor is on the far edge of the circle, not at its centre, so the length is 3 + 0.25 and
  // the bob can also turn about it.
  jd.anchorPoint2 = bob->m_position + rbVec2(0.25f, 0.0f);
  rbDistanceJoint* rod = static_cast<rbDistanceJoint*>(world->CreateJoint(&jd));
  EXPECT_FLOAT_EQ(rod->m_length, 3.25f);
  float worst = 0.0f;
  for (int i = 0; i < 180; ++i) {
    world->Step(kDt, kIterations);
    worst = rbMax(worst, rbAbs((rod->GetAnchor2() - rod->GetAnchor1()).Length() - 3.25f));
  }
  EXPECT_LT(worst, 0.01f);
  EXPECT_LT(bob->m_position.y, 8.0f);

  // Pulled 1.0 too far apart, the rod closes 0.2 per iteration.
  auto plain = rbtest::MakeWorld();
  rbBody* fixed = AddBox(plain.get(), rbVec2(0.0f, 0.0f), rbVec2(0.2f, 0.2f), 0.0f);
  rbBody* loose = AddBox(plain.get(), rbVec2(2.0f, 0.0f), rbVec2(0.2f, 0.2f), 1.0f);
  jd.body1 = fixed;
  jd.body2 = loose;
  jd.anchorPoint1 = fixed->m_position;
  jd.anchorPoint2 = loose->m_position;
  rbDistanceJoint* pulled = static_cast<rbDistanceJoint*>(plain->CreateJoint(&jd));
  loose->SetCenterPosition(rbVec2(3.0f, 0.0f), 0.0f);
  // Called by hand because no step runs here: it prepares the values that the position solver
  // works with.
  pulled->PrepareVelocitySolver();
  for (int i = 1; i <= 5; ++i) {
    // The fixed box cannot move, so the loose one takes the whole correction: 2.8, 2.6, 2.4, 2.2
    // and 2.0. The fifth call still returns false because it judges the error it found, 0.2, and
    // not the one it left; the sixth finds almost none.
    EXPECT_FALSE(pulled->SolvePositionConstraints());
    EXPECT_NEAR(loose->m_position.x, 3.0f - 0.2f * static_cast<float>(i), 1e-5f);
  }
  EXPECT_TRUE(pulled->SolvePositionConstraints());
}

TEST(MouseJoint, PullsTheBodyToItsTargetAndWithoutForceOnlyDampsTheSpin) {
  auto world = rbtest::MakeWorld();
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  rbMouseJointDef jd;
  jd.body1 = world->m_groundBody;
  jd.body2 = box;
  jd.target.Set(0.0f, 0.0f);
  // Scaled by the mass, so the cap allows an acceleration of 1000 whatever the box weighs.
  jd.maxForce = 1000.0f * box->m_mass;
  jd.frequencyHz = 5.0f;
  jd.dampingRatio = 0.7f;
  jd.timeStep = kDt;
  rbMouseJoint* mouse = static_cast<rbMouseJoint*>(world->CreateJoint(&jd));
  // Put to sleep by hand, so that the next check shows SetTarget waking the body.
  box->m_flags |= rbBody::e_sleepFlag;
  mouse->SetTarget(rbVec2(3.0f, 1.0f));
  EXPECT_FALSE(box->IsSleeping());
  StepFor(world.get(), 120);
  EXPECT_NEAR(mouse->GetAnchor2().x, 3.0f, 0.05f);
  EXPECT_NEAR(mouse->GetAnchor2().y, 1.0f, 0.05f);

  auto plain = rbtest::MakeWorld();
  rbBody* spinner = AddBox(plain.get(), rbVec2(0.0f, 0.0f), rbVec2(0.5f, 0.5f), 1.0f);
  spinner->m_angularVelocity = 1.0f;
  spinner->m_linearVelocity.Set(1.0f, 0.0f);
  jd.body2 = spinner;
  jd.maxForce = 0.0f;
  jd.target.Set(-5.0f, 0.0f);
  rbMouseJoint* idle = static_cast<rbMouseJoint*>(plain->CreateJoint(&jd));
  StepFor(plain.get(), 3);
  // With no force allowed the impulse is clamped to zero, but each step still multiplies the spin
  // by 0.98, giving about 0.941 after three. The linear velocity must stay exactly as it was.
  EXPECT_FLOAT_EQ(spinner->m_angularVelocity, 0.98f * 0.98f * 0.98f);
  EXPECT_EQ(spinner->m_linearVelocity.x, 1.0f);
  EXPECT_EQ(idle->m_impulse.x, 0.0f);
}

TEST(PulleyJoint, RopeLengthsKeepTheirRatio) {
  auto world = GravityWorld();
  rbBody* light = AddBox(world.get(), rbVec2(-2.0f, 5.0f), rbVec2(0.25f, 0.25f), 1.0f);
  rbBody* heavy = AddBox(world.get(), rbVec2(2.0f, 6.0f), rbVec2(0.25f, 0.25f), 4.0f);
  rbPulleyJointDef jd;
  jd.body1 = light;
  jd.body2 = heavy;
  jd.groundPoint1.Set(-2.0f, 10.0f);
  jd.groundPoint2.Set(2.0f, 10.0f);
  jd.anchorPoint1 = light->m_position;
  jd.anchorPoint2 = heavy->m_position;
  jd.ratio = 2.0f;
  jd.maxLength1 = 100.0f;
  jd.maxLength2 = 100.0f;
  rbPulleyJoint* pulley = static_cast<rbPulleyJoint*>(world->CreateJoint(&jd));
  // The ropes start 10 - 5 = 5 and 10 - 6 = 4 long, and the second counts twice, which makes 13.
  // The sum length1 + ratio * length2 is what the joint keeps.
  EXPECT_FLOAT_EQ(pulley->m_constant, 5.0f + 2.0f * 4.0f);
  // The limits of 100 are too loose to matter, so each side is capped by the rope itself with the
  // other side at length 1: 13 - 2 * 1 = 11 and (13 - 1) / 2 = 6.
  EXPECT_FLOAT_EQ(pulley->m_maxLength1, 13.0f - 2.0f);
  EXPECT_FLOAT_EQ(pulley->m_maxLength2, (13.0f - 1.0f) / 2.0f);

  float worst = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world->Step(kDt, kIterations);
    float total = pulley->GetLength1() + 2.0f * pulley->GetLength2();
    worst = rbMax(worst, rbAbs(total - 13.0f));
  }
  EXPECT_LT(worst, 0.02f);
  EXPECT_GT(pulley->GetLength2(), 4.3f) << "the heavy side went down";
  // The two bounds fit together: if length2 grows from 4 to 4.3, length1 must be 13 - 2 * 4.3 =
  // 4.4.
  EXPECT_LT(pulley->GetLength1(), 4.4f) << "and pulled the light side up twice as far";

  // Anchors hanging 0.2 below their ground points count as 0.5 long.
  rbBody* c = AddBox(world.get(), rbVec2(-6.0f, 9.8f), rbVec2(0.1f, 0.1f), 1.0f);
  rbBody* d = AddBox(world.get(), rbVec2(6.0f, 9.8f), rbVec2(0.1f, 0.1f), 1.0f);
  jd.body1 = c;
  jd.body2 = d;
  jd.groundPoint1.Set(-6.0f, 10.0f);
  jd.groundPoint2.Set(6.0f, 10.0f);
  jd.anchorPoint1 = c->m_position;
  jd.anchorPoint2 = d->m_position;
  jd.ratio = 1.0f;
  rbPulleyJoint* shortRope = static_cast<rbPulleyJoint*>(world->CreateJoint(&jd));
  // Each side is raised from 0.2 to 0.5, and with ratio 1 the sum is 0.5 + 0.5 = 1. The true
  // lengths would have given 0.4.
  EXPECT_FLOAT_EQ(shortRope->m_constant, 1.0f);
}

// The gear keeps coordinate1 + ratio * coordinate2 constant, where a coordinate is a revolute
// angle or a prismatic translation.
TEST(GearJoint, CouplesTwoWheelsWithItsRatio) {
  auto world = rbtest::MakeWorld();
  rbBody* wheel1 = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* wheel2 = AddCircle(world.get(), rbVec2(3.0f, 0.0f), 0.5f, 1.0f);
  rbRevoluteJoint* axle1 = Pin(world.get(), world->m_groundBody, wheel1, wheel1->m_position, false);
  rbRevoluteJoint* axle2 = Pin(world.get(), world->m_groundBody, wheel2, wheel2->m_position, false);
  rbGearJointDef gd;
  gd.body1 = world->m_groundBody;
  gd.body2 = world->m_groundBody;
  gd.joint1 = axle1;
  gd.joint2 = axle2;
  gd.ratio = 2.0f;
  rbGearJoint* gear = static_cast<rbGearJoint*>(world->CreateJoint(&gd));
  EXPECT_EQ(gear->m_revolute1, axle1);
  // Each side of the gear fills either its revolute or its prismatic pointer, depending on the
  // joint it was given; the other stays null.
  EXPECT_EQ(gear->m_prismatic1, nullptr);

  // Only the first wheel is set spinning, so the second can turn only through the gear: the
  // opposite way and at half the rate, which keeps rotation1 + 2 * rotation2 at 0.
  wheel1->m_angularVelocity = 3.0f;
  float worst = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world->Step(kDt, kIterations);
    worst = rbMax(worst, rbAbs(wheel1->m_rotation + 2.0f * wheel2->m_rotation));
  }
  EXPECT_LT(worst, 1e-3f);
  // Two wheels at rest would satisfy the coupling too, so real movement is required as well.
  EXPECT_GT(rbAbs(wheel1->m_rotation), 0.5f);

  // A revolute wheel driving a prismatic rack.
  rbBody* rack = AddBox(world.get(), rbVec2(0.0f, -3.0f), rbVec2(2.0f, 0.2f), 1.0f);
  rbPrismaticJointDef pd;
  pd.body1 = world->m_groundBody;
  pd.body2 = rack;
  pd.anchorPoint = rack->m_position;
  pd.axis.Set(1.0f, 0.0f);
  rbPrismaticJoint* slide = static_cast<rbPrismaticJoint*>(world->CreateJoint(&pd));
  // Without this the first wheel would go on driving the second one besides the rack.
  world->DestroyJoint(gear);
  gd.joint2 = slide;
  gd.ratio = 1.0f;
  rbGearJoint* pinion = static_cast<rbGearJoint*>(world->CreateJoint(&gd));
  EXPECT_EQ(pinion->m_prismatic2, slide);
  // The wheel has already turned by now, so the preserved sum is whatever it is when the new gear
  // is made, not 0.
  float constant = axle1->GetJointAngle() + slide->GetJointTranslation();
  for (int i = 0; i < 60; ++i) {
    world->Step(kDt, kIterations);
    worst = rbMax(worst, rbAbs(axle1->GetJointAngle() + slide->GetJointTranslation() - constant));
  }
  EXPECT_LT(worst, 2e-3f);
  EXPECT_GT(rbAbs(slide->GetJointTranslation()), 0.3f);
}
