/*
 * Keeps one set of running frame and quad counts for the whole program and measures how many
 * window pixels a quad covers. The counting calls and the getter share one static record, which
 * starts at zero and is not reset here. The area is worked out apart from the counts: a caller
 * passes it to CountQuad itself.
 */
#include "vemo/gfx/opengl/openglstatistics.h"

#include <cmath>
#include <vector>

namespace vemo {

namespace {

SOpenGLFrameStatistics& Statistics() {
  static SOpenGLFrameStatistics statistics;
  return statistics;
}

struct SPoint {
  double x;
  double y;
};

// The part of a convex polygon on the inner side of one edge of the window
// (Sutherland-Hodgman): `inside` tells the side, `cut` the crossing point.
template <typename Inside, typename Cut>
std::vector<SPoint> ClipEdge(const std::vector<SPoint>& polygon, Inside inside, Cut cut) {
  std::vector<SPoint> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SPoint& from = polygon[i];
    const SPoint& to = polygon[(i + 1) % polygon.size()];
    const bool fromIn = inside(from);
    const bool toIn = inside(to);
    // An edge that leaves adds its start and the crossing; one that enters adds the crossing
    // alone, as its end is added when the next edge starts there. So the outline keeps its order.
    if (fromIn) kept.push_back(from);
    if (fromIn != toIn) kept.push_back(cut(from, to));
  }
  return kept;
}

}  // namespace

namespace impl {

void COpenGLStatistics::CountFrame(bool unchanged) {
  ++Statistics().frames;
  if (unchanged) ++Statistics().unchangedFrames;
}

void COpenGLStatistics::CountQuad(bool blended, double blendedPixels) {
  SOpenGLFrameStatistics& statistics = Statistics();
  ++statistics.quads;
  // For an unblended quad `blendedPixels` is ignored.
  if (!blended) return;
  ++statistics.blendedQuads;
  statistics.blendedPixels += blendedPixels;
}

}  // namespace impl

const SOpenGLFrameStatistics& GetOpenGLFrameStatistics() {
  return Statistics();
}

// Scales the corners to window pixels, clips the outline to the viewport and takes the area. With
// 800x600 inside a 1600x1200 viewport, a quad from (-100, 0) to (100, 100) becomes x -200 to 200,
// is cut to 0 to 200, and gives 200 * 200 = 40000.
double QuadWindowPixels(const IOpenGLDriver::SVertex corners[4], int viewportWidth,
                        int viewportHeight, int internalWidth, int internalHeight) {
  if (viewportWidth <= 0 || viewportHeight <= 0 || internalWidth <= 0 || internalHeight <= 0)
    return 0.0;
  const double sx = static_cast<double>(viewportWidth) / internalWidth;
  const double sy = static_cast<double>(viewportHeight) / internalHeight;
  // The strip's corners walked round the outline: top-left, bottom-left,
  // bottom-right, top-right.
  std::vector<SPoint> polygon;
  for (int i : {0, 1, 3, 2}) polygon.push_back({corners[i].x * sx, corners[i].y * sy});
  const double right = viewportWidth;
  const double bottom = viewportHeight;
  auto cutAtX = [](double x) {
    return [x](const SPoint& a, const SPoint& b) {
      // The divisor is not zero: ClipEdge cuts only between points on different sides of the line.
      return SPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto cutAtY = [](double y) {
    return [y](const SPoint& a, const SPoint& b) {
      return SPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  polygon = ClipEdge(
      polygon, [](const SPoint& p) { return p.x >= 0.0; }, cutAtX(0.0));
  polygon = ClipEdge(
      polygon, [right](const SPoint& p) { return p.x <= right; }, cutAtX(right));
  polygon = ClipEdge(
      polygon, [](const SPoint& p) { return p.y >= 0.0; }, cutAtY(0.0));
  polygon = ClipEdge(
      polygon, [bottom](const SPoint& p) { return p.y <= bottom; }, cutAtY(bottom));
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SPoint& a = polygon[i];
    const SPoint& b = polygon[(i + 1) % polygon.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  // The shoelace sum is negative for one winding, so a mirrored quad needs the abs. A quad wholly
  // outside leaves no points and gives 0.
  return std::abs(twiceArea) * 0.5;
}

}  // namespace vemo
