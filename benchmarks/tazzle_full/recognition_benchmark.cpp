// Time per recognition of a finished 200-point stroke: a closed one (a
// wobbly circle, which runs the whole analysis with every candidate scored)
// and an open one (an arc, which the guess ends early as a new line). The
// paths are built once, outside the timed loop; the options object they
// need lives in a scratch folder that is HOME and the working folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "benchsupport.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cshapemaker.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"

namespace {

struct CScratch {
  CScratch() : home("recognition_benchmark") {
    options = tazzle::CGlobalOptions::GetSingletonPtr();
    // Keep every point: the stroke reaches the recogniser with 200 points.
    options->gameplayOptions->highDetailPixelPlot = 0.0f;
    options->gameplayOptions->highDetailPixelChange = -1.0f;
  }
  ~CScratch() { tazzle::CGlobalOptions::SetSingletonPtr(nullptr); }
  tazzle_bench::CScratchHome home;
  tazzle::CGlobalOptions* options;
};

CScratch& Scratch() {
  static CScratch scratch;
  return scratch;
}

// 200 points on a curve of `sweep` radians about (450, 350), radius 80 with
// a slight wobble, the way a hand draws it.
tazzle::CMousePath Stroke(float sweep) {
  Scratch();
  tazzle::CMousePath path;
  for (int i = 0; i < 200; ++i) {
    const float t = sweep * static_cast<float>(i) / 199.0f;
    const float r = 80.0f + 3.0f * std::sin(7.0f * t);
    path.AddPoint(vemo::CVector2<float>(450.0f + r * std::cos(t), 350.0f + r * std::sin(t)));
  }
  return path;
}

void RecogniseStroke(benchmark::State& state, float sweep) {
  const tazzle::CMousePath path = Stroke(sweep);
  state.counters["points"] = static_cast<double>(path.PathPoints.size());
  for (auto _ : state) {
    tazzle::CShapeDescription d = tazzle::CreateShapeFromMousePath(path);
    benchmark::DoNotOptimize(d);
  }
}

void BM_RecogniseClosedStroke(benchmark::State& state) {
  RecogniseStroke(state, 6.2831853f);
}
void BM_RecogniseOpenStroke(benchmark::State& state) {
  RecogniseStroke(state, 3.1415926f);
}

BENCHMARK(BM_RecogniseClosedStroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RecogniseOpenStroke)->Unit(benchmark::kMicrosecond);

}  // namespace
