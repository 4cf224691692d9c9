// The geometry helpers on points, segments and polygons from any bytes:
// point in polygon (non-zero winding), in rectangles and circles, and the
// segment tests. Each answer is checked against what must hold whatever the
// numbers: a found intersection lies on both segments, segments meet
// whichever order their ends come in, a square's inside agrees with the
// rectangle test, and non-finite input gives an answer without a report.
//
// Input: float coordinates, four bytes each, for two segments, a rectangle, a
// circle and then the corners of a polygon; the point tested is the first one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "../fuzzsupport.h"
#include "vemo/utils/math/geometry.h"

using fuzzsupport::Check;
using Point = vemo::CVector2<float>;

namespace {

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos + 4 > m_size; }
  // Raw floats when the first bit of the options says so, else -64 to 64 in
  // steps of 1/512: most inputs stay in the range where the checks can be
  // exact.
  float Number(bool raw) {
    uint8_t bytes[4] = {};
    for (uint8_t& b : bytes) b = m_pos < m_size ? m_data[m_pos++] : 0;
    if (raw) {
      float value;
      std::memcpy(&value, bytes, sizeof value);
      return value;
    }
    const int16_t steps = static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
    return steps / 512.0f;
  }
  Point At(bool raw) {
    const float x = Number(raw);
    return Point(x, Number(raw));
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};

bool Finite(const Point& p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

// Whether `p` lies on the segment a-b, within a tolerance fitted to the
// segment's size.
bool OnSegment(const Point& p, const Point& a, const Point& b) {
  const float scale = 1.0f + std::fabs(a.x) + std::fabs(a.y) + std::fabs(b.x) + std::fabs(b.y);
  const float tolerance = 1e-3f * scale;
  return p.x >= std::fmin(a.x, b.x) - tolerance && p.x <= std::fmax(a.x, b.x) + tolerance &&
         p.y >= std::fmin(a.y, b.y) - tolerance && p.y <= std::fmax(a.y, b.y) + tolerance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 || size > 1024) return 0;
  const bool raw = (data[0] & 1) != 0;
  Reader in(data + 1, size - 1);
  const Point a1 = in.At(raw), a2 = in.At(raw), b1 = in.At(raw), b2 = in.At(raw);
  const Point lower = in.At(raw), upper = in.At(raw);
  const float diameter = in.Number(raw), angle = in.Number(raw);
  std::vector<Point> polygon;
  while (!in.Empty() && polygon.size() < 64) polygon.push_back(in.At(raw));

  Point crossing(12345.0f, 12345.0f);
  const bool meet = vemo::LineIntersectsLine(a1, a2, b1, b2, crossing);
  const bool exact = Finite(a1) && Finite(a2) && Finite(b1) && Finite(b2) && !raw;
  if (meet && exact) {
    Check(Finite(crossing), "an intersection is finite");
    Check(OnSegment(crossing, a1, a2) && OnSegment(crossing, b1, b2),
          "an intersection lies on both segments");
  }
  if (!meet) Check(crossing.x == 12345.0f && crossing.y == 12345.0f, "written only when true");
  if (exact) {
    // The order of segments and ends may change the answer only where the
    // rounding of the formula decides: a touch at an end point.
    const Point orders[2][4] = {{b1, b2, a1, a2}, {a2, a1, b2, b1}};
    for (const auto& order : orders) {
      Point other(12345.0f, 12345.0f);
      const bool again = vemo::LineIntersectsLine(order[0], order[1], order[2], order[3], other);
      if (again == meet) continue;
      const Point found = meet ? crossing : other;
      bool nearAnEnd = false;
      for (const Point& end : {a1, a2, b1, b2}) {
        const float scale = 1.0f + std::fabs(end.x) + std::fabs(end.y);
        nearAnEnd = nearAnEnd || (std::fabs(found.x - end.x) <= 1e-2f * scale &&
                                  std::fabs(found.y - end.y) <= 1e-2f * scale);
      }
      // Nearly parallel segments: the crossing point of the formula runs far
      // with the rounding of the tiny denominator, so either answer stands.
      const float dax = a2.x - a1.x, day = a2.y - a1.y, dbx = b2.x - b1.x, dby = b2.y - b1.y;
      const double cross = static_cast<double>(dax) * dby - static_cast<double>(day) * dbx;
      const double lengths = std::hypot(static_cast<double>(dax), static_cast<double>(day)) *
                             std::hypot(static_cast<double>(dbx), static_cast<double>(dby));
      const bool nearlyParallel = std::fabs(cross) <= 1e-3 * lengths;
      Check(nearAnEnd || nearlyParallel,
            "the order of segments and ends matters only at a touching end");
    }
  }

  vemo::LineIntersectsRect(a1, a2, lower, upper);
  const bool inRect = vemo::IsPointInsideRect(a1, lower, upper);
  vemo::IsPointInsideCircle(a1, b1, diameter);
  vemo::IsPointInsideRotatedRect(a1, b1, b2, angle);

  const bool inPolygon = vemo::IsPointInsidePolygon(a1, polygon);
  bool finiteCorners = !raw;
  for (const Point& corner : polygon) finiteCorners = finiteCorners && Finite(corner);
  if (polygon.size() < 3 && finiteCorners && Finite(a1))
    Check(!inPolygon, "fewer than three corners hold nothing");
  // The rectangle as a polygon: its inside, away from its edges, agrees.
  if (exact && lower.x < upper.x && lower.y < upper.y) {
    const std::vector<Point> square = {lower, Point(upper.x, lower.y), upper,
                                       Point(lower.x, upper.y)};
    const float margin = 1e-3f;
    const bool clearOfEdges =
        std::fabs(a1.x - lower.x) > margin && std::fabs(a1.x - upper.x) > margin &&
        std::fabs(a1.y - lower.y) > margin && std::fabs(a1.y - upper.y) > margin;
    if (clearOfEdges)
      Check(vemo::IsPointInsidePolygon(a1, square) == inRect, "square and rectangle agree");
    // Wound the other way the non-zero rule gives the same answer.
    const std::vector<Point> reversed(square.rbegin(), square.rend());
    if (clearOfEdges) Check(vemo::IsPointInsidePolygon(a1, reversed) == inRect, "either winding");
  }
  return 0;
}
