// Crowded scenes: rows of 2 m boxes drawn over each other (each overlapping
// its neighbours, so that the row is one island pushed apart at once), lying
// on a floor or falling out of the bottom of the world box as in a level
// without one (the listener then destroys each box that leaves, between the
// step's two passes, while its neighbours still touch it), and large touching
// piles. Stepped in the sanitizer build, the solver must keep every place it
// reads inside the island's tables; every box left stays finite.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "Dynamics/rbWorldCallbacks.h"

namespace {

// As the game answers: a body that leaves the world box is destroyed.
class CDestroyingListener : public rbWorldListener {
 public:
  void NotifyJointDestroyed(rbJoint*) override {}
  rbBoundaryResponse NotifyBoundaryViolated(rbBody*) override {
    ++destroyed;
    return rb_destroyBody;
  }
  int destroyed = 0;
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
};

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
      rbBoxDef shape;
      shape.extents.Set(1.0f, 1.0f);
      shape.density = 1.0f;
      shape.friction = 0.3f;
      rbBodyDef body;
      body.position.Set(scene.spacing * static_cast<float>(i % perRow),
                        -2.0f * static_cast<float>(i / perRow));
      body.AddShape(&shape);
      world->CreateBody(&body);
    }
  }

  CDestroyingListener listener;
  std::unique_ptr<rbWorld> world;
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
    for (int step = 0; step < scene.steps; ++step) w.world->Step(0.017f, 15);
    int left = 0;
    for (rbBody* b = w.world->GetBodyList(); b; b = b->m_next) {
      if (b->IsStatic()) continue;
      ++left;
      EXPECT_TRUE(b->m_position.IsValid() && rbIsValid(b->m_rotation));
    }
    EXPECT_EQ(left + w.listener.destroyed, scene.boxes);
    if (!scene.floor) {
      EXPECT_EQ(left, 0) << "every box fell out of the world box";
    }
  }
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

TEST(CrowdedWorld, OverlappingRowsPushedApartOnAFloor) {
  const SScene kScenes[] = {
      {20, 1.5f, 0, true, 300},
      {300, 1.0f, 0, true, 100},
      {6000, 1.5f, 0, true, 100},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
}

TEST(CrowdedWorld, TouchingPilesOfOneIsland) {
  const SScene kScenes[] = {
      {1000, 2.0f, 25, true, 200},
      {3000, 2.0f, 60, true, 200},
  };
  StepScenes(kScenes, sizeof kScenes / sizeof kScenes[0]);
}

}  // namespace
