// Feeds arbitrary bytes as "DrawData" XML, read as a single drawing and as a
// collection, and renders both the way the game does (at scale 1 and at the
// level-thumbnail scale 0.29), stamps their points onto a stroke canvas and
// cuts the stroke out, and runs the eraser over them. The surfaces are the
// null surface, but the brush has a real stamp image, so every stamping step
// runs. A crash, leak, hang or sanitizer report is a finding; so is a sprite
// side beyond the renderer's cap, or a drawing that rendering changed.
//
// The work grows with the length of the drawn paths (a stamp every pixel),
// not with anything the code decides on the way: an input whose paths are
// longer than twice the renderer's cap and a screen width in all is passed
// over (such a drawing still reaches past the cap), and the canvas strokes
// stop after 2048 pixels, the longest line across the canvas.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../fuzzsupport.h"
#include "support/recordingpixel.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "vemo/gfx/pixelnull.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CTazzleDrawingData;
using Vec = vemo::CVector2<float>;

// Brush images load as small opaque surfaces; every new buffer is the null
// surface.
class CNullSurfaceFactory : public vemo_test::CRecordingGfxFactory {
 public:
  using CRecordingGfxFactory::CRecordingGfxFactory;
  vemo::IPixel* NewBuffer(int, int) override { return vemo::CPixelNull::GetInstance(); }
};

// What the factory records of every load; emptied after each input.
vemo_test::CDrawLog g_drawLog;

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  const std::string& home = fuzzsupport::Home();
  std::filesystem::current_path(home);
  std::filesystem::create_directories("data/gfx");
  std::ofstream("data/gfx/tazzle_brush.xml")
      << "<Brush type=\"brush_tazzle\"><BrushImage image_file=\"dab.png\"/>"
         "<ScatterVector x=\"0.5\" y=\"0.5\"/><AngleJitter>1</AngleJitter>"
         "<Repeat>2</Repeat><Spacing>0</Spacing>"
         "<RotateBasedOnVelocity>1</RotateBasedOnVelocity></Brush>\n";
  static CNullSurfaceFactory factory(&g_drawLog);
  factory.AddImage("dab.png", 6, 6);
  Gfx::SetFactory(&factory);
  tazzle::InstallDrawingStampPoints();
}

void CheckSprite(const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  if (!sprite) return;
  const vemo::CRect<int> rect = sprite->GetRect();
  fuzzsupport::Check(rect.w <= tazzle::kMaxDrawingSide && rect.h <= tazzle::kMaxDrawingSide,
                     "sprite side beyond the cap");
}

std::string Written(CTazzleDrawingData* drawing) {
  vemo::CXmlNode* node = vemo::XmlWriteNode(drawing, "DrawData");
  std::string text = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  return text;
}

void Render(CTazzleDrawingData* drawing) {
  const std::string before = Written(drawing);
  CheckSprite(tazzle::CreateDrawing(drawing, 0, 1.0f));
  CheckSprite(tazzle::CreateDrawing(drawing, 0, 0.29f));
  CheckSprite(tazzle::CreateSlowDrawing(drawing, 1000));
  fuzzsupport::Check(Written(drawing) == before, "rendering changed the drawing");
}

constexpr float kLongestPaths = 2.0f * tazzle::kMaxDrawingSide + 1024.0f;
constexpr float kLongestStroke = 2048.0f;

float PathLength(const std::vector<Vec>& points) {
  float length = 0.0f;
  for (std::size_t i = 1; i < points.size(); ++i)
    length += std::hypot(points[i].x - points[i - 1].x, points[i].y - points[i - 1].y);
  return length;
}

void Stroke(const CTazzleDrawingData& drawing, tazzle::CStrokeCanvas* canvas) {
  if (drawing.DrawingPoints.empty()) return;
  bool first = true;
  float length = 0.0f;
  Vec last;
  for (const Vec& p : drawing.DrawingPoints) {
    if (!first) {
      length += std::hypot(p.x - last.x, p.y - last.y);
      if (!(length <= kLongestStroke)) break;
    }
    last = p;
    const vemo::CVector2<int> point(static_cast<int>(p.x), static_cast<int>(p.y));
    if (first)
      canvas->BeginStroke(point);
    else
      canvas->LineTo(point);
    first = false;
  }
  CheckSprite(tazzle::CreateSpriteFromCanvas(canvas));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Setup();
  const std::string text(reinterpret_cast<const char*>(data), size);
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
  CTazzleDrawingData single;
  vemo::XmlRead(root, &single);
  tazzle::CTazzleDrawingDataCollection collection;
  vemo::XmlRead(root, &collection);
  vemo::CXmlNode::DeleteNode(root);
  float paths = PathLength(single.DrawingPoints);
  for (const CTazzleDrawingData* child : collection.Children)
    paths += PathLength(child->DrawingPoints);
  if (!(paths <= kLongestPaths)) return 0;

  Render(&single);
  Render(&collection);

  static tazzle::CStrokeCanvas* canvas = tazzle::CreateStrokeCanvas(true);
  Stroke(single, canvas);
  for (const CTazzleDrawingData* child : collection.Children) Stroke(*child, canvas);

  single.EraseAt(single.GetTopLeft(), 4.0f);
  tazzle::EraseAlongPath(&collection, {{0.0f, 0.0f}, {200.0f, 100.0f}}, 6.0f, 2.0f);
  Render(&single);
  // Brushes are kept by the name the drawing gives: without the release every
  // new name would stay, and each input that keeps memory makes the fuzzer
  // search the whole heap for a leak.
  tazzle::ReleaseDrawingBrushes();
  g_drawLog.Clear();
  return 0;
}
