// Shared fixtures of the font, alignment, loader and text sprite tests: a
// recording graphics factory whose surfaces also keep a scale (Resize sets
// it, as on the OpenGL surfaces), and a fixed-width test font: every byte
// from '!' up is a 10 x 12 glyph cut at x = 10 * byte from a "glyphs" strip,
// space 10, line height 12. A laid-out text then reads back from the blits.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/recordingpixel.h"
#include "vemo/gfx/font.h"

namespace vemo_test {

// A recording surface with the scale of the OpenGL surfaces: SetScale and
// GetScale keep it, Resize sets it to the new size over the image size.
class CScalablePixel : public CRecordingPixel {
 public:
  using CRecordingPixel::CRecordingPixel;
  int kind = kKindOpenGL;
  int resizes = 0;
  int GetType() const override { return kind; }
  void SetScale(float x, float y) override { myScale = vemo::CVector2<float>(x, y); }
  vemo::CVector2<float> GetScale() const override { return myScale; }
  IPixel* Resize(int width, int height) override {
    ++resizes;
    myScale =
        vemo::CVector2<float>(static_cast<float>(width) / static_cast<float>(GetImageWidth()),
                              static_cast<float>(height) / static_cast<float>(GetImageHeight()));
    return this;
  }

 private:
  vemo::CVector2<float> myScale{1.0f, 1.0f};
};

// Loads registered images as scalable surfaces (of `kind`); everything else
// as the recording factory does.
class CScalingGfxFactory : public CRecordingGfxFactory {
 public:
  using CRecordingGfxFactory::CRecordingGfxFactory;
  ~CScalingGfxFactory() override {
    for (CScalablePixel* surface : myScalable) delete surface;
  }
  void AddScalable(const std::string& fileName, int width, int height,
                   const CColor<unsigned char>& fill = CColor<unsigned char>(255, 255, 255, 255)) {
    myImages[fileName] = {width, height, fill};
  }
  vemo::IPixel* LoadImage(const std::string& fileName,
                          const CColor<unsigned char>& colorKey) override {
    auto found = myImages.find(fileName);
    if (found == myImages.end()) return CRecordingGfxFactory::LoadImage(fileName, colorKey);
    auto* surface = new CScalablePixel(log, fileName, found->second.width, found->second.height,
                                       found->second.fill);
    surface->kind = kind;
    surface->fileName = fileName;
    myScalable.insert(surface);
    last = surface;
    return surface;
  }
  void FreeImage(vemo::IPixel* surface) override {
    auto* scalable = dynamic_cast<CScalablePixel*>(surface);
    if (scalable != nullptr && myScalable.erase(scalable) != 0) {
      delete scalable;
      return;
    }
    CRecordingGfxFactory::FreeImage(surface);
  }

  CDrawLog* log = nullptr;
  int kind = vemo::IPixel::kKindOpenGL;
  CScalablePixel* last = nullptr;

 private:
  struct Image {
    int width;
    int height;
    CColor<unsigned char> fill;
  };
  std::map<std::string, Image> myImages;
  std::set<CScalablePixel*> myScalable;
};

class CScalingGfx {
 public:
  CScalingGfx() : factory(&log) {
    factory.log = &log;
    Gfx::SetFactory(&factory);
  }
  ~CScalingGfx() {
    Gfx::ScreenSurface = vemo::CPixelNull::GetInstance();
    if (Gfx::GetFactory() == &factory) Gfx::SetFactory(nullptr);
  }
  CDrawLog log;
  CScalingGfxFactory factory;
};

constexpr int kGlyphWidth = 10;
constexpr int kGlyphHeight = 12;

// The fixed-width font; the caller owns it.
inline vemo::CFont* MakeTestFont(CScalingGfx* gfx, int kind = vemo::IFontAlign::kAlignLeft) {
  gfx->factory.AddScalable("glyphs", 256 * kGlyphWidth, kGlyphHeight);
  auto* font = new vemo::CFont();
  font->SetImage(Gfx::LoadImage("glyphs", vemo::kColorKey));
  for (int c = '!'; c < 256; ++c)
    font->SetGlyph(static_cast<unsigned char>(c),
                   vemo::CRect<int>(c * kGlyphWidth, 0, kGlyphWidth, kGlyphHeight));
  font->SetLineHeightPixels(kGlyphHeight);
  font->SetSpaceWidth(kGlyphWidth);
  font->SetAlign(kind);
  return font;
}

// One drawn glyph read back from a blit of the test font.
struct CGlyphAt {
  char c;
  int x;
  int y;
};

inline std::vector<CGlyphAt> GlyphsDrawn(const CDrawLog& log) {
  std::vector<CGlyphAt> glyphs;
  for (const CDrawRecord& r : log.BlitsOnto(""))
    if (r.source == "glyphs")
      glyphs.push_back({static_cast<char>(r.sourceRect.x / kGlyphWidth), r.destinationRect.x,
                        r.destinationRect.y});
  return glyphs;
}

// The drawn lines as "x:text" joined by " | ", a line per glyph y, spaces
// put back from the gaps (in whole glyph widths).
inline std::string LinesDrawn(const CDrawLog& log) {
  std::map<int, std::vector<CGlyphAt>> lines;
  for (const CGlyphAt& g : GlyphsDrawn(log)) lines[g.y].push_back(g);
  std::string text;
  for (const auto& line : lines) {
    std::string row = std::to_string(line.second.front().x) + ":";
    int nextX = line.second.front().x;
    for (const CGlyphAt& g : line.second) {
      while (g.x - nextX >= kGlyphWidth / 2) {
        row += ' ';
        nextX += kGlyphWidth;
      }
      row += g.c;
      nextX = g.x + kGlyphWidth;
    }
    text += (text.empty() ? "" : " | ") + std::to_string(line.first) + "@" + row;
  }
  return text;
}

// The game folder: TAZZLE_GAME_DIR, or where it lies from this test folder,
// the working folder of the tests.
inline std::string GameDir() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : "../../../game";
}

inline std::string TempPath(const std::string& name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/tazzle_font_test_" + name;
}

inline std::string WriteFile(const std::string& name, const std::string& content) {
  const std::string path = TempPath(name);
  std::ofstream out(path, std::ios::binary);
  out << content;
  return path;
}

}  // namespace vemo_test
