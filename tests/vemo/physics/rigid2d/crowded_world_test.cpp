// Crowded scenes: rows of 2 m boxes drawn over each other (each overlapping
// its neighbours, so that the row is one island pushed apart at once), lying
// on a floor or falling out of the bottom of the world box as in a level
// without one (the listener then destroys each box that leaves, between the
// step's two passes, while its neighbours still touch it), and large touching
// piles, and ropes of jointed links lying over such rows and piles, partly
// outside the world box. Stepped in the sanitizer build, the solver must keep
// every place it reads inside the island's tables; every box left stays
// finite, no contact keeps the island flag past a step, and the same scene
// steps to the same bits twice. A row whose listener destroys the boxes that
// leave steps its other boxes as one whose listener keeps them frozen.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/Contacts/rbContact.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "Dynamics/rbWorldCallbacks.h"

namespace {

// As the game answers: a body that leaves the world box is destroyed (or,
// with the other answer, kept frozen).
class CDestroyingListener : public rbWorldListener {
 public:
  void NotifyJointDestroyed(rbJoint*) override {}
  rbBoundaryResponse NotifyBoundaryViolated(rbBody* body) override {
    if (answer != rb_destroyBody) return answer;
    ++destroyed;
    gone.insert(body);
    return rb_destroyBody;
  }
  rbBoundaryResponse answer = rb_destroyBody;
  int destroyed = 0;
  std::set<const rbBody*> gone;
};

struct SScene {
  int boxes;
  // Centre to centre; 2 m boxes overlap below 2.0 and touch at 2.0.
  float spacing;
  // Boxes per row of a pile, 0 for a single row.
  int columns;
  // A row without a floor falls out of the world box.
  bool floor;
  int steps;
  // Ropes of 1 m links laid over the boxes from their left end, each a row
  // higher than the one before; their links are joined alternately by
  // revolute and distance joints. A rope longer than the boxes' row reaches
  // out of the world box on the right.
  int ropes = 0;
  int links = 0;
};

int CountNonStatic(rbWorld* world) {
  int count = 0;
  for (rbBody* b = world->GetBodyList(); b; b = b->m_next) {
    if (!b->IsStatic()) ++count;
  }
  return count;
}

// Every contact leaves a step without the island flag, however its islands
// were built.
int CountFlaggedContacts(rbWorld* world) {
  int count = 0;
  for (rbContact* c = world->GetContactList(); c; c = c->GetNext()) {
    if (c->m_flags & rbContact::e_islandFlag) ++count;
  }
  return count;
}

// The game's axes (y grows downwards, gravity 10), its step and iterations;
// the world box's floor 10 m below the boxes.
struct SWorld {
  explicit SWorld(const SScene& scene) {
    const int perRow = scene.columns > 0 ? scene.columns : scene.boxes;
    const int rows = (scene.boxes + perRow - 1) / perRow;
    const float width = scene.spacing * static_cast<float>(perRow);
    rbAABB box;
    box.minVertex.Set(-50.0f, -50.0f - 2.0f * static_cast<float>(rows));
    box.maxVertex.Set(width + 50.0f, 10.0f);
    world.reset(new rbWorld(box, rbVec2(0.0f, 10.0f), true));
    world->SetListener(&listener);
    if (scene.floor) {
      rbBoxDef floorShape;
      floorShape.extents.Set(0.5f * width + 20.0f, 1.0f);
      floorShape.friction = 0.3f;
      rbBodyDef floorDef;
      floorDef.position.Set(0.5f * width, 2.0f);
      floorDef.AddShape(&floorShape);
      world->CreateBody(&floorDef);
    }
    for (int i = 0; i < scene.boxes; ++i) {
      AddBox(rbVec2(1.0f, 1.0f), rbVec2(scene.spacing * static_cast<float>(i % perRow),
                                        -2.0f * static_cast<float>(i / perRow)));
    }
    for (int r = 0; r < scene.ropes; ++r) {
      const float y = -2.0f * static_cast<float>(rows) - 1.0f * static_cast<float>(r);
      rbBody* previous = nullptr;
      for (int i = 0; i < scene.links; ++i) {
        rbBody* link = AddBox(rbVec2(0.5f, 0.25f), rbVec2(static_cast<float>(i), y));
        if (previous && i % 2 == 1) {
          rbRevoluteJointDef joint;
          joint.body1 = previous;
          joint.body2 = link;
          joint.anchorPoint.Set(static_cast<float>(i) - 0.5f, y);
          world->CreateJoint(&joint);
        } else if (previous) {
          rbDistanceJointDef joint;
          joint.body1 = previous;
          joint.body2 = link;
          joint.anchorPoint1.Set(static_cast<float>(i) - 0.75f, y);
          joint.anchorPoint2.Set(static_cast<float>(i) - 0.25f, y);
          world->CreateJoint(&joint);
        }
        previous = link;
      }
    }
  }

  rbBody* AddBox(const rbVec2& extents, const rbVec2& position) {
    rbBoxDef shape;
    shape.extents = extents;
    shape.density = 1.0f;
    shape.friction = 0.3f;
    rbBodyDef body;
    body.position = position;
    body.AddShape(&shape);
    bodies.push_back(world->CreateBody(&body));
    return bodies.back();
  }

  CDestroyingListener listener;
  std::unique_ptr<rbWorld> world;
  // The boxes and links, in the order they were made.
  std::vector<rbBody*> bodies;
};

// Steps each scene; the boxes left stay finite, every other one left the
// world box and was destroyed.
void StepScenes(const SScene* scenes, size_t count) {
  for (size_t k = 0; k < count; ++k) {
    const SScene& scene = scenes[k];
    char name[128];
    std::snprintf(name, sizeof name, "%d boxes %.1f m apart, %d columns, %s", scene.boxes,
                  scene.spacing, scene.columns, scene.floor ? "on a floor" : "falling out");
    SCOPED_TRACE(name);
    SWorld w(scene);
    const int bodies = CountNonStatic(w.world.get());
    int flagged = 0;
    for (int step = 0; step < scene.steps; ++step) {
      w.world->Step(0.017f, 15);
      flagged += CountFlaggedContacts(w.world.get());
    }
    EXPECT_EQ(flagged, 0);
    int left = 0;
    for (rbBody* b = w.world->GetBodyList(); b; b = b->m_next) {
      if (b->IsStatic()) continue;
      ++left;
      EXPECT_TRUE(b->m_position.IsValid() && rbIsValid(b->m_rotation));
    }
    EXPECT_EQ(left + w.listener.destroyed, bodies);
    if (!scene.floor) {
      EXPECT_EQ(left, 0) << "every box fell out of the world box";
    }
  }
}

// Every body's pose and velocities, bit for bit, after the scene's steps.
std::vector<unsigned char> FinalBits(const SScene& scene) {
  SWorld w(scene);
  for (int step = 0; step < scene.steps; ++step) w.world->Step(0.017f, 15);
  std::vector<unsigned char> bits;
  auto add = [&bits](const void* p, size_t n) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    bits.insert(bits.end(), c, c + n);
  };
  for (rbBody* b = w.world->GetBodyList(); b; b = b->m_next) {
    add(&b->m_position, sizeof b->m_position);
    add(&b->m_rotation, sizeof b->m_rotation);
    add(&b->m_linearVelocity, sizeof b->m_linearVelocity);
    add(&b->m_angularVelocity, sizeof b->m_angularVelocity);
  }
  return bits;
}

// Beyond the broad phase's proxies the boxes are frozen from the start and
// destroyed at the first step; the others fall as one island.
TEST(CrowdedWorld, OverlappingRowsFallingOutOfTheWorldBox) {
  const SScene kScenes[] = {
      {5, 1.5f, 0, false, 150},    {20, 1.5f, 0, false, 150},   {20, 1.0f, 0, false, 150},
      {20, 1.9f, 0, false, 150},   {20, 2.0f, 0, false, 150},   {150, 1.5f, 0, false, 150},
      {1000, 1.2f, 0, false, 150}, {2000, 1.5f, 0, false, 150}, {6000, 1.5f, 0, false, 150},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
}

// A box that leaves the world box is frozen and loses its proxies, so its
// contacts end with the step whether the listener destroys it or keeps it.
// Until then, in the positions pass of the step it left in, a destroyed box
// still pushes its neighbours as a kept one does: every box left moves bit for
// bit as in the same row whose listener keeps them all.
TEST(CrowdedWorld, BoxesDestroyedAsTheyLeaveMoveTheirNeighboursAsKeptOnesDo) {
  const SScene kScenes[] = {
      {20, 1.5f, 0, false, 150},
      {20, 1.0f, 0, false, 150},
      {150, 1.5f, 0, false, 150},
  };
  for (const SScene& scene : kScenes) {
    char name[64];
    std::snprintf(name, sizeof name, "%d boxes %.1f m apart", scene.boxes, scene.spacing);
    SCOPED_TRACE(name);
    SWorld destroying(scene);
    SWorld keeping(scene);
    keeping.listener.answer = rb_freezeBody;
    auto same = [](const rbBody* a, const rbBody* b) {
      return std::memcmp(&a->m_position, &b->m_position, sizeof a->m_position) == 0 &&
             std::memcmp(&a->m_rotation, &b->m_rotation, sizeof a->m_rotation) == 0 &&
             std::memcmp(&a->m_linearVelocity, &b->m_linearVelocity, sizeof a->m_linearVelocity) ==
                 0 &&
             std::memcmp(&a->m_angularVelocity, &b->m_angularVelocity,
                         sizeof a->m_angularVelocity) == 0;
    };
    int firstDiffering = -1;
    for (int step = 0; step < scene.steps; ++step) {
      destroying.world->Step(0.017f, 15);
      keeping.world->Step(0.017f, 15);
      for (size_t i = 0; i < destroying.bodies.size() && firstDiffering < 0; ++i) {
        const rbBody* b = destroying.bodies[i];
        if (!destroying.listener.gone.count(b) && !same(b, keeping.bodies[i]))
          firstDiffering = step;
      }
    }
    EXPECT_EQ(firstDiffering, -1) << "the first step where a box left differs";
    EXPECT_EQ(destroying.listener.destroyed, scene.boxes);
  }
}

TEST(CrowdedWorld, OverlappingRowsPushedApartOnAFloor) {
  const SScene kScenes[] = {
      {20, 1.5f, 0, true, 300},
      {300, 1.0f, 0, true, 100},
      {6000, 1.5f, 0, true, 100},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
}

// Ropes lying over overlapping rows and piles join them into islands with
// joints (solved one island at a time); the links beyond the world box are
// destroyed with their joints at the first step, while their neighbours still
// hold them, and without a floor everything falls out. Beyond the broad
// phase's proxies the links are frozen from the start, as the boxes are.
TEST(CrowdedWorld, RopesOverRowsAndPilesPartlyOutOfTheWorldBox) {
  const SScene kScenes[] = {
      {20, 1.5f, 0, true, 150, 2, 90},  {20, 1.5f, 0, false, 150, 3, 40},
      {200, 1.0f, 0, true, 40, 2, 260}, {300, 2.0f, 20, true, 60, 4, 40},
      {500, 2.0f, 25, true, 40, 6, 60},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
  for (const SScene& scene : {kScenes[1], kScenes[3]})
    EXPECT_EQ(FinalBits(scene), FinalBits(scene));
}

TEST(CrowdedWorld, TouchingPilesOfOneIsland) {
  const SScene kScenes[] = {
      {1000, 2.0f, 25, true, 200},
      {3000, 2.0f, 60, true, 200},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
}

}  // namespace
