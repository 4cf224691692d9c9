// Time of one physics-task update of a busy level: 100 drawn bodies (40 boxes,
// 40 circles, 16 line bodies of four thin boxes, and 4 closed outlines of 70
// points, each triangulated from its first 64 into about 62 triangles) fall
// into a walled pit and pile up. Each timed iteration is one Update(0.016):
// the world step with its 15 iterations, the bridges, the ball and the
// boundary pass, contacts and level completion. The level is built afresh,
// untimed, every 120 updates (two seconds of play), so the pile never comes
// to rest and sleeps. Besides the mean, the median and the 99th percentile of
// the single updates' processor time are reported as counters (microseconds).
// The same level with 50 wall pins and 5 ropes is timed too: one update, and
// saving and loading it as a level file.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Dynamics/rbBody.h"
#include "benchsupport.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/options/cglobaloptions.h"

namespace {

using Points = std::vector<vemo::CVector2<float>>;

struct CScratch {
  CScratch() : home("physicstask_benchmark") { tazzle::CGlobalOptions::GetSingletonPtr(); }
  ~CScratch() { tazzle::CGlobalOptions::SetSingletonPtr(nullptr); }
  tazzle_bench::CScratchHome home;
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
  // The pit: a floor and two walls, static.
  task->AddBox({0.0f, 12.0f}, 0.0f, {32.0f, 1.0f}, 0, {}, true, false, BoxOutline(32.0f, 1.0f));
  task->AddBox({-15.5f, 0.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
  task->AddBox({15.5f, 0.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
  task->AddTheBall({0.0f, -12.0f});
  task->AddCollectable({20.0f, -20.0f});

  int made = 0;
  const Points zigzag = {{-0.9f, 0.0f}, {-0.3f, -0.3f}, {0.3f, 0.0f}, {0.9f, -0.3f}, {1.5f, 0.0f}};
  for (int i = 0; i < 100; ++i) {
    const float x = -13.5f + 1.5f * static_cast<float>(i % 10) + (i / 10 % 2) * 0.6f;
    const float y = 10.0f - 2.6f * static_cast<float>(i / 10);
    const float angle = 0.1f * static_cast<float>(i % 7);
    rbBody* body = nullptr;
    if (i % 25 == 12) {
      body =
          task->AddPolygonObject({x, y - 0.5f}, angle, CircleOutline(70, 1.1f), 2, {}, false, true);
    } else if (i % 6 == 5) {
      body = task->AddLineObject({x, y}, angle, zigzag, 3, {}, false, true);
    } else if (i % 2 == 0) {
      body = task->AddBox({x, y}, angle, {0.8f, 0.8f}, 0, {}, false, true, BoxOutline(0.8f, 0.8f));
    } else {
      body = task->AddBox({x, y}, angle, {0.8f, 0.8f}, 1, {}, false, true, CircleOutline(16, 0.4f));
    }
    if (body) ++made;
  }
  return made;
}

// The busy level of 100 bodies with 50 wall pins (on every other body) and 5
// ropes hanging between player's pins on the pit's left wall and the bodies.
int BuildPinnedLevel(tazzle::CPhysicsTask* task) {
  const int made = BuildLevel(task);
  int pins = 0;
  const std::vector<rbBody*> bodies = task->GetBodies();
  for (size_t i = 0; i < bodies.size() && pins < 50; i += 2) {
    if (bodies[i]->IsStatic()) continue;
    auto* pin = new tazzle::CWallPin();
    pin->SetPosition(bodies[i]->m_position);
    task->AddWallPin(pin);
    ++pins;
  }
  for (int r = 0; r < 5; ++r) {
    const float y = -8.0f + 3.0f * static_cast<float>(r);
    task->AddUserPinByColor({-15.2f, y}, {}, vemo::CColor<unsigned char>(40, 90, 160, 255));
    task->CreateRope({-15.2f, y}, 0.0f, {{0.0f, 0.0f}, {4.0f, 1.0f}, {8.0f, 0.0f}}, {}, false, true,
                     vemo::CColor<unsigned char>(160, 90, 40, 255));
  }
  task->RebuildPins();
  return made;
}

// The thread's own processor time: the machine is shared, and wall time would
// count the other processes' turns into the single updates.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

// Times one update of the task per iteration (thread CPU time); every 120
// updates `rebuild` lays the level out again, untimed, before it comes to rest.
template <class Rebuild>
void TimeUpdates(benchmark::State& state, tazzle::CPhysicsTask* task, Rebuild rebuild, bool p99) {
  std::vector<double> samples;
  int sinceBuild = 0;
  for (auto _ : state) {
    if (sinceBuild == 120) {
      state.PauseTiming();
      rebuild();
      sinceBuild = 0;
      state.ResumeTiming();
    }
    const double start = ThreadMicroseconds();
    task->Update(0.016f);
    samples.push_back(ThreadMicroseconds() - start);
    ++sinceBuild;
  }
  tazzle_bench::ReportSamples(state, &samples, true, p99);
}

void BM_PhysicsTaskUpdate100Bodies(benchmark::State& state) {
  static CScratch scratch;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  int bodies = BuildLevel(task.get());
  int shapes = 0;
  for (rbBody* body : task->GetBodies()) shapes += body->m_shapeCount;
  TimeUpdates(
      state, task.get(), [&] { bodies = BuildLevel(task.get()); }, true);
  state.counters["bodies"] = bodies;
  state.counters["shapes"] = shapes;
}
BENCHMARK(BM_PhysicsTaskUpdate100Bodies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_PhysicsTaskUpdatePinnedLevel(benchmark::State& state) {
  static CScratch scratch;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  BuildPinnedLevel(task.get());
  TimeUpdates(
      state, task.get(), [&] { BuildPinnedLevel(task.get()); }, false);
  state.counters["bodies"] = static_cast<double>(task->GetBodies().size());
}
BENCHMARK(BM_PhysicsTaskUpdatePinnedLevel)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

void BM_SavePinnedLevel(benchmark::State& state) {
  static CScratch scratch;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  BuildPinnedLevel(task.get());
  for (auto _ : state) benchmark::DoNotOptimize(task->SaveLevelToFile("pinned.xml"));
}
BENCHMARK(BM_SavePinnedLevel)->Unit(benchmark::kMillisecond);

void BM_LoadPinnedLevel(benchmark::State& state) {
  static CScratch scratch;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  BuildPinnedLevel(task.get());
  task->SaveLevelToFile("pinned.xml");
  for (auto _ : state) task->LoadLevel("pinned.xml");
  state.counters["bodies"] = static_cast<double>(task->GetBodies().size());
}
BENCHMARK(BM_LoadPinnedLevel)->Unit(benchmark::kMillisecond);

}  // namespace
