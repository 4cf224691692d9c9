// The particle system under a stream of explosions: 20 per second (one every
// 50 ms of game time) while it steps by the gameplay's 17 ms, over recording
// surfaces (no display). Each explosion brings 2 to 6 smoke puffs, 15 flame
// puffs and 25 sparks, so the live count runs into the soft limit of 650 and
// the culling and the pool take over.
//
// - BM_ParticleUpdate: the time of one Update in that stream (explosions are
//   played outside the timed part); counters give the live count.
// - BM_ExplosionStream10s: one iteration is the whole 10 s (588 steps,
//   explosions included); counters give the time per step and the live count.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/effects/cparticlesystem.h"
#include "vemo/utils/random/random.h"

namespace {

constexpr unsigned kStepMs = 17;
constexpr unsigned kExplosionEveryMs = 50;
constexpr unsigned kStreamMs = 10000;

struct CImages {
  CImages() {
    for (int i = 1; i <= 5; ++i) {
      gfx.factory.AddImage("data/gfx/smoke_0" + std::to_string(i) + ".png", 48, 48);
      gfx.factory.AddImage("data/gfx/spark_0" + std::to_string(i) + ".png", 10, 24);
    }
  }
  vemo_test::CRecordingGfx gfx;
};

CImages& Images() {
  static CImages images;
  return images;
}

// Plays the explosions due in the next step; the stream's clock advances.
void PlayDue(tazzle::CParticleSystem& system, unsigned& clock, unsigned& nextExplosion) {
  clock += kStepMs;
  while (nextExplosion <= clock) {
    const float x = 200.0f + static_cast<float>((nextExplosion / kExplosionEveryMs) % 13) * 50.0f;
    system.PlayExplosion(vemo::CVector2<float>(x, 300.0f));
    nextExplosion += kExplosionEveryMs;
  }
}

void BM_ParticleUpdate(benchmark::State& state) {
  Images();
  vemo::SetRandomSeed(12345);
  tazzle::CParticleSystem system;
  unsigned clock = 0;
  unsigned nextExplosion = 0;
  double liveSum = 0;
  long steps = 0;
  for (auto _ : state) {
    state.PauseTiming();
    PlayDue(system, clock, nextExplosion);
    state.ResumeTiming();
    system.Update(kStepMs);
    liveSum += system.GetLiveCount();
    ++steps;
  }
  state.counters["live_mean"] = steps > 0 ? liveSum / static_cast<double>(steps) : 0.0;
  state.counters["live_peak"] = system.peakCount;
  state.counters["pooled"] = system.GetPooledCount();
}
BENCHMARK(BM_ParticleUpdate)->Iterations(3000);

void BM_ExplosionStream10s(benchmark::State& state) {
  Images();
  double updateSeconds = 0;
  double liveSum = 0;
  long steps = 0;
  int peak = 0;
  int finalLive = 0;
  for (auto _ : state) {
    vemo::SetRandomSeed(777);
    tazzle::CParticleSystem system;
    unsigned clock = 0;
    unsigned nextExplosion = 0;
    while (clock < kStreamMs) {
      PlayDue(system, clock, nextExplosion);
      const auto begin = std::chrono::steady_clock::now();
      system.Update(kStepMs);
      updateSeconds +=
          std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
      liveSum += system.GetLiveCount();
      ++steps;
    }
    peak = system.peakCount;
    finalLive = system.GetLiveCount();
  }
  state.counters["update_us"] = steps > 0 ? updateSeconds * 1e6 / static_cast<double>(steps) : 0;
  state.counters["live_mean"] = steps > 0 ? liveSum / static_cast<double>(steps) : 0.0;
  state.counters["live_peak"] = peak;
  state.counters["live_final"] = finalLive;
}
BENCHMARK(BM_ExplosionStream10s)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

}  // namespace
