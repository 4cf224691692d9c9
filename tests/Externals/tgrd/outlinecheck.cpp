/*
 * Makes random closed outlines and judges triangulations of them without relying on the
 * triangulator's own geometry. CheckResult first tests the indices and the winding of the stored
 * triangles, then reduces the outline to a ring of distinct points. If that ring is simple, the
 * triangle count and the covered area must match it as well. The geometry runs in double on the
 * float coordinates, and points are compared exactly, with no tolerance.
 */
#include "outlinecheck.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tgrd_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Twice the signed area of the triangle a, b, c: positive when it runs counter-clockwise with y
// up, zero when the points are collinear. (0,0), (1,0), (0,1) gives 1.
double Orient(const Pt& a, const Pt& b, const Pt& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Tests only the bounding box, so it is right just for a p already known to be collinear with a
// and b. For the segment (0,0)-(2,2) it would accept (2,0); the caller checks for a zero Orient
// first.
bool OnSegment(const Pt& a, const Pt& b, const Pt& p) {
  return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y &&
         p.y <= std::max(a.y, b.y);
}

// Closed segments a-b and c-d share a point.
bool SegmentsMeet(const Pt& a, const Pt& b, const Pt& c, const Pt& d) {
  const double o1 = Orient(a, b, c), o2 = Orient(a, b, d);
  const double o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) {
    return true;
  }
  // Touching and overlapping cases. A zero orientation puts an end on the other segment's line,
  // and the box test then tells whether it lies within the segment.
  return (o1 == 0 && OnSegment(a, b, c)) || (o2 == 0 && OnSegment(a, b, d)) ||
         (o3 == 0 && OnSegment(c, d, a)) || (o4 == 0 && OnSegment(c, d, b));
}

void SetPoint(CTriangulationPolygon& polygon, int i, double x, double y) {
  polygon.points[i].x = static_cast<float>(x);
  polygon.points[i].y = static_cast<float>(y);
}

// Sorting makes the points go round the centre once, counter-clockwise. The angles are
// independent, so a gap may exceed half a turn and leave the centre outside the outline.
std::vector<double> SortedAngles(int n, std::mt19937& random) {
  std::uniform_real_distribution<double> angle(0.0, 2.0 * kPi);
  std::vector<double> angles(n);
  for (double& a : angles) a = angle(random);
  std::sort(angles.begin(), angles.end());
  return angles;
}

}  // namespace

std::vector<Pt> DistinctRing(const CTriangulationPolygon& polygon) {
  std::vector<Pt> ring;
  // A negative count would turn into a huge size_t here, so it is replaced by zero.
  ring.reserve(polygon.count > 0 ? polygon.count : 0);
  for (int i = 0; i + 1 < polygon.count; ++i) {
    const Pt p{polygon.points[i].x, polygon.points[i].y};
    if (!ring.empty() && ring.back().x == p.x && ring.back().y == p.y) continue;
    ring.push_back(p);
  }
  // The closing point is already left out, but points before it may also repeat the start: A, B,
  // C, A, A leaves A, B, C, A after the loop, and the last A goes here. One point is kept even if
  // all are equal.
  while (ring.size() > 1 && ring.back().x == ring.front().x && ring.back().y == ring.front().y) {
    ring.pop_back();
  }
  return ring;
}

bool IsSimple(const std::vector<Pt>& ring) {
  const size_t n = ring.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i) {
    for (size_t j = i + 1; j < n; ++j) {
      if (ring[i].x == ring[j].x && ring[i].y == ring[j].y) return false;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    const Pt& a = ring[i];
    const Pt& b = ring[(i + 1) % n];
    for (size_t j = i + 1; j < n; ++j) {
      const Pt& c = ring[j];
      const Pt& d = ring[(j + 1) % n];
      // Edge i runs from point i to point i + 1. Its neighbours are the next edge and, for edge 0,
      // the last one, which ends at point 0. In a ring of three, all pairs are neighbours.
      const bool adjacent = j == i + 1 || (i == 0 && j == n - 1);
      if (!adjacent) {
        if (SegmentsMeet(a, b, c, d)) return false;
        continue;
      }
      // Neighbours share one end; they must not run back along each other.
      const Pt& shared = j == i + 1 ? b : a;
      const Pt& p = j == i + 1 ? a : b;
      const Pt& q = j == i + 1 ? d : c;
      // Zero orientation alone would also reject an edge that continues straight on. From (0,0),
      // the far ends (2,0) and (1,0) give a dot product of 2 and fold back, while (2,0) and (-1,0)
      // give -2 and are accepted.
      if (Orient(shared, p, q) == 0 &&
          (p.x - shared.x) * (q.x - shared.x) + (p.y - shared.y) * (q.y - shared.y) > 0) {
        return false;
      }
    }
  }
  return RingArea(ring) != 0.0;
}

// The shoelace sum, signed: positive for a counter-clockwise ring. The unit square from (0,0) adds
// 0, 1, 1 and 0, so its area is 1. An empty ring gives 0.
double RingArea(const std::vector<Pt>& ring) {
  double twice = 0.0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const Pt& a = ring[i];
    const Pt& b = ring[(i + 1) % ring.size()];
    twice += a.x * b.y - a.y * b.x;
  }
  return twice / 2.0;
}

// Widens to double before subtracting, so the differences are not rounded to float. The indices
// must already be in range.
double TriangleDoubleArea(const CTriangulationPolygon& polygon, const CTriangulationTriangle& t) {
  const CTriangulationPoint& a = polygon.points[t[0]];
  const CTriangulationPoint& b = polygon.points[t[1]];
  const CTriangulationPoint& c = polygon.points[t[2]];
  return (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
}

CTriangulationPolygon MakeOutline(OutlineKind kind, int points, std::mt19937& random) {
  CTriangulationPolygon polygon;
  const int n = points - 1;  // without the closing point
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // The scale and the centre are drawn for every kind, including those that do not use them.
  // Moving or dropping a draw changes all later outlines made from the same generator.
  const double scale = 10.0 + 490.0 * unit(random);
  const double cx = 800.0 * unit(random) - 400.0;
  const double cy = 600.0 * unit(random) - 300.0;
  switch (kind) {
    case OutlineKind::Convex: {
      const std::vector<double> angles = SortedAngles(n, random);
      for (int i = 0; i < n; ++i) {
        SetPoint(polygon, i, cx + scale * std::cos(angles[i]), cy + scale * std::sin(angles[i]));
      }
      break;
    }
    case OutlineKind::Star:
    case OutlineKind::Grid: {
      const std::vector<double> angles = SortedAngles(n, random);
      for (int i = 0; i < n; ++i) {
        const double r = scale * (0.15 + 0.85 * unit(random));
        double x = cx + r * std::cos(angles[i]);
        double y = cy + r * std::sin(angles[i]);
        // Whole pixels, as the game's strokes are: collinear and equal points.
        if (kind == OutlineKind::Grid) {
          x = std::round(x / 8.0);
          y = std::round(y / 8.0);
        }
        SetPoint(polygon, i, x, y);
      }
      break;
    }
    case OutlineKind::Random: {
      for (int i = 0; i < n; ++i) {
        SetPoint(polygon, i, cx + scale * unit(random), cy + scale * unit(random));
      }
      break;
    }
    case OutlineKind::Repeated: {
      const std::vector<double> angles = SortedAngles(n, random);
      for (int i = 0; i < n; ++i) {
        SetPoint(polygon, i, cx + scale * std::cos(angles[i]), cy + scale * std::sin(angles[i]));
        if (i > 0 && unit(random) < 0.3) {
          // Repeat the point before, or come back to any earlier one.
          const int j = unit(random) < 0.7 ? i - 1 : static_cast<int>(unit(random) * i);
          polygon.points[i] = polygon.points[j];
        }
      }
      break;
    }
    case OutlineKind::Collinear: {
      // Points along the sides of a rectangle, some on a diagonal line across.
      const int w = 2 + static_cast<int>(unit(random) * 20);
      const int h = 2 + static_cast<int>(unit(random) * 20);
      const double perimeter = 2.0 * (w + h);
      const bool onLine = unit(random) < 0.2;
      for (int i = 0; i < n; ++i) {
        // A whole distance along the outline. With w = 5, h = 3 and n = 8 the perimeter is 16: i =
        // 3 gives t = 6 and the point (5,1), i = 5 gives t = 10 and (3,3), i = 7 gives t = 14 and
        // (0,2). When n exceeds the perimeter, points repeat.
        double t = std::floor(perimeter * i / n);
        double x = 0, y = 0;
        if (onLine) {
          // All points fall on one line, so the outline has no area and cannot be simple.
          x = y = t;
        } else if (t < w) {
          x = t;
        } else if (t < w + h) {
          x = w;
          y = t - w;
        } else if (t < 2 * w + h) {
          x = w - (t - w - h);
          y = h;
        } else {
          y = h - (t - 2 * w - h);
        }
        SetPoint(polygon, i, x, y);
      }
      break;
    }
    case OutlineKind::BackAndForth: {
      const int half = (n + 1) / 2;
      for (int i = 0; i < half; ++i) {
        SetPoint(polygon, i, cx + scale * unit(random), cy + scale * unit(random));
      }
      for (int i = half; i < n; ++i) polygon.points[i] = polygon.points[n - i];
      break;
    }
  }
  polygon.points[n] = polygon.points[0];
  polygon.count = points;
  return polygon;
}

std::string CheckResult(const CTriangulationPolygon& polygon, const CTriangulationResult& result,
                        bool* simple) {
  // Built up only when something is wrong: most results have nothing to say,
  // and a stream per outline is a cost the property tests pay thousands of times.
  std::string problems;
  if (result.count < 0) problems += "negative count " + std::to_string(result.count) + "; ";
  const int stored = std::min(result.count, CTriangulationResult::kMaxTriangles);
  double covered = 0.0;
  for (int i = 0; i < stored; ++i) {
    const CTriangulationTriangle& t = result.triangles[i];
    const std::string which = "triangle " + std::to_string(i);
    bool inRange = true;
    for (int k = 0; k < 3; ++k) {
      const int index = t[k];
      // The closing point is not a valid corner: with a count of 5 the valid indices are 0 to 3.
      if (index < 0 || index > polygon.count - 2) {
        problems += which + " index " + std::to_string(index) + " out of range; ";
        inRange = false;
        continue;
      }
      // Looks for an earlier point at the same position; if there is one, the triangle should have
      // named that one.
      for (int j = 0; j < index; ++j) {
        if (polygon.points[j].x == polygon.points[index].x &&
            polygon.points[j].y == polygon.points[index].y) {
          problems +=
              which + " uses index " + std::to_string(index) + " for point " + std::to_string(j) + "; ";
          break;
        }
      }
    }
    // An index out of range must not reach the area computation, which reads the points without
    // checking.
    if (!inRange) continue;
    const double area = TriangleDoubleArea(polygon, t);
    // Written as a negation so that a NaN area is reported too.
    if (!(area > 0.0)) problems += which + " not counter-clockwise; ";
    covered += area / 2.0;
  }
  const std::vector<Pt> ring = DistinctRing(polygon);
  const bool isSimple = IsSimple(ring);
  if (simple != nullptr) *simple = isSimple;
  if (isSimple) {
    const int expected = static_cast<int>(ring.size()) - 2;
    if (result.count != expected) {
      problems += "simple outline of " + std::to_string(ring.size()) + " points gave " +
                  std::to_string(result.count) + " triangles; ";
    } else {
      // The outline may run clockwise and have a negative area, while the triangles are counted as
      // counter-clockwise, so the magnitudes are compared. The tolerance is relative to the area
      // of the outline.
      const double area = std::fabs(RingArea(ring));
      if (std::fabs(covered - area) > 1e-6 * area) {
        std::ostringstream text;
        text << "triangles cover " << covered << " of area " << area << "; ";
        problems += text.str();
      }
    }
  }
  return problems;
}

}  // namespace tgrd_test
