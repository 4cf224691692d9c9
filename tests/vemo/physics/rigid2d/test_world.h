// Small helpers shared by the physics tests: a world over (-100,-100)-(100,100)
// and one-shape bodies.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbBroadPhase.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace rbtest {

// Each component is checked against the absolute tolerance by itself and without aborting, so one
// call can report both x and y.
inline void ExpectVec(const rbVec2& v, float x, float y, float tolerance = 1e-5f) {
  EXPECT_NEAR(v.x, x, tolerance);
  EXPECT_NEAR(v.y, y, tolerance);
}

// The corners are stored unsorted, so pass the lower one first.
inline rbAABB Box(float x0, float y0, float x1, float y1) {
  rbAABB b;
  b.minVertex.Set(x0, y0);
  b.maxVertex.Set(x1, y1);
  return b;
}

inline std::unique_ptr<rbWorld> MakeWorld(const rbVec2& gravity = rbVec2(0.0f, 0.0f)) {
  return std::unique_ptr<rbWorld>(
      new rbWorld(Box(-100.0f, -100.0f, 100.0f, 100.0f), gravity, true));
}

// AddShape takes the address of a local definition, so CreateBody has to run before this function
// returns. A density of 0 makes the body static.
inline rbBody* AddCircle(rbWorld* world, const rbVec2& position, float radius, float density) {
  rbCircleDef sd;
  sd.radius = radius;
  sd.density = density;
  rbBodyDef bd;
  bd.position = position;
  bd.AddShape(&sd);
  return world->CreateBody(&bd);
}

// Extents are half sizes: centre y -1 with a y extent of 1 puts the top at y = 0.
inline rbBody* AddBox(rbWorld* world, const rbVec2& position, const rbVec2& extents, float density,
                      float rotation = 0.0f) {
  rbBoxDef sd;
  sd.extents = extents;
  sd.density = density;
  rbBodyDef bd;
  bd.position = position;
  bd.rotation = rotation;
  bd.AddShape(&sd);
  return world->CreateBody(&bd);
}

}  // namespace rbtest
