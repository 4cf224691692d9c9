// Islands solved side by side give the same bits as islands solved one after
// the other: scenes with many islands (piles of boxes, circles and polygons on
// shared static bodies, with and without sleeping, mixed with jointed islands
// and a body leaving the world box, and a runaway body whose overflowing
// impulses reach the shared ground) are stepped once with the batching on and
// once with it off, and every body's state is compared bit for bit after
// every step.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "Dynamics/rbWorldCallbacks.h"

namespace {

struct SScene {
  const char* name;
  bool allowSleep;
  bool withJoints;
  bool withEscapee;
  bool withRunaway;
};

class CCountingListener : public rbWorldListener {
 public:
  void NotifyJointDestroyed(rbJoint*) override {}
  rbBoundaryResponse NotifyBoundaryViolated(rbBody*) override {
    ++violations;
    return rb_freezeBody;
  }
  int violations = 0;
};

rbBody* AddBody(rbWorld& world, float x, float y, int kind) {
  rbBodyDef def;
  def.position.Set(x, y);
  def.rotation = 0.05f * static_cast<float>(kind);
  rbBoxDef box;
  box.extents.Set(0.5f, 0.45f);
  rbCircleDef circle;
  circle.radius = 0.5f;
  rbPolyDef poly;
  poly.vertexCount = 5;
  for (int i = 0; i < 5; ++i) {
    const float angle = 2.0f * rb_pi * static_cast<float>(i) / 5.0f;
    poly.vertices[i].Set(0.55f * std::cos(angle), 0.55f * std::sin(angle));
  }
  rbShapeDef* shape = kind % 3 == 0   ? static_cast<rbShapeDef*>(&box)
                      : kind % 3 == 1 ? static_cast<rbShapeDef*>(&circle)
                                      : static_cast<rbShapeDef*>(&poly);
  shape->density = 1.0f;
  shape->friction = 0.5f;
  shape->restitution = kind % 2 ? 0.2f : 0.0f;
  def.AddShape(shape);
  return world.CreateBody(&def);
}

// Builds the scene, steps it 300 times and returns every body's state after
// every step.
std::vector<uint32_t> StepScene(const SScene& scene) {
  rbAABB box;
  box.minVertex.Set(-60.0f, -20.0f);
  box.maxVertex.Set(60.0f, 60.0f);
  rbWorld world(box, rbVec2(0.0f, -10.0f), scene.allowSleep);
  CCountingListener listener;
  world.SetListener(&listener);

  rbBoxDef groundShape;
  groundShape.extents.Set(40.0f, 1.0f);
  groundShape.friction = 0.5f;
  rbBodyDef groundDef;
  groundDef.position.Set(0.0f, -1.0f);
  groundDef.AddShape(&groundShape);
  rbBody* ground = world.CreateBody(&groundDef);
  // A second static body that some columns lean on.
  rbBoxDef wallShape;
  wallShape.extents.Set(0.5f, 6.0f);
  rbBodyDef wallDef;
  wallDef.position.Set(9.2f, 6.0f);
  wallDef.AddShape(&wallShape);
  world.CreateBody(&wallDef);

  for (int column = 0; column < 14; ++column) {
    const float x = -16.0f + 2.5f * static_cast<float>(column);
    const int height = 3 + column % 5;
    rbBody* below = ground;
    for (int row = 0; row < height; ++row) {
      rbBody* body = AddBody(world, x + 0.03f * static_cast<float>(row % 3),
                             0.55f + 1.02f * static_cast<float>(row), column + row);
      if (scene.withJoints && column % 4 == 1 && row == 1) {
        rbRevoluteJointDef hinge;
        hinge.body1 = below;
        hinge.body2 = body;
        hinge.anchorPoint.Set(x + 0.5f, 1.05f);
        world.CreateJoint(&hinge);
      }
      below = body;
    }
  }
  rbBody* escapee = nullptr;
  if (scene.withEscapee) {
    escapee = AddBody(world, 30.0f, 5.0f, 1);
    escapee->m_linearVelocity.Set(0.0f, 60.0f);
  }
  rbBody* runaway = nullptr;
  // Far from the ground's centre: its impulse times that lever overflows,
  // and the ground's zero inverse inertia times infinity is NaN.
  if (scene.withRunaway) runaway = AddBody(world, -20.0f, 0.46f, 0);

  std::vector<uint32_t> bits;
  auto add = [&bits](float value) {
    uint32_t b;
    std::memcpy(&b, &value, sizeof b);
    bits.push_back(b);
  };
  for (int step = 0; step < 300; ++step) {
    if (runaway && step % 50 == 10) runaway->m_linearVelocity.Set(0.0f, -3e38f);
    world.Step(1.0f / 60.0f, 10);
    for (rbBody* b = world.GetBodyList(); b; b = b->m_next) {
      add(b->m_position.x);
      add(b->m_position.y);
      add(b->m_rotation);
      add(b->m_R.col1.x);
      add(b->m_R.col1.y);
      add(b->m_linearVelocity.x);
      add(b->m_linearVelocity.y);
      add(b->m_angularVelocity);
      add(b->m_sleepTime);
      bits.push_back(b->m_flags);
    }
    bits.push_back(static_cast<uint32_t>(world.m_positionIterationCount));
  }
  bits.push_back(static_cast<uint32_t>(listener.violations));
  return bits;
}

}  // namespace

TEST(IslandsTogether, GiveTheSameBitsAsIslandsSolvedOneByOne) {
  const SScene kScenes[] = {
      {"piles without sleeping", false, false, false, false},
      {"piles that fall asleep", true, false, false, false},
      {"piles among jointed islands", true, true, false, false},
      {"a body leaving the world box", false, true, true, false},
      {"a runaway body overflowing on the ground", false, false, false, true},
  };
  for (const SScene& scene : kScenes) {
    SCOPED_TRACE(scene.name);
    rbWorld::s_solveIslandsTogether = 1;
    const std::vector<uint32_t> together = StepScene(scene);
    rbWorld::s_solveIslandsTogether = 0;
    const std::vector<uint32_t> alone = StepScene(scene);
    rbWorld::s_solveIslandsTogether = 1;
    ASSERT_EQ(together.size(), alone.size());
    size_t firstDifference = together.size();
    for (size_t i = 0; i < together.size(); ++i) {
      if (together[i] != alone[i]) {
        firstDifference = i;
        break;
      }
    }
    EXPECT_EQ(firstDifference, together.size()) << "first different word";
  }
}
