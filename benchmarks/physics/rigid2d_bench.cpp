// Costs of the physics engine's hot paths: a broad-phase step of frame-to-frame
// motion, the polygon manifold and the GJK distance.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbBroadPhase.h"
#include "Collision/rbCollision.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

rbAABB Box(float x0, float y0, float x1, float y1) {
  rbAABB b;
  b.minVertex.Set(x0, y0);
  b.maxVertex.Set(x1, y1);
  return b;
}

// The pair events do no work of their own, so the figure leaves out the cost of creating contacts.
class CountingCallback : public rbPairCallback {
 public:
  void* PairAdded(void*, void*) override { return this; }
  void PairRemoved(void*, void*, void*) override {}
};

// Every proxy drifts a little each step, as bodies do between frames.
void BM_BroadPhaseStep(benchmark::State& state) {
  const int proxyCount = static_cast<int>(state.range(0));
  CountingCallback callback;
  std::unique_ptr<rbBroadPhase> bp(new rbBroadPhase(Box(-100, -100, 100, 100), &callback));
  // The fixed seed gives the same starting layout in each run.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-90.0f, 90.0f);
  std::uniform_real_distribution<float> drift(-0.1f, 0.1f);
  std::vector<rbAABB> boxes;
  std::vector<uint16_t> ids;
  for (int i = 0; i < proxyCount; ++i) {
    float x = pos(rng), y = pos(rng);
    boxes.push_back(Box(x, y, x + 2.0f, y + 2.0f));
    ids.push_back(bp->CreateProxy(boxes.back(), &boxes.back()));
  }
  for (auto _ : state) {
    for (int i = 0; i < proxyCount; ++i) {
      rbVec2 d(drift(rng), drift(rng));
      // Both corners move by the same vector, so a box keeps its size of 2 by 2 apart from
      // rounding.
      boxes[i].minVertex += d;
      boxes[i].maxVertex += d;
      // Over many iterations a box can wander out of the world's bounds. Its proxy then stays
      // where it last was, while the box goes on drifting and may come back.
      if (bp->InRange(boxes[i])) bp->MoveProxy(ids[i], boxes[i]);
    }
    // One commit follows all the moves, so an iteration stands for one whole step.
    bp->Commit();
  }
  state.SetItemsProcessed(state.iterations() * proxyCount);
}
BENCHMARK(BM_BroadPhaseStep)->Arg(100)->Arg(500);

struct TwoBoxes {
  TwoBoxes() : world(Box(-100, -100, 100, 100), rbVec2(0, 0), true) {
    rbBoxDef sd;
    sd.density = 1.0f;
    rbBodyDef bd;
    bd.AddShape(&sd);
    // This body is made before the definition gets a position and rotation, so only the second one
    // is shifted and turned.
    a = world.CreateBody(&bd);
    bd.position.Set(0.3f, 1.9f);
    bd.rotation = 0.1f;
    b = world.CreateBody(&bd);
  }
  rbWorld world;
  rbBody* a;
  rbBody* b;
};

void BM_CollidePoly(benchmark::State& state) {
  std::unique_ptr<TwoBoxes> boxes(new TwoBoxes);
  rbManifold m;
  // The casts are unchecked and rely on the single shape of each body, made from a box definition,
  // being an rbPolyShape.
  const rbPolyShape* pa = static_cast<const rbPolyShape*>(boxes->a->m_shapeList);
  const rbPolyShape* pb = static_cast<const rbPolyShape*>(boxes->b->m_shapeList);
  // The world is never stepped, so each iteration collides the same two poses.
  for (auto _ : state) {
    rbCollidePoly(&m, pa, pb);
    benchmark::DoNotOptimize(m.pointCount);
  }
}
BENCHMARK(BM_CollidePoly);

void BM_DistancePoly(benchmark::State& state) {
  std::unique_ptr<TwoBoxes> boxes(new TwoBoxes);
  // Replaces the pose from the constructor: the centres go from about 1.9 to about 3.2 apart.
  boxes->b->SetCenterPosition(rbVec2(3.0f, 1.0f), 0.3f);
  rbVec2 x1, x2;
  for (auto _ : state) {
    benchmark::DoNotOptimize(rbDistance(&x1, &x2, boxes->a->m_shapeList, boxes->b->m_shapeList));
  }
}
BENCHMARK(BM_DistancePoly);

}  // namespace
