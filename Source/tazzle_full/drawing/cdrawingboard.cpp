/*
 * Rubs an eraser path out of sprite pixels during a drag and out of the stored drawing at its end.
 * EraseAlong joins each accepted point to the last recorded one, stamps that segment into the
 * sprites it touches and extends myPoints. CommitStroke then runs the same points over the drawing
 * data, so it has to come after the last EraseAlong of the stroke.
 */
#include "tazzle_full/drawing/cdrawingboard.h"

#include <algorithm>
#include <cmath>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "vemo/utils/math/geometry.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

constexpr float kMoveThresholdSquared = 4.0f;
constexpr float kScaleTolerance = 0.00001f;
constexpr float kEraseStep = 2.0f;

// Turns q about centre, given the cosine and sine of the angle, so that several points can share
// one pair.
Vec Turn(const Vec& q, const Vec& centre, float c, float s) {
  const float dx = q.x - centre.x;
  const float dy = q.y - centre.y;
  return Vec(centre.x + dx * c - dy * s, centre.y + dx * s + dy * c);
}

Vec RectCentre(const vemo::CRect<int>& r) {
  return Vec(static_cast<float>(r.x) + static_cast<float>(r.w) * 0.5f,
             static_cast<float>(r.y) + static_cast<float>(r.h) * 0.5f);
}

vemo::CVector2<int> Truncated(const Vec& p) {
  return vemo::CVector2<int>(static_cast<int>(p.x), static_cast<int>(p.y));
}

}  // namespace

CDrawingBoard::CDrawingBoard() {
  vemo::XmlLoadFromFile(&myEraserBrush, kEraserBrushFile);
}

CDrawingBoard::~CDrawingBoard() = default;

// Turns the four corners and takes their extremes. A 10 x 20 box at (0, 0) given a quarter turn
// has its corner near (-5, 5) and is about 20 wide and 10 high; the casts drop fractions towards
// zero.
vemo::CRect<int> GetRotatedSpriteRect(const vemo::CRect<int>& rect, float angle) {
  const float x = static_cast<float>(rect.x);
  const float y = static_cast<float>(rect.y);
  const float w = static_cast<float>(rect.w);
  const float h = static_cast<float>(rect.h);
  const Vec centre = RectCentre(rect);
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  const Vec corners[4] = {Turn(Vec(x, y), centre, c, s), Turn(Vec(x + w, y), centre, c, s),
                          Turn(Vec(x + w, y + h), centre, c, s),
                          Turn(Vec(x, y + h), centre, c, s)};
  float minX = corners[0].x;
  float maxX = corners[0].x;
  float minY = corners[0].y;
  float maxY = corners[0].y;
  for (const Vec& q : corners) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return vemo::CRect<int>(static_cast<int>(minX), static_cast<int>(minY),
                          static_cast<int>(maxX - minX), static_cast<int>(maxY - minY));
}

bool DoesSegmentTouchSprite(const CDrawingBoard& board, const Vec& a, const Vec& b,
                            const vemo::CSmartPtr<vemo::CSprite>& sprite) {
  if (sprite.Get() == nullptr) return false;
  vemo::CRect<int> box = sprite->GetRect();
  if (sprite->GetAngle() != 0.0f) box = GetRotatedSpriteRect(box, sprite->GetAngle());
  const Vec scale = sprite->GetScale();
  // The scale stretches the box from its top-left corner. A 50 x 20 box at (100, 100) with scale 2
  // and radius 5 is tested as (95, 95) to (205, 145).
  const int w = static_cast<int>(static_cast<float>(box.w) * scale.x);
  const int h = static_cast<int>(static_cast<float>(box.h) * scale.y);
  const float r = board.myEraserRadius;
  const Vec low(static_cast<float>(box.x) - r, static_cast<float>(box.y) - r);
  const Vec high(static_cast<float>(box.x + w) + r, static_cast<float>(box.y + h) + r);
  return vemo::LineIntersectsRect(a, b, low, high);
}

void CDrawingBoard::EraseAlong(const Vec& point) {
  Vec start(point.x + 1.0f, point.y + 1.0f);
  if (!myPoints.empty()) {
    start = myPoints.back();
    const float dx = point.x - start.x;
    const float dy = point.y - start.y;
    // A short step is not recorded either, so slow movement adds up from the last recorded point
    // until it exceeds 2 pixels.
    if (dx * dx + dy * dy <= kMoveThresholdSquared) return;
  }
  for (const vemo::CSmartPtr<vemo::CSprite>& sprite : mySprites) {
    if (sprite.Get() == nullptr) continue;
    if (!DoesSegmentTouchSprite(*this, start, point, sprite)) continue;
    Vec a = start;
    Vec b = point;
    const float angle = sprite->GetAngle();
    if (angle != 0.0f) {
      const Vec centre = RectCentre(sprite->GetRect());
      // The brush works on the unturned image, so the segment is turned back by the sprite's angle
      // about the same centre. The copies a and b keep start and point unchanged for the next
      // sprite.
      const float c = std::cos(-angle);
      const float s = std::sin(-angle);
      a = Turn(a, centre, c, s);
      b = Turn(b, centre, c, s);
    }
    vemo::BrushLine(Truncated(a), Truncated(b), &myEraserBrush, sprite.Get());
  }
  myPoints.push_back(point);
}

void CDrawingBoard::CommitStroke() {
  if (myDrawingData == nullptr || myDrawingData->IsEmpty() || myPoints.empty()) return;
  // Taken before scaling, because the path and the later scaling back need this same fixed corner.
  const Vec topLeft = myDrawingData->GetTopLeft();
  // A scale of 0 (or one that is not a number) could not be undone: such a
  // drawing is erased unscaled rather than collapsed.
  const bool scaled = std::isfinite(myScale) && myScale > 0.0f &&
                      std::fabs(myScale - 1.0f) >= kScaleTolerance;
  if (scaled) {
    // Drawing and path grow about one corner and keep their relative place, while eraser radius
    // and step stay the same. At scale 2, a radius of 5 therefore takes 2.5 units out of the
    // drawing once it is scaled back.
    myDrawingData->Scale(Vec(myScale, myScale), topLeft);
    for (Vec& q : myPoints)
      q = Vec(topLeft.x + myScale * (q.x - topLeft.x), topLeft.y + myScale * (q.y - topLeft.y));
  }
  EraseAlongPath(myDrawingData, myPoints, myEraserRadius, kEraseStep);
  if (scaled) myDrawingData->Scale(Vec(1.0f / myScale, 1.0f / myScale), topLeft);
  myDrawingData = nullptr;
  myPoints.clear();
}

}  // namespace tazzle
