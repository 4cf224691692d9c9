/*
 * Turns mouse presses, moves and releases into level editing: drawing, dragging, selecting,
 * rotating and erasing. A press picks a mode by setting a flag such as m_dragging or m_erasing;
 * moves and releases test these flags in a fixed order and leave the rest to CMouseController. A
 * press looks up a draggable under the mouse, which this class must delete through the physics
 * task, keep as m_grabbed or give to a selection. Snapshot updates the undo state after a change;
 * m_moves, zeroed at each left press, and m_holdingNew decide whether a finished drag counts as
 * one.
 */
#include "tazzle_full/editor/ceditormousecontroller.h"

#include <cmath>
#include <memory>
#include <vector>

#include "Dynamics/rbBody.h"
#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/level/ceditorselection.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/level/cundoqueue.h"
#include "tazzle_full/level/cwallpin.h"
#include "tazzle_full/level/idraggableinterface.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/truncation.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr int kLeft = 1;
constexpr int kRight = 4;
// The wall pin a small stroke on a body becomes.
constexpr int kStrokeWallPinNumber = 2;

Vec Sum(const Vec& a, const Vec& b) {
  return Vec(a.x + b.x, a.y + b.y);
}

Vec Difference(const Vec& a, const Vec& b) {
  return Vec(a.x - b.x, a.y - b.y);
}

float Distance(const Vec& a, const Vec& b) {
  const Vec d = Difference(a, b);
  return std::sqrt(d.x * d.x + d.y * d.y);
}

rbVec2 ToRb(const Vec& v) {
  return rbVec2(v.x, v.y);
}

// Hands the collection's drawings back to their owners: the erase
// collection only refers to them.
void DiscardWithoutDrawings(CTazzleDrawingDataCollection* collection) {
  if (collection == nullptr) return;
  // Must come before the delete, which would otherwise take the drawings along with the
  // collection.
  collection->Children.clear();
  delete collection;
}

}  // namespace

CEditorMouseController::CEditorMouseController() {
  cursorControl = false;
  m_drawingBoard.myEraserRadius = 5.0f;
  m_drawingBoard.myScale = 1.0f;
}

CEditorMouseController::~CEditorMouseController() {
  delete m_selection;
  m_selection = nullptr;
  if (m_physicsTask != nullptr)
    m_physicsTask->DeleteDraggable(m_grabbed);
  else
    delete m_grabbed;
  m_grabbed = nullptr;
  // The drawing board is a member and outlives this body, so its pointer is dropped before the
  // collection it may refer to is deleted.
  m_drawingBoard.myDrawingData = nullptr;
  DiscardWithoutDrawings(m_eraseDrawings);
  m_eraseDrawings = nullptr;
}

Vec CEditorMouseController::WholeMouse() const {
  // Drops the fraction of each coordinate, so 412.7 becomes 412; presses, grab offsets and erasing
  // by click all work from these whole pixels.
  return Vec(static_cast<float>(TruncToInt(m_mousePosition.x)),
             static_cast<float>(TruncToInt(m_mousePosition.y)));
}

void CEditorMouseController::Snapshot() {
  if (m_physicsTask != nullptr) m_physicsTask->UpdateUndoState();
}

bool CEditorMouseController::IsBusy() {
  return m_drawing || m_dragging || m_draggingSelection;
}

void CEditorMouseController::SetDraggingDisabled(bool disabled) {
  m_draggingDisabled = disabled;
}

bool CEditorMouseController::IsInEditMode() {
  return m_physicsTask != nullptr && m_physicsTask->IsEditorMode();
}

void CEditorMouseController::SetDrawingToBackground(bool on) {
  m_drawingToBackground = on;
  // Switching off also ends the claim on a stroke in progress: its release then goes to
  // CMouseController and not to FinishBackgroundStroke.
  if (!on) m_backgroundStroke = false;
}

// ---------------------------------------------------------------------------
// Presses

void CEditorMouseController::OnMouseButtonDown(int button) {
  if (button == kLeft) {
    LeftPress();
  } else if (button == kRight) {
    RightPress();
  } else {
    CMouseController::OnMouseButtonDown(button);
  }
}

void CEditorMouseController::LeftPress() {
  m_holdingNew = false;
  // An existing selection widens the search as the moving tool does, so that a press on one of its
  // members can be recognised below.
  const bool pickAll = m_movingTool || m_selection != nullptr || m_pickMode;
  m_moves = 0;
  const Vec mouse = WholeMouse();
  IDraggableInterface* found = m_physicsTask->GetDraggableAt(ToRb(ToWorld(mouse)), pickAll);

  bool dragSelection = false;
  if (m_selection != nullptr) {
    m_selection->lastMousePos = mouse;
    // The rotation handle is tested before the members, so it wins over a thing lying beneath it.
    // The draggable already looked up is not needed then and is deleted.
    if (Distance(mouse, m_selection->rotateSpritePoint) < kRotationHandleRadius &&
        !m_rotatingSelection) {
      m_rotatingSelection = true;
      m_physicsTask->DeleteDraggable(found);
      return;
    }
    if (found != nullptr) {
      for (const IDraggableInterface* member : m_selection->draggables) {
        // The draggable found is a separate object from the member even when both stand for the
        // same thing, hence IsSameAs and not a pointer comparison. The found one can then be
        // deleted while the selection keeps its own.
        if (!member->IsSameAs(found)) continue;
        m_physicsTask->DeleteDraggable(found);
        found = nullptr;
        dragSelection = true;
        break;
      }
    }
  }

  if (!dragSelection && m_movingTool) {
    if (m_selection != nullptr && !m_movingShiftDown) {
      // Without shift the old members are let go but the selection object is kept and takes in the
      // thing found below; with shift the thing joins the present members.
      m_selection->ReleaseDraggable(true);
    } else if (found != nullptr && m_selection == nullptr) {
      m_selection = new CEditorSelection(m_physicsTask, nullptr);
    }
    if (found == nullptr) {
      m_draggingSelection = false;
      // A press on empty ground drops the selection, unless shift is held, which keeps it for
      // adding more.
      if (!m_movingShiftDown) ClearSelection();
      return;
    }
    if (m_selection == nullptr) m_selection = new CEditorSelection(m_physicsTask, nullptr);
    m_selection->AddDraggable(found);
    dragSelection = true;
  }

  if (!dragSelection) {
    if (!m_draggingDisabled && found != nullptr) {
      m_dragging = true;
      m_grabbed = found;
      // The distance from mouse to thing is kept through the drag so that it does not jump to the
      // mouse. A thing at (300, 200) grabbed at (310, 195) gives (-10, 5); moving the mouse to
      // (330, 195) then drags it to (320, 200).
      m_grabOffset = Difference(found->GetScreenPosition(), mouse);
      return;
    }
    // Marks the stroke so that its release is finished here, while the base class still gets the
    // press and the moves.
    if (m_drawingToBackground) m_backgroundStroke = true;
    CMouseController::OnMouseButtonDown(kLeft);
    m_physicsTask->DeleteDraggable(found);
    return;
  }

  m_draggingSelection = true;
  m_grabOffset = Difference(m_selection->GetScreenPosition(), mouse);
}

void CEditorMouseController::RightPress() {
  if (m_drawingToBackground) {
    m_erasing = true;
    BeginErase();
    return;
  }
  if (m_dragging || m_draggingSelection) return;
  // The selection goes first, since it could otherwise hold on to the object erased on the next
  // line.
  ClearSelection();
  m_physicsTask->EraseObjectAt(ToRb(ToWorld(WholeMouse())));
}

// ---------------------------------------------------------------------------
// Moves

void CEditorMouseController::OnMouseMove(Vec position) {
  // Rotation does not return here: the move still reaches CMouseController at the end, unless a
  // later branch claims it.
  if (m_rotatingSelection) {
    if (m_selection != nullptr) m_selection->RotateByMouse(position);
  } else if (m_selection != nullptr && (position.x != m_selection->lastMousePos.x ||
                                        position.y != m_selection->lastMousePos.y)) {
    m_selection->lastMousePos = position;
    if (m_selection->rotateSprite) {
      const bool over =
          Distance(position, m_selection->rotateSpritePoint) < kRotationHandleRadius;
      m_selection->rotateSprite->PlayAnimation(over ? "mouse_over" : "mouse_out");
    }
  }
  if (m_draggingSelection && m_selection != nullptr) {
    m_selection->DragTo(Sum(position, m_grabOffset));
    CMouseController::OnMouseMove(position);
    return;
  }
  if (m_dragging && m_grabbed != nullptr) {
    m_grabbed->DragTo(Sum(position, m_grabOffset));
    CMouseController::OnMouseMove(position);
    return;
  }
  // Moves while erasing go to the board alone and do not reach CMouseController. A background
  // stroke in progress takes precedence, so its points keep coming.
  if (m_erasing && !m_backgroundStroke) {
    m_drawingBoard.EraseAlong(position);
    return;
  }
  CMouseController::OnMouseMove(position);
}

// ---------------------------------------------------------------------------
// Releases

void CEditorMouseController::OnMouseButtonUp(int button) {
  if (button == kLeft && m_rotatingSelection && m_selection != nullptr) {
    m_rotatingSelection = false;
    if (m_moves > 2) Snapshot();
    return;
  }
  if (button == kLeft && m_draggingSelection && m_selection != nullptr) {
    m_selection->EndDrag();
    m_draggingSelection = false;
    const bool isNew = m_holdingNew;
    m_holdingNew = false;
    // A drag of up to two moves counts as a click and leaves no undo step, but a newly brought
    // thing is recorded even if it was hardly moved.
    if (isNew || m_moves > 2) Snapshot();
    return;
  }
  if (button == kLeft && m_dragging) {
    if (m_grabbed != nullptr) m_grabbed->EndDrag();
    m_dragging = false;
    const bool isNew = m_holdingNew;
    m_holdingNew = false;
    // The draggable is deleted before the erasing below, which may remove the very object it
    // stands for.
    m_physicsTask->DeleteDraggable(m_grabbed);
    m_grabbed = nullptr;
    const bool dropped = m_mousePosition.y > kDeleteBelowY;
    if (dropped && isNew) {
      // Back where it came from: the level is as before the drag-out.
      CUndoPause pause(m_physicsTask->GetUndoQueue());
      m_physicsTask->EraseObjectAt(ToRb(ToWorld(WholeMouse())));
    } else if (dropped) {
      m_physicsTask->EraseObjectAt(ToRb(ToWorld(WholeMouse())));
    }
    // A new thing is recorded only if it was kept, because one dropped below the line leaves the
    // level unchanged. A thing that was there before is recorded after more than two moves,
    // dropped or not.
    if (isNew ? !dropped : m_moves > 2) Snapshot();
    return;
  }
  if (button == kLeft && m_backgroundStroke) {
    FinishBackgroundStroke();
    return;
  }
  if (button == kRight && m_erasing) {
    m_erasing = false;
    EndErase();
    return;
  }
  CMouseController::OnMouseButtonUp(button);
}

void CEditorMouseController::FinishBackgroundStroke() {
  m_drawing = false;
  // Taken as a copy, because the path is cleared on the next line.
  const std::vector<Vec> points = m_mousePath->GetPoints();
  m_mousePath->Clear();
  m_backgroundStroke = false;
  // The stroke flags are already reset, so an empty stroke leaves the controller idle; going on
  // would read the front of an empty list.
  if (points.empty()) return;

  vemo::CSmartPtr<vemo::CSprite> sprite;
  if (m_strokeCanvas != nullptr) sprite = CreateSpriteFromCanvas(m_strokeCanvas);
  auto* drawing = new CTazzleDrawingData(points, GetDrawingColor(), vemo::CVector2<int>(0, 0));
  const Vec first(static_cast<float>(TruncToInt(points.front().x)),
                  static_cast<float>(TruncToInt(points.front().y)));
  // The first point alone decides where the stroke belongs: to the body beneath it if that has a
  // graphics bridge, otherwise to the background, even if the rest of the stroke runs elsewhere.
  rbBody* body = m_physicsTask->GetBodyAt(ToRb(ToWorld(first)));
  CTazzleGraphicsBridge* bridge = body != nullptr ? CTazzleGraphicsBridge::OfBody(body) : nullptr;
  if (bridge != nullptr) {
    bridge->AddDrawingData(drawing);
    if (sprite) bridge->AddSprite(sprite, bridge->angle);
    Snapshot();
    return;
  }
  CBackgroundHandler* background = m_physicsTask->GetBackgroundHandler();
  if (background == nullptr) {
    // Nobody has taken the drawing over in this case, so it is deleted here; the other paths hand
    // it to the bridge or the background.
    delete drawing;
    return;
  }
  if (m_strokeCanvas != nullptr) drawing->BrushFile = m_strokeCanvas->GetBrushFile();
  background->AddSprite(drawing, sprite);
  Snapshot();
}

// ---------------------------------------------------------------------------
// Erasing drawings

void CEditorMouseController::BeginErase() {
  m_drawingBoard.myPoints.clear();
  DiscardWithoutDrawings(m_eraseDrawings);
  // A flat, temporary list of the background's and the bodies' drawings, so that one eraser stroke
  // can cross them all. It only borrows them, which is why it is let go through
  // DiscardWithoutDrawings.
  m_eraseDrawings = new CTazzleDrawingDataCollection();
  std::vector<vemo::CSmartPtr<vemo::CSprite>> sprites;

  CBackgroundHandler* background = m_physicsTask->GetBackgroundHandler();
  if (background != nullptr && background->GetBackgroundDrawingData() != nullptr) {
    for (const auto& stroke : background->GetStrokeSprites()) sprites.push_back(stroke);
    if (background->GetDrawingSprite() != nullptr)
      sprites.emplace_back(background->GetDrawingSprite());
    for (CTazzleDrawingData* drawing : background->GetBackgroundDrawingData()->Children)
      m_eraseDrawings->Children.push_back(drawing);
  }
  for (rbBody* body : m_physicsTask->GetBodies()) {
    CTazzleGraphicsBridge* bridge = CTazzleGraphicsBridge::OfBody(body);
    if (bridge == nullptr) continue;
    CTazzleDrawingDataCollection* drawings = bridge->GetDrawingDataCollection();
    if (drawings == nullptr) continue;
    for (const auto& sprite : bridge->sprites) sprites.push_back(sprite);
    for (CTazzleDrawingData* drawing : drawings->Children) {
      // The transform sits on the body's own collection, which the flat list leaves behind, so
      // each drawing gets its own copy of it.
      if (drawings->BodyTransform)
        drawing->BodyTransform = std::make_unique<CDrawingBodyTransform>(*drawings->BodyTransform);
      m_eraseDrawings->Children.push_back(drawing);
    }
  }
  m_drawingBoard.mySprites = sprites;
  m_drawingBoard.myDrawingData = m_eraseDrawings;
}

void CEditorMouseController::EndErase() {
  // The commit comes first, while the board still has its drawings and sprites; the board is then
  // detached before the collection is deleted.
  m_drawingBoard.CommitStroke();
  m_drawingBoard.myDrawingData = nullptr;
  m_drawingBoard.mySprites.clear();
  DiscardWithoutDrawings(m_eraseDrawings);
  m_eraseDrawings = nullptr;
}

// ---------------------------------------------------------------------------
// Tools

bool CEditorMouseController::AddPinAt(Vec point, vemo::CSmartPtr<vemo::CSprite>) {
  if (m_physicsTask == nullptr) return false;
  if (m_physicsTask->GetBodyAt(ToRb(point)) == nullptr) return false;
  CCamera* camera = CCamera::GetSingletonPtr();
  const Vec origin = camera->pixelOrigin;
  const Vec scale = camera->pixelsPerMetre;
  // The point is in world units and the pin wants pixels. Product and origin are cut separately:
  // 3.25 at 50 pixels per metre with an origin of 10.8 gives 162 + 10 = 172, where cutting the sum
  // would give 173.
  const int x = TruncToInt(point.x * scale.x) + TruncToInt(origin.x);
  const int y = TruncToInt(point.y * scale.y) + TruncToInt(origin.y);
  // Adding the pin records it: one pin, one undo step.
  m_physicsTask->AddWallPin(new CWallPin(x, y, kStrokeWallPinNumber));
  return true;
}

void CEditorMouseController::SetMovingTool(bool on) {
  // Asking for the present state does nothing, which keeps the cursor's push and pop in pairs.
  if (m_movingTool == on) return;
  m_movingTool = on;
  if (on) {
    CMouseCursor::GetSingletonPtr()->PushCursor(CMouseCursor::kMoveArrow);
    return;
  }
  // Switching the tool off in mid-drag ends the drag as a release would, before the selection is
  // deleted.
  if (m_draggingSelection && m_selection != nullptr) {
    m_selection->EndDrag();
    m_draggingSelection = false;
    if (m_holdingNew || m_moves > 1) Snapshot();
    m_holdingNew = false;
  }
  ClearSelection();
  CMouseCursor::GetSingletonPtr()->PopCursor(CMouseCursor::kMoveArrow);
}

bool CEditorMouseController::HoldingNewThing() {
  // Marks the drag in progress as one of a new thing. It has to follow the press, since LeftPress
  // clears the mark; with nothing held the answer is false.
  m_holdingNew = m_dragging || m_draggingSelection;
  return m_holdingNew;
}

void CEditorMouseController::LetGo() {
  // Goes through the normal release code, so undo steps and drops below the delete line work as if
  // the button had been let go.
  if (m_erasing) OnMouseButtonUp(kRight);
  if (m_rotatingSelection || m_draggingSelection || m_dragging || m_drawing) OnMouseButtonUp(kLeft);
}

void CEditorMouseController::ClearSelection() {
  if (m_selection == nullptr) return;
  m_selection->ReleaseDraggable(true);
  delete m_selection;
  m_selection = nullptr;
  // Both flags describe work on the deleted selection; left set, they would keep the controller in
  // that mode with nothing to act on.
  m_draggingSelection = false;
  m_rotatingSelection = false;
}

void CEditorMouseController::ExportSelection(const std::string& fileName) {
  if (m_selection != nullptr) m_physicsTask->ExportObject(m_selection, fileName);
}

void CEditorMouseController::RotateGrabbed(float angle) {
  IDraggableInterface* held = nullptr;
  if (m_dragging && m_grabbed != nullptr)
    held = m_grabbed;
  else if (m_draggingSelection && m_selection != nullptr)
    held = m_selection;
  if (held == nullptr) return;
  const Vec mouse = WholeMouse();
  held->RotateAround(mouse, angle);
  // Turning about the mouse shifts the thing's screen position, so the offset is taken anew.
  // Without it the next move would drag the thing to its old place relative to the mouse.
  m_grabOffset = Difference(held->GetScreenPosition(), mouse);
  // A new thing's drop records it, turned as it is then.
  if (!m_holdingNew) Snapshot();
}

}  // namespace tazzle
