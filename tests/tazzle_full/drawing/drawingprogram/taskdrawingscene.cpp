/*
 * Runs the game's drawing code once, at start, and leaves the result on the screen for others to
 * judge. Init first stamps an L-shaped stroke, cuts it out and samples its pixels, then builds a
 * three-stroke picture behind a graphics bridge, and logs the ready line last, so whoever waits
 * for that line finds the sample counts already in the log. Nothing happens per frame; the members
 * only keep the canvas, sprite and bridge alive until Exit. A poor result shows in the logged
 * numbers, not in Init's return value.
 */
#include "taskdrawingscene.h"

#include <ostream>
#include <vector>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/utils/log/log.h"

namespace tazzle_test {

namespace {

using Vec = vemo::CVector2<float>;

// Constructing this constant during static initialisation ties the name to the class, which lets a
// start script write starttask(drawingscene, ...).
const vemo::CTaskPlugFactory::RegisterMaker<CTaskDrawingScene> kDrawingScene("drawingscene");

// The level file's binding is not part of this scene.
class CSceneBridge : public tazzle::CTazzleGraphicsBridge {
 public:
  using CTazzleGraphicsBridge::CTazzleGraphicsBridge;
  void Serialize(vemo::CXmlSerializer*) override {}
};

// The colour must match exactly while any alpha above 0 will do, so blended rim pixels fail and so
// does transparent black.
bool IsStrokeColour(const vemo::CColor<unsigned char>& c) {
  return c.a > 0 && c.r == 55 && c.g == 68 && c.b == 223;
}

}  // namespace

CTaskDrawingScene::CTaskDrawingScene() : CTask(50, "drawingscene") {}

// Exit may already have run by now, so it has to stand a second call.
CTaskDrawingScene::~CTaskDrawingScene() {
  Exit();
}

bool CTaskDrawingScene::Init() {
  CutOutStroke();
  ShowBridge();
  *vemo::CLog::GetSingletonPtr() << "Drawing scene ready" << std::endl;
  return true;
}

void CTaskDrawingScene::CutOutStroke() {
  myCanvas = tazzle::CreateStrokeCanvas(false);
  myCanvas->SetColor(55, 68, 223, 255);
  myCanvas->BeginStroke(vemo::CVector2<int>(100, 100));
  for (int x = 110; x <= 400; x += 10) myCanvas->LineTo(vemo::CVector2<int>(x, 100));
  for (int y = 110; y <= 200; y += 10) myCanvas->LineTo(vemo::CVector2<int>(400, y));
  myStroke = tazzle::CreateSpriteFromCanvas(myCanvas);
  if (!myStroke) {
    *vemo::CLog::GetSingletonPtr() << "Stroke cut-out: none" << std::endl;
    return;
  }
  // The surface's own pixels, as the screen will show them.
  const vemo::CArray2D<vemo::CColor<unsigned char>> image =
      myStroke->GetImage(myStroke.Get())->GetImage();
  // Takes image coordinates. A place outside the cut-out reads as transparent, so the sprite may
  // be smaller than the sampled area.
  auto pixel = [&image](int x, int y) {
    return x >= 0 && y >= 0 && x < image.GetWidth() && y < image.GetHeight()
               ? image.At(x, y)
               : vemo::CColor<unsigned char>(0, 0, 0, 0);
  };
  const int left = myStroke->GetX();
  const int top = myStroke->GetY();
  int onPath = 0;
  int onPathColoured = 0;
  // A sample on the path counts when the stroke colour itself is within a
  // pixel of it (the pencil's rim blends toward the transparent ground).
  auto colouredNear = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (IsStrokeColour(pixel(x + dx - left, y + dy - top))) return true;
    return false;
  };
  // Gives 57 samples here and 18 on the downward leg, 75 in all.
  for (int x = 110; x <= 390; x += 5, ++onPath)
    if (colouredNear(x, 100)) ++onPathColoured;
  for (int y = 110; y <= 195; y += 5, ++onPath)
    if (colouredNear(400, y)) ++onPathColoured;
  int offPath = 0;
  int offPathClear = 0;
  // 28 columns by 5 rows make 140 samples, each at least 20 pixels from the path.
  for (int x = 110; x <= 380; x += 10)
    for (int y = 120; y <= 200; y += 20, ++offPath)
      if (pixel(x - left, y - top).a == 0) ++offPathClear;
  *vemo::CLog::GetSingletonPtr() << "Stroke cut-out: " << onPathColoured << " of " << onPath
                                 << " on the path coloured, " << offPathClear << " of " << offPath
                                 << " off the path clear" << std::endl;
}

void CTaskDrawingScene::ShowBridge() {
  tazzle::CTazzleDrawingDataCollection picture;
  const struct {
    std::vector<Vec> points;
    vemo::CColor<unsigned char> colour;
  } kStrokes[] = {
      // The first stroke is the one the selection highlight outlines.
      {{Vec(440, 420), Vec(580, 480)}, vemo::CColor<unsigned char>(222, 86, 56, 255)},
      {{Vec(420, 400), Vec(600, 400), Vec(600, 500), Vec(420, 500), Vec(420, 400)},
       vemo::CColor<unsigned char>(43, 45, 66, 255)},
      {{Vec(440, 480), Vec(580, 420)}, vemo::CColor<unsigned char>(122, 160, 96, 255)},
  };
  for (const auto& stroke : kStrokes)
    picture.AddDrawing(new tazzle::CTazzleDrawingData(stroke.points, stroke.colour,
                                                      vemo::CVector2<int>(510, 450)));
  myBridge = std::make_unique<CSceneBridge>(tazzle::CreateDrawing(&picture, 0, 1.0f));
  // The picture is a local that dies with this function, so the bridge gets a copy.
  myBridge->AddDrawingData(tazzle::CloneDrawingData(&picture));
  // At 32 pixels a unit, world (0, -4) is scene (512, 456), which shifts the strokes by (2, 6)
  // from their centre (510, 450).
  myBridge->Update(rbVec2(0.0f, -4.0f), 0.0f, rbVec2(0.0f, 0.0f));
  myBridge->SetSelectionHighlight(1);
}

// The canvas is a raw pointer, so it is destroyed by hand and nulled to keep a second Exit from
// destroying it again.
void CTaskDrawingScene::Exit() {
  myBridge.reset();
  myStroke.Release();
  tazzle::DestroyStrokeCanvas(myCanvas);
  myCanvas = nullptr;
}

}  // namespace tazzle_test
