// Bit-identical stepping: fixed scenes (a pile of boxes, circles and polygons;
// a rig with every joint type) are stepped 600 times and every body's
// position, angle and velocities after every step are folded into a digest.
// The digests were recorded from the engine as it stood before any speed work
// (the touching columns from the engine of the first speed round, which gave
// the others' digests unchanged);
// recorded solutions are replayed on the same build, so any change to the
// solver's arithmetic (an order of operations, a fused product, a skipped
// step) shows here. Set TAZZLE_PRINT_DIGESTS=1 to print the digests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbGearJoint.h"
#include "Dynamics/Joints/rbMouseJoint.h"
#include "Dynamics/Joints/rbPrismaticJoint.h"
#include "Dynamics/Joints/rbPulleyJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

class CDigest {
 public:
  void Add(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 0; shift < 32; shift += 8) {
      m_hash ^= (bits >> shift) & 0xffu;
      m_hash *= 1099511628211ull;
    }
  }
  uint64_t Value() const { return m_hash; }

 private:
  uint64_t m_hash = 14695981039346656037ull;
};

// Steps the world 600 times at 1/60 s with 10 iterations; returns the digest
// after steps 100, 200, ... 600 (each covers every step before it).
std::vector<uint64_t> StepAndDigest(rbWorld& world) {
  CDigest digest;
  std::vector<uint64_t> marks;
  for (int step = 1; step <= 600; ++step) {
    world.Step(1.0f / 60.0f, 10);
    for (rbBody* body = world.GetBodyList(); body != nullptr; body = body->m_next) {
      digest.Add(body->m_position.x);
      digest.Add(body->m_position.y);
      digest.Add(body->m_rotation);
      digest.Add(body->m_linearVelocity.x);
      digest.Add(body->m_linearVelocity.y);
      digest.Add(body->m_angularVelocity);
    }
    if (step % 100 == 0) marks.push_back(digest.Value());
  }
  return marks;
}

rbAABB WorldBox() {
  rbAABB box;
  box.minVertex.Set(-200.0f, -100.0f);
  box.maxVertex.Set(200.0f, 200.0f);
  return box;
}

rbBody* AddGround(rbWorld& world) {
  rbBoxDef ground;
  ground.extents.Set(60.0f, 1.0f);
  ground.friction = 0.6f;
  rbBodyDef def;
  def.position.Set(0.0f, -1.0f);
  def.AddShape(&ground);
  return world.CreateBody(&def);
}

rbBody* AddBox(rbWorld& world, float x, float y, float hx, float hy, float rotation = 0.0f) {
  rbBoxDef box;
  box.extents.Set(hx, hy);
  box.density = 1.0f;
  box.friction = 0.5f;
  box.restitution = 0.1f;
  rbBodyDef def;
  def.position.Set(x, y);
  def.rotation = rotation;
  def.AddShape(&box);
  return world.CreateBody(&def);
}

rbBody* AddCircle(rbWorld& world, float x, float y, float radius) {
  rbCircleDef circle;
  circle.radius = radius;
  circle.density = 2.0f;
  circle.friction = 0.4f;
  rbBodyDef def;
  def.position.Set(x, y);
  def.AddShape(&circle);
  return world.CreateBody(&def);
}

rbBody* AddPolygon(rbWorld& world, float x, float y, int corners, float radius, float rotation) {
  rbPolyDef poly;
  poly.vertexCount = corners;
  for (int i = 0; i < corners; ++i) {
    const float angle = 2.0f * rb_pi * i / corners;
    poly.vertices[i].Set(radius * std::cos(angle), radius * std::sin(angle));
  }
  poly.density = 1.5f;
  poly.friction = 0.3f;
  rbBodyDef def;
  def.position.Set(x, y);
  def.rotation = rotation;
  def.AddShape(&poly);
  return world.CreateBody(&def);
}

// Columns of boxes, circles and polygons falling onto the ground and into each
// other; a compound body of two shapes among them.
void BuildPile(rbWorld& world) {
  AddGround(world);
  for (int column = 0; column < 8; ++column) {
    for (int row = 0; row < 8; ++row) {
      const float x = -14.0f + 4.0f * column + 0.1f * row;
      const float y = 1.0f + 1.6f * row;
      switch ((column + row) % 3) {
        case 0:
          AddBox(world, x, y, 0.6f, 0.5f, 0.05f * row);
          break;
        case 1:
          AddCircle(world, x, y, 0.55f);
          break;
        default:
          AddPolygon(world, x, y, 3 + (row + column) % 6, 0.7f, 0.3f * column);
          break;
      }
    }
  }
  rbBoxDef plank;
  plank.extents.Set(2.0f, 0.2f);
  plank.density = 1.0f;
  rbCircleDef knob;
  knob.radius = 0.4f;
  knob.localPosition.Set(2.0f, 0.4f);
  knob.density = 3.0f;
  rbBodyDef def;
  def.position.Set(3.0f, 18.0f);
  def.rotation = 0.4f;
  def.AddShape(&plank);
  def.AddShape(&knob);
  world.CreateBody(&def);
}

// Columns close enough to lean on each other, so that most bodies end up in
// one island, beside short columns that stand apart: one large island solved
// with small ones.
void BuildTouchingColumns(rbWorld& world) {
  AddGround(world);
  for (int i = 0; i < 120; ++i) {
    const float x = -12.0f + 1.05f * (i % 10);
    const float y = 0.55f + 1.05f * (i / 10);
    if (i % 4 == 3)
      AddCircle(world, x, y, 0.5f);
    else
      AddBox(world, x, y, 0.5f, 0.5f);
  }
  for (int i = 0; i < 18; ++i)
    AddBox(world, 6.0f + 2.5f * (i % 6), 0.55f + 1.05f * (i / 6), 0.5f, 0.5f);
}

// Every joint type: a pendulum chain of revolute joints (one with a limit, one
// with a motor, one breakable), a prismatic slider with limit and motor, a
// distance joint, a pulley, a mouse joint, a gear between a revolute and the
// prismatic joint, and a collision-removal joint between two touching boxes.
void BuildJointRig(rbWorld& world) {
  rbBody* ground = AddGround(world);

  rbBody* previous = ground;
  for (int link = 0; link < 6; ++link) {
    rbBody* body = AddBox(world, -10.0f + 1.2f * link, 12.0f, 0.6f, 0.15f);
    rbRevoluteJointDef def;
    def.body1 = previous;
    def.body2 = body;
    def.anchorPoint.Set(-10.6f + 1.2f * link, 12.0f);
    def.enableLimit = link == 2;
    def.lowerAngle = -0.5f;
    def.upperAngle = 0.7f;
    def.enableMotor = link == 4;
    def.motorSpeed = 1.5f;
    def.motorTorque = 40.0f;
    def.breakable = link == 5;
    world.CreateJoint(&def);
    previous = body;
  }

  rbBody* wheel = AddCircle(world, 6.0f, 8.0f, 1.0f);
  rbRevoluteJointDef axle;
  axle.body1 = ground;
  axle.body2 = wheel;
  axle.anchorPoint.Set(6.0f, 8.0f);
  rbJoint* axleJoint = world.CreateJoint(&axle);

  rbBody* slider = AddBox(world, 10.0f, 4.0f, 0.8f, 0.4f);
  rbPrismaticJointDef rail;
  rail.body1 = ground;
  rail.body2 = slider;
  rail.anchorPoint.Set(10.0f, 4.0f);
  rail.axis.Set(0.6f, 0.8f);
  rail.enableLimit = true;
  rail.lowerTranslation = -2.0f;
  rail.upperTranslation = 3.0f;
  rail.enableMotor = true;
  rail.motorSpeed = 0.8f;
  rail.motorForce = 30.0f;
  rbJoint* railJoint = world.CreateJoint(&rail);

  rbGearJointDef gear;
  gear.joint1 = axleJoint;
  gear.joint2 = railJoint;
  gear.body1 = wheel;
  gear.body2 = slider;
  gear.ratio = 2.0f;
  world.CreateJoint(&gear);

  rbBody* a = AddCircle(world, -4.0f, 6.0f, 0.5f);
  rbBody* b = AddBox(world, -1.0f, 7.0f, 0.5f, 0.5f, 0.3f);
  rbDistanceJointDef rod;
  rod.body1 = a;
  rod.body2 = b;
  rod.anchorPoint1.Set(-4.0f, 6.0f);
  rod.anchorPoint2.Set(-1.2f, 7.2f);
  rod.collideConnected = true;
  world.CreateJoint(&rod);

  rbBody* left = AddBox(world, 14.0f, 6.0f, 0.5f, 0.5f);
  rbBody* right = AddBox(world, 18.0f, 5.0f, 0.7f, 0.7f);
  rbPulleyJointDef pulley;
  pulley.body1 = left;
  pulley.body2 = right;
  pulley.groundPoint1.Set(14.0f, 10.0f);
  pulley.groundPoint2.Set(18.0f, 10.0f);
  pulley.anchorPoint1.Set(14.0f, 6.5f);
  pulley.anchorPoint2.Set(18.0f, 5.7f);
  pulley.ratio = 1.5f;
  pulley.maxLength1 = 6.0f;
  pulley.maxLength2 = 6.0f;
  world.CreateJoint(&pulley);

  rbBody* dragged = AddPolygon(world, -16.0f, 3.0f, 5, 0.8f, 0.2f);
  rbMouseJointDef mouse;
  mouse.body1 = ground;
  mouse.body2 = dragged;
  mouse.target.Set(-15.0f, 6.0f);
  mouse.maxForce = 400.0f;
  mouse.frequencyHz = 4.0f;
  mouse.dampingRatio = 0.7f;
  mouse.timeStep = 1.0f / 60.0f;
  world.CreateJoint(&mouse);

  rbBody* lower = AddBox(world, -20.0f, 0.5f, 0.5f, 0.5f);
  rbBody* upper = AddBox(world, -20.2f, 1.6f, 0.5f, 0.5f);
  rbJointDef noCollision;
  noCollision.type = e_removeCollisionJoint;
  noCollision.body1 = lower;
  noCollision.body2 = upper;
  world.CreateJoint(&noCollision);
}

struct GoldenCase {
  const char* name;
  void (*build)(rbWorld&);
  bool allowSleep;
  uint64_t digests[6];
};

const GoldenCase kCases[] = {
    {"pile",
     BuildPile,
     false,
     {0xb3bf9251b3e66319ull, 0x2e90e447aba73d3cull, 0xad0d8bd41af4a13bull, 0x3ff177e51e84e459ull,
      0x1bffecfbf1cbaa34ull, 0x0ac4fa8dee529f8full}},
    {"pile with sleeping",
     BuildPile,
     true,
     {0x0591efe39e23e7b4ull, 0xb3dfcb7f870cb1cfull, 0x5c187741c37771c0ull, 0xa0bbc82182536facull,
      0x31290a18cf5ccdc9ull, 0x3e97cb83aba0e937ull}},
    {"touching columns",
     BuildTouchingColumns,
     false,
     {0x3f5d6b5d027c2a4cull, 0xde6dd452269e2a95ull, 0x67d8fa5d119a0995ull, 0x49a21c3fb153e7e2ull,
      0x1f3b6348028e188eull, 0x862d7892ca070529ull}},
    {"touching columns with sleeping",
     BuildTouchingColumns,
     true,
     {0xfda161e275154776ull, 0x02e1834533ed74d0ull, 0xa7b856344dacdd6eull, 0x379201ec04c5604aull,
      0x57f2a64e1abc5abbull, 0xf6da91d3715bfb78ull}},
    {"joint rig",
     BuildJointRig,
     false,
     {0x38561e4feff67c13ull, 0x211baa391957a8d3ull, 0x6eb52e1e52c81029ull, 0xdb4e4bbdbfd80dbfull,
      0x7fe85e2902f55adeull, 0xcff10384e6f6f9ceull}},
};

TEST(Rigid2dGolden, SteppingGivesTheRecordedStatesBitForBit) {
  const bool print = std::getenv("TAZZLE_PRINT_DIGESTS") != nullptr;
  for (const GoldenCase& c : kCases) {
    SCOPED_TRACE(c.name);
    rbWorld world(WorldBox(), rbVec2(0.0f, -10.0f), c.allowSleep);
    c.build(world);
    const std::vector<uint64_t> marks = StepAndDigest(world);
    ASSERT_EQ(marks.size(), 6u);
    if (print) {
      std::printf("    {\"%s\", ..., {", c.name);
      for (uint64_t mark : marks)
        std::printf("0x%016llxull, ", static_cast<unsigned long long>(mark));
      std::printf("}},\n");
    }
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(testing::Message() << "after step " << 100 * (i + 1));
      EXPECT_EQ(marks[i], c.digests[i]);
    }
  }
}

}  // namespace
