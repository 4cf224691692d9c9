// Time per TriangulatePolygon call on random closed outlines of 64 points
// (63 distinct and the closing one), the largest the game sends: star-shaped
// simple outlines as players draw them, and self-crossing scribbles, which
// mostly end in a failed run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "tgrd.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Run cycles through this many outlines, so the reported time is an average over different shapes
// and not the cost of a single one.
constexpr int kOutlines = 256;

std::vector<CTriangulationPolygon> StarOutlines() {
  std::mt19937 random(1);
  // The fixed seed gives the same outlines on each run with the same standard library, which keeps
  // timings comparable.
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<CTriangulationPolygon> outlines(kOutlines);
  for (CTriangulationPolygon& polygon : outlines) {
    for (int i = 0; i < 63; ++i) {
      // Point i stays within the first nine tenths of its own 1/63 turn, so the angles strictly
      // increase and the outline, before rounding, cannot cross itself. Point 1, for example,
      // falls between about 5.7 and 10.9 degrees.
      const double angle = 2.0 * kPi * (i + 0.9 * unit(random)) / 63;
      const double radius = 40.0 + 160.0 * unit(random);
      polygon.points[i].x = static_cast<float>(std::round(400 + radius * std::cos(angle)));
      polygon.points[i].y = static_cast<float>(std::round(300 + radius * std::sin(angle)));
    }
    polygon.points[63] = polygon.points[0];
    polygon.count = 64;
  }
  return outlines;
}

std::vector<CTriangulationPolygon> ScribbleOutlines() {
  std::mt19937 random(2);
  std::uniform_real_distribution<double> coordinate(0.0, 400.0);
  std::vector<CTriangulationPolygon> outlines(kOutlines);
  for (CTriangulationPolygon& polygon : outlines) {
    for (int i = 0; i < 63; ++i) {
      // Consecutive points are drawn independently over the whole square, so the edges are free to
      // cross.
      polygon.points[i].x = static_cast<float>(coordinate(random));
      polygon.points[i].y = static_cast<float>(coordinate(random));
    }
    polygon.points[63] = polygon.points[0];
    polygon.count = 64;
  }
  return outlines;
}

// Failed runs write their plot files; keep them in a folder of our own.
class DumpFolder {
 public:
  DumpFolder() {
    char pattern[] = "/tmp/tgrd_bench_XXXXXX";
    // mkdtemp writes the name into the array, which must therefore be writable. On failure the
    // folder stays empty and the destructor removes nothing.
    if (mkdtemp(pattern) != nullptr) folder = pattern;
    SetTriangulationDumpFolder(folder);
  }
  ~DumpFolder() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
  }

 private:
  std::string folder;
};

void Run(benchmark::State& state, const std::vector<CTriangulationPolygon>& outlines) {
  // Shared by both benchmarks and kept until the program exits.
  static DumpFolder dumps;
  size_t next = 0;
  long triangles = 0;
  for (auto _ : state) {
    const CTriangulationResult result = TriangulatePolygon(outlines[next]);
    triangles += result.count;
    benchmark::DoNotOptimize(result);
    next = (next + 1) % outlines.size();
  }
  state.counters["triangles/call"] =
      benchmark::Counter(static_cast<double>(triangles) / std::max<int64_t>(1, state.iterations()));
}

void BM_TriangulateStarOutline64(benchmark::State& state) {
  // Static, because the library may call this function several times while settling the iteration
  // count.
  static const std::vector<CTriangulationPolygon> outlines = StarOutlines();
  Run(state, outlines);
}
BENCHMARK(BM_TriangulateStarOutline64);

void BM_TriangulateScribbleOutline64(benchmark::State& state) {
  static const std::vector<CTriangulationPolygon> outlines = ScribbleOutlines();
  Run(state, outlines);
}
BENCHMARK(BM_TriangulateScribbleOutline64);

}  // namespace
