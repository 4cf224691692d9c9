// The mouse controller's last step of a stroke (CStrokeToObject, which the
// level installs as the controller's IStrokeToObject): what a finished stroke
// becomes. In order: the ends of a stroke drawn from one user pin to another
// are snapped onto the pins; the listener hears of the stroke; the stroke's
// sprite is taken (the canvas cut-out, else the caller's sprite, else a
// rendered drawing); a touchpad double click erases instead; a small stroke
// may become a pin; degenerate shapes fall back to a box; then the body is
// made, given its drawing and its sprite orientation, and the undo state is
// taken.
#include "tazzle_full/level/cstroketoobject.h"

#include "Dynamics/rbBody.h"
#include "tazzle_full/drawing/cmousecontroller.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cshapemaker.h"
#include "tazzle_full/drawing/cstrokecanvas.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/utils/truncation.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

// Closer than this (squared, metres) a stroke's end counts as on its pin.
constexpr float kOnPinSquared = 0.04f;

float SquaredDistance(const Vec& a, const Vec& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

vemo::CVector2<int> TruncPoint(const Vec& p) {
  return vemo::CVector2<int>(TruncToInt(p.x), TruncToInt(p.y));
}

Vec ToWorld(const Vec& scenePoint) {
  return CMouseController::ToWorld(scenePoint);
}

Vec ToScene(const Vec& worldPoint) {
  return CMouseController::ToScene(worldPoint);
}

}  // namespace

IStrokeToObject* GetStrokeToObject() {
  static CStrokeToObject step;
  return &step;
}

bool CStrokeToObject::CreateObjectFromPath(CMouseController& controller, bool doubleClick,
                                           CMousePath& path,
                                           vemo::CSmartPtr<vemo::CSprite> callerSprite) {
  COptionsGameplay* gameplay = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
  const vemo::CColor<unsigned char> color = controller.GetDrawingColor();
  IMouseControllerPhysics* physics = controller.GetPhysics();
  CStrokeCanvas* canvas = controller.GetStrokeCanvas();

  // 1. A stroke from one user pin to another starts and ends on them.
  if (!doubleClick && gameplay->ropeAllowRopeFixing && path.StartPin != nullptr &&
      physics != nullptr && path.PathPoints.size() >= 2 && path.SimplifiedPathPoints.size() >= 2) {
    const Vec end = ToWorld(path.SimplifiedPathPoints.back());
    CUserPin* endPin = physics->FindUserPinAt(end, gameplay->ropeUserPinExtraRadius);
    if (endPin != nullptr && endPin != path.StartPin) {
      const Vec start = ToWorld(path.SimplifiedPathPoints.front());
      const Vec startPinAt = physics->GetUserPinPosition(path.StartPin);
      const Vec endPinAt = physics->GetUserPinPosition(endPin);
      if (SquaredDistance(start, startPinAt) > kOnPinSquared)
        path.SimplifiedPathPoints.insert(path.SimplifiedPathPoints.begin(), ToScene(startPinAt));
      if (SquaredDistance(end, endPinAt) > kOnPinSquared)
        path.SimplifiedPathPoints.push_back(ToScene(endPinAt));
    }
  }

  // 2. Every finished stroke is told, before anything is decided.
  if (controller.listener != nullptr) controller.listener->OnStrokeFinished(path, color);

  // 3.
  const bool touchpad = CGlobalOptions::GetSingletonPtr()->gameOptions->touchpadControlsInUse;
  const std::vector<Vec> points = path.GetPoints();
  CShapeDescription description = CreateShapeFromMousePath(path);

  // 4. The stroke's sprite: as the canvas drew it, else the caller's, else a
  // rendering of the points.
  vemo::CSmartPtr<vemo::CSprite> sprite;
  if (canvas != nullptr) sprite = CreateSpriteFromCanvas(canvas);
  if (!sprite && callerSprite) sprite = callerSprite;
  if (!sprite) {
    const vemo::CVector2<int> centre(
        TruncToInt((path.RectMax.x - path.RectMin.x) * 0.5f + path.RectMin.x),
        TruncToInt((path.RectMax.y - path.RectMin.y) * 0.5f + path.RectMin.y));
    CTazzleDrawingData drawing(points, color, centre);
    sprite = CreateDrawing(&drawing, 0, 1.0f);
  }

  // 5. On a touchpad a double click is the eraser.
  if (touchpad && doubleClick) {
    path.Clear();
    const vemo::CVector2<int> at = TruncPoint(controller.GetMousePosition());
    controller.EraseAt(at);
    if (controller.listener != nullptr) controller.listener->OnRightClick(at);
    return false;
  }

  // 6. A small stroke on a body is a pin.
  if (points.size() > 2 && controller.TryAddPinFromShape(description, sprite)) {
    path.Clear();
    return true;
  }

  // 7. Shapes too thin to stand become boxes.
  if (description.Type == CShapeDescription::kPolygon && description.Points.size() <= 2) {
    description = CMouseController::MakeBoxShape(description.Points);
  } else if ((description.Type == CShapeDescription::kBox ||
              description.Type == CShapeDescription::kCircle) &&
             description.Width == 0.0f && description.Height == 0.0f) {
    std::vector<Vec> around;
    around.reserve(points.size() + 2);
    for (const Vec& p : points) around.push_back(ToWorld(p));
    around.push_back(ToWorld(path.RectMin));
    around.push_back(ToWorld(path.RectMax));
    description = CMouseController::MakeBoxShape(around);
  }

  // A stroke from a user pin to another one (or, when one-pin ropes are in
  // use, from a pin to anywhere) is a rope.
  bool ropeStroke = false;
  if (gameplay->ropeInUse && description.Type == CShapeDescription::kOutline &&
      physics != nullptr && path.StartPin != nullptr && !path.SimplifiedPathPoints.empty()) {
    CUserPin* endPin = physics->FindUserPinAt(ToWorld(path.SimplifiedPathPoints.back()),
                                              gameplay->ropeUserPinExtraRadius);
    ropeStroke = (endPin != nullptr && endPin != path.StartPin) || gameplay->ropeOnePinRopesInUse;
  }

  // 8.
  path.Clear();
  const vemo::CRect<int> rect = sprite ? sprite->GetRect() : vemo::CRect<int>(0, 0, 0, 0);

  // 9.
  rbBody* body = nullptr;
  if (physics != nullptr) {
    switch (description.Type) {
      case CShapeDescription::kBox:
      case CShapeDescription::kCircle:
        body = physics->AddBox(description.Center, description.Angle,
                               Vec(description.Width, description.Height), description.Type, sprite,
                               controller.staticDrawing, controller.removeable, description.Points);
        break;
      case CShapeDescription::kPolygon:
        body =
            physics->AddPolygonObject(description.Center, description.Angle, description.Points, 2,
                                      sprite, controller.staticDrawing, controller.removeable);
        break;
      case CShapeDescription::kOutline:
        if (ropeStroke) {
          // The rope in the drawing colour, opaque, as the player's pins.
          physics->CreateRope(description.Center, description.Angle, description.Points, sprite,
                              controller.staticDrawing, controller.removeable,
                              vemo::CColor<unsigned char>(color.r, color.g, color.b, 255));
          break;
        }
        body = physics->AddLineObject(description.Center, description.Angle, description.Points, 3,
                                      sprite, controller.staticDrawing, controller.removeable);
        break;
      default:
        break;
    }
  }
  CTazzleGraphicsBridge* bridge = CTazzleGraphicsBridge::OfBody(body);
  if (bridge != nullptr) {
    if ((description.Type == CShapeDescription::kBox ||
         description.Type == CShapeDescription::kCircle) &&
        description.Angle != 0.0f) {
      // The sprite was cut out unrotated: keep its screen orientation.
      if (bridge->initialRotations.empty()) bridge->initialRotations.push_back(0.0f);
      bridge->initialRotations[0] = description.Angle;
      bridge->UpdateSprites();
    }
    const Vec centre = ToScene(description.Center);
    auto* drawing = new CTazzleDrawingData(points, color, TruncPoint(centre));
    // The renderer shares one brush per brush file, so the drawing carries
    // the canvas brush by its file name.
    if (canvas != nullptr) drawing->BrushFile = canvas->GetBrushFile();
    bridge->AddDrawingData(drawing);
    if (controller.IsInEditMode()) bridge->SetSelectionHighlight(2);
  }
  // A rope records its own undo state (CreateRope): one stroke, one step.
  if (physics != nullptr && !ropeStroke) physics->UpdateUndoState();
  if (sprite) {
    const int x = sprite->GetX();
    const int y = sprite->GetY();
    const int hx = TruncToInt(rect.w * 0.5);
    const int hy = TruncToInt(rect.h * 0.5);
    sprite->SetRotationCenterXY(x + hx - rect.x, y + hy - rect.y);
    sprite->SetCenterPositionXY(x + hx, y + hy);
  }
  // 10. The local handle goes; a body or pin keeps its own.
  return true;
}

}  // namespace tazzle
