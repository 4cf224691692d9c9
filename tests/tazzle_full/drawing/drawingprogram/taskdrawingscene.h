// CTaskDrawingScene: a test-only task ("drawingscene") that draws what the
// player would draw, on the program's real surfaces, and shows it:
// - a stroke in the colour (55, 68, 223) stamped onto a stroke canvas along
//   (100, 100) - (400, 100) - (400, 200) and cut out into a sprite; the
//   cut-out is read back and the line "Stroke cut-out: N of M on the path
//   coloured, K of L off the path clear" is logged;
// - a picture of three strokes (red, green, ink) rendered by CreateDrawing,
//   carried by a graphics bridge whose body is at world (0, -4) (scene
//   (512, 456)), with its dashed selection highlight on (an outline of the
//   red stroke).
// Its log line "Drawing scene ready" says that everything is placed. Start it
// after the graphics task with a lower priority value.
#pragma once

#include <memory>

#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace tazzle_test {

class CTaskDrawingScene : public vemo::CTask {
 public:
  CTaskDrawingScene();
  ~CTaskDrawingScene() override;

  bool Init() override;
  void Update() override {}
  void Exit() override;

 private:
  void CutOutStroke();
  void ShowBridge();

  tazzle::CStrokeCanvas* myCanvas = nullptr;
  vemo::CSmartPtr<vemo::CSprite> myStroke;
  std::unique_ptr<tazzle::CTazzleGraphicsBridge> myBridge;
};

}  // namespace tazzle_test
