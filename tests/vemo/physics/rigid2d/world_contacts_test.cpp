/*
 * Checks the world's incrementally kept contacts against a brute-force search over all shape
 * pairs. One lambda creates random bodies and another does the checking: it cleans up ended
 * contacts, rebuilds the expected pairs from the current shape positions, compares them with the
 * world's list, then runs the narrow phase and checks each body's own list. The main loop
 * alternates one random operation with one check. The vector of bodies mirrors the live ones, so a
 * destroyed body has to leave it before the next check reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Dynamics/Contacts/rbContact.h"
#include "test_world.h"

namespace {

typedef std::pair<const rbShape*, const rbShape*> ShapePair;

// Gives a pair one key whichever shape comes first, so the contact's own order does not matter
// when the sets are compared.
ShapePair Ordered(const rbShape* a, const rbShape* b) {
  return a < b ? ShapePair(a, b) : ShapePair(b, a);
}

rbAABB ShapeBox(const rbShape* s) {
  if (s->m_type == e_circleShape) {
    float r = static_cast<const rbCircleShape*>(s)->m_radius;
    return rbtest::Box(s->m_position.x - r, s->m_position.y - r, s->m_position.x + r,
                       s->m_position.y + r);
  }
  return static_cast<const rbPolyShape*>(s)->ComputeBox(s->m_position, s->m_R);
}

}  // namespace

// Bodies of one or two shapes, static and dynamic, are created, placed and
// destroyed at random. After every operation (and the clean-up of the ended
// contacts) the world holds exactly one contact per pair of shapes of
// different bodies, not both static, whose boxes overlap; and after every
// contact update the bodies' lists hold exactly the touching contacts.
TEST(WorldContacts, RandomisedContactsMatchOverlappingShapePairs) {
  auto world = rbtest::MakeWorld();
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  std::vector<rbBody*> bodies;

  auto create = [&]() {
    rbCircleDef circle;
    circle.radius = 0.5f + 4.0f * unit(rng);
    rbBoxDef box;
    box.extents.Set(0.5f + 4.0f * unit(rng), 0.5f + 4.0f * unit(rng));
    box.localPosition.Set(3.0f * unit(rng), 0.0f);
    box.localRotation = unit(rng);
    float density = unit(rng) < 0.25f ? 0.0f : 1.0f;
    circle.density = box.density = density;
    rbBodyDef bd;
    bd.position.Set(pos(rng), pos(rng));
    bd.rotation = 6.0f * unit(rng);
    float kind = unit(rng);
    // Below 0.35 the body gets the circle, from there to 0.7 the box, otherwise both; 0.5 gives a
    // box. Two-shape bodies exercise the rule that shapes of one body never pair.
    if (kind < 0.7f) bd.AddShape(kind < 0.35f ? static_cast<rbShapeDef*>(&circle) : &box);
    if (kind >= 0.7f) {
      bd.AddShape(&circle);
      bd.AddShape(&box);
    }
    bodies.push_back(world->CreateBody(&bd));
  };

  rbTimeStep step{0.0f, 0.0f, 10};
  auto check = [&]() {
    world->m_contactManager.CleanContactList();
    std::set<ShapePair> expected;
    std::vector<const rbShape*> shapes;
    for (const rbBody* b : bodies) {
      for (const rbShape* s = b->m_shapeList; s; s = s->m_next) {
        // A shape without a proxy is not in the broad phase, so no contact is expected for it.
        if (s->m_proxyId != rb_nullProxy) shapes.push_back(s);
      }
    }
    const rbBroadPhase& bp = *world->m_broadPhase;
    for (size_t i = 0; i < shapes.size(); ++i) {
      uint16_t li[2], ui[2];
      // The overlap is decided on the broad phase's 16-bit bounds, since comparing the float boxes
      // could disagree when edges nearly touch.
      bp.ComputeBounds(li, ui, ShapeBox(shapes[i]));
      for (size_t j = i + 1; j < shapes.size(); ++j) {
        const rbBody* b1 = shapes[i]->m_body;
        const rbBody* b2 = shapes[j]->m_body;
        if (b1 == b2 || (b1->IsStatic() && b2->IsStatic())) continue;
        uint16_t lj[2], uj[2];
        bp.ComputeBounds(lj, uj, ShapeBox(shapes[j]));
        // Touching bounds count as overlap: 10 to 20 and 20 to 30 pass, as 10 <= 30 and 20 <= 20.
        if (li[0] <= uj[0] && lj[0] <= ui[0] && li[1] <= uj[1] && lj[1] <= ui[1]) {
          expected.insert(Ordered(shapes[i], shapes[j]));
        }
      }
    }
    std::set<ShapePair> actual;
    int32_t count = 0;
    for (const rbContact* c = world->m_contactList; c; c = c->m_next, ++count) {
      ASSERT_FALSE(c->m_flags & rbContact::e_destroyFlag);
      // A dynamic body is always the second one when the other is static.
      if (c->m_shape1->m_body->IsStatic() != c->m_shape2->m_body->IsStatic()) {
        // For a mixed pair this accepts a static first shape or a first shape that is a polygon; a
        // dynamic box may thus precede a static circle, but a dynamic circle may not come first.
        ASSERT_TRUE(c->m_shape1->m_body->IsStatic() || c->m_shape1->m_type == e_polyShape);
      }
      // The insertion fails on a second contact for the same pair, even with its shapes swapped.
      ASSERT_TRUE(actual.insert(Ordered(c->m_shape1, c->m_shape2)).second);
    }
    ASSERT_EQ(count, world->m_contactCount);
    ASSERT_EQ(actual, expected);

    world->m_contactManager.Collide(&step);
    for (const rbBody* b : bodies) {
      int touching = 0;
      // Every node must be a touching contact of this body; a node left out shows as a lower count
      // than the world list gives.
      for (const rbContactNode* n = b->m_contactList; n; n = n->next, ++touching) {
        ASSERT_GT(n->contact->m_manifoldCount, 0);
        ASSERT_TRUE(n->contact->m_shape1->m_body == b || n->contact->m_shape2->m_body == b);
      }
      int expectedTouching = 0;
      for (const rbContact* c = world->m_contactList; c; c = c->m_next) {
        if (c->m_manifoldCount > 0 && (c->m_shape1->m_body == b || c->m_shape2->m_body == b))
          ++expectedTouching;
      }
      ASSERT_EQ(touching, expectedTouching);
    }
  };

  for (int i = 0; i < 60; ++i) create();
  check();

  // A failed ASSERT only returns from the lambda, so the loop has to look for the failure itself.
  for (int round = 0; round < 600 && !testing::Test::HasFatalFailure(); ++round) {
    float p = unit(rng);
    // A size limit passes the draw on to the next branch: 0.1 with 100 bodies destroys one, and
    // 0.3 with 20 bodies moves one.
    if (p < 0.25f && bodies.size() < 100) {
      create();
    } else if (p < 0.37f && bodies.size() > 20) {
      size_t k = rng() % bodies.size();
      world->DestroyBody(bodies[k]);
      // Destroying twice must be harmless; the pointer is still usable because CleanBodyList has
      // not run yet.
      if (unit(rng) < 0.5f) world->DestroyBody(bodies[k]);
      bodies.erase(bodies.begin() + static_cast<long>(k));
      world->CleanBodyList();
    } else if (!bodies.empty()) {
      rbBody* b = bodies[rng() % bodies.size()];
      // Small nudges let contacts persist or change gradually, while the far jumps end and begin
      // many at once.
      rbVec2 target = unit(rng) < 0.6f
                          ? b->m_position + rbVec2(2.0f * unit(rng) - 1.0f, 2.0f * unit(rng) - 1.0f)
                          : rbVec2(pos(rng), pos(rng));
      if (unit(rng) < 0.02f) target.Set(300.0f, 0.0f);  // out of the world: freezes
      b->SetCenterPosition(target, b->m_rotation + unit(rng) - 0.5f);
      if (unit(rng) < 0.1f && bodies.size() > 20) {
        // The contacts the move ended are only marked; destroy one of the
        // bodies before they are cleaned up.
        size_t k = rng() % bodies.size();
        world->DestroyBody(bodies[k]);
        bodies.erase(bodies.begin() + static_cast<long>(k));
        world->CleanBodyList();
      }
    }
    check();
  }
  int frozen = 0;
  for (const rbBody* b : bodies) frozen += b->IsFrozen();
  // Guards against a run that passes only because hardly any contacts were left.
  EXPECT_GT(world->m_contactCount, 10) << bodies.size() << " bodies, " << frozen << " frozen";
}
