// The surroundings of a rendering test without a display: a game test folder
// (temporary HOME and working folder) holding brush files under data/gfx/, a
// graphics factory whose new buffers take brush stamps (so stamped pixels
// can be read back), and a clean screen layer, sprite handles and shared
// brushes at the end.
//
// The brushes written:
//   data/gfx/tazzle_brush.xml       one 4 x 4 dab every 2 pixels
//   data/gfx/dashed_brush.xml       the same dab, dashes of 6 pixels
//   data/gfx/dashed_double_brush.xml  as the dashed one
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "support/stampingpixel.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/gfx/gfx.h"

namespace tazzle_test {

class CCanvasGfxFactory : public vemo_test::CStampingGfxFactory {
 public:
  using CStampingGfxFactory::CStampingGfxFactory;
  vemo::IPixel* NewBuffer(int width, int height) override {
    ++buffers;
    return MakeCanvas("canvas" + std::to_string(buffers), width, height);
  }
  int buffers = 0;
};

class CDrawingTestGfx {
 public:
  static constexpr const char* kDab = "data/gfx/brushes/dab.png";

  CDrawingTestGfx() : factory(&log) {
    Gfx::SetFactory(&factory);
    factory.AddImage(kDab, 4, 4);
    WriteBrush("data/gfx/tazzle_brush.xml", 0);
    WriteBrush("data/gfx/dashed_brush.xml", 6);
    WriteBrush("data/gfx/dashed_double_brush.xml", 6);
    tazzle::ReleaseDrawingBrushes();
  }
  ~CDrawingTestGfx() {
    tazzle::ReleaseDrawingBrushes();
    if (Gfx::GetFactory() == &factory) Gfx::SetFactory(nullptr);
  }
  CDrawingTestGfx(const CDrawingTestGfx&) = delete;
  CDrawingTestGfx& operator=(const CDrawingTestGfx&) = delete;

  void WriteBrush(const std::string& name, int spacing) const {
    std::filesystem::create_directories(environment.Path() + "/data/gfx");
    std::ofstream out(environment.Path() + "/" + name);
    out << "<Brush type=\"brush_tazzle\">\n"
        << "  <BrushImage image_file=\"" << kDab << "\"/>\n"
        << "  <ScatterVector x=\"0\" y=\"0\"/>\n"
        << "  <AngleJitter>0</AngleJitter>\n"
        << "  <Repeat>2</Repeat>\n"
        << "  <Spacing>" << spacing << "</Spacing>\n"
        << "  <RotateBasedOnVelocity>0</RotateBasedOnVelocity>\n"
        << "</Brush>\n";
  }

  // Alpha of a pixel of a sprite's current image.
  static int AlphaAt(vemo::CSprite* sprite, int x, int y) {
    return sprite->GetImage(sprite)->GetPixel(x, y).a;
  }

  CGameTestEnvironment environment;
  CLogRecorder logLines;
  vemo_test::CDrawLog log;
  CCanvasGfxFactory factory;
};

}  // namespace tazzle_test
