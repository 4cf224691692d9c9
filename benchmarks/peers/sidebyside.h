// Side-by-side timing for the peer comparisons: each case runs the project's
// code and every peer on the same input, alternating one run of each in every
// round, so that a machine's changing load falls on all sides alike. It
// prints each side's median and mean time per run and the ratio of the
// medians (project / peer); a ratio below 1 means the project is faster.
// Times are the calling thread's CPU time, so that other work on a busy
// machine does not count; every side runs on this one thread.
#pragma once

#include <algorithm>
#include <cstdio>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include <time.h>

namespace peers {

struct SSide {
  std::string name;
  std::function<void()> run;
  // Work units per run (bytes, steps, lines); 0 prints times only.
  double unitsPerRun = 0.0;
  const char* unit = "";
};

struct SSideResult {
  double median = 0.0;  // seconds per run
  double mean = 0.0;
};

inline SSideResult Summarise(std::vector<double> samples) {
  SSideResult result;
  std::sort(samples.begin(), samples.end());
  const std::size_t n = samples.size();
  result.median = n % 2 ? samples[n / 2] : 0.5 * (samples[n / 2 - 1] + samples[n / 2]);
  result.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(n);
  return result;
}

// The calling thread's CPU time in seconds.
inline double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline std::string FormatTime(double seconds) {
  char text[32];
  if (seconds >= 1e-3)
    std::snprintf(text, sizeof text, "%.3f ms", seconds * 1e3);
  else
    std::snprintf(text, sizeof text, "%.3f us", seconds * 1e6);
  return text;
}

// Runs `rounds` rounds (after one warm-up round); in each, every side runs
// `repeat` times back to back and the mean of those is one sample. sides[0]
// is the project. Returns the medians in the order of the sides.
inline std::vector<SSideResult> RunSideBySide(const std::string& caseName,
                                              const std::vector<SSide>& sides, int rounds,
                                              int repeat = 1) {
  std::vector<std::vector<double>> samples(sides.size());
  for (int round = -1; round < rounds; ++round) {
    for (std::size_t s = 0; s < sides.size(); ++s) {
      const double start = ThreadCpuSeconds();
      for (int i = 0; i < repeat; ++i) sides[s].run();
      const double seconds = (ThreadCpuSeconds() - start) / repeat;
      if (round >= 0) samples[s].push_back(seconds);
    }
  }
  std::vector<SSideResult> results;
  std::printf("%s\n", caseName.c_str());
  for (std::size_t s = 0; s < sides.size(); ++s) {
    const SSideResult r = Summarise(samples[s]);
    results.push_back(r);
    std::printf("  %-28s median %12s  mean %12s", sides[s].name.c_str(),
                FormatTime(r.median).c_str(), FormatTime(r.mean).c_str());
    if (sides[s].unitsPerRun > 0.0)
      std::printf("  %10.1f %s/s", sides[s].unitsPerRun / r.median, sides[s].unit);
    if (s > 0) std::printf("  ratio %.2fx", results[0].median / r.median);
    std::printf("\n");
  }
  std::fflush(stdout);
  return results;
}

}  // namespace peers
