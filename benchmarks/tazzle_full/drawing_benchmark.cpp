// Drawing speed on the memory-backed stamping surfaces (tests/support), with
// a pencil like the shipped one (a 14 x 14 dab every 2 pixels, scattered and
// turned at random):
// - CanvasLineTo: one stroke of 10 000 mouse moves of 3 pixels each, stamped
//   live onto the stroke canvas and cut out at the release, as the mouse
//   controller does; per iteration the whole stroke.
// - CreateDrawing: a level's picture of 100 strokes (each 40 points over about
//   120 pixels, spread over the screen) rendered into one sprite, at scale 1
//   and at the level thumbnail's 0.29.
// - RemoveDrawings: n drawn bodies' drawings deleted while m other strokes
//   are still being drawn by hand (a level cleared while it draws itself);
//   per iteration the n deletions. The strokes are single dots, so that what
//   is measured is finding and ending each drawing's drawers, not stamping.
// The brush file lives in a scratch folder that is HOME and the working
// folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "support/stampingpixel.h"
#include "tazzle_full/drawing/cslowdrawer.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/utils/random/random.h"

namespace {

class CCanvasFactory : public vemo_test::CStampingGfxFactory {
 public:
  using CStampingGfxFactory::CStampingGfxFactory;
  vemo::IPixel* NewBuffer(int width, int height) override {
    return MakeCanvas("canvas", width, height);
  }
};

struct CScratch {
  CScratch() : home("drawing_benchmark"), factory(&log) {
    std::filesystem::create_directories("data/gfx");
    std::ofstream("data/gfx/tazzle_brush.xml")
        << "<Brush type=\"brush_tazzle\"><BrushImage image_file=\"pencil.png\"/>"
           "<ScatterVector x=\"0.5\" y=\"0.5\"/><AngleJitter>1</AngleJitter>"
           "<Repeat>2</Repeat><Spacing>0</Spacing>"
           "<RotateBasedOnVelocity>0</RotateBasedOnVelocity></Brush>\n";
    factory.AddImage("pencil.png", 14, 14, vemo::CColor<unsigned char>(255, 255, 255, 220));
    Gfx::SetFactory(&factory);
    vemo::SetRandomSeed(7);
  }
  ~CScratch() {
    tazzle::ReleaseDrawingBrushes();
    Gfx::SetFactory(nullptr);
  }
  tazzle_bench::CScratchHome home;
  vemo_test::CDrawLog log;
  CCanvasFactory factory;
};

void CanvasLineTo(benchmark::State& state) {
  CScratch scratch;
  tazzle::CStrokeCanvas* canvas = tazzle::CreateStrokeCanvas(false);
  canvas->SetColor(55, 68, 223, 255);
  constexpr int kMoves = 10000;
  for (auto _ : state) {
    canvas->BeginStroke(vemo::CVector2<int>(100, 100));
    // A spiral-ish scribble that stays on the screen.
    for (int i = 1; i <= kMoves; ++i) {
      const double a = i * 0.01;
      const double r = 80.0 + 250.0 * (i % 2000) / 2000.0;
      canvas->LineTo(vemo::CVector2<int>(512 + static_cast<int>(r * std::cos(a)),
                                         384 + static_cast<int>(0.8 * r * std::sin(a))));
    }
    benchmark::DoNotOptimize(tazzle::CreateSpriteFromCanvas(canvas));
  }
  state.SetItemsProcessed(state.iterations() * kMoves);
  tazzle::DestroyStrokeCanvas(canvas);
}
BENCHMARK(CanvasLineTo)->Unit(benchmark::kMillisecond);

void CreateDrawing(benchmark::State& state) {
  CScratch scratch;
  const float scale = static_cast<float>(state.range(0)) / 100.0f;
  tazzle::CTazzleDrawingDataCollection picture;
  for (int s = 0; s < 100; ++s) {
    std::vector<vemo::CVector2<float>> points;
    const float x0 = 40.0f + static_cast<float>((s * 97) % 860);
    const float y0 = 40.0f + static_cast<float>((s * 61) % 600);
    for (int i = 0; i < 40; ++i)
      points.emplace_back(x0 + 3.0f * static_cast<float>(i),
                          y0 + 20.0f * std::sin(static_cast<float>(i) * 0.3f));
    picture.AddDrawing(new tazzle::CTazzleDrawingData(
        points, vemo::CColor<unsigned char>(43, 45, 66, 255), vemo::CVector2<int>()));
  }
  for (auto _ : state) benchmark::DoNotOptimize(tazzle::CreateDrawing(&picture, 0, scale));
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(CreateDrawing)->Arg(100)->Arg(29)->Unit(benchmark::kMillisecond);

std::unique_ptr<tazzle::CTazzleDrawingData> Dot(int i) {
  const float x = 40.0f + static_cast<float>((i * 37) % 900);
  const float y = 40.0f + static_cast<float>((i * 53) % 680);
  return std::make_unique<tazzle::CTazzleDrawingData>(
      std::vector<vemo::CVector2<float>>{vemo::CVector2<float>(x, y)},
      vemo::CColor<unsigned char>(43, 45, 66, 255), vemo::CVector2<int>());
}

void RemoveDrawings(benchmark::State& state) {
  CScratch scratch;
  const int removed = static_cast<int>(state.range(0));
  const int drawing = static_cast<int>(state.range(1));
  tazzle::SetSlowDrawersRunning(true);
  std::vector<std::unique_ptr<tazzle::CTazzleDrawingData>> stillDrawing;
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;
  for (int i = 0; i < drawing; ++i) {
    stillDrawing.push_back(Dot(i));
    sprites.push_back(tazzle::CreateSlowDrawing(stillDrawing.back().get(), 3000));
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<std::unique_ptr<tazzle::CTazzleDrawingData>> gone;
    for (int i = 0; i < removed; ++i) {
      gone.push_back(Dot(drawing + i));
      sprites.push_back(tazzle::CreateSlowDrawing(gone.back().get(), 3000));
    }
    state.ResumeTiming();
    gone.clear();
    state.PauseTiming();
    sprites.resize(static_cast<std::size_t>(drawing));
    // The finished drawers are deleted by the scheduler, as in the game.
    vemo::CFakeThread::UpdateAll(0);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * removed);
  tazzle::FinishAllSlowDrawers();
  vemo::CFakeThread::UpdateAll(0);
}
BENCHMARK(RemoveDrawings)
    ->Args({250, 0})
    ->Args({250, 2000})
    ->Args({1000, 2000})
    ->Args({1000, 8000})
    ->Unit(benchmark::kMillisecond);

}  // namespace
