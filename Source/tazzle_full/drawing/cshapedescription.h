// CShapeDescription: what a finished stroke was recognised as, in world units
// (metres): a box (type 0), a circle (1, Width and Height its diameter), a
// polygon (2) or the stroke's own outline (3), with its centre, angle, size,
// outline relative to the centre (before rotation) and the outline's bounds.
// Score and Weight are the analysis's figures for it as a candidate. A plain
// record, copied by value. Conversions between scene pixels and world units
// use the game camera's pixel origin and pixels per metre.
#pragma once

#include <cstdint>
#include <vector>

#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CShapeDescription {
 public:
  enum { kBox = 0, kCircle = 1, kPolygon = 2, kOutline = 3 };

  CShapeDescription();
  // A box from scene pixels: the centre and the sizes are cut to whole pixels
  // first; Weight 1.0, bounds the centre plus and minus half the size
  // whatever the angle.
  CShapeDescription(float x, float y, float angle, float width, float height);

  // Center becomes the world point of the scene point, not rounded.
  void SetCentreFromScreen(const vemo::CVector2<float>& screenPoint);
  // Appends one world point per pixel offset from the centre and widens the
  // bounds by each (they are not reset first).
  void SetPoints(const std::vector<vemo::CVector2<float>>& pixelOffsets);
  // The four corners, (-w/2, -h/2), (w/2, -h/2), (w/2, h/2), (-w/2, h/2),
  // turned by the angle and moved by the centre.
  std::vector<vemo::CVector2<float>> GetBoxCorners(const vemo::CVector2<float>& centre,
                                                   float angle) const;
  // Points turned by the angle and moved by the centre.
  std::vector<vemo::CVector2<float>> GetPolygonPoints(const vemo::CVector2<float>& centre,
                                                      float angle) const;

  int32_t Type;
  vemo::CVector2<float> Center;
  float Angle;
  float Width;
  float Height;
  float Score;
  float Weight;
  std::vector<vemo::CVector2<float>> Points;
  vemo::CVector2<float> BoundsMax;
  vemo::CVector2<float> BoundsMin;
};

// (x cos a - y sin a, x sin a + y cos a).
vemo::CVector2<float> RotatePoint(const vemo::CVector2<float>& point, float angle);

}  // namespace tazzle
