/*
 * Checks point-in-shape and segment intersection functions against tables of cases, most of them
 * placed on or near a boundary. What matters is which edges count as inside: the answer differs
 * between the shapes, and callers may rely on it. The tables name or print each case, so a failure
 * identifies its row.
 */
#include "vemo/utils/math/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using V = vemo::CVector2<float>;
using Polygon = std::vector<V>;

std::string Show(const V& v) {
  return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
}

const float kPi = 3.14159265f;

}  // namespace

TEST(Geometry, PointInPolygonUsesTheWindingNumber) {
  const Polygon square = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  const Polygon squareClockwise = {{-2, 2}, {2, 2}, {2, -2}, {-2, -2}};
  // The corner at (0, 0) cuts a notch into the lower side: (0, -1) lies below it and is outside,
  // (0, 1) above it is inside.
  const Polygon notched = {{-2, -2}, {0, 0}, {2, -2}, {2, 2}, {-2, 2}};
  const Polygon closedRing = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}, {-2, -2}};
  // A pentagram: its middle is wound twice and stays inside by the non-zero rule.
  const Polygon star = {{0, 3}, {1.76f, -2.43f}, {-2.85f, 0.93f}, {2.85f, 0.93f}, {-1.76f, -2.43f}};
  struct Case {
    const char* what;
    const Polygon* polygon;
    V point;
    bool inside;
  };
  // Fewer than three corners enclose no area, so even a point lying on the corner or on the line
  // between two corners is outside.
  const Polygon empty, one = {{0, 0}}, two = {{-1, -1}, {1, 1}};
  // The left side belongs to the square and the right side does not, so squares set side by side
  // would not both claim a point on their shared side. The direction of the corners and a repeated
  // first corner make no difference.
  const Case kCases[] = {
      {"centre", &square, {0, 0}, true},
      {"left of the square", &square, {-3, 0}, false},
      {"right of the square", &square, {3, 0}, false},
      {"on the left side", &square, {-2, 0}, true},
      {"on the right side", &square, {2, 0}, false},
      {"centre, clockwise", &squareClockwise, {0, 0}, true},
      {"in the notch", &notched, {0, -1}, false},
      {"above the notch", &notched, {0, 1}, true},
      {"repeated first corner", &closedRing, {0, 0}, true},
      {"star's middle", &star, {0, 0}, true},
      {"star's point", &star, {0, 2.5f}, true},
      {"outside the star", &star, {2.5f, 2.5f}, false},
      {"no corners", &empty, {0, 0}, false},
      {"one corner", &one, {0, 0}, false},
      {"two corners", &two, {0, 0}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vemo::IsPointInsidePolygon(c.point, *c.polygon), c.inside);
  }
}

TEST(Geometry, RotatedRectangleClosesOppositeEndsOfItsAxes) {
  struct Case {
    V point;
    V size;
    float angle;
    bool inside;
  };
  // With size 2 by 2 and no rotation, x = 1 is inside and x = -1 is not, while y = -1 is inside
  // and y = 1 is not. In the last two rows the point is about 1.70 from the centre: along the long
  // axis that is within the half length of 2, across it is beyond the half width of 0.5.
  const Case kCases[] = {
      {{1, 0}, {2, 2}, 0, true},
      {{0, -1}, {2, 2}, 0, true},
      {{-1, 0}, {2, 2}, 0, false},
      {{0, 1}, {2, 2}, 0, false},
      {{0, 0}, {2, 2}, 0, true},
      {{1.5f, 0}, {2, 2}, 0, false},
      {{0, 1.5f}, {4, 1}, 0, false},
      {{0, 1.5f}, {4, 1}, kPi / 2, true},
      {{1.5f, 0}, {4, 1}, kPi / 2, false},
      {{1.2f, 1.2f}, {4, 1}, kPi / 4, true},
      {{1.2f, -1.2f}, {4, 1}, kPi / 4, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(Show(c.point) + " size " + Show(c.size) + " angle " + std::to_string(c.angle));
    EXPECT_EQ(vemo::IsPointInsideRotatedRect(c.point, {0, 0}, c.size, c.angle), c.inside);
  }
  // The position is the rectangle's centre: relative to it the point is (1, 0), the same as in the
  // first case.
  EXPECT_TRUE(vemo::IsPointInsideRotatedRect({11, 20}, {10, 20}, {2, 2}, 0));
}

TEST(Geometry, CircleAndRectangleBoundaries) {
  struct CircleCase {
    V point;
    float diameter;
    bool inside;
  };
  // The third argument is a diameter, so 2 means a radius of 1, and the rim counts as inside.
  // (0.8, 0.8) is about 1.13 away and falls outside. A diameter of 0 still contains the centre
  // itself.
  const CircleCase kCircles[] = {
      {{1, 0}, 2, true}, {{0, -1}, 2, true},    {{0.8f, 0.8f}, 2, false},
      {{0, 0}, 0, true}, {{0.1f, 0}, 0, false},
  };
  for (const CircleCase& c : kCircles) {
    SCOPED_TRACE(Show(c.point));
    EXPECT_EQ(vemo::IsPointInsideCircle(c.point, {0, 0}, c.diameter), c.inside);
  }
  struct RectCase {
    V point;
    bool inside;
  };
  // The lower sides are inside and the upper sides are not, so x = 2 or y = 2 already misses.
  const RectCase kRects[] = {
      {{0, 0}, true}, {{1, 1}, true}, {{2, 1}, false}, {{1, 2}, false}, {{-0.1f, 1}, false},
  };
  for (const RectCase& c : kRects) {
    SCOPED_TRACE(Show(c.point));
    EXPECT_EQ(vemo::IsPointInsideRect(c.point, {0, 0}, {2, 2}), c.inside);
  }
}

TEST(Geometry, SegmentIntersections) {
  struct Case {
    const char* what;
    V a1, a2, b1, b2;
    bool hit;
    V at;
  };
  // End points belong to the segments. Collinear segments report no hit even when they overlap,
  // since they share no single crossing point.
  const Case kCases[] = {
      {"crossing", {-1, 0}, {1, 0}, {0, -1}, {0, 1}, true, {0, 0}},
      {"meeting at an end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},
      {"T at the middle", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true, {1, 0}},
      {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, false, {}},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
      {"lines cross beyond a's end", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
      {"lines cross beyond b's end", {0, 0}, {4, 0}, {2, 1}, {2, 3}, false, {}},
      // Nearly parallel, meeting at a's end: in float arithmetic the crossing
      // came out at (0.1185, 0.1185), off both segments.
      {"nearly parallel, meeting at an end",
       {46.5f, 46.498046875f},
       {-0.001953125f, -0.001953125f},
       {-12.048828125f, -12.048828125f},
       {0, 0},
       true,
       {-0.001953125f, -0.001953125f}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A value that none of the cases yields, so a write to the output on a miss would be noticed.
    V at(-99, -99);
    EXPECT_EQ(vemo::LineIntersectsLine(c.a1, c.a2, c.b1, c.b2, at), c.hit);
    if (c.hit) {
      EXPECT_FLOAT_EQ(at.x, c.at.x);
      EXPECT_FLOAT_EQ(at.y, c.at.y);
    } else {
      EXPECT_EQ(at, V(-99, -99));  // untouched
    }
  }
  const float nan = std::numeric_limits<float>::quiet_NaN();
  V at;
  // Comparisons with NaN are false, so the range checks must be phrased so that such a segment
  // ends up as a miss.
  EXPECT_FALSE(vemo::LineIntersectsLine({0, 0}, {nan, 1}, {0, 1}, {1, 0}, at));
}

TEST(Geometry, SegmentAgainstRectangle) {
  struct Case {
    const char* what;
    V start, end;
    bool hit;
  };
  const V lower(0, 0), upper(2, 2);
  // Here the upper corner does count: the segment from (3, 1) to (1, 3) meets the rectangle only
  // at (2, 2) and is a hit, unlike a point on the upper side in IsPointInsideRect. A segment
  // wholly inside crosses no side and is a hit as well.
  const Case kCases[] = {
      {"crossing left to right", {-1, 1}, {3, 1}, true},
      {"wholly outside", {-1, 3}, {3, 3}, false},
      {"one end on the lower corner", {0, 0}, {-1, -1}, true},
      {"touching only the upper corner", {3, 1}, {1, 3}, true},
      {"inside", {0.5f, 0.5f}, {1, 1}, true},
      {"along the line beyond the upper side", {-1, 2.5f}, {3, 2.5f}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vemo::LineIntersectsRect(c.start, c.end, lower, upper), c.hit);
  }
}
