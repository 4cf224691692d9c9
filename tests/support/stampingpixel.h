// Test doubles for brushes: a recording surface that takes brush stamps, and
// a factory that makes such canvases beside the ordinary recording surfaces.
//
// CStampingPixel's blitter records every stamp (centre in the surface, map
// size, colour, mixer, strength) and applies it to the surface's words the way
// the engine's surfaces stamp: the map centred on the point (half sizes
// rounded), cut to the surface, each covered pixel with a non-zero entry mixed
// through the mixer with the brush colour whose alpha is the entry. Words are
// packed and unpacked with ColorToPixelWord / PixelWordToColor, as the
// recording surface's GetPixel reads them.
//
// Use:
//   vemo_test::CStampingGfx gfx;                    // installs the factory
//   gfx.factory.AddImage("dab.png", 10, 10);        // a stamp image file
//   vemo::CSprite canvas(gfx.factory.MakeCanvas("canvas", 256, 64));
//   ... BrushLine(..., &canvas) ...
//   static_cast<CStampingPixel*>(canvas.GetImage(&canvas))->stamps
#pragma once

#include <set>
#include <string>
#include <vector>

#include "recordingpixel.h"
#include "vemo/gfx/brushalphamap.h"
#include "vemo/gfx/brushblittinginterface.h"
#include "vemo/gfx/colormixer.h"

namespace vemo_test {

struct CStampRecord {
  int x = 0;
  int y = 0;
  int mapWidth = 0;
  int mapHeight = 0;
  CColor<unsigned char> color;
  vemo::IColorMixer* mixer = nullptr;
  unsigned char strength = 0;
};

class CStampingPixel : public CRecordingPixel {
 public:
  CStampingPixel(const std::string& name, int width, int height)
      : CRecordingPixel(nullptr, name, width, height), myBlitter(this) {}

  vemo::IBrushBlittingInterface* GetBrushBlittingInterface() override { return &myBlitter; }

  // Whether stamps change the pixels (off: only recorded, for speed).
  bool applyStamps = true;
  std::vector<CStampRecord> stamps;

 private:
  class CBlitter : public vemo::IBrushBlittingInterface {
   public:
    explicit CBlitter(CStampingPixel* owner) : myOwner(owner) {}
    void BlitBrush(vemo::IPixel* surface, const vemo::CBrushAlphaMap& map, int x, int y,
                   const CColor<unsigned char>& color, vemo::IColorMixer* mixer,
                   unsigned char strength) override {
      CStampRecord record;
      record.x = x;
      record.y = y;
      record.mapWidth = map.width;
      record.mapHeight = map.height;
      record.color = color;
      record.mixer = mixer;
      record.strength = strength;
      myOwner->stamps.push_back(record);
      if (!myOwner->applyStamps || surface != myOwner || mixer == nullptr) return;
      const int x0 = x - static_cast<int>(map.width * 0.5 + 0.5);
      const int y0 = y - static_cast<int>(map.height * 0.5 + 0.5);
      vemo::CPixelData* words = myOwner->GetPixelBuffer(true);
      for (int r = 0; r < map.height; ++r) {
        const int py = y0 + r;
        if (py < 0 || py >= words->height) continue;
        for (int c = 0; c < map.width; ++c) {
          const int px = x0 + c;
          if (px < 0 || px >= words->width) continue;
          const int value = map.values[static_cast<std::size_t>(r) * map.pitch + c];
          if (value == 0) continue;
          uint32_t& word = words->At(px, py);
          const CColor<unsigned char> source(color.r, color.g, color.b,
                                             static_cast<unsigned char>(value & 0xFF));
          word = vemo::ColorToPixelWord(mixer->Mix(source, vemo::PixelWordToColor(word), strength));
        }
      }
    }

   private:
    CStampingPixel* myOwner;
  };

  CBlitter myBlitter;
};

// A recording factory that also makes stamping canvases and frees them.
class CStampingGfxFactory : public CRecordingGfxFactory {
 public:
  using CRecordingGfxFactory::CRecordingGfxFactory;
  ~CStampingGfxFactory() override {
    for (CStampingPixel* canvas : myCanvases) delete canvas;
  }

  CStampingPixel* MakeCanvas(const std::string& name, int width, int height) {
    auto* canvas = new CStampingPixel(name, width, height);
    myCanvases.insert(canvas);
    return canvas;
  }
  void FreeImage(vemo::IPixel* surface) override {
    auto* canvas = dynamic_cast<CStampingPixel*>(surface);
    if (canvas != nullptr && myCanvases.erase(canvas) != 0) {
      delete canvas;
      return;
    }
    CRecordingGfxFactory::FreeImage(surface);
  }

 private:
  std::set<CStampingPixel*> myCanvases;
};

// Installs a stamping factory for the length of a test.
class CStampingGfx {
 public:
  CStampingGfx() : factory(&log) { Gfx::SetFactory(&factory); }
  ~CStampingGfx() {
    if (Gfx::GetFactory() == &factory) Gfx::SetFactory(nullptr);
  }
  CStampingGfx(const CStampingGfx&) = delete;
  CStampingGfx& operator=(const CStampingGfx&) = delete;

  CDrawLog log;
  CStampingGfxFactory factory;
};

}  // namespace vemo_test
