/*
 * Holds a candidate or final shape in world units, built from screen pixels through the camera's
 * conversion and scale. Outline points are kept as offsets from Center, so the shape can be placed
 * at any centre and angle later. Set the centre before adding points, because the bounds are built
 * from their sum.
 */
#include "tazzle_full/drawing/cshapedescription.h"

#include <cmath>

#include "tazzle_full/utils/ccamera.h"
#include "tazzle_full/utils/truncation.h"

namespace tazzle {

using Vec = vemo::CVector2<float>;

Vec RotatePoint(const Vec& p, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Vec(p.x * c - p.y * s, p.x * s + p.y * c);
}

// The bounds start inverted so that the first point sets them, which holds for coordinates within
// 10000 of the origin. Outlines keep this weight of 0.91 and so start slightly behind boxes, which
// get 1.
CShapeDescription::CShapeDescription()
    : Type(kBox),
      Center(0.0f, 0.0f),
      Angle(0.0f),
      Width(0.0f),
      Height(0.0f),
      Score(0.0f),
      Weight(0.91f),
      BoundsMax(-10000.0f, -10000.0f),
      BoundsMin(10000.0f, 10000.0f) {}

CShapeDescription::CShapeDescription(float x, float y, float angle, float width, float height)
    : CShapeDescription() {
  const CCamera* camera = CCamera::GetSingletonPtr();
  Type = kBox;
  Center = camera->ScreenToWorld(
      Vec(static_cast<float>(TruncToInt(x)), static_cast<float>(TruncToInt(y))));
  Angle = angle;
  // Cut to whole pixels before scaling: 45.6 pixels at 30 per metre become 45 / 30 = 1.5.
  Width = static_cast<float>(TruncToInt(width)) / camera->pixelsPerMetre.x;
  Height = static_cast<float>(TruncToInt(height)) / camera->pixelsPerMetre.y;
  Weight = 1.0f;
  // These bounds describe the box before Angle is applied.
  BoundsMax = Vec(Center.x + Width / 2.0f, Center.y + Height / 2.0f);
  BoundsMin = Vec(Center.x - Width / 2.0f, Center.y - Height / 2.0f);
}

void CShapeDescription::SetCentreFromScreen(const Vec& screenPoint) {
  Center = CCamera::GetSingletonPtr()->ScreenToWorld(screenPoint);
}

void CShapeDescription::SetPoints(const std::vector<Vec>& pixelOffsets) {
  const Vec scale = CCamera::GetSingletonPtr()->pixelsPerMetre;
  // Points are appended and the bounds only widen, so a second call adds to the first.
  Points.reserve(Points.size() + pixelOffsets.size());
  for (const Vec& offset : pixelOffsets) {
    const Vec q(offset.x / scale.x, offset.y / scale.y);
    Points.push_back(q);
    const Vec at = Center + q;
    if (at.x < BoundsMin.x) BoundsMin.x = at.x;
    if (at.y < BoundsMin.y) BoundsMin.y = at.y;
    if (at.x > BoundsMax.x) BoundsMax.x = at.x;
    if (at.y > BoundsMax.y) BoundsMax.y = at.y;
  }
}

// The corners follow the outline in order, as a polygon fill needs. Position and angle come from
// the arguments; only the size is read from the description.
std::vector<Vec> CShapeDescription::GetBoxCorners(const Vec& centre, float angle) const {
  const float hw = Width / 2.0f;
  const float hh = Height / 2.0f;
  const Vec local[4] = {Vec(-hw, -hh), Vec(hw, -hh), Vec(hw, hh), Vec(-hw, hh)};
  std::vector<Vec> corners;
  corners.reserve(4);
  for (const Vec& p : local) corners.push_back(RotatePoint(p, angle) + centre);
  return corners;
}

std::vector<Vec> CShapeDescription::GetPolygonPoints(const Vec& centre, float angle) const {
  std::vector<Vec> points;
  points.reserve(Points.size());
  for (const Vec& p : Points) points.push_back(RotatePoint(p, angle) + centre);
  return points;
}

}  // namespace tazzle
