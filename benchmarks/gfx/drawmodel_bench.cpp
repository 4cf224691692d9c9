// Costs of the drawing model's bookkeeping: inserting 5000 sprites of random z
// into the immediate-mode screen strategy and into a sprite layer (each insert
// walks the z-ordered list from the front), and copying and releasing a sprite
// handle 10^6 times while 1, 100 or 5000 other handles hold the same sprite.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace {

constexpr int kSprites = 5000;

// 5000 sprites with z drawn once from a fixed seed, so every run inserts the same.
std::vector<vemo::CSprite*> MakeSprites() {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> depth(0, 10000);
  std::vector<vemo::CSprite*> sprites;
  for (int i = 0; i < kSprites; ++i) {
    sprites.push_back(new vemo::CSprite);
    sprites.back()->SetZ(depth(random));
  }
  return sprites;
}

void BM_ImmediateModeInsert5000(benchmark::State& state) {
  std::vector<vemo::CSprite*> sprites = MakeSprites();
  for (auto _ : state) {
    vemo::CScreenLayerImmediateMode strategy;
    for (vemo::CSprite* sprite : sprites) strategy.AddSprite(sprite);
    benchmark::DoNotOptimize(strategy.IsEmpty());
    state.PauseTiming();
    for (vemo::CSprite* sprite : sprites) strategy.RemoveSprite(sprite);
    state.ResumeTiming();
  }
  for (vemo::CSprite* sprite : sprites) delete sprite;
}
BENCHMARK(BM_ImmediateModeInsert5000)->Unit(benchmark::kMillisecond);

void BM_SpriteLayerInsert5000(benchmark::State& state) {
  std::vector<vemo::CSprite*> sprites = MakeSprites();
  for (auto _ : state) {
    auto* layer = new vemo::CSpriteLayer;
    for (vemo::CSprite* sprite : sprites) sprite->SetLayer(layer);
    benchmark::DoNotOptimize(layer->IsEmpty());
    state.PauseTiming();
    delete layer;  // detaches the children
    state.ResumeTiming();
  }
  for (vemo::CSprite* sprite : sprites) delete sprite;
}
BENCHMARK(BM_SpriteLayerInsert5000)->Unit(benchmark::kMillisecond);

// One iteration: 10^6 copies and releases of one handle.
void BM_HandleCopyRelease1e6(benchmark::State& state) {
  using Handle = vemo::CSmartPtr<vemo::CSprite>;
  const int others = static_cast<int>(state.range(0));
  Handle original(new vemo::CSprite);
  std::vector<Handle> holders(static_cast<std::size_t>(others), original);
  for (auto _ : state) {
    for (int i = 0; i < 1000000; ++i) {
      Handle copy(original);
      benchmark::DoNotOptimize(copy.Get());
      copy.Release();
    }
  }
}
BENCHMARK(BM_HandleCopyRelease1e6)->Arg(1)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
