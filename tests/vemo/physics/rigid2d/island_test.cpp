// An island laid out with a contact whose other body is not among its bodies
// (a body whose place is left from another island, or one the island could
// not take in): the contact is left out, the others keep their order and get
// their bodies' places, every place lies inside the island's arrays, and
// solving the island, alone or side by side with others, moves its own
// bodies only.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/rbIsland.h"
#include "Dynamics/rbTimeStep.h"
#include "test_world.h"

namespace {

// The touching contact between two bodies, or null.
rbContact* ContactBetween(rbWorld* world, const rbBody* p, const rbBody* q) {
  for (rbContact* c = world->m_contactList; c; c = c->m_next) {
    const rbBody* b1 = c->m_shape1->m_body;
    const rbBody* b2 = c->m_shape2->m_body;
    if (c->m_manifoldCount > 0 && ((b1 == p && b2 == q) || (b1 == q && b2 == p))) return c;
  }
  return nullptr;
}

struct SState {
  rbVec2 position;
  float rotation;
  rbVec2 linearVelocity;
  float angularVelocity;
};

SState StateOf(const rbBody* b) {
  return {b->m_position, b->m_rotation, b->m_linearVelocity, b->m_angularVelocity};
}

}  // namespace

TEST(Island, LaysOutOnlyTheContactsBetweenItsOwnBodies) {
  struct SCase {
    const char* name;
    // The outside body's place, left from an island before.
    int32_t staleIndex;
    // Solved in a batch of islands side by side rather than alone.
    bool batched;
  };
  const SCase kCases[] = {
      {"a place of the island's first body, alone", 0, false},
      {"a place of the island's first body, batched", 0, true},
      {"just past the island's bodies, alone", 3, false},
      {"just past the island's bodies, batched", 3, true},
      {"far past the island's arrays, alone", 1000, false},
      {"far past the island's arrays, batched", 1000, true},
  };
  for (const SCase& test : kCases) {
    SCOPED_TRACE(test.name);
    // Four boxes in a row without gravity, each drawn 0.2 m over the next.
    auto world = rbtest::MakeWorld();
    rbBody* boxes[4];
    for (int i = 0; i < 4; ++i) {
      boxes[i] = rbtest::AddBox(world.get(), rbVec2(0.8f * static_cast<float>(i), 0.0f),
                                rbVec2(0.5f, 0.5f), 1.0f);
    }
    // A step of no time makes and evaluates the contacts and moves nothing.
    world->Step(0.0f, 10);
    rbContact* inner1 = ContactBetween(world.get(), boxes[0], boxes[1]);
    rbContact* inner2 = ContactBetween(world.get(), boxes[1], boxes[2]);
    rbContact* outer = ContactBetween(world.get(), boxes[2], boxes[3]);
    ASSERT_TRUE(inner1 && inner2 && outer);

    const SState outsideBefore = StateOf(boxes[3]);
    const float firstX = boxes[0]->m_position.x;
    {
      rbIsland island(4, 3, 0, &world->m_stackAllocator);
      for (int i = 0; i < 3; ++i) island.Add(boxes[i]);
      // The contact with the outside body between the two others.
      for (rbContact* c : {inner1, outer, inner2})
        island.Add(c, c->m_shape1->m_body, c->m_shape2->m_body);
      boxes[3]->m_islandIndex = test.staleIndex;
      island.LayOut();

      ASSERT_EQ(island.m_contactCount, 2);
      EXPECT_EQ(island.m_contacts[0], inner1);
      EXPECT_EQ(island.m_contacts[1], inner2);
      for (int32_t k = 0; k < island.m_contactCount; ++k) {
        for (int32_t side = 0; side < 2; ++side) {
          const int32_t place = island.m_contactBodies[2 * k + side];
          ASSERT_GE(place, 0);
          ASSERT_LT(place, island.m_bodyCount);
          const rbContact* c = island.m_contacts[k];
          EXPECT_EQ(island.m_bodies[place], side == 0 ? c->m_shape1->m_body : c->m_shape2->m_body);
        }
      }

      // Both passes, as the world runs them.
      const rbTimeStep step{1.0f / 60.0f, 60.0f, 10};
      if (test.batched) {
        rbIslandBatch batch;
        ASSERT_TRUE(rbIslandBatch::Takes(island, false));
        batch.Add(island);
        batch.SolveVelocities(&step, rbVec2(0.0f, 0.0f), &world->m_stackAllocator);
        batch.Add(island);
        batch.SolvePositions(&step, &world->m_stackAllocator);
      } else {
        island.SolveVelocities(&step, rbVec2(0.0f, 0.0f));
        island.SolvePositions(&step);
      }
    }
    const SState outsideAfter = StateOf(boxes[3]);
    EXPECT_EQ(std::memcmp(&outsideBefore, &outsideAfter, sizeof outsideAfter), 0)
        << "the body outside the island is left as it was";
    EXPECT_LT(boxes[0]->m_position.x, firstX) << "the island's own boxes are pushed apart";
    for (int i = 0; i < 3; ++i)
      EXPECT_TRUE(boxes[i]->m_position.IsValid() && rbIsValid(boxes[i]->m_rotation));
  }
}
