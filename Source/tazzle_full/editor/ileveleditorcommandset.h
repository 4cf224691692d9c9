// ILevelEditorCommandSet: what the editor's toolbars do to the level: drag
// the ball, a star, a wall pin, a game pin or an object file out of a toolbar
// into the level, choose the drawing, moving or rope tool, and start or stop
// the simulation. The level editor's implementation is its only one.
//
// The placing operations are a drag-out: the thing is made under the mouse
// pointer (the editor's own mouse position, not the x and y given, which
// only go into a log line) and the editor's mouse controller is handed a
// left press, so that it grabs the new thing at once and the still-held
// button drags it into place. While the controller is busy (drawing or
// already dragging) a placing operation does nothing, so a button that
// repeats its signal during one drag places one thing.
// Main thread only.
#pragma once

#include <string>

namespace tazzle {

class ILevelEditorCommandSet {
 public:
  virtual ~ILevelEditorCommandSet() = default;

  virtual void AddBallOnDrag(int x, int y) = 0;
  virtual void AddCollectableOnDrag(int x, int y) = 0;
  // The pin's sprite is "data/gfx/pin_0<type>.xml".
  virtual void AddWallPinOnDrag(int x, int y, int pinType) = 0;
  // The pin's sprite is "data/gfx/game_pin_0<number>.xml".
  virtual void AddGamePinOnDrag(int x, int y, int pinNumber) = 0;
  virtual void ImportObjectOnDrag(const std::string& objectFile) = 0;
  virtual void SetDrawingTool(bool on) = 0;
  virtual void SetMovingTool(bool on) = 0;
  virtual void SetRopeTool(bool on) = 0;
  // Neither the moving nor the rope tool.
  virtual bool IsDrawingTool() = 0;
  virtual bool IsMovingTool() = 0;
  virtual bool IsRopeTool() = 0;
  virtual void StartSimulation() = 0;
  virtual void StopSimulation() = 0;
};

}  // namespace tazzle
