// CTaskDrawScene: a test-only task ("drawscene") that draws into buffers
// with the engine's own drawing code and shows them on the screen. Its first
// start-up value names what it draws:
//   starttask(drawscene, Draw, 50, "brush", "pencil.xml", "eraser.xml", 100, 200)
// paints a red stroke from (10, 32) to (246, 32) with the first brush into a
// transparent 256 x 64 buffer, then goes over the same line with the second
// brush when that is not empty, and shows the buffer at (100, 200);
//   starttask(drawscene, Draw, 50, "text", "font.ogf")
// shows one paragraph in the font in four 300 x 120 text sprites, one per
// alignment kind 0 .. 3: kinds 0 .. 2 side by side at (10 + 340 * kind, 20),
// kind 3 at (10, 160); and the words "Built-in font" in the built-in font at
// (10, 300).
// File names are read from the working folder. Start it after the graphics
// task with a lower priority value (as the "scene" task); its log line
// "Draw scene ready: N sprites" says that the sprites are placed.
#pragma once

#include <vector>

#include "vemo/tasks/task.h"

namespace vemo {
class CSprite;
}

namespace vemo_test {

class CTaskDrawScene : public vemo::CTask {
 public:
  CTaskDrawScene();
  ~CTaskDrawScene() override;

  bool Init() override { return true; }
  bool InitWithParameters(vemo::CParameterList* parameters) override;
  void Update() override {}
  void Exit() override;

 private:
  void DrawStroke(vemo::CParameterList* parameters);
  void ShowText(vemo::CParameterList* parameters);

  std::vector<vemo::CSprite*> mySprites;
};

}  // namespace vemo_test
