// Shared pieces of the physics task tests: a game test environment (temporary
// working folder and HOME, a log recorder), a physics task made inside it, and
// small builders of outlines and levels.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cphysicstaskimpl.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/physicsbridge.h"
#include "tazzle_full/support/gametestenv.h"

namespace tazzle_test {

using Points = std::vector<vemo::CVector2<float>>;

// The corners of a w x h box around the origin, as a stroke would close it.
inline Points BoxOutline(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}};
}

// n points on a circle of the radius around the origin.
inline Points CircleOutline(int n, float radius) {
  Points points;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

// n points along the x axis, 0.1 apart.
inline Points StraightStroke(int n) {
  Points points;
  for (int i = 0; i < n; ++i) points.emplace_back(0.1f * static_cast<float>(i), 0.0f);
  return points;
}

class PhysicsFixture : public ::testing::Test {
 protected:
  PhysicsFixture() : task(new tazzle::CPhysicsTask()) {}

  tazzle::CPhysicsTask::CPhysicsTaskImpl* Impl() const { return task->GetImpl(); }
  rbWorld* World() const { return task->GetWorld(); }
  tazzle::COptionsGameplay* Gameplay() const {
    return tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  }
  void NoGravity() const { World()->m_gravity = rbVec2(0.0f, 0.0f); }

  // A box body of the given size at a point, static or not, removeable or
  // not.
  rbBody* Box(float x, float y, float w, float h, bool isStatic = false,
              bool removeable = false) const {
    return task->AddBox({x, y}, 0.0f, {w, h}, 0, {}, isStatic, removeable, BoxOutline(w, h));
  }
  int BodyCount() const { return static_cast<int>(task->GetBodies().size()); }
  int Lines(const std::string& text) const { return log.Count(text); }

  CGameTestEnvironment env;
  CLogRecorder log;
  std::unique_ptr<tazzle::CPhysicsTask> task;
};

}  // namespace tazzle_test
