// CEditorMouseController: the level editor's mouse while it edits (while it
// simulates, the gameplay's own controller has the mouse). Over the game's
// controller, which draws strokes and makes bodies of them, it adds:
// - picking up and dragging the level's things (wall pins, stars, bodies,
//   whole ropes, force arrows, user pins) through the physics task's
//   draggables;
// - the moving tool: presses gather things into a selection that is dragged
//   and turned by its handle as one (shift adds to it);
// - deleting a thing with the right button, or by dropping it below the
//   bottom of the scene (y over 770);
// - drawing to the background: a stroke becomes a drawing of the body under
//   its first point, or of the background, and the right button rubs such
//   drawings out with the drawing board;
// - a small stroke on a body becomes a wall pin;
// - an undo snapshot (CPhysicsTask::UpdateUndoState) after each change; a
//   drag counts as a change after more than 2 moves.
//
// What a caller must know:
// - Points are scene pixels, fed through MoveTo; they are truncated to whole
//   pixels before use. Button codes 1 left and 4 right are the editor's; the
//   others go to the game's controller.
// - The physics task (SetPhysicsTask) must be set before the first press.
// - The controller owns what it holds (the grabbed draggable, the
//   selection); ClearSelection deletes the selection, never the things.
// Main thread only.
#pragma once

#include <string>

#include "tazzle_full/drawing/cdrawingboard.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CEditorSelection;
class CTazzleDrawingDataCollection;
class IDraggableInterface;

class CEditorMouseController : public CMouseController {
 public:
  // A press this near (pixels, less than) the selection's rotation handle
  // turns the selection.
  static constexpr float kRotationHandleRadius = 10.0f;
  // A thing dropped with the mouse below this y is deleted.
  static constexpr float kDeleteBelowY = 770.0f;

  CEditorMouseController();
  ~CEditorMouseController() override;

  bool IsEditor() override { return true; }
  void OnMouseButtonDown(int button) override;
  void OnMouseButtonUp(int button) override;
  void OnMouseMove(vemo::CVector2<float> position) override;
  // Drawing, dragging one thing or dragging the selection (not turning it).
  bool IsBusy() override;
  void SetDraggingDisabled(bool disabled) override;
  bool IsInEditMode() override;
  // A wall pin (number 2) on the body at the world point.
  bool AddPinAt(vemo::CVector2<float> point, vemo::CSmartPtr<vemo::CSprite> sprite) override;

  void SetDrawingToBackground(bool on);
  bool IsDrawingToBackground() const { return m_drawingToBackground; }
  void SetPickMode(bool on) { m_pickMode = on; }
  bool GetPickMode() const { return m_pickMode; }
  void SetMovingTool(bool on);
  bool IsMovingTool() const { return m_movingTool; }
  void SetMovingShiftDown(bool down) { m_movingShiftDown = down; }
  // Releases (and unhighlights) the selected things and deletes the
  // selection; nothing leaves the level.
  void ClearSelection();
  // Writes the selection as an object file; nothing without a selection.
  void ExportSelection(const std::string& fileName);
  // Ends what a held button is doing as its release there would: a held
  // thing or selection is dropped (and recorded), a stroke is finished,
  // rubbing out ends. For a caller about to read another level in, which
  // would take the held things away under the controller.
  void LetGo();
  // Turns what is held about the mouse (the mouse wheel) and records it.
  void RotateGrabbed(float angle);
  // What the last press picked up (the thing, or the selection the moving
  // tool put it in) was just made under the pointer, dragged out of a
  // toolbar, and its making was not recorded: its drop records the one undo
  // state of the whole drag-out, however few the moves, and a drop of the
  // thing below the scene takes it away again without recording anything.
  // False when the press picked nothing up.
  bool HoldingNewThing();

  CEditorSelection* GetSelection() const { return m_selection; }
  bool IsDragging() const { return m_dragging; }
  bool IsDraggingSelection() const { return m_draggingSelection; }
  bool IsRotatingSelection() const { return m_rotatingSelection; }
  bool IsErasing() const { return m_erasing; }
  bool IsBackgroundStroke() const { return m_backgroundStroke; }
  CDrawingBoard& GetDrawingBoard() { return m_drawingBoard; }

 private:
  vemo::CVector2<float> WholeMouse() const;
  void LeftPress();
  void RightPress();
  void BeginErase();
  void EndErase();
  void FinishBackgroundStroke();
  void Snapshot();

  bool m_drawingToBackground = false;
  bool m_backgroundStroke = false;
  bool m_pickMode = false;
  bool m_erasing = false;
  bool m_movingTool = false;
  bool m_movingShiftDown = false;
  bool m_dragging = false;
  bool m_draggingSelection = false;
  bool m_rotatingSelection = false;
  IDraggableInterface* m_grabbed = nullptr;
  // What is held is new (HoldingNewThing).
  bool m_holdingNew = false;
  vemo::CVector2<float> m_grabOffset;
  CDrawingBoard m_drawingBoard;
  CEditorSelection* m_selection = nullptr;
  // The drawings the board erases during one erase stroke; refers to them
  // without owning them.
  CTazzleDrawingDataCollection* m_eraseDrawings = nullptr;
};

}  // namespace tazzle
