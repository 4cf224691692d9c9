// Time per world step of a pile of boxes and balls on static ground, for
// piles of 50, 200 and 480 shapes (480 plus the ground stays below the broad
// phase's 512 proxies). Sleeping is off, so every step solves the whole pile:
// the figure is the cost of a pile in motion, not of one at rest.
#include <benchmark/benchmark.h>

#include <memory>

#include "Collision/Shapes/rbShapeDef.h"
#include "Common/rbSettings.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

const float kDt = 1.0f / 60.0f;
const int kIterations = 10;

std::unique_ptr<rbWorld> MakePile(int shapes) {
  rbAABB worldBox;
  worldBox.minVertex.Set(-100.0f, -100.0f);
  worldBox.maxVertex.Set(100.0f, 100.0f);
  std::unique_ptr<rbWorld> world(new rbWorld(worldBox, rbVec2(0.0f, -10.0f), false));

  rbBoxDef ground;
  ground.extents.Set(40.0f, 1.0f);
  rbBodyDef groundDef;
  groundDef.position.Set(0.0f, -1.0f);
  groundDef.AddShape(&ground);
  world->CreateBody(&groundDef);

  const int columns = 24;
  for (int i = 0; i < shapes; ++i) {
    int column = i % columns;
    int row = i / columns;
    rbBodyDef bd;
    // Every other row is offset by a third of a spacing so that the pile
    // does not stand in perfect columns.
    float offset = (row % 2) * 0.2f;
    bd.position.Set(-7.2f + 0.6f * static_cast<float>(column) + offset,
                    0.4f + 0.6f * static_cast<float>(row));
    rbBoxDef box;
    box.extents.Set(0.25f, 0.25f);
    box.density = 1.0f;
    rbCircleDef ball;
    ball.radius = 0.27f;
    ball.density = 1.0f;
    if (i % 4 == 3) {
      bd.AddShape(&ball);
    } else {
      bd.AddShape(&box);
    }
    world->CreateBody(&bd);
  }
  // Let the pile fall together before timing.
  for (int i = 0; i < 60; ++i) world->Step(kDt, kIterations);
  return world;
}

void BM_StepPile(benchmark::State& state) {
  const int shapes = static_cast<int>(state.range(0));
  std::unique_ptr<rbWorld> world = MakePile(shapes);
  if (rbGetPairOverflow()) {
    state.SkipWithError("the pile overflowed the pair table");
    return;
  }
  for (auto _ : state) {
    world->Step(kDt, kIterations);
    benchmark::DoNotOptimize(world->m_bodyList->m_position);
  }
  state.counters["contacts"] = static_cast<double>(world->m_contactCount);
  if (rbGetPairOverflow()) state.SkipWithError("the pile overflowed the pair table");
}

}  // namespace

BENCHMARK(BM_StepPile)->Arg(50)->Arg(200)->Arg(480)->Unit(benchmark::kMicrosecond);
