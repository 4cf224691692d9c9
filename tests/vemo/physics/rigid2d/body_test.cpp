/*
 * Checks how a world turns definitions into bodies and shapes, and how it moves, destroys, queries
 * and filters them. Each test gets its world from rbtest::MakeWorld, fills definitions on the
 * stack and passes them to CreateBody, then reads the members of the result directly. A world
 * holds a ground body from the start, so m_bodyCount is one more than the bodies a test has made.
 * Destroying takes two stages: DestroyBody takes the body off the list, and CleanBodyList later
 * removes its contacts.
 */
#include <gtest/gtest.h>

#include "test_world.h"

namespace {
using rbtest::ExpectVec;
}  // namespace

TEST(Body, MasslessBodyIsStaticAndGetsNoVelocity) {
  // A mass below the smallest normal float (about 1.2e-38) counts as none: its
  // inverse would be infinite.
  struct Case {
    float radius, density;
  };
  // The last two cases both give a mass of about 3.1e-40 (pi * radius * radius * density), which
  // is above zero but below the limit.
  const Case kCases[] = {{1.0f, 0.0f}, {1e-20f, 1.0f}, {1e-5f, 1e-30f}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", density " << c.density);
    auto world = rbtest::MakeWorld(rbVec2(0.0f, 10.0f));
    rbCircleDef sd;
    sd.radius = c.radius;
    sd.density = c.density;
    rbBodyDef bd;
    bd.position.Set(1.0f, 2.0f);
    bd.AddShape(&sd);
    // The velocities are set so that the test can see them dropped: a body without mass must not
    // keep them.
    bd.linearVelocity.Set(3.0f, 4.0f);
    bd.angularVelocity = 2.0f;
    rbBody* body = world->CreateBody(&bd);
    EXPECT_TRUE(body->IsStatic());
    EXPECT_EQ(body->m_mass, 0.0f);
    EXPECT_EQ(body->m_invMass, 0.0f);
    EXPECT_EQ(body->m_invI, 0.0f);
    ExpectVec(body->m_linearVelocity, 0.0f, 0.0f);
    EXPECT_EQ(body->m_angularVelocity, 0.0f);
    for (int i = 0; i < 3; ++i) world->Step(1.0f / 60.0f, 10);
    ExpectVec(body->m_position, 1.0f, 2.0f);
    EXPECT_EQ(body->m_rotation, 0.0f);

    // The ground body is static, has no shapes and starts the body list's tail.
    EXPECT_TRUE(world->m_groundBody->IsStatic());
    EXPECT_EQ(world->m_groundBody->m_shapeList, nullptr);
    // New bodies go to the front of the list, so the ground body, made with the world, stays last.
    EXPECT_EQ(world->m_bodyList, body);
    EXPECT_EQ(body->m_next, world->m_groundBody);
    EXPECT_EQ(world->m_bodyCount, 2);
  }
}

TEST(Body, PreventRotationLeavesNoRotationalInertia) {
  auto world = rbtest::MakeWorld();
  rbBoxDef sd;
  sd.density = 1.0f;
  rbBodyDef bd;
  bd.AddShape(&sd);
  bd.preventRotation = true;
  rbBody* body = world->CreateBody(&bd);
  // The default box measures 2 by 2, so density 1 gives a mass of 4.
  EXPECT_FLOAT_EQ(body->m_mass, 4.0f);
  EXPECT_EQ(body->m_I, 0.0f);
  EXPECT_EQ(body->m_invI, 0.0f);

  bd.preventRotation = false;
  rbBody* turning = world->CreateBody(&bd);
  // Inertia of a box about its centre: mass / 3 times the sum of the squared half sides, here 4 /
  // 3 * (1 + 1).
  EXPECT_FLOAT_EQ(turning->m_I, 4.0f / 3.0f * 2.0f);
  EXPECT_FLOAT_EQ(turning->m_invI, 1.0f / turning->m_I);
}

TEST(Body, DampingBecomesAClampedFactor) {
  struct Case {
    float damping, factor;
  };
  // The factor is 1 - damping, held between 0 and 1: 2.5 would give -1.5 and becomes 0, -1 would
  // give 2 and becomes 1.
  const Case kCases[] = {{0.3f, 0.7f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {2.5f, 0.0f}, {-1.0f, 1.0f}};
  auto world = rbtest::MakeWorld();
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.damping);
    rbBodyDef bd;
    bd.linearDamping = c.damping;
    bd.angularDamping = c.damping;
    rbBody* body = world->CreateBody(&bd);
    EXPECT_FLOAT_EQ(body->m_linearDamping, c.factor);
    EXPECT_FLOAT_EQ(body->m_angularDamping, c.factor);
  }
}

TEST(Body, OffCentreShapeMovesTheCentreOfMassAndItsVelocity) {
  auto world = rbtest::MakeWorld();
  rbBoxDef sd;
  sd.density = 1.0f;
  sd.localPosition.Set(2.0f, 0.0f);
  rbBodyDef bd;
  bd.AddShape(&sd);
  bd.position.Set(1.0f, 1.0f);
  bd.angularVelocity = 1.0f;
  rbBody* body = world->CreateBody(&bd);
  // m_center is the centre of mass as seen from the origin of the body, while m_position is the
  // centre in the world: 1 + 2 = 3.
  ExpectVec(body->m_center, 2.0f, 0.0f);
  ExpectVec(body->m_position, 3.0f, 1.0f);
  ExpectVec(body->m_position0, 3.0f, 1.0f);
  ExpectVec(body->GetOriginPosition(), 1.0f, 1.0f);
  // The definition gives the velocity of the origin. The centre lies 2 to the right of it and
  // turns at 1 radian per second, which adds (0, 2).
  ExpectVec(body->m_linearVelocity, 0.0f, 2.0f);
  ExpectVec(body->m_shapeList->m_position, 3.0f, 1.0f);
  // Shapes are kept relative to the centre of mass, so the only shape of the body ends up at zero.
  ExpectVec(body->m_shapeList->m_localPosition, 0.0f, 0.0f);
}

TEST(Body, ShapeListRunsFromTheLastDefinitionToTheFirst) {
  auto world = rbtest::MakeWorld();
  rbCircleDef a;
  // Each definition carries its own address as user data, so that the shapes made from it can be
  // told apart.
  a.userData = &a;
  a.density = 1.0f;
  rbBoxDef b;
  b.userData = &b;
  b.density = 1.0f;
  b.localPosition.Set(3.0f, 0.0f);
  rbBodyDef bd;
  bd.AddShape(&a);
  bd.AddShape(&b);
  rbBody* body = world->CreateBody(&bd);
  ASSERT_EQ(body->m_shapeCount, 2);
  EXPECT_EQ(body->m_shapeList->m_userData, &b);
  EXPECT_EQ(body->m_shapeList->m_next->m_userData, &a);
  EXPECT_EQ(body->m_shapeList->m_next->m_next, nullptr);

  // Mass-weighted centre: pi at x=0 and 4 at x=3.
  EXPECT_NEAR(body->m_center.x, 12.0f / (4.0f + rb_pi), 1e-5f);
}

TEST(Body, DefinitionsAfterTheFirstEmptySlotAreIgnored) {
  auto world = rbtest::MakeWorld();
  rbCircleDef a, b;
  a.density = b.density = 1.0f;
  rbBodyDef bd;
  bd.shapes[0] = &a;
  // Slot 1 stays empty, so reading stops there and b never becomes a shape.
  bd.shapes[2] = &b;
  EXPECT_EQ(world->CreateBody(&bd)->m_shapeCount, 1);

  rbBodyDef full;
  // With every slot taken there is no empty one to end the list, so CreateBody has to stop at
  // rb_maxShapesPerBody by itself.
  for (int i = 0; i < rb_maxShapesPerBody; ++i) EXPECT_TRUE(full.AddShape(&a));
  EXPECT_FALSE(full.AddShape(&b));
  EXPECT_EQ(world->CreateBody(&full)->m_shapeCount, rb_maxShapesPerBody);
}

TEST(Body, SetCenterPositionMovesASleepingBodyAndMakesItsPairsAtOnce) {
  auto world = rbtest::MakeWorld();
  // The wall reaches from x = 9 to 11; the ball starts at the origin, too far away for a contact.
  rbBody* wall = rbtest::AddBox(world.get(), rbVec2(10.0f, 0.0f), rbVec2(1.0f, 1.0f), 0.0f);
  rbCircleDef sd;
  sd.density = 1.0f;
  rbBodyDef bd;
  bd.isSleeping = true;
  bd.AddShape(&sd);
  rbBody* ball = world->CreateBody(&bd);
  EXPECT_TRUE(ball->IsSleeping());
  EXPECT_EQ(world->m_contactCount, 0);

  // No Step follows, so the contact counted below must come from this call alone.
  ball->SetCenterPosition(rbVec2(9.0f, 0.5f), 0.25f);
  EXPECT_TRUE(ball->IsSleeping());
  ExpectVec(ball->m_position, 9.0f, 0.5f);
  ExpectVec(ball->m_position0, 9.0f, 0.5f);
  EXPECT_FLOAT_EQ(ball->m_rotation0, 0.25f);
  EXPECT_FLOAT_EQ(ball->m_R.col1.x, std::cos(0.25f));
  ExpectVec(ball->m_shapeList->m_position, 9.0f, 0.5f);
  EXPECT_EQ(world->m_contactCount, 1);
  // A static and a dynamic body: the dynamic one is body 2.
  EXPECT_EQ(world->m_contactList->m_shape1->m_body, wall);

  // Placed outside the world box it freezes, and stays where it froze.
  ball->SetCenterPosition(rbVec2(500.0f, 0.0f), 0.0f);
  EXPECT_TRUE(ball->IsFrozen());
  ball->SetCenterPosition(rbVec2(0.0f, 0.0f), 0.0f);
  ExpectVec(ball->m_position, 500.0f, 0.0f);
}

TEST(Body, SetOriginPositionPlacesTheOrigin) {
  auto world = rbtest::MakeWorld();
  rbCircleDef sd;
  sd.density = 1.0f;
  sd.localPosition.Set(1.0f, 0.0f);
  rbBodyDef bd;
  bd.AddShape(&sd);
  rbBody* body = world->CreateBody(&bd);
  body->SetOriginPosition(rbVec2(5.0f, 5.0f), 0.5f * rb_pi);
  // A quarter turn takes the local centre (1, 0) to (0, 1), so the centre of mass lies at (5, 6)
  // when the origin is at (5, 5).
  ExpectVec(body->m_position, 5.0f, 6.0f);
  ExpectVec(body->GetOriginPosition(), 5.0f, 5.0f);
}

TEST(World, DestroyedBodyGoesAtTheNextCleanAndOnlyOnce) {
  auto world = rbtest::MakeWorld();
  rbBody* a = rbtest::AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* b = rbtest::AddCircle(world.get(), rbVec2(0.5f, 0.0f), 1.0f, 1.0f);
  EXPECT_EQ(world->m_bodyCount, 3);
  EXPECT_EQ(world->m_contactCount, 1);
  int proxies = world->m_broadPhase->m_proxyCount;

  world->DestroyBody(b);
  // A second call for the same body and a call with null must both be ignored; otherwise the count
  // would fall below 2.
  world->DestroyBody(b);
  world->DestroyBody(nullptr);
  EXPECT_EQ(world->m_bodyCount, 2);
  EXPECT_EQ(world->m_bodyList, a);
  EXPECT_EQ(world->m_contactCount, 1);  // still there until the clean

  world->CleanBodyList();
  EXPECT_EQ(world->m_bodyDestroyList, nullptr);
  EXPECT_EQ(world->m_contactCount, 0);
  EXPECT_EQ(world->m_contactList, nullptr);
  EXPECT_EQ(world->m_broadPhase->m_proxyCount, proxies - 1);
  // The flag must not stay set after the clean, as it would carry over into later work of the
  // contact manager.
  EXPECT_FALSE(world->m_contactManager.m_destroyImmediate);
}

TEST(World, QueryReportsShapesByBoxOverlapUpToMaxCount) {
  auto world = rbtest::MakeWorld();
  rbBody* a = rbtest::AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* b = rbtest::AddBox(world.get(), rbVec2(3.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbtest::AddBox(world.get(), rbVec2(30.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);

  rbShape* shapes[4] = {};
  // The query box spans x from -0.5 to 2.5. It meets the circle's box (-1 to 1) and the box from 2
  // to 4, but not the one at 30. The order of the results is not fixed, hence the two-way check.
  ASSERT_EQ(world->Query(rbtest::Box(-0.5f, -0.5f, 2.5f, 0.5f), shapes, 4), 2);
  EXPECT_TRUE((shapes[0] == a->m_shapeList && shapes[1] == b->m_shapeList) ||
              (shapes[1] == a->m_shapeList && shapes[0] == b->m_shapeList));
  // The last argument limits how many entries of the array are written, so the result is at most
  // that number.
  EXPECT_EQ(world->Query(rbtest::Box(-0.5f, -0.5f, 2.5f, 0.5f), shapes, 1), 1);
  EXPECT_EQ(world->Query(rbtest::Box(-0.5f, -0.5f, 2.5f, 0.5f), shapes, 0), 0);
  // The circle's box reaches the corner even though the circle does not.
  EXPECT_EQ(world->Query(rbtest::Box(0.9f, 0.9f, 0.95f, 0.95f), shapes, 4), 1);
  // Query must have given back whatever it took from the stack allocator, or later releases would
  // be out of order.
  EXPECT_EQ(world->m_stackAllocator.GetEntryCount(), 0);
}

TEST(World, DefaultFilterFollowsGroupsThenCategoryAndMaskBits) {
  struct Case {
    int16_t group1, group2;
    uint16_t category1, mask1, category2, mask2;
    bool collide;
  };
  // Equal groups other than zero decide alone: positive collides even with empty masks, negative
  // never does. Otherwise each mask must hold the category of the other shape. 0xFFFD lacks bit 2,
  // which is harmless in mask1 against category 1 but blocks in mask2 against category 2.
  const Case kCases[] = {
      {0, 0, 1, 0xFFFF, 1, 0xFFFF, true},    {2, 2, 1, 0, 1, 0, true},
      {-2, -2, 1, 0xFFFF, 1, 0xFFFF, false}, {2, 3, 1, 0, 1, 0xFFFF, false},
      {0, 0, 2, 0xFFFD, 1, 0xFFFF, true},    {0, 0, 2, 0xFFFE, 1, 0xFFFF, false},
      {0, 0, 2, 0xFFFF, 1, 0xFFFD, false},
  };
  auto world = rbtest::MakeWorld();
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message()
                 << c.group1 << " " << c.group2 << " " << c.category1 << " " << c.mask1);
    rbCircleDef d1, d2;
    d1.groupIndex = c.group1;
    d1.categoryBits = c.category1;
    d1.maskBits = c.mask1;
    d2.groupIndex = c.group2;
    d2.categoryBits = c.category2;
    d2.maskBits = c.mask2;
    rbBodyDef b1, b2;
    // The bodies are far apart so that the world makes no pair of them; the filter is called
    // directly.
    b1.position.Set(50.0f, 50.0f);
    b2.position.Set(-50.0f, -50.0f);
    b1.AddShape(&d1);
    b2.AddShape(&d2);
    rbShape* s1 = world->CreateBody(&b1)->m_shapeList;
    rbShape* s2 = world->CreateBody(&b2)->m_shapeList;
    EXPECT_EQ(rb_defaultFilter.ShouldCollide(s1, s2), c.collide);
  }
}
