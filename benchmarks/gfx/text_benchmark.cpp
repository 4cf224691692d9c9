// Text layout and drawing per frame: 100 text sprites of 200 characters each,
// wrapped and justified in 300 x 120 rectangles, drawn with the built-in font
// and with a glyph sheet of the shipped font's size (sans_16). "NullTarget"
// lays out and measures only; "CountingSurface" draws through the text
// sprites onto a target with a glyph image that counts its blits instead of
// copying pixels, so the figure is the engine's own cost per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/fontalign.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/gfx/textsprite.h"

namespace {

constexpr int kSprites = 100;

// A glyph image whose blits only count.
class CCountingPixel : public vemo_test::CRecordingPixel {
 public:
  CCountingPixel(int width, int height) : CRecordingPixel(nullptr, "glyphs", width, height) {}
  using IPixel::BlitTo;
  bool BlitTo(vemo::IPixel*, const vemo::CRect<int>&, const vemo::CRect<int>&) override {
    ++blits;
    return true;
  }
  long blits = 0;
};

std::string SampleText(int seed) {
  static const char* const kWords[] = {"ball", "star", "rope", "pin",    "island",  "level",
                                       "draw", "the",  "a",    "puzzle", "physics", "of"};
  std::string text;
  int i = seed;
  while (text.size() < 200) {
    text += kWords[(i * 7 + 3) % 12];
    text += ' ';
    ++i;
  }
  text.resize(200);
  return text;
}

class CTextScene {
 public:
  CTextScene(bool systemFont, int kind) : target(gfx.factory.Make("screen", 1024, 768)) {
    targetSprite = std::make_unique<vemo::CSprite>(target);
    for (int i = 0; i < kSprites; ++i) {
      auto* font = new vemo::CFont();
      if (systemFont) {
        vemo::CSystemFontLoader loader(font);
        images.push_back(std::make_unique<CCountingPixel>(1789, 15));
      } else {
        images.push_back(std::make_unique<CCountingPixel>(256, 114));
        // A 16 x 6 sheet of 16 x 19 cells with proportional widths.
        for (int c = 32; c < 127; ++c)
          font->SetGlyph(
              static_cast<unsigned char>(c),
              vemo::CRect<int>(((c - 32) % 16) * 16, ((c - 32) / 16) * 19, 6 + c % 7, 19));
        font->SetLineHeightPixels(19);
        font->SetSpaceWidth(5);
      }
      font->SetImage(images.back().get());
      font->SetAlign(kind);
      auto* sprite = new vemo::CTextSprite(font, 300, 120);
      sprite->SetText(SampleText(i));
      sprite->SetPosition((i % 3) * 340, (i / 3 % 6) * 125);
      sprites.emplace_back(sprite);
    }
  }

  ~CTextScene() {
    // The counting images are ours: the fonts give them back to the factory,
    // which leaves surfaces it did not make alone.
    for (auto& sprite : sprites) sprite->GetFont()->SetImage(nullptr);
  }

  void DrawFrame(bool toSurface) {
    for (auto& sprite : sprites) {
      if (toSurface) {
        sprite->Draw(targetSprite.get());
      } else {
        vemo::CRect<int> rect = sprite->GetFontRect();
        rect.x += sprite->GetX();
        rect.y += sprite->GetY();
        benchmark::DoNotOptimize(sprite->GetFont()->DrawInRect(nullptr, sprite->GetText(), rect));
      }
    }
    gfx.log.Clear();
  }

  vemo_test::CRecordingGfx gfx;
  vemo_test::CRecordingPixel* target;
  std::unique_ptr<vemo::CSprite> targetSprite;
  std::vector<std::unique_ptr<CCountingPixel>> images;
  std::vector<std::unique_ptr<vemo::CTextSprite>> sprites;
};

void BM_TextSprites(benchmark::State& state, bool systemFont, int kind, bool toSurface) {
  CTextScene scene(systemFont, kind);
  for (auto _ : state) scene.DrawFrame(toSurface);
  long blits = 0;
  for (const auto& image : scene.images) blits += image->blits;
  state.SetItemsProcessed(state.iterations() * kSprites);
  state.counters["glyphs/frame"] =
      static_cast<double>(blits) / static_cast<double>(state.iterations());
  state.counters["frames/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(BM_TextSprites, JustifyBuiltInNullTarget, true, 3, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextSprites, JustifySheetNullTarget, false, 3, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextSprites, LeftSheetNullTarget, false, 0, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextSprites, JustifyBuiltInCountingSurface, true, 3, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_TextSprites, JustifySheetCountingSurface, false, 3, true)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
