// A 2-minute solution replayed through the solution player against a real
// physics task, and the reading of its file. The solution is made untimed:
// a level of a floor, walls, the ball and a star out of reach, and 40
// strokes (boxes and circles of 60 to 120 pixels, one every 175 steps) over
// 7000 fixed steps, written as a solution file carrying the level.
// - BM_SolutionReplayTick: each iteration replays the whole solution on a
//   gameplay object, step by step as the gameplay runs it (physics step,
//   controller step, then the player's Tick); only the Ticks are timed, and
//   their median, mean, 99th percentile and maximum are reported
//   (microseconds). The Ticks that replay a stroke make its body and sprite;
//   the others look at the next action and start the stroke previews.
// - BM_SolutionLoad: LoadSolution of the file (the level text cut out, the
//   rest parsed, the checksum recomputed).
// The pictures go to the engine's null surfaces: no display is needed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/gameplay/ctazzlegameplay.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/playback/cplaybackplayer.h"
#include "vemo/io/userfolders.h"
#include "vemo/utils/timer/globaltimerimpl.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace {

constexpr int kSteps = 7000;
constexpr int kStrokes = 40;

class CHandClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 1000;
};

using Points = std::vector<vemo::CVector2<float>>;

Points BoxOutline(float w, float h) {
  return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}, {-w / 2, -h / 2}};
}

// A stroke in scene pixels: a box or a circle of the size around (x, y).
tazzle::CMousePath Stroke(float x, float y, float size, bool circle) {
  tazzle::CMousePath path;
  const int n = 40;
  for (int i = 0; i <= n; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(n);
    if (circle) {
      const float a = 6.2831853f * t * 1.05f;
      path.AddPoint({x + size / 2 * std::cos(a), y + size / 2 * std::sin(a)});
    } else {
      const float s = t * 4.0f;
      const int side = std::min(3, static_cast<int>(s));
      const float f = s - static_cast<float>(side);
      const float h = size / 2;
      const float px[5] = {x - h, x + h, x + h, x - h, x - h};
      const float py[5] = {y - h, y - h, y + h, y + h, y - h};
      path.AddPoint(
          {px[side] + (px[side + 1] - px[side]) * f, py[side] + (py[side + 1] - py[side]) * f});
    }
  }
  return path;
}

struct CScratch {
  CScratch() : home("solutionreplay_benchmark") {
    clock = new CHandClock;
    vemo::SetGlobalTimerImpl(clock);
    tazzle::CGlobalOptions::GetSingletonPtr();
    file = MakeSolution();
  }
  ~CScratch() { tazzle::CGlobalOptions::SetSingletonPtr(nullptr); }

  std::string MakeSolution() {
    tazzle::CPhysicsTask level;
    level.AddBox({0.0f, 5.0f}, 0.0f, {32.0f, 1.0f}, 0, {}, true, false, BoxOutline(32.0f, 1.0f));
    level.AddBox({-15.5f, -7.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
    level.AddBox({15.5f, -7.0f}, 0.0f, {1.0f, 24.0f}, 0, {}, true, false, BoxOutline(1.0f, 24.0f));
    level.AddTheBall({-12.0f, 3.0f});
    level.AddCollectable({14.0f, -20.0f});
    vemo::CXmlNode* node = level.SaveLevelToNode();
    const std::string levelFile = vemo::GetWritePath("data/levels/bench.xml");
    vemo::XmlWriteTreeToFile(node, levelFile);
    vemo::CXmlNode::DeleteNode(node);

    std::ofstream recording(vemo::GetWritePath("data/recordings/temp/bench.tmp"));
    recording << levelFile << "\n";
    for (int i = 0; i < kStrokes; ++i) {
      const std::string pathFile =
          "data/recordings/temp/mouse_path_" + std::to_string(i + 1) + ".xml";
      tazzle::CMousePath path =
          Stroke(150.0f + 18.0f * static_cast<float>(i), 300.0f + (i % 4) * 60.0f,
                 60.0f + (i % 3) * 30.0f, i % 2 == 1);
      vemo::XmlSaveToFile(&path, vemo::GetWritePath(pathFile), "MousePath");
      recording << "2|" << (i + 1) * (kSteps / kStrokes) - 10 << "|0|0|" << pathFile
                << "|4278190335\n";
    }
    recording.close();
    tazzle::CPlaybackPlayer player;
    player.LoadFromFile(vemo::GetWritePath("data/recordings/temp/bench.tmp"));
    const std::string solution = vemo::GetVisibleWritePath("My Solutions/bench.xml");
    player.SaveToFile(solution);
    return solution;
  }

  tazzle_bench::CScratchHome home;
  CHandClock* clock;
  std::string file;
};

CScratch& Scratch() {
  static CScratch scratch;
  return scratch;
}

void BM_SolutionReplayTick(benchmark::State& state) {
  CScratch& scratch = Scratch();
  std::vector<double> samples;
  int bodies = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto gameplay = std::make_unique<tazzle::CTazzleGameplay>();
    auto* player = new tazzle::CPlaybackPlayer;
    player->LoadFromFile(scratch.file);
    gameplay->SetPlayback(player);
    tazzle::CPhysicsTask* physics = gameplay->GetPhysicsTask();
    for (int step = 0; step < kSteps; ++step) {
      physics->Update(tazzle::CTazzleGameplay::kStepSeconds);
      gameplay->GetMouseController()->Update();
      scratch.clock->now += tazzle::CTazzleGameplay::kStepLength;
      const auto start = std::chrono::steady_clock::now();
      player->Tick();
      const auto end = std::chrono::steady_clock::now();
      samples.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    bodies = static_cast<int>(physics->GetBodies().size());
    gameplay.reset();
    state.ResumeTiming();
  }
  tazzle_bench::ReportSamples(state, &samples, true, true);
  if (!samples.empty()) state.counters["max_us"] = samples.back();
  state.counters["bodies"] = bodies;
  state.counters["ticks"] = static_cast<double>(samples.size());
}
BENCHMARK(BM_SolutionReplayTick)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SolutionLoad(benchmark::State& state) {
  CScratch& scratch = Scratch();
  size_t actions = 0;
  for (auto _ : state) {
    tazzle::CPlaybackPlayer player;
    player.LoadFromFile(scratch.file);
    actions = player.GetActions().size();
    benchmark::DoNotOptimize(actions);
  }
  state.counters["actions"] = static_cast<double>(actions);
  std::ifstream in(scratch.file, std::ios::ate | std::ios::binary);
  state.counters["file_bytes"] = static_cast<double>(in.tellg());
}
BENCHMARK(BM_SolutionLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
