#include "tazzle_full/map/cpathshapes.h"

#include <algorithm>
#include <cmath>

#include "vemo/utils/random/random.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

float Length(const Vec& v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The zero vector stays zero.
Vec Unit(const Vec& v) {
  const float length = Length(v);
  if (length == 0.0f) return Vec(0.0f, 0.0f);
  return Vec(v.x / length, v.y / length);
}

Vec Rotate(const Vec& v, float angle) {
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  return Vec(v.x * c - v.y * s, v.x * s + v.y * c);
}

constexpr float kBoxMargin = 32.5f;
constexpr float kMaxDrift = 5.0f;
// A wobbly line has a point about every 2 units, but never more than this
// many (a path of 16384 units); a longer one spaces them wider.
constexpr int kMaxWobblyPoints = 8192;
// A scribble advances 2.5 to 10 units per stroke point along a segment; on a
// segment so long that this would give more than about this many points the
// advance grows with it. Far from the origin, where a float can no longer
// take such small steps, the stroke points of a segment stop at this many
// times that bound.
constexpr float kScribbleStepsPerSegment = 8.0f;
constexpr int kMaxScribbleStrokesPerSegment = 64;

// How many wandering points a line of this length gets.
int WobblyPointCount(float length) {
  if (!std::isfinite(length)) return 0;
  const float wanted = length * 0.5f;
  if (wanted >= static_cast<float>(kMaxWobblyPoints)) return kMaxWobblyPoints;
  return static_cast<int>(wanted);
}

}  // namespace

std::vector<Vec> CreateWobblyLine(const vemo::CVector2<int>& a, const vemo::CVector2<int>& b) {
  const Vec from(static_cast<float>(a.x), static_cast<float>(a.y));
  const Vec to(static_cast<float>(b.x), static_cast<float>(b.y));
  std::vector<Vec> points;
  // Ints always make finite floats; a length that overflows makes no line.
  if (!std::isfinite(Length(to - from))) return points;
  const Vec u = Unit(to - from);
  const Vec start = from + u * kBoxMargin;
  const Vec end = to - u * kBoxMargin;
  points.push_back(start);
  const float length = Length(end - start);
  const Vec way = Unit(end - start);
  float angle = vemo::RandomFloat(-0.075f, 0.075f);
  Vec drift = Rotate(way, angle);
  const int count = WobblyPointCount(length);
  if (count > 0) {
    const float step = length / static_cast<float>(count);
    Vec drawn = start;
    Vec straight = start;
    for (int i = 0; i < count; ++i) {
      drawn += drift * step;
      straight += way * step;
      const Vec off = drawn - straight;
      if (off.x * off.x + off.y * off.y > kMaxDrift * kMaxDrift) {
        const float pull = vemo::RandomFloat(0.0f, 1.0f);
        const Vec back = Unit(end - drawn);
        angle = -angle;
        drift = drift * (1.0f - pull) + back * pull;
      }
      const float turn = vemo::RandomFloat(0.0f, angle);
      points.push_back(drawn);
      if (i + 1 < count) drift = Rotate(drift, turn);
    }
  }
  points.push_back(end);
  return points;
}

std::vector<Vec> CreateScribbleLine(const vemo::CVector2<int>& a, const vemo::CVector2<int>& b) {
  const std::vector<Vec> line = CreateWobblyLine(a, b);
  std::vector<Vec> points;
  if (line.size() < 2) return points;
  float sign = -1.0f;
  for (std::size_t i = 1; i < line.size(); ++i) {
    Vec base = line[i - 1];
    const Vec direction = Unit(line[i] - line[i - 1]);
    const float segment = Length(line[i] - line[i - 1]);
    const float stride = std::max(10.0f, segment / kScribbleStepsPerSegment);
    Vec swing = direction;
    int strokes = 0;
    float travelled = 0.0f;
    do {
      const float advance = vemo::RandomFloat(0.25f, 1.0f);
      const float reach = vemo::RandomFloat(7.5f, 18.0f);
      const float turn = vemo::RandomFloat(-2.5f, -0.7f);
      base += direction * (advance * stride);
      travelled += advance * stride;
      swing = Rotate(swing, turn * sign);
      points.push_back(base + swing * reach);
      sign = -sign;
      // A segment is done once the point is near its end or has gone past
      // it (only the widened strides of a very long line go past by more
      // than the nearness).
    } while (Length(line[i] - base) > 10.0f && travelled < segment &&
             ++strokes < kMaxScribbleStrokesPerSegment);
  }
  return points;
}

}  // namespace tazzle
