// The eraser over a level's drawings, on the memory-backed stamping surfaces
// (tests/support): 200 drawn sprites of 90 x 70 pixels spread over the
// 1024 x 768 scene, and an erase stroke of 1000 mouse moves of 3 to 4 pixels
// that sweeps across them, each move hit-testing every sprite and stamping
// the eraser (a 26 x 26 dab every 2 pixels, like the shipped one) into those
// it touches. Every fourth sprite is turned. Per iteration the whole stroke;
// the time per move is the iteration time over 1000. Argument 0 records the
// stamps without mixing them into the pixels: the board's own share.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "support/stampingpixel.h"
#include "tazzle_full/drawing/cdrawingboard.h"
#include "vemo/gfx/gfx.h"

namespace {

constexpr int kSprites = 200;
constexpr int kMoves = 1000;

struct CScratch {
  CScratch() : home("eraser_benchmark"), factory(&log) {
    std::filesystem::create_directories("data/gfx");
    std::ofstream("data/gfx/eraser_brush.xml")
        << "<Brush type=\"brush_eraser\"><BrushImage image_file=\"eraser.png\"/>"
           "<ScatterVector x=\"0\" y=\"0\"/><AngleJitter>0</AngleJitter><Repeat>2</Repeat>"
           "<Spacing>0</Spacing><RotateBasedOnVelocity>0</RotateBasedOnVelocity></Brush>\n";
    factory.AddImage("eraser.png", 26, 26);
    Gfx::SetFactory(&factory);
  }
  ~CScratch() { Gfx::SetFactory(nullptr); }
  tazzle_bench::CScratchHome home;
  vemo_test::CDrawLog log;
  vemo_test::CStampingGfxFactory factory;
};

void EraseAlongStroke(benchmark::State& state) {
  CScratch scratch;
  tazzle::CDrawingBoard board;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  for (int i = 0; i < kSprites; ++i) {
    vemo_test::CStampingPixel* surface = scratch.factory.MakeCanvas("drawing", 90, 70);
    for (int y = 0; y < 70; ++y)
      for (int x = 0; x < 90; ++x) surface->PutPixel(x, y, {43, 45, 66, 255});
    vemo::CSmartPtr<vemo::CSprite> sprite(new vemo::CSprite(surface));
    sprite->SetPosition((i * 97) % 940, (i * 61) % 700);
    if (i % 4 == 0) sprite->SetAngle(0.4f * static_cast<float>(i % 7));
    sprites.push_back(sprite);
  }
  board.mySprites = sprites;
  // A zigzag sweep over the scene, about 3.5 pixels per move.
  std::vector<vemo::CVector2<float>> path;
  for (int i = 0; i < kMoves; ++i) {
    const float t = static_cast<float>(i);
    path.emplace_back(40.0f + std::fmod(t * 3.5f, 940.0f),
                      60.0f + 600.0f * (0.5f + 0.5f * std::sin(t * 0.011f)));
  }
  std::vector<vemo_test::CStampingPixel*> surfaces;
  for (const auto& sprite : sprites)
    surfaces.push_back(static_cast<vemo_test::CStampingPixel*>(sprite->GetImage(sprite.Get())));
  for (vemo_test::CStampingPixel* surface : surfaces) surface->applyStamps = state.range(0) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (vemo_test::CStampingPixel* surface : surfaces) surface->stamps.clear();
    board.myPoints.clear();
    state.ResumeTiming();
    for (const vemo::CVector2<float>& p : path) board.EraseAlong(p);
    benchmark::DoNotOptimize(board.myPoints.data());
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(EraseAlongStroke)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
