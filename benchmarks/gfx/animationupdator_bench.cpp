// The animation updator with 1000 playing animated sprites, stepped as the
// graphics task steps it: once every 16 ms. Each sprite loops three
// rectangle frames of 100, 200 and 300 ms, started 1 ms apart so that a
// frame's steps are spread over time. The time reported is one Update.
#include <benchmark/benchmark.h>

#include <vector>

#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/animation.h"
#include "vemo/gfx/animationupdator.h"
#include "vemo/gfx/framerect.h"

namespace {

void BM_UpdatorWithPlayingSprites(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  vemo::CAnimationUpdator* updator = vemo::CAnimationUpdator::GetSingletonPtr();
  std::vector<vemo::CAnimatedSprite*> sprites;
  unsigned int now = 1000;
  for (int i = 0; i < count; ++i) {
    auto* sprite = new vemo::CAnimatedSprite;
    auto* animation = new vemo::CAnimation("walk", true);
    animation->AddFrame(new vemo::CFrameRect(100, vemo::CRect<int>(0, 0, 32, 32)));
    animation->AddFrame(new vemo::CFrameRect(200, vemo::CRect<int>(32, 0, 32, 32)));
    animation->AddFrame(new vemo::CFrameRect(300, vemo::CRect<int>(64, 0, 32, 32)));
    sprite->AddAnimation(animation);
    sprite->PlayAnimation("walk");
    sprites.push_back(sprite);
    updator->Update(now++);
  }
  for (auto _ : state) {
    now += 16;
    updator->Update(now);
  }
  state.SetItemsProcessed(state.iterations());
  for (vemo::CAnimatedSprite* sprite : sprites) delete sprite;
}
BENCHMARK(BM_UpdatorWithPlayingSprites)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
