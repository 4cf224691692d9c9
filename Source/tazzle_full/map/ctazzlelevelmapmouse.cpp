// The level map's mouse: the pointer over the map, drawing a stroke with the
// left button, erasing with the right, the drawing colour on the wheel and
// the middle button, and a drawn connection removed near the pointer.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <sstream>

#include "tazzle_full/drawing/cmousecursor.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelboxclick.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/cmaphints.h"
#include "tazzle_full/map/cstarcounter.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/map/ctazzlelevelmapparts.h"
#include "tazzle_full/map/itazzlelevelcallback.h"
#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/blackfader.h"
#include "tazzle_full/presentation/numericfilter.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "tazzle_full/progress/cxmlresourcemanager.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/input/mouse.h"
#include "vemo/io/safesave.h"
#include "vemo/io/userfolders.h"
#include "vemo/tasks/task.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

// Both positions are kept because they serve different users: the stroke canvas is stamped in
// screen pixels, while the recorded path and the eraser work in scene coordinates. Button events
// carry no position, so a press uses what the last move stored here.
void Impl::OnMouseMove(int x, int y) {
  mouseScreenPosition = vemo::CVector2<int>(x, y);
  mouseScenePosition = CCamera::GetSingletonPtr()->InverseTransform(mouseScreenPosition);
  if (leftButtonHeld && drawingEnabled && strokeStarted) {
    strokeCanvas->LineTo(mouseScreenPosition);
    mousePath.AddPoint(mouseScenePosition);
  }
  if (rightButtonHeld && drawingEnabled && eraseStarted) drawingBoard.EraseAlong(mouseScenePosition);
}

// A widget that is fading out no longer counts as shown, so during the fade the sea view can
// already qualify if the selector is not hidden.
bool Impl::IsIslandViewShown() const {
  return levelMapWidget != nullptr && !levelMapWidget->fadingOut;
}

bool Impl::IsSeaViewShown() const {
  return !IsIslandViewShown() && islandSelector && !islandSelector->hidden;
}

// Decides whether a press lands on free map rather than on a button. The hover state is refreshed
// from the current pointer first, since the one left by the last frame may be stale. The two views
// exclude each other, so at most one flag can become true, and with neither view shown the answer
// is false.
bool Impl::PressIsForTheMap() {
  bool widgetAllows = false;
  if (IsIslandViewShown()) {
    levelMapWidget->boxes.UpdateHover(mouseScenePosition);
    widgetAllows = levelMapWidget->boxes.hovered == nullptr && GetMapPopUpHandler() == nullptr;
  }
  bool seaAllows = false;
  if (IsSeaViewShown()) {
    islandSelector->islandButtons.UpdateHover(mouseScenePosition);
    seaAllows = islandSelector->islandButtons.hovered == nullptr && Gameplay().mapCanWeDrawOnZoomOut;
  }
  return widgetAllows || seaAllows;
}

void Impl::SetShownViewBlocked(bool block) {
  if (IsIslandViewShown())
    SetMapInputBlocked(levelMapWidget->mouseController, levelMapWidget->cameraManager, block);
  else if (IsSeaViewShown())
    SetMapInputBlocked(islandSelector->mouseController, islandSelector->cameraManager, block);
}

void Impl::OnMouseButtonDown(int button) {
  // The colour buttons are handled before the test for held buttons, so the colour can also be
  // stepped in the middle of a stroke.
  if (button == kMiddleButton || button == kWheelUp) {
    NextDrawingColor();
    return;
  }
  if (button == kWheelDown) {
    PrevDrawingColor();
    return;
  }
  if (button != kLeftButton && button != kRightButton) return;
  // A stroke and an erase never run together.
  if (leftButtonHeld || rightButtonHeld) return;
  if (!PressIsForTheMap()) return;
  if (button == kLeftButton) {
    // The button counts as held and the view is blocked even when drawing is disabled; the release
    // undoes both without needing a stroke.
    leftButtonHeld = true;
    SetShownViewBlocked(true);
    if (drawingEnabled && !strokeStarted) {
      strokeStarted = true;
      mousePath.AddPoint(mouseScenePosition);
      strokeCanvas->BeginStroke(mouseScreenPosition);
    }
    return;
  }
  rightButtonHeld = true;
  if (IsIslandViewShown()) {
    SetShownViewBlocked(true);
    if (!drawingEnabled) return;
    drawingBoard.mySprites = ErasableSprites(*levelMapWidget);
    drawingBoard.myDrawingData = levelMapWidget->islandDrawing;
    drawingBoard.myScale = 1.0f;
  } else {
    // PressIsForTheMap returned true and the island view is not shown, so this must be the sea
    // view and islandSelector is set.
    SetShownViewBlocked(true);
    if (!drawingEnabled) return;
    drawingBoard.mySprites = islandSelector->seaSprites;
    drawingBoard.myDrawingData = islandSelector->seaDrawing;
    drawingBoard.myScale = kSeaMapScale;
  }
  if (!eraseStarted) {
    eraseStarted = true;
    // Points left from an earlier erase would otherwise make the first call below continue that
    // one instead of starting a new one.
    drawingBoard.myPoints.clear();
    // The first call records the start point, the second stamps.
    drawingBoard.EraseAlong(mouseScenePosition);
    drawingBoard.EraseAlong(mouseScenePosition);
  }
}

// Turns the finished stroke into a sprite plus its drawing data and gives both to the shown view.
// The unique_ptr owns the data until release(), so it is freed if the canvas yields no sprite or
// neither view is shown.
void Impl::FinishStroke() {
  strokeStarted = false;
  std::unique_ptr<CTazzleDrawingData> drawing(new CTazzleDrawingData(
      mousePath.GetPoints(), strokeCanvas->GetColor(), vemo::CVector2<int>(0, 0)));
  // The points are already in the drawing data. Clearing comes before the early return below, so
  // that the next stroke starts empty even when this one gives no sprite.
  mousePath.Clear();
  vemo::CSmartPtr<vemo::CSprite> sprite = CreateSpriteFromCanvas(strokeCanvas);
  if (!sprite) return;
  // The stroke was stamped in screen pixels; it goes to the scene.
  const CCamera& camera = *CCamera::GetSingletonPtr();
  const vemo::CRect<int> rect = sprite->GetRect();
  const vemo::CVector2<float> corner = camera.InverseTransform(vemo::CVector2<int>(rect.x, rect.y));
  sprite->SetPosition(static_cast<int>(corner.x), static_cast<int>(corner.y));
  // Screen size divided by zoom gives scene size, and adding 0.5 before the cast rounds to the
  // nearest pixel: 75 pixels at zoom 2 give 37.5 + 0.5 = 38.
  const float zoom = camera.GetZoom();
  sprite->Resize(static_cast<int>(static_cast<float>(rect.w) / zoom + 0.5f),
                 static_cast<int>(static_cast<float>(rect.h) / zoom + 0.5f));
  if (IsIslandViewShown())
    levelMapWidget->AddIslandDrawing(sprite, drawing.release());
  else if (IsSeaViewShown())
    islandSelector->AddSeaDrawing(sprite, drawing.release());
}

// Only a release whose press was accepted does anything; a press refused by OnMouseButtonDown left
// its held flag false, so its release is ignored here.
void Impl::OnMouseButtonUp(int button) {
  if (button == kLeftButton && leftButtonHeld) {
    leftButtonHeld = false;
    if (drawingEnabled && strokeStarted) FinishStroke();
    SetShownViewBlocked(false);
    return;
  }
  if (button != kRightButton || !rightButtonHeld) return;
  rightButtonHeld = false;
  if (drawingEnabled && eraseStarted) {
    eraseStarted = false;
    drawingBoard.CommitStroke();
  }
  drawingBoard.mySprites.clear();
  // An empty hand-over only marks the drawing file for saving.
  if (IsIslandViewShown())
    levelMapWidget->AddIslandDrawing(vemo::CSmartPtr<vemo::CSprite>(), nullptr);
  else if (IsSeaViewShown())
    islandSelector->AddSeaDrawing(vemo::CSmartPtr<vemo::CSprite>(), nullptr);
  SetShownViewBlocked(false);
}

void Impl::NextDrawingColor() {
  StepDrawingColor(1);
}

void Impl::PrevDrawingColor() {
  StepDrawingColor(-1);
}

// Steps through the colours in a ring. The remainder keeps the sign of its left side in C++, so a
// negative result is lifted by count: with 3 colours, stepping back from 0 gives -1 and then 2,
// and stepping on from 2 gives 3 % 3 = 0. An empty scheme falls back to black and leaves the index
// alone.
void Impl::StepDrawingColor(int step) {
  const int count = static_cast<int>(colorScheme.colors.size());
  if (count == 0) {
    ApplyDrawingColor(kOpaqueBlack);
    return;
  }
  colorScheme.current = (colorScheme.current + step) % count;
  if (colorScheme.current < 0) colorScheme.current += count;
  ApplyDrawingColor(colorScheme.colors[colorScheme.current]);
}

void Impl::RemovePathAtMousePos() {
  if (levelMapWidget == nullptr || levelMapWidget->mouseController == nullptr) return;
  CLevelMapWidget& widget = *levelMapWidget;
  const CCheapMouseController& controller = *widget.mouseController;
  // The controller stores the raw screen position, so the camera transform has to be applied here,
  // under the same condition as in its own Update.
  vemo::CVector2<float> mouse = controller.newestPosition;
  if (controller.cameraTransform)
    mouse = CCamera::GetSingletonPtr()->InverseTransform(
        vemo::CVector2<int>(static_cast<int>(mouse.x), static_cast<int>(mouse.y)));
  int nearest = -1;
  // Starting at the limit makes one comparison do both jobs: a connection at exactly 500 or beyond
  // is skipped, and of two equally near ones the earlier wins.
  float nearestDistance = kRemovePathDistance;
  for (int i = 0; i < static_cast<int>(widget.connections.size()); ++i) {
    const CLevelConnection& link = widget.connections[i];
    const float distance = DistanceToSegment(EntryPosition(widget.levelEntries, link.id_first),
                                             EntryPosition(widget.levelEntries, link.id_second), mouse);
    if (distance >= nearestDistance) continue;
    nearest = i;
    nearestDistance = distance;
  }
  if (nearest == -1) return;
  // The last connection fills the gap, which avoids shifting the rest but changes their order. If
  // the nearest is itself the last, it is copied onto itself and then popped.
  widget.connections[nearest] = widget.connections.back();
  widget.connections.pop_back();
  widget.OnEditButtonMoved();
}

}  // namespace tazzle
