// Time of one physics-task update of a busy level: 100 drawn bodies (40 boxes,
// 40 circles, 16 line bodies of four thin boxes, and 4 closed outlines of 70
// points, each triangulated from its first 64 into about 62 triangles) fall
// into a walled pit and pile up. Each timed iteration is one Update(0.016):
// the world step with its 15 iterations, the bridges, the ball and the
// boundary pass, contacts and level completion. The level is built afresh,
// untimed, every 120 updates (two seconds of play), so the pile never comes
// to rest and sleeps. Besides the mean, the median and the 99th percentile of
// the single updates' processor time are reported as counters (microseconds).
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
#include "tazzle_full/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"

namespace {

using Points = std::vector<vemo::CVector2<float>>;

struct CScratch {
  CScratch() {
    char pattern[] = "/tmp/physicstask_benchmark_XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      path = pattern;
      setenv("HOME", pattern, 1);
      if (chdir(pattern) != 0) path.clear();
    }
    tazzle::CGlobalOptions::GetSingletonPtr();
  }
  ~CScratch() {
    tazzle::CGlobalOptions::SetSingletonPtr(nullptr);
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::string path;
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

// The thread's own processor time: the machine is shared, and wall time would
// count the other processes' turns into the single updates.
double ThreadMicroseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
}

void BM_PhysicsTaskUpdate100Bodies(benchmark::State& state) {
  static CScratch scratch;
  auto task = std::make_unique<tazzle::CPhysicsTask>();
  int bodies = BuildLevel(task.get());
  int shapes = 0;
  for (rbBody* body : task->GetBodies()) shapes += body->m_shapeCount;
  std::vector<double> samples;
  int sinceBuild = 0;
  for (auto _ : state) {
    if (sinceBuild == 120) {
      state.PauseTiming();
      bodies = BuildLevel(task.get());
      sinceBuild = 0;
      state.ResumeTiming();
    }
    const double start = ThreadMicroseconds();
    task->Update(0.016f);
    samples.push_back(ThreadMicroseconds() - start);
    ++sinceBuild;
  }
  std::sort(samples.begin(), samples.end());
  if (!samples.empty()) {
    double sum = 0.0;
    for (double s : samples) sum += s;
    state.counters["mean_us"] = sum / static_cast<double>(samples.size());
    state.counters["median_us"] = samples[samples.size() / 2];
    state.counters["p99_us"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
  }
  state.counters["bodies"] = bodies;
  state.counters["shapes"] = shapes;
}
BENCHMARK(BM_PhysicsTaskUpdate100Bodies)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace
