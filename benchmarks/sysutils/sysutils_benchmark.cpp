// Costs of the system services that run per line, per file or per stroke: a
// log line (one open and close of the log file each), a 32-character digest of
// a level-sized text, and the random generators.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "vemo/utils/digest/digest.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/random/random.h"
#include "vemo/utils/scrambler/scrambler.h"

namespace {

void BM_LogLine(benchmark::State& state) {
  char pattern[] = "/tmp/tazzle_bench_XXXXXX";
  const char* home = mkdtemp(pattern);
  if (home == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  setenv("HOME", home, 1);
  vemo::CLog& log = *vemo::CLog::GetSingletonPtr();
  int i = 0;
  for (auto _ : state) log << "benchmark line " << ++i << std::endl;
  delete vemo::CLog::GetSingletonPtr();
  std::error_code ignored;
  std::filesystem::remove_all(home, ignored);
}
BENCHMARK(BM_LogLine);

void BM_DigestString32(benchmark::State& state) {
  const std::string text(static_cast<size_t>(state.range(0)), 'x');
  for (auto _ : state) benchmark::DoNotOptimize(vemo::DigestString(text, 32));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DigestString32)->Arg(64)->Arg(16 << 10);

void BM_RandomUnit(benchmark::State& state) {
  vemo::SetRandomSeed(1);
  for (auto _ : state) benchmark::DoNotOptimize(vemo::RandomUnit());
}
BENCHMARK(BM_RandomUnit);

void BM_RandomInt(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(vemo::RandomInt(0, 255));
}
BENCHMARK(BM_RandomInt);

void BM_ScrambleRoundTrip(benchmark::State& state) {
  const std::string text = "player@example.org";
  for (auto _ : state)
    benchmark::DoNotOptimize(vemo::UnscrambleText(vemo::ScrambleText(text, "key"), "key"));
}
BENCHMARK(BM_ScrambleRoundTrip);

}  // namespace
