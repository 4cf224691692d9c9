#include "vemo/utils/math/geometry.h"

#include <cmath>

namespace vemo {

namespace {

// Positive when `point` lies to the left of the edge from p0 to p1.
float SideOfEdge(const CVector2<float>& p0, const CVector2<float>& p1,
                 const CVector2<float>& point) {
  return (point.y - p0.y) * (p1.x - p0.x) - (point.x - p0.x) * (p1.y - p0.y);
}

}  // namespace

bool IsPointInsidePolygon(const CVector2<float>& point,
                          const std::vector<CVector2<float>>& polygon) {
  // Two corners enclose nothing, although rounding can leave their two
  // opposite edges with a winding of one.
  if (polygon.size() < 3) return false;
  int winding = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const CVector2<float>& p0 = polygon[i];
    const CVector2<float>& p1 = polygon[(i + 1) % polygon.size()];
    if (p0.y <= point.y) {
      if (p1.y > point.y && SideOfEdge(p0, p1, point) > 0) ++winding;
    } else if (p1.y <= point.y && SideOfEdge(p0, p1, point) < 0) {
      --winding;
    }
  }
  return winding != 0;
}

bool IsPointInsideRotatedRect(const CVector2<float>& point, const CVector2<float>& centre,
                              const CVector2<float>& size, float angle) {
  const float dx = point.x - centre.x;
  const float dy = point.y - centre.y;
  const float sine = std::sin(angle);
  const float cosine = std::cos(angle);
  // The offset turned back by the angle, into the rectangle's own axes.
  const float u = cosine * dx + sine * dy;
  const float v = cosine * dy - sine * dx;
  const float halfWidth = size.x / 2;
  const float halfHeight = size.y / 2;
  return -halfWidth < u && u <= halfWidth && -halfHeight <= v && v < halfHeight;
}

bool IsPointInsideCircle(const CVector2<float>& point, const CVector2<float>& centre,
                         float diameter) {
  const float radius = diameter / 2;
  const float dx = point.x - centre.x;
  const float dy = point.y - centre.y;
  return radius * radius >= dx * dx + dy * dy;
}

bool IsPointInsideRect(const CVector2<float>& point, const CVector2<float>& lower,
                       const CVector2<float>& upper) {
  return lower.x <= point.x && point.x < upper.x && lower.y <= point.y && point.y < upper.y;
}

bool LineIntersectsRect(const CVector2<float>& start, const CVector2<float>& end,
                        const CVector2<float>& lower, const CVector2<float>& upper) {
  if (IsPointInsideRect(start, lower, upper) || IsPointInsideRect(end, lower, upper)) return true;
  const CVector2<float> upperLeft(lower.x, upper.y);
  const CVector2<float> lowerRight(upper.x, lower.y);
  CVector2<float> unused;
  return LineIntersectsLine(start, end, lower, upperLeft, unused) ||
         LineIntersectsLine(start, end, upperLeft, upper, unused) ||
         LineIntersectsLine(start, end, upper, lowerRight, unused) ||
         LineIntersectsLine(start, end, lowerRight, lower, unused);
}

bool LineIntersectsLine(const CVector2<float>& a1, const CVector2<float>& a2,
                        const CVector2<float>& b1, const CVector2<float>& b2,
                        CVector2<float>& intersection) {
  // In double: the products of float differences are then (nearly) exact, so
  // nearly parallel segments do not lose the crossing to cancellation (in
  // float a crossing at one segment's end could come out a tenth of a unit
  // off both segments).
  const double ax = static_cast<double>(a2.x) - a1.x;
  const double ay = static_cast<double>(a2.y) - a1.y;
  const double bx = static_cast<double>(b2.x) - b1.x;
  const double by = static_cast<double>(b2.y) - b1.y;
  const double ox = static_cast<double>(a1.x) - b1.x;
  const double oy = static_cast<double>(a1.y) - b1.y;
  const double d = by * ax - bx * ay;
  if (d == 0) return false;
  const double ua = (bx * oy - by * ox) / d;
  // Written as ranges that also turn away a NaN from non-finite corners.
  if (!(ua >= 0 && ua <= 1)) return false;
  const double ub = (ax * oy - ay * ox) / d;
  if (!(ub >= 0 && ub <= 1)) return false;
  intersection =
      CVector2<float>(static_cast<float>(a1.x + ua * ax), static_cast<float>(a1.y + ua * ay));
  return true;
}

}  // namespace vemo
