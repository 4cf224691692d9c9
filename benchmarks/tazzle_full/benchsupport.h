// What the game's benchmarks share: a scratch home and the report of timed
// samples.
#pragma once

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <string>
#include <system_error>
#include <vector>

namespace tazzle_bench {

// A new folder under /tmp ("<name>_XXXXXX"), made HOME and the working folder
// for the run and removed at the end.
struct CScratchHome {
  explicit CScratchHome(const std::string& name) {
    std::string pattern = "/tmp/" + name + "_XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) {
      path = pattern;
      setenv("HOME", path.c_str(), 1);
      if (chdir(path.c_str()) != 0) path.clear();
    }
  }
  ~CScratchHome() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  CScratchHome(const CScratchHome&) = delete;
  CScratchHome& operator=(const CScratchHome&) = delete;

  std::string path;
};

// Sorts the samples (microseconds) and reports "median_us", with `mean`
// "mean_us" and with `p99` "p99_us"; nothing when there are none.
inline void ReportSamples(benchmark::State& state, std::vector<double>* samples, bool mean,
                          bool p99) {
  if (samples->empty()) return;
  std::sort(samples->begin(), samples->end());
  const size_t n = samples->size();
  state.counters["median_us"] = (*samples)[n / 2];
  if (mean)
    state.counters["mean_us"] =
        std::accumulate(samples->begin(), samples->end(), 0.0) / static_cast<double>(n);
  if (p99) state.counters["p99_us"] = (*samples)[std::min(n - 1, n * 99 / 100)];
}

}  // namespace tazzle_bench
