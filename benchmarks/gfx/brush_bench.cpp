// Brush stamping speed: stamps per second of a 20 x 20 stamp drawn with
// BrushLine into a 512 x 512 RAM canvas (the test canvas that mixes every
// covered pixel through the tazzle mixer, as the engine's surfaces do), along
// a closed path of 120 segments around a circle. Three cases: no turning;
// turning toward the direction of travel on the same path (the image is
// turned after a change of direction until it points the new way); and
// turning on a zigzag of 14 segments with right-angle bends, where each
// segment's stamps turn 0.2 radians at a time for most of its length.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "support/stampingpixel.h"
#include "vemo/gfx/brush.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlfile.h"

namespace {

using Point = vemo::CVector2<int>;

std::vector<Point> Circle() {
  std::vector<Point> points;
  for (int i = 0; i <= 120; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / 120.0;
    points.emplace_back(256 + static_cast<int>(200 * std::cos(a)),
                        256 + static_cast<int>(200 * std::sin(a)));
  }
  return points;
}

std::vector<Point> Zigzag() {
  std::vector<Point> points;
  for (int i = 0; i <= 14; ++i) points.emplace_back(40 + 30 * i, 200 + (i % 2) * 30);
  return points;
}

void StampAlong(benchmark::State& state, bool turning, const std::vector<Point>& path) {
  vemo_test::CStampingGfx gfx;
  gfx.factory.AddImage("stamp20.png", 20, 20, vemo::CColor<unsigned char>(0, 0, 0, 200));
  vemo_test::CStampingPixel* canvas = gfx.factory.MakeCanvas("canvas", 512, 512);
  auto sprite = std::make_unique<vemo::CSprite>(canvas);
  vemo::CBrush brush;
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(
      std::string("<Brush><BrushImage image_file=\"stamp20.png\"/><Repeat>2</Repeat>"
                  "<RotateBasedOnVelocity>") +
      (turning ? "1" : "0") + "</RotateBasedOnVelocity></Brush>");
  vemo::XmlRead(root, &brush);
  vemo::CXmlNode::DeleteNode(root);
  brush.SetColor(255, 0, 0, 255);
  vemo::SetRandomSeed(1);
  std::size_t stamps = 0;
  for (auto _ : state) {
    canvas->stamps.clear();
    for (std::size_t i = 1; i < path.size(); ++i)
      vemo::BrushLine(path[i - 1], path[i], &brush, sprite.get());
    stamps += canvas->stamps.size();
    benchmark::DoNotOptimize(canvas->GetPixelBuffer(false)->pixels[0]);
  }
  state.counters["stamps"] =
      benchmark::Counter(static_cast<double>(stamps), benchmark::Counter::kIsRate);
  sprite.reset();
}

void BM_StampsStraight(benchmark::State& state) {
  StampAlong(state, false, Circle());
}
void BM_StampsTurning(benchmark::State& state) {
  StampAlong(state, true, Circle());
}
void BM_StampsTurningZigzag(benchmark::State& state) {
  StampAlong(state, true, Zigzag());
}

BENCHMARK(BM_StampsStraight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampsTurning)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StampsTurningZigzag)->Unit(benchmark::kMillisecond);

}  // namespace
