/*
 * Checks how contacts are made, refused, updated and destroyed, and how a fast body is held back
 * at a static wall. The contact manager serves as the broad phase's pair callback, so some tests
 * call PairAdded directly for bodies far apart and others move bodies and let the broad phase
 * report. A contact lasts as long as its pair; a body's own contact list holds just those with a
 * manifold, as found by the last Collide. An ended pair is marked first and freed by a later
 * clean-up, so a contact pointer must not be used after CleanContactList.
 */
#include <gtest/gtest.h>

#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Contacts/rbPolyContact.h"
#include "Dynamics/Joints/rbJoint.h"
#include "test_world.h"

namespace {

using rbtest::AddBox;
using rbtest::AddCircle;

// A joint that only links two bodies, for the contact manager's joint rule.
class LinkJoint : public rbJoint {
 public:
  explicit LinkJoint(const rbJointDef* def) : rbJoint(def) {}
  rbVec2 GetAnchor1() const override { return rbVec2(); }
  rbVec2 GetAnchor2() const override { return rbVec2(); }
  rbVec2 GetReactionForce(float) const override { return rbVec2(); }
  float GetReactionTorque(float) const override { return 0.0f; }
  void PrepareVelocitySolver() override {}
  void SolveVelocityConstraints(const rbTimeStep*) override {}
  bool SolvePositionConstraints() override { return true; }
};

// Pushes the node at the front of the body's joint list. The old head needs its prev link set
// before m_jointList is replaced, or the list could not be walked backwards.
void LinkNode(rbJointNode* node, rbJoint* joint, rbBody* body, rbBody* other) {
  node->joint = joint;
  node->other = other;
  node->prev = nullptr;
  node->next = body->m_jointList;
  if (body->m_jointList) body->m_jointList->prev = node;
  body->m_jointList = node;
}

struct ContactFixture : public ::testing::Test {
  void SetUp() override {
    world = rbtest::MakeWorld();
    step.dt = 1.0f / 60.0f;
    step.inv_dt = 60.0f;
    step.iterations = 10;
  }
  rbContactManager& cm() { return world->m_contactManager; }
  // Plays the part of the broad phase by reporting the bodies' first shapes as a new pair, even
  // when they are nowhere near each other. The cast is valid because PairAdded hands back the
  // contact, or the null contact, as the pair's data.
  rbContact* Added(rbBody* a, rbBody* b) {
    return static_cast<rbContact*>(cm().PairAdded(a->m_shapeList, b->m_shapeList));
  }
  bool InContactList(rbBody* body, rbContact* c) {
    for (rbContactNode* n = body->m_contactList; n; n = n->next) {
      if (n->contact == c) return true;
    }
    return false;
  }

  std::unique_ptr<rbWorld> world;
  rbTimeStep step;
};

}  // namespace

TEST_F(ContactFixture, ContactClassAndShapeOrderFollowTheShapeTypesAndStaticBodies) {
  // Far apart, so the broad phase makes no contacts of its own.
  rbBody* dynCircle = AddCircle(world.get(), rbVec2(-80.0f, -80.0f), 1.0f, 1.0f);
  rbBody* dynBox = AddBox(world.get(), rbVec2(80.0f, 80.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* staticCircle = AddCircle(world.get(), rbVec2(-80.0f, 80.0f), 1.0f, 0.0f);
  rbBody* staticBox = AddBox(world.get(), rbVec2(80.0f, -80.0f), rbVec2(1.0f, 1.0f), 0.0f);
  ASSERT_EQ(world->m_contactCount, 0);

  rbContact* c = Added(dynCircle, dynBox);
  // The circle was passed first, so the shapes have been swapped.
  EXPECT_EQ(c->m_shape1, dynBox->m_shapeList);  // the polygon comes first
  EXPECT_EQ(c->m_shape2, dynCircle->m_shapeList);
  // The manifold storage exists from the start; m_manifoldCount tells whether it holds anything,
  // and it stays 0 until the contact is evaluated.
  EXPECT_NE(c->GetManifolds(), nullptr);
  EXPECT_EQ(c->m_manifoldCount, 0);
  EXPECT_EQ(world->m_contactList, c);
  EXPECT_EQ(world->m_contactCount, 1);

  struct Case {
    rbBody* first;
    rbBody* second;
    rbBody* body1;
  };
  // A static body is moved first; the polygon-first rule of the contact
  // classes applies after that, so a static circle against a dynamic polygon
  // ends up second.
  const Case kCases[] = {
      {dynCircle, staticCircle, staticCircle}, {staticCircle, dynCircle, staticCircle},
      {dynBox, staticBox, staticBox},          {dynCircle, staticBox, staticBox},
      {dynBox, staticCircle, dynBox},
  };
  for (const Case& k : kCases) {
    rbContact* contact = Added(k.first, k.second);
    // A refused pair would give the null contact, whose shapes must not be read in the next line.
    ASSERT_NE(contact, &cm().m_nullContact);
    EXPECT_EQ(contact->m_shape1->m_body, k.body1);
  }
}

TEST_F(ContactFixture, RefusedPairsGetTheNullContact) {
  rbBody* a = AddCircle(world.get(), rbVec2(-80.0f, -80.0f), 1.0f, 1.0f);
  rbBody* b = AddCircle(world.get(), rbVec2(80.0f, 80.0f), 1.0f, 1.0f);
  rbBody* s1 = AddCircle(world.get(), rbVec2(-80.0f, 80.0f), 1.0f, 0.0f);
  rbBody* s2 = AddBox(world.get(), rbVec2(80.0f, -80.0f), rbVec2(1.0f, 1.0f), 0.0f);
  rbContact* null = &cm().m_nullContact;

  // In turn: two static bodies, a body with itself, and a missing shape. Each is refused with the
  // shared null contact, not a null pointer, so the broad phase always has data to hand back.
  EXPECT_EQ(Added(s1, s2), null);
  EXPECT_EQ(Added(a, a), null);
  EXPECT_EQ(cm().PairAdded(nullptr, a->m_shapeList), null);
  EXPECT_EQ(null->GetManifolds(), nullptr);

  // Shapes with the same negative group never collide under the default filter.
  a->m_shapeList->m_groupIndex = -1;
  b->m_shapeList->m_groupIndex = -1;
  EXPECT_EQ(Added(a, b), null);
  // With no filter set the group rule is not applied, and the same two shapes get a contact. The
  // default filter is put back for the joint checks below.
  world->SetFilter(nullptr);
  EXPECT_NE(Added(a, b), null);
  world->SetFilter(&rb_defaultFilter);

  // A joint between the two decides by its collideConnected flag.
  rbJointDef def;
  def.body1 = a;
  def.body2 = b;
  // Group 0 takes the group rule out of play, so the joint alone decides the next two results.
  a->m_shapeList->m_groupIndex = 0;
  b->m_shapeList->m_groupIndex = 0;
  LinkJoint joint(&def);
  // The joint is linked into both bodies' lists, each node naming the opposite body, so it is
  // found whichever body's list is searched.
  LinkNode(&joint.m_node1, &joint, a, b);
  LinkNode(&joint.m_node2, &joint, b, a);
  EXPECT_EQ(Added(a, b), null);
  joint.m_collideConnected = true;
  EXPECT_NE(Added(a, b), null);
  // The joint is a local object while the world lives until the fixture goes, so the bodies must
  // drop their links to its nodes before it disappears.
  a->m_jointList = nullptr;
  b->m_jointList = nullptr;

  int contacts = world->m_contactCount;
  // Pairs that never got a real contact still end, and the manager must return before it looks at
  // the shapes, which are null here.
  cm().PairRemoved(nullptr, nullptr, null);
  cm().PairRemoved(nullptr, nullptr, nullptr);
  EXPECT_EQ(world->m_contactCount, contacts);
}

TEST_F(ContactFixture, FrictionAndRestitutionAreMixed) {
  rbBoxDef sd1;
  sd1.density = 1.0f;
  sd1.friction = 0.4f;
  sd1.restitution = 0.1f;
  rbCircleDef sd2;
  sd2.density = 1.0f;
  sd2.friction = 0.9f;
  sd2.restitution = 0.6f;
  rbBodyDef bd1, bd2;
  bd1.AddShape(&sd1);
  bd2.AddShape(&sd2);
  // The box sits at the origin with its default size, close enough for CreateBody to give the pair
  // a contact at once.
  bd2.position.Set(1.5f, 0.0f);
  world->CreateBody(&bd1);
  world->CreateBody(&bd2);
  ASSERT_EQ(world->m_contactCount, 1);
  // Friction is the geometric mean, sqrt(0.4 * 0.9) = 0.6, and restitution is the larger of 0.1
  // and 0.6.
  EXPECT_FLOAT_EQ(world->m_contactList->m_friction, std::sqrt(0.4f * 0.9f));
  EXPECT_FLOAT_EQ(world->m_contactList->m_restitution, 0.6f);
}

TEST_F(ContactFixture, CollideKeepsTheBodiesTouchingListsInStepWithTheManifolds) {
  rbBody* a = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* b = AddBox(world.get(), rbVec2(0.0f, 1.95f), rbVec2(1.0f, 1.0f), 1.0f);
  ASSERT_EQ(world->m_contactCount, 1);
  rbContact* c = world->m_contactList;
  // Overlapping bounds made the contact, but nothing has been evaluated yet, so neither body lists
  // it.
  EXPECT_EQ(a->m_contactList, nullptr);

  cm().Collide(&step);
  EXPECT_EQ(c->m_manifoldCount, 1);
  EXPECT_EQ(c->GetManifolds()->pointCount, 2);
  EXPECT_TRUE(InContactList(a, c));
  EXPECT_TRUE(InContactList(b, c));
  EXPECT_EQ(a->m_contactList->other, b);

  // Apart but with overlapping boxes: the contact lives on, not touching.
  b->SetCenterPosition(rbVec2(0.0f, 2.02f), 0.0f);
  cm().Collide(&step);
  EXPECT_EQ(c->m_manifoldCount, 0);
  EXPECT_EQ(a->m_contactList, nullptr);
  EXPECT_EQ(b->m_contactList, nullptr);
  EXPECT_EQ(world->m_contactCount, 1);

  // Two sleeping bodies: neither evaluated nor advanced.
  b->SetCenterPosition(rbVec2(0.0f, 1.95f), 0.0f);
  a->m_flags |= rbBody::e_sleepFlag;
  b->m_flags |= rbBody::e_sleepFlag;
  cm().Collide(&step);
  // The boxes overlap by 0.05 again, so the count of 0 left from the last pass shows that the
  // contact was skipped.
  EXPECT_EQ(c->m_manifoldCount, 0);
  // Waking one of the two is enough for the contact to be evaluated; b keeps its sleep flag.
  a->WakeUp();
  cm().Collide(&step);
  EXPECT_EQ(c->m_manifoldCount, 1);
}

TEST_F(ContactFixture, EndedPairIsMarkedAndGoesAtTheNextCleanWakingItsBodies) {
  rbBody* a = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* b = AddCircle(world.get(), rbVec2(1.5f, 0.0f), 1.0f, 1.0f);
  cm().Collide(&step);
  rbContact* c = world->m_contactList;
  ASSERT_EQ(c->m_manifoldCount, 1);

  b->SetCenterPosition(rbVec2(10.0f, 0.0f), 0.0f);
  // The move ended the pair, but its contact stays in the world's list until the next clean-up,
  // still linked to both bodies.
  EXPECT_TRUE(c->m_flags & rbContact::e_destroyFlag);
  EXPECT_EQ(world->m_contactCount, 1);

  // Put to sleep by hand so that the clean-up has something to wake. A body whose support has gone
  // would otherwise stay asleep in mid-air.
  a->m_flags |= rbBody::e_sleepFlag;
  a->m_sleepTime = 3.0f;
  cm().CleanContactList();
  EXPECT_EQ(world->m_contactCount, 0);
  EXPECT_EQ(world->m_contactList, nullptr);
  EXPECT_FALSE(a->IsSleeping());
  EXPECT_EQ(a->m_sleepTime, 0.0f);
  EXPECT_EQ(a->m_contactList, nullptr);
  EXPECT_EQ(b->m_contactList, nullptr);
}

TEST_F(ContactFixture, DestroyingABodyAlsoDestroysItsMarkedContacts) {
  rbBody* a = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* b = AddCircle(world.get(), rbVec2(1.5f, 0.0f), 1.0f, 1.0f);
  cm().Collide(&step);
  ASSERT_EQ(world->m_contactList->m_manifoldCount, 1);

  // The pair ends (the contact is only marked), then the body goes before the
  // next step's contact clean-up.
  b->SetCenterPosition(rbVec2(10.0f, 0.0f), 0.0f);
  // The marked contact still refers to b, so it has to go along with the body, or the world's list
  // would lead to freed memory.
  world->DestroyBody(b);
  world->CleanBodyList();
  EXPECT_EQ(world->m_contactCount, 0);
  EXPECT_EQ(world->m_contactList, nullptr);
  EXPECT_EQ(a->m_contactList, nullptr);
  // Nothing is checked after these calls; they walk the lists once more, where a contact left
  // behind would be followed to the destroyed body.
  cm().CleanContactList();
  cm().Collide(&step);
}

TEST_F(ContactFixture, PolygonContactCarriesImpulsesOverByFeatureId) {
  AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  AddBox(world.get(), rbVec2(0.0f, 1.95f), rbVec2(1.0f, 1.0f), 1.0f);
  rbPolyContact* c = static_cast<rbPolyContact*>(world->m_contactList);
  // The first call is needed just to learn the two keys in the order in which the collision code
  // produces them.
  c->Evaluate();
  ASSERT_EQ(c->m_manifold.pointCount, 2);
  uint32_t key0 = c->m_manifold.points[0].id.key;
  uint32_t key1 = c->m_manifold.points[1].id.key;

  // Stored in swapped order: matched by id, not by slot.
  c->m_manifold.points[0].id.key = key1;
  c->m_manifold.points[0].normalImpulse = 7.0f;
  c->m_manifold.points[0].tangentImpulse = 0.7f;
  c->m_manifold.points[1].id.key = key0;
  c->m_manifold.points[1].normalImpulse = 5.0f;
  c->m_manifold.points[1].tangentImpulse = 0.5f;
  c->Evaluate();
  EXPECT_EQ(c->m_manifold.points[0].normalImpulse, 5.0f);
  EXPECT_EQ(c->m_manifold.points[0].tangentImpulse, 0.5f);
  EXPECT_EQ(c->m_manifold.points[1].normalImpulse, 7.0f);
  EXPECT_EQ(c->m_manifold.points[1].tangentImpulse, 0.7f);

  // One old point can feed only one new point.
  c->m_manifold.pointCount = 1;
  c->m_manifold.points[0].id.key = key1;
  c->m_manifold.points[0].normalImpulse = 3.0f;
  c->Evaluate();
  EXPECT_EQ(c->m_manifold.points[0].normalImpulse, 0.0f);
  EXPECT_EQ(c->m_manifold.points[1].normalImpulse, 3.0f);
}

TEST_F(ContactFixture, FastBodyStopsAtAThinStaticWall) {
  AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.05f, 5.0f), 0.0f);
  rbBody* ball = AddCircle(world.get(), rbVec2(-5.0f, 0.0f), 0.5f, 1.0f);
  // At a step of 1/60 this is a move of 10 units, from x = -5 to x = 5, against a wall 0.1 thick.
  ball->m_linearVelocity.Set(600.0f, 0.0f);

  // As the velocities pass leaves it: integrated straight through the wall.
  ball->m_position0 = ball->m_position;
  ball->m_position.Set(5.0f, 0.0f);
  ball->SynchronizeShapes();
  world->m_broadPhase->Commit();
  // The ball now stands well beyond the wall, so the pair exists because its bounds cover the
  // whole sweep and not just the end position.
  ASSERT_EQ(world->m_contactCount, 1);

  cm().Collide(&step);
  // The cores meet near x = -0.47, which is 4.53 of the 10 units travelled, so the fraction should
  // be about 0.453.
  EXPECT_LT(ball->m_toi, 1.0f);
  EXPECT_GT(ball->m_toi, 0.4f);
  EXPECT_FLOAT_EQ(ball->m_position.x, -5.0f + ball->m_toi * 10.0f);
  // Stopped with the cores (0.46 and 0.01 from the centres) within a slop.
  EXPECT_NEAR(ball->m_position.x, -0.46f - 0.01f, rb_linearSlop);
  // The shapes must follow when the body is put back, or they would stay at the far side of the
  // wall.
  EXPECT_FLOAT_EQ(ball->m_shapeList->m_position.x, ball->m_position.x);
  // Only the position is cut short; the velocity is left for the contact solver.
  EXPECT_EQ(ball->m_linearVelocity.x, 600.0f);
}

TEST_F(ContactFixture, DynamicPairsAndTouchingPairsAreNotAdvanced) {
  // The same crossing as in the previous test, but with a density that makes the wall dynamic.
  rbBody* wall = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.05f, 5.0f), 1.0f);
  rbBody* ball = AddCircle(world.get(), rbVec2(-5.0f, 0.0f), 0.5f, 1.0f);
  ball->m_position0 = ball->m_position;
  ball->m_position.Set(5.0f, 0.0f);
  ball->SynchronizeShapes();
  world->m_broadPhase->Commit();
  ASSERT_EQ(world->m_contactCount, 1);
  // A result of 1 means that the body may complete its whole move.
  EXPECT_EQ(rbConservative(wall->m_shapeList, ball->m_shapeList), 1.0f);
  cm().Collide(&step);
  EXPECT_EQ(ball->m_position.x, 5.0f);

  // Against a static wall, but with the cores within a slop at the start.
  rbBody* fixed = AddBox(world.get(), rbVec2(20.0f, 0.0f), rbVec2(0.05f, 5.0f), 0.0f);
  rbBody* resting =
      AddCircle(world.get(), rbVec2(20.0f - 0.01f - 0.46f - 0.002f, 0.0f), 0.5f, 1.0f);
  resting->m_position0 = resting->m_position;
  // Moves the ball into the wall. Stopping it at its starting point would leave it no motion at
  // all, so a pair this close is not advanced and is left to the ordinary contact.
  resting->m_position.x += 0.5f;
  EXPECT_EQ(rbConservative(fixed->m_shapeList, resting->m_shapeList), 1.0f);
  EXPECT_EQ(resting->m_toi, 1.0f);
}
