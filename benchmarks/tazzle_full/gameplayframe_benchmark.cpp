// CPU time of one game frame of a busy level: a gameplay object over a level
// of 100 drawn bodies (boxes, circles and line bodies) piling up in a walled
// pit, with a stroke being drawn. Each timed iteration is one frame: 70 ms of
// application time pass (four pending 17 ms steps), the pointer moves on with
// the button held, and the gameplay's Update runs four physics steps, each
// placing every body's sprites through its graphics bridge, and the mouse
// controller's step. The level is built afresh, untimed, every 30 frames (two
// seconds of play). The pictures go to the engine's null surfaces: no display
// is needed. Reported: CPU time per frame, and the median and the 99th
// percentile of the single frames (microseconds).
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

using Points = std::vector<vemo::CVector2<float>>;

class CHandClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 1000;
};

struct CScratch {
  CScratch() : home("gameplayframe_benchmark") {
    clock = new CHandClock;
    vemo::SetGlobalTimerImpl(clock);
    tazzle::CGlobalOptions::GetSingletonPtr();
  }
  ~CScratch() { tazzle::CGlobalOptions::SetSingletonPtr(nullptr); }
  tazzle_bench::CScratchHome home;
  CHandClock* clock;
};

Points BoxOutline(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}};
}

Points CircleOutline(int n, float radius) {
  Points points;
  for (int i = 0; i < n; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    points.emplace_back(radius * std::cos(a), radius * std::sin(a));
  }
  return points;
}

int BuildLevel(tazzle::CPhysicsTask* task) {
  task->ClearLevel();
  task->AddBox({0.0f, 5.0f}, 0.0f, {32.0f, 1.0f}, 0, {}, true, false, BoxOutline(32.0f, 1.0f));
  task->AddBox({-15.5f, -7.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
  task->AddBox({15.5f, -7.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
  task->AddTheBall({0.0f, -17.0f});
  task->AddCollectable({14.0f, -17.0f});
  int made = 0;
  const Points zigzag = {{-0.9f, 0.0f}, {-0.3f, -0.3f}, {0.3f, 0.0f}, {0.9f, -0.3f}, {1.5f, 0.0f}};
  for (int i = 0; i < 100; ++i) {
    const float x = -13.5f + 1.5f * static_cast<float>(i % 10) + (i / 10 % 2) * 0.6f;
    const float y = 3.0f - 2.0f * static_cast<float>(i / 10);
    const float angle = 0.1f * static_cast<float>(i % 7);
    bool added = false;
    if (i % 6 == 5)
      added = task->AddLineObject({x, y}, angle, zigzag, 3, {}, false, true) != nullptr;
    else if (i % 2 == 0)
      added = task->AddBox({x, y}, angle, {0.8f, 0.8f}, 0, {}, false, true,
                           BoxOutline(0.8f, 0.8f)) != nullptr;
    else
      added = task->AddBox({x, y}, angle, {0.8f, 0.8f}, 1, {}, false, true,
                           CircleOutline(16, 0.4f)) != nullptr;
    if (added) ++made;
  }
  return made;
}

void BM_GameplayFrameBusyLevel(benchmark::State& state) {
  static CScratch scratch;
  auto gameplay = std::make_unique<tazzle::CTazzleGameplay>();
  gameplay->PrepareLevel();
  int bodies = BuildLevel(gameplay->GetPhysicsTask());
  std::vector<double> samples;
  int frame = 0;
  for (auto _ : state) {
    if (frame % 30 == 0) {
      state.PauseTiming();
      if (frame > 0) gameplay->OnMouseButtonUp(1);
      bodies = BuildLevel(gameplay->GetPhysicsTask());
      gameplay->OnMouseMove({100, 100});
      gameplay->OnMouseButtonDown(1);
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    scratch.clock->now += 70;
    gameplay->OnMouseMove({100 + 12 * (frame % 30), 100 + 5 * (frame % 7)});
    gameplay->Update();
    const auto end = std::chrono::steady_clock::now();
    samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    ++frame;
  }
  gameplay->OnMouseButtonUp(1);
  tazzle_bench::ReportSamples(state, &samples, false, true);
  state.counters["bodies"] = bodies;
}
BENCHMARK(BM_GameplayFrameBusyLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
