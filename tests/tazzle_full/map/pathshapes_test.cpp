// The hand-drawn paths between level boxes, on a seeded generator: the
// wobbly line's point count, ends and closeness to the straight way, the
// degenerate cases (boxes closer than the two margins, one box twice), and
// the scribble swinging to alternate sides of its wobbly line.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

#include "tazzle_full/map/cpathshapes.h"
#include "vemo/utils/random/random.h"

namespace {

using Point = vemo::CVector2<int>;
using Vec = vemo::CVector2<float>;

TEST(PathShapes, WobblyLineTable) {
  struct Case {
    Point a;
    Point b;
    std::size_t points;
    Vec start;
    Vec end;
  };
  const Case cases[] = {
      // L = 35, count 17.
      {{100, 200}, {200, 200}, 19, {132.5f, 200.0f}, {167.5f, 200.0f}},
      // Vertical and reversed: the same count.
      {{50, 300}, {50, 200}, 19, {50.0f, 267.5f}, {50.0f, 232.5f}},
      // L = 1: no wandering point.
      {{0, 0}, {66, 0}, 2, {32.5f, 0.0f}, {33.5f, 0.0f}},
      // 40 apart: E lies before S, L = 25, count 12; the line runs back.
      {{0, 0}, {40, 0}, 14, {32.5f, 0.0f}, {7.5f, 0.0f}},
      // One box twice: two equal points.
      {{10, 20}, {10, 20}, 2, {10.0f, 20.0f}, {10.0f, 20.0f}},
  };
  for (unsigned seed = 1; seed <= 20; ++seed) {
    for (const Case& c : cases) {
      vemo::SetRandomSeed(seed);
      const std::vector<Vec> line = tazzle::CreateWobblyLine(c.a, c.b);
      ASSERT_EQ(line.size(), c.points) << c.b.x << "," << c.b.y;
      EXPECT_FLOAT_EQ(line.front().x, c.start.x);
      EXPECT_FLOAT_EQ(line.front().y, c.start.y);
      EXPECT_FLOAT_EQ(line.back().x, c.end.x);
      EXPECT_FLOAT_EQ(line.back().y, c.end.y);
      // The wandering points step about 2 units and stay near the straight way
      // (each time one strays past 5 units the next are pulled back).
      const Vec way(c.end.x - c.start.x, c.end.y - c.start.y);
      const float length = std::sqrt(way.x * way.x + way.y * way.y);
      for (std::size_t i = 1; i < line.size(); ++i) {
        const float dx = line[i].x - line[i - 1].x;
        const float dy = line[i].y - line[i - 1].y;
        EXPECT_LE(std::sqrt(dx * dx + dy * dy), 8.0f);
        if (length > 0.0f) {
          const float off = std::fabs(((line[i].x - c.start.x) * way.y -
                                       (line[i].y - c.start.y) * way.x) / length);
          EXPECT_LE(off, 12.0f) << "point " << i << " seed " << seed;
        }
      }
    }
  }
}

TEST(PathShapes, ScribbleSwingsToAlternateSides) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    vemo::SetRandomSeed(seed);
    const std::vector<Vec> line = tazzle::CreateWobblyLine({100, 300}, {400, 300});
    vemo::SetRandomSeed(seed);
    const std::vector<Vec> scribble = tazzle::CreateScribbleLine({100, 300}, {400, 300});
    // Segments of about 2 units give one stroke point each, turned 0.7 to
    // 2.5 radians off the segment and 7.5 to 18 units out, so its side of
    // the segment (the cross product with the segment's direction) is at
    // least 7.5 * sin(2.5) = 4.49 either way: the positive turn first.
    ASSERT_EQ(scribble.size(), line.size() - 1) << "seed " << seed;
    for (std::size_t k = 0; k < scribble.size(); ++k) {
      Vec d(line[k + 1].x - line[k].x, line[k + 1].y - line[k].y);
      const float length = std::sqrt(d.x * d.x + d.y * d.y);
      ASSERT_GT(length, 0.0f);
      d = Vec(d.x / length, d.y / length);
      const float side = d.x * (scribble[k].y - line[k].y) - d.y * (scribble[k].x - line[k].x);
      if (k % 2 == 0)
        EXPECT_GT(side, 4.4f) << "stroke " << k << " seed " << seed;
      else
        EXPECT_LT(side, -4.4f) << "stroke " << k << " seed " << seed;
    }
  }
}

TEST(PathShapes, ScribbleOfOneBoxIsThatPoint) {
  vemo::SetRandomSeed(3);
  const std::vector<Vec> scribble = tazzle::CreateScribbleLine({10, 20}, {10, 20});
  ASSERT_EQ(scribble.size(), 1u);
  EXPECT_FLOAT_EQ(scribble[0].x, 10.0f);
  EXPECT_FLOAT_EQ(scribble[0].y, 20.0f);
}

// Boxes may stand at any int position (map data, map editing). However far
// apart, the two shapes stay bounded, finite and run from one end to the
// other; far from the origin, where a float cannot take a scribble's small
// steps, the scribble still ends.
TEST(PathShapes, FarApartBoxesGiveBoundedFiniteShapes) {
  struct Case {
    const char* what;
    Point a;
    Point b;
  } cases[] = {
      {"four million units apart", {0, 0}, {4000000, 0}},
      {"a billion units apart", {0, 0}, {1000000000, 0}},
      {"corner to corner of the int range", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}},
      {"across the int range on one row", {INT_MIN, 7}, {INT_MAX, 7}},
      {"close together far from the origin", {2000000000, 0}, {2000000100, 0}},
      {"close together at the int range's corner", {INT_MAX - 300, INT_MAX}, {INT_MAX, INT_MAX}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vemo::SetRandomSeed(11);
    const std::vector<Vec> line = tazzle::CreateWobblyLine(c.a, c.b);
    // A line about every 2 units would need millions of points here; a
    // screenful of path needs a few thousand.
    ASSERT_GE(line.size(), 2u);
    EXPECT_LE(line.size(), 20000u);
    for (const Vec& p : line) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    const std::vector<Vec> scribble = tazzle::CreateScribbleLine(c.a, c.b);
    ASSERT_FALSE(scribble.empty());
    EXPECT_LE(scribble.size(), 20u * line.size());
    for (const Vec& p : scribble) ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    // The scribble ends near the line's end: within a hundredth of the
    // way plus a stroke's reach.
    const double dx = static_cast<double>(c.b.x) - c.a.x;
    const double dy = static_cast<double>(c.b.y) - c.a.y;
    const double way = std::sqrt(dx * dx + dy * dy);
    const double ex = scribble.back().x - line.back().x;
    const double ey = scribble.back().y - line.back().y;
    EXPECT_LE(std::sqrt(ex * ex + ey * ey), way * 0.01 + 30.0 + 512.0);
  }
}

}  // namespace
