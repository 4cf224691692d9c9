// Canned strokes for the stroke tests and the recognition benchmark: each is
// a list of corner points (or a curve) walked in small steps, the way mouse
// motion events arrive, and fed to a CMousePath point by point.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "tazzle_full/drawing/cmousepath.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle_test {

using Points = std::vector<vemo::CVector2<float>>;

// The polyline through `corners`, sampled every `step` pixels (the corners
// themselves included).
inline Points Walk(const Points& corners, float step = 1.5f) {
  Points points;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const vemo::CVector2<float> a = corners[i];
    const vemo::CVector2<float> d = corners[i + 1] - a;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    const int steps = std::max(1, static_cast<int>(length / step));
    for (int k = 0; k < steps; ++k) points.push_back(a + d * (static_cast<float>(k) / steps));
  }
  if (!corners.empty()) points.push_back(corners.back());
  return points;
}

// `count` points on the circle about (cx, cy), from angle `from` to `to`.
inline Points Arc(float cx, float cy, float radius, float from, float to, int count) {
  Points points;
  for (int i = 0; i <= count; ++i) {
    const float t = from + (to - from) * static_cast<float>(i) / static_cast<float>(count);
    points.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
  }
  return points;
}

inline Points Square(float x, float y, float size) {
  return Walk({{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}, {x, y}});
}

// A square of `size` about its centre turned by `angle`.
inline Points TurnedSquare(float cx, float cy, float size, float angle) {
  Points corners;
  const float h = size / 2.0f;
  const float local[5][2] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}, {-h, -h}};
  for (const auto& p : local) {
    corners.emplace_back(cx + p[0] * std::cos(angle) - p[1] * std::sin(angle),
                         cy + p[0] * std::sin(angle) + p[1] * std::cos(angle));
  }
  return Walk(corners);
}

// A closed scribble drawn fast: random jumps inside a box (one motion event
// each), back to the start.
inline Points Scribble(unsigned seed, int jumps) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> coordinate(300.0f, 500.0f);
  Points corners = {{400.0f, 400.0f}};
  for (int i = 0; i < jumps; ++i) corners.emplace_back(coordinate(random), coordinate(random));
  corners.emplace_back(400.0f, 400.0f);
  return corners;
}

inline void Feed(tazzle::CMousePath& path, const Points& points) {
  for (const auto& p : points) path.AddPoint(p);
}

}  // namespace tazzle_test
