/*
 * Ties a physics body to the sprites that show it and to the strokes drawn on it. Update stores
 * the body's position and angle, and UpdateSprites places the sprites from them, or stretches them
 * between neighbouring bodies while the body is part of an unbroken rope. Strokes are kept in a
 * home frame, where the first sprite stands unturned at homeCenter: AddDrawingData brings them in,
 * GetDrawingDataCollection supplies the transform for scene points, and CreateDrawingData lays a
 * copy back over the sprites. Entry i of initialRotations belongs to sprites[i], so both lists
 * must change together.
 */
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"

#include <algorithm>
#include <cmath>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Dynamics/rbBody.h"
#include "tazzle_full/drawing/drawingrenderer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsdebug.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/ispolygonccw.h"
#include "tazzle_full/utils/truncation.h"
#include "vemo/gfx/deathtoasprite.h"
#include "vemo/gfx/externalanimator.h"
#include "vemo/gfx/spritemaskers.h"
#include "vemo/utils/containers/anycontainer.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;
using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;

constexpr unsigned int kWireframeDelay = 500;
constexpr unsigned int kFadeOnDestruction = 1000;
// In milliseconds, 150 more than the fade, so the sprite is not let go before it has reached alpha
// 0. The flash pair keeps the same margin.
constexpr unsigned int kFadeOnDestructionRelease = 1150;
constexpr unsigned int kFlashFade = 1500;
constexpr unsigned int kFlashRelease = 1650;
constexpr int kCircleOutlinePoints = 16;
constexpr int kOutlineInset = 5;
constexpr float kPi = 3.14159265358979f;

const char* const kDashedBrush = "data/gfx/dashed_brush.xml";
const char* const kDashedDoubleBrush = "data/gfx/dashed_double_brush.xml";

// One sink for all bridges; while it is null, Update skips the wireframe altogether.
WireframeSink g_wireframeSink = nullptr;

// Fades the sprite to alpha 0 over `fade` ms and lets it go after `release`.
void FadeOut(SpriteHandle sprite, unsigned int fade, unsigned int release) {
  if (sprite.Get() == nullptr) return;
  new vemo::CExternalAnimator(new vemo::CSpriteSetAlphaUpdator(sprite.Get(), 0, 1), fade, "t",
                              true);
  vemo::DeathToASprite(sprite, release);
}

unsigned int Now() {
  return vemo::CGlobalAppTimer::GetSingletonPtr()->GetMilliseconds();
}

// The scene point of a world point in floats, with no truncation.
Vec WorldToSceneFloat(const rbVec2& p) {
  const CCamera* camera = CCamera::GetSingletonPtr();
  return Vec(p.x * camera->pixelsPerMetre.x + camera->pixelOrigin.x,
             p.y * camera->pixelsPerMetre.y + camera->pixelOrigin.y);
}

vemo::CVector2<int> SceneOf(const rbVec2& p) {
  return CTazzleGraphicsBridge::WorldToScene(p.x, p.y);
}

// The relative place of a sprite's rotation centre in its rectangle: its
// middle when it has none, and when a side is 0.
Vec RelativeRotationCenter(vemo::CSprite* sprite) {
  const vemo::CRect<int> rect = sprite->GetRect();
  const vemo::CSprite::CRotationCenter* center = sprite->GetRotationCenter();
  Vec relative(0.5f, 0.5f);
  if (center == nullptr) return relative;
  // Pixels become a share of the side, which can be carried over to a sprite of another size: a
  // centre at 30 in a width of 120 gives 0.25. A side of 0 keeps the middle and avoids the
  // division.
  if (rect.w != 0) relative.x = center->cx / static_cast<float>(rect.w);
  if (rect.h != 0) relative.y = center->cy / static_cast<float>(rect.h);
  return relative;
}

// Whether a sprite shows its picture turned: its angle is not a whole turn
// (a sprite given a rotation centre before it was ever turned reports 2 pi).
bool IsTurned(const vemo::CSprite* sprite) {
  // An angle of 2 pi gives 1 turn, no distance from a whole number, so not turned; half pi gives
  // 0.25 and counts as turned. The small tolerance absorbs float rounding.
  const float turns = sprite->GetAngle() / (2.0f * kPi);
  return std::fabs(turns - std::round(turns)) > 1e-6f;
}

}  // namespace

void SetWireframeSink(WireframeSink sink) {
  g_wireframeSink = sink;
}

void DebugDrawLine(const rbVec2&, const rbVec2&, const vemo::CColor<unsigned char>&) {}

CTazzleGraphicsBridge::CTazzleGraphicsBridge(const SpriteHandle& firstSprite)
    : sprites{firstSprite}, creationTime(Now()) {
  // The drawing methods measure later moves of the first sprite against this point.
  if (firstSprite.Get() != nullptr) homeCenter = firstSprite->GetCenterPosition();
}

CTazzleGraphicsBridge::~CTazzleGraphicsBridge() {
  // Neighbours drop their link to this body, which would otherwise be left dangling. The test
  // spares a neighbour that has been linked to another body meanwhile. The neighbouring bodies
  // must still exist, as OfBody reads them.
  if (CTazzleGraphicsBridge* next = OfBody(nextRopeBody)) {
    if (next->previousRopeBody == body) next->previousRopeBody = nullptr;
  }
  if (CTazzleGraphicsBridge* previous = OfBody(previousRopeBody)) {
    if (previous->nextRopeBody == body) previous->nextRopeBody = nullptr;
  }
  drawingData.reset();
  delete collisionListener;
  collisionListener = nullptr;
  // FadeOut gets its own handle to each sprite, so the fade does not depend on this list, which
  // goes with the bridge.
  if (fadeOnDestruction) {
    for (const SpriteHandle& sprite : sprites)
      FadeOut(sprite, kFadeOnDestruction, kFadeOnDestructionRelease);
  }
}

CTazzleGraphicsBridge* CTazzleGraphicsBridge::OfBody(const rbBody* body) {
  // The user data must have been stored as a pointer to IGraphicsBridge, because an untyped
  // pointer has to be cast back to the type it came from. The dynamic cast then gives null for a
  // bridge of another class.
  if (body == nullptr || body->m_userData == nullptr) return nullptr;
  return dynamic_cast<CTazzleGraphicsBridge*>(
      static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData));
}

vemo::CVector2<int> CTazzleGraphicsBridge::WorldToScene(float x, float y) {
  const CCamera* camera = CCamera::GetSingletonPtr();
  // Product and origin are cut separately, which can differ by a pixel from cutting their sum:
  // 10.6 and 5.6 give 10 + 5 = 15, not 16.
  return vemo::CVector2<int>(
      TruncToInt(x * camera->pixelsPerMetre.x) + TruncToInt(camera->pixelOrigin.x),
      TruncToInt(y * camera->pixelsPerMetre.y) + TruncToInt(camera->pixelOrigin.y));
}

void CTazzleGraphicsBridge::Update(const rbVec2& newPosition, float newAngle,
                                   const rbVec2& center) {
  // Stands before the test for movement, so a resting body still shows its outline on each call.
  // Nothing is sent until the bridge is more than 500 ms old.
  if (g_wireframeSink != nullptr && body != nullptr && GetFirstSprite().Get() != nullptr &&
      CGlobalOptions::GetSingletonPtr()->debugOptions->physicsShowWireframeCollisions &&
      Now() - creationTime > kWireframeDelay) {
    const vemo::CColor<unsigned char> white(255, 255, 255, 255);
    for (const rbShape* shape = body->m_shapeList; shape != nullptr; shape = shape->GetNext()) {
      std::vector<vemo::CVector2<int>> outline;
      if (shape->GetType() == e_circleShape) {
        const float radius = static_cast<const rbCircleShape*>(shape)->m_radius;
        for (int i = 0; i < kCircleOutlinePoints; ++i) {
          // Steps of pi / 8 close the circle after 16 points, so this divisor and
          // kCircleOutlinePoints must change together.
          const float a = static_cast<float>(i) * kPi / 8.0f;
          outline.push_back(
              SceneOf(shape->m_position + rbVec2(radius * std::cos(a), radius * std::sin(a))));
        }
      } else if (shape->GetType() == e_polyShape) {
        const auto* polygon = static_cast<const rbPolyShape*>(shape);
        // Vertices are relative to the shape: each is turned by the shape's rotation, then moved
        // by its position.
        for (int32_t i = 0; i < polygon->m_vertexCount; ++i)
          outline.push_back(SceneOf(shape->m_position + rbMul(shape->m_R, polygon->m_vertices[i])));
      }
      // A shape of another type leaves the outline empty, and front() below needs at least one
      // point. Repeating that point closes the line.
      if (outline.empty()) continue;
      outline.push_back(outline.front());
      g_wireframeSink(outline, white);
    }
  }

  const bool moved = newPosition.x != position.x || newPosition.y != position.y;
  // Exact comparison, so a body at rest costs no sprite work. A change of angle alone counts only
  // when the bridge rotates its sprites.
  if (!moved && (!rotates || newAngle == angle)) return;
  position = Vec(newPosition.x, newPosition.y);
  if (rotates) angle = newAngle;
  centerOffset = Vec(center.x, center.y);
  UpdateSprites();
}

void CTazzleGraphicsBridge::SetBody(rbBody* newBody) {
  body = newBody;
  // Only a listener already set is told; SetCollisionListener does not pass the body on.
  if (collisionListener != nullptr) collisionListener->SetBody(body);
}

void CTazzleGraphicsBridge::SetCollisionListener(ICollisionListener* listener) {
  // The bridge owns its listener. Without this test, setting the same one again would delete the
  // object it is about to keep; null removes the listener.
  if (listener == collisionListener) return;
  delete collisionListener;
  collisionListener = listener;
}

void CTazzleGraphicsBridge::UpdateSprites() {
  CCamera::GetSingletonPtr();
  vemo::CSprite* first = GetFirstSprite().Get();
  const bool ropePiece =
      first != nullptr && (nextRopeBody != nullptr || previousRopeBody != nullptr);
  if (ropePiece) {
    // A break at either end, in this body's joint or the next one's, ends the stretching. The
    // sprites return to scale 1 and control falls through to the plain placement below.
    const bool broken = body == nullptr || body->m_jointBroken ||
                        (nextRopeBody != nullptr && nextRopeBody->m_jointBroken);
    if (broken) {
      for (const SpriteHandle& sprite : sprites)
        if (sprite.Get() != nullptr) sprite->Scale(1.0f, 1.0f);
    } else {
      const COptionsGameplay* options = CGlobalOptions::GetSingletonPtr()->gameplayOptions;
      const float d = 0.5f * options->ropeExtents.x;
      const float overlap = options->ropeOverlap;
      const rbVec2 ownAxis = body->m_R.col1;
      rbVec2 front;
      // The front end is the near end of the next body, not this body's own, so the sprites meet
      // even when the joint gives. With ropeExtents.x 0.4 and ropeOverlap 0.05, level bodies at x
      // = 1 and 1.4 have d = 0.2: the front is 1.2, the rear 1 - 0.25 = 0.75, and the span 0.45.
      if (nextRopeBody != nullptr)
        front = nextRopeBody->m_position - d * nextRopeBody->m_R.col1;
      else
        front = body->m_position + d * ownAxis;
      const rbVec2 rear = body->m_position - (d + overlap) * ownAxis;
      // Kept in floats: whole pixels would make the length and angle of a short piece jump as it
      // moves.
      const Vec p1 = WorldToSceneFloat(front);
      const Vec p2 = WorldToSceneFloat(rear);
      const float dx = p2.x - p1.x;
      const float dy = p2.y - p1.y;
      const Vec middle(p1.x + dx / 2.0f, p1.y + dy / 2.0f);
      const float length = std::sqrt(dx * dx + dy * dy);
      const float stretched = length + 5.0f;
      // Measured from front to rear: dx = -30 and dy = 40 give length 50, a turn of about 2.214
      // and a resized width of 56. Length 0 would divide by zero, so it gives no turn.
      const float turn = length > 0.0f ? std::atan2(dy / length, dx / length) : 0.0f;
      for (const SpriteHandle& sprite : sprites) {
        if (sprite.Get() == nullptr) continue;
        sprite->Resize(TruncToInt(stretched + 1.0f), sprite->GetRect().h);
        sprite->SetAngle(turn);
        sprite->SetCenterPosition(middle);
      }
      // An unbroken rope piece is placed from the bodies alone; the stored position and angle are
      // not used for it.
      return;
    }
  }

  if (ropeLinked && first != nullptr) first->Scale(1.0f, 1.0f);
  const vemo::CVector2<int> scene = WorldToScene(position.x, position.y);
  for (std::size_t i = 0; i < sprites.size(); ++i) {
    vemo::CSprite* sprite = sprites[i].Get();
    if (sprite == nullptr) continue;
    if (rotates) {
      // The rotation recorded with the sprite is taken off: one added with 0.25 shows unturned
      // while the body's angle is 0.25, and at 0.75 when it reaches 1. A sprite without an entry
      // counts as 0.
      const float initial = i < initialRotations.size() ? initialRotations[i] : 0.0f;
      sprite->SetAngle(angle - initial);
    }
    sprite->SetCenterPositionXY(scene.x, scene.y);
  }
}

// Brings a sprite made in the home frame to the body's present place and angle. Its rotation
// centre gets the same relative spot as the first sprite's: a centre of (25, 25) in 100 by 50
// becomes (30, 30) in 120 by 60. Does nothing without both sprites.
void CTazzleGraphicsBridge::PlaceSprite(const SpriteHandle& handle) {
  vemo::CSprite* sprite = handle.Get();
  vemo::CSprite* first = sprites.empty() ? nullptr : GetFirstSprite().Get();
  if (sprite == nullptr || first == nullptr) return;
  const Vec relative = RelativeRotationCenter(first);
  const vemo::CRect<int> rect = sprite->GetRect();
  sprite->SetRotationCenterXY(TruncToInt(static_cast<float>(rect.w) * relative.x),
                              TruncToInt(static_cast<float>(rect.h) * relative.y));
  if (rotates) sprite->SetAngle(angle);
  const vemo::CVector2<int> scene = WorldToScene(position.x, position.y);
  sprite->SetCenterPositionXY(scene.x, scene.y);
}

void CTazzleGraphicsBridge::AddSprite(const SpriteHandle& handle, float initialRotation) {
  sprites.push_back(handle);
  const std::size_t index = sprites.size() - 1;
  vemo::CSprite* first = GetFirstSprite().Get();
  if (handle.Get() != nullptr && first != nullptr) {
    const Vec center = first->GetCenterPosition();
    // The first sprite's centre, expressed in the new sprite's own pixels, so that both turn about
    // one point. The new sprite must already stand at its scene position: a centre at 200 and a
    // left edge at 180 give 20.
    handle->SetRotationCenterXY(TruncToInt(center.x - static_cast<float>(handle->GetX()) + 0.5f),
                                TruncToInt(center.y - static_cast<float>(handle->GetY()) + 0.5f));
  }
  if (initialRotations.size() == index) {
    initialRotations.push_back(initialRotation);
  } else {
    // Sprites that came without an entry get 0 first, so the new value lands at the sprite's own
    // index: index 2 with an empty list makes three entries and sets the last.
    initialRotations.resize(index + 1, 0.0f);
    initialRotations[index] = initialRotation;
  }
}

// Keeps at most one overlay sprite: the old one leaves the list before the new one joins it, and a
// null handle only removes.
void CTazzleGraphicsBridge::SetSprite(const SpriteHandle& handle) {
  if (overlay.Get() != nullptr) {
    // The removal below reads the entry of the last sprite, so the shorter list is filled up
    // first.
    if (initialRotations.size() < sprites.size()) initialRotations.resize(sprites.size(), 0.0f);
    std::size_t i = 0;
    while (i < sprites.size()) {
      if (sprites[i] != overlay) {
        ++i;
        continue;
      }
      // The last sprite and its rotation fill the gap together. The index stays, since the sprite
      // moved here has not been compared yet.
      sprites[i] = sprites.back();
      initialRotations[i] = initialRotations[sprites.size() - 1];
      sprites.pop_back();
      initialRotations.resize(sprites.size());
    }
    // The first slot always exists.
    if (sprites.empty()) {
      sprites.emplace_back();
      initialRotations.assign(1, 0.0f);
    }
  }
  if (overlay != handle) overlay = handle;
  if (overlay.Get() != nullptr) {
    AddSprite(overlay, 0.0f);
    // Placed at once, because Update returns early while the body rests and would leave the
    // overlay where it was made.
    UpdateSprites();
  }
}

void CTazzleGraphicsBridge::SetColor(const vemo::CColor<unsigned char>& tint) {
  color = vemo::CColor<unsigned char>(tint.r, tint.g, tint.b, tint.a);
  // Tints the sprites held now; one added later keeps its own colour until the next call.
  for (const SpriteHandle& sprite : sprites) {
    if (sprite.Get() == nullptr) continue;
    vemo::IPixel* image = sprite->GetImage(sprite.Get());
    if (image != nullptr)
      image->SetProperty(vemo::IPixel::kPropertyColor, vemo::CAnyContainer(color));
  }
}

void CTazzleGraphicsBridge::SetSelectionHighlight(int mode) {
  vemo::CLog::GetSingletonPtr()->Debug() << "SetSelectionHighlight: " << mode << std::endl;
  vemo::CSprite* first = GetFirstSprite().Get();
  if (mode == 0) {
    // Mode 0 ends a highlight of either sort: it removes the outline and returns the first sprite
    // to its "default" animation.
    SetSprite(SpriteHandle());
    if (GetFirstSprite().Get() != nullptr) GetFirstSprite()->PlayAnimation("default");
    return;
  }
  if (mode != 1 && mode != 2) return;
  if (first == nullptr) return;
  // Without strokes there is nothing to outline: mode 1 plays the sprite's own "highlight"
  // animation and mode 2 does nothing.
  if (drawingData == nullptr) {
    if (mode == 1) first->PlayAnimation("highlight");
    return;
  }

  std::unique_ptr<vemo::CBrush> brush;
  LoadBrush(&brush, shapeType == kShapeTypeOpenStroke ? kDashedDoubleBrush : kDashedBrush);
  // Of several drawings only the first is outlined; a collection without children is used as a
  // drawing itself.
  CTazzleDrawingData* drawing = drawingData.get();
  if (!drawingData->Children.empty()) drawing = drawingData->Children.front();

  const vemo::CRect<int> rect = first->GetRect();
  const Vec current = first->GetCenterPosition();
  // The strokes lie in the home frame, so the sprite's rectangle is moved there to size the
  // canvas. With home x 300 and current x 340 the shift is -40, and a rectangle from 320 to 360
  // gives corners at 285 and 315 after the inset of 5.
  const Vec shift(homeCenter.x - current.x, homeCenter.y - current.y);
  const std::vector<Vec> corners{
      Vec(static_cast<float>(rect.x + kOutlineInset) + shift.x,
          static_cast<float>(rect.y + kOutlineInset) + shift.y),
      Vec(static_cast<float>(rect.x + rect.w - kOutlineInset) + shift.x,
          static_cast<float>(rect.y + rect.h - kOutlineInset) + shift.y)};
  // Turns round the stored drawing, not a copy, so its points stay in the new order afterwards.
  if (!IsPolygonCCW(drawing->DrawingPoints)) ReverseDrawingData(drawing);

  const vemo::CColor<unsigned char> outlineColor(45, 45, 45, 255);
  const int radius = brush->GetRadius();
  SpriteHandle outline = CreateStrokeSprite(corners, brush.get(), outlineColor, radius, 1.0f);
  if (outline.Get() == nullptr) return;
  StampStroke(drawing->DrawingPoints, drawing->StampPoints, brush.get(), outlineColor, radius,
              outline.Get());
  // Must come before SetSprite, which works out the rotation centre from where the outline stands.
  PlaceSprite(outline);
  // Mode 1 keeps the outline as the overlay, so it follows the body. The flash of mode 2 never
  // joins the sprites and fades where it was placed.
  if (mode == 1)
    SetSprite(outline);
  else
    FadeOut(outline, kFlashFade, kFlashRelease);
}

void CTazzleGraphicsBridge::AddDrawingData(CTazzleDrawingData* drawing) {
  if (drawing == nullptr) return;
  if (drawingData == nullptr) drawingData = std::make_unique<CTazzleDrawingDataCollection>();
  vemo::CSprite* first = GetFirstSprite().Get();
  if (first != nullptr) {
    const Vec current = first->GetCenterPosition();
    // Undoes the body's movement first, then its turn about the home centre. With home x 300 and
    // current x 340, a point at 350 goes to 310, still 10 from the centre.
    drawing->MoveBy(Vec(homeCenter.x - current.x, homeCenter.y - current.y));
    if (IsTurned(first)) {
      drawing->Rotate(-(angle - initialRotations.front()), homeCenter);
      // Turning leaves the bounds where they were; the eraser tests them.
      drawing->RecalculateBounds();
    }
  }
  // The bridge took the drawing over: one the collection refuses goes here.
  if (!drawingData->AddDrawing(drawing)) delete drawing;
}

// Returns the live collection, still owned by the bridge. Its transform is worked out anew on each
// call and is out of date once the body moves, so ask again before each use. Without a first
// sprite the transform is left as it was.
CTazzleDrawingDataCollection* CTazzleGraphicsBridge::GetDrawingDataCollection() {
  if (drawingData == nullptr) return nullptr;
  vemo::CSprite* first = GetFirstSprite().Get();
  if (first == nullptr) return drawingData.get();
  const Vec current = first->GetCenterPosition();
  auto transform = std::make_unique<CDrawingBodyTransform>();
  transform->angle = -(angle - initialRotations.front());
  transform->centerX = homeCenter.x;
  transform->centerY = homeCenter.y;
  // A scene point goes back into the home frame: moved by home - current,
  // then turned about the home centre, as AddDrawingData brings strokes in.
  transform->offsetX = homeCenter.x - current.x;
  transform->offsetY = homeCenter.y - current.y;
  drawingData->BodyTransform = std::move(transform);
  return drawingData.get();
}

// The caller owns the returned copy, and the stored strokes stay in the home frame. Null means no
// drawing, or a clone that failed.
CTazzleDrawingData* CTazzleGraphicsBridge::CreateDrawingData() const {
  if (drawingData == nullptr) return nullptr;
  CTazzleDrawingData* copy = CloneDrawingData(drawingData.get());
  if (copy == nullptr) return nullptr;
  const Vec topLeft = copy->GetTopLeft();
  const Vec t(topLeft.x - static_cast<float>(kOutlineInset),
              topLeft.y - static_cast<float>(kOutlineInset));
  vemo::CSprite* first = GetFirstSprite().Get();
  Vec m(0.0f, 0.0f);
  if (first != nullptr)
    m = Vec(static_cast<float>(first->GetX()), static_cast<float>(first->GetY()));
  for (std::size_t i = 1; i < sprites.size(); ++i) {
    if (sprites[i].Get() == nullptr) continue;
    m.x = std::min(m.x, static_cast<float>(sprites[i]->GetX()));
    m.y = std::min(m.y, static_cast<float>(sprites[i]->GetY()));
  }
  // Lines up the drawing's corner, 5 outside its top left, with the leftmost and topmost sprite
  // edges: a drawing at x 105 has its corner at 100, and with sprites at 140 and 130 it moves by
  // 30 to 135.
  copy->MoveBy(Vec(m.x - t.x, m.y - t.y));
  // Turning comes after the move because it is done about the first sprite's present centre.
  if (angle != 0.0f && first != nullptr)
    copy->Rotate(angle - initialRotations.front(), first->GetCenterPosition());
  return copy;
}

}  // namespace tazzle
