/*
 * Classifies a finished stroke and then settles which points describe it. The analysis works on
 * its own CAnalysedPath; a result that comes back without points gets the path's simplified
 * points, taken relative to its centre. An unrotated box is then projected to the screen and
 * measured against the detailed points. A misfit is rebuilt as a polygon from the analysed points
 * and their centroid.
 */
#include "tazzle_full/drawing/cshapemaker.h"

#include <ostream>
#include <vector>

#include "tazzle_full/drawing/canalysedpath.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cpathanalysis.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

using Vec = vemo::CVector2<float>;

float DistanceSquared(const Vec& a, const Vec& b) {
  const Vec d = a - b;
  return d.x * d.x + d.y * d.y;
}

// Squared pixels: farther than this from the outline rejects the box, and a
// corner with no stroke point nearer than the second rejects it too.
constexpr float kOutlineReach = 400.0f;
constexpr float kCornerReach = 100.0f;

// Whether the detailed stroke fits the upright box `d`.
bool StrokeFitsUprightBox(const CShapeDescription& d, const std::vector<Vec>& points) {
  const CCamera* camera = CCamera::GetSingletonPtr();
  const float hw = d.Width / 2.0f;
  const float hh = d.Height / 2.0f;
  const Vec corners[4] = {
      camera->WorldToScreen(Vec(d.Center.x - hw, d.Center.y - hh)),
      camera->WorldToScreen(Vec(d.Center.x + hw, d.Center.y - hh)),
      camera->WorldToScreen(Vec(d.Center.x + hw, d.Center.y + hh)),
      camera->WorldToScreen(Vec(d.Center.x - hw, d.Center.y + hh)),
  };
  // Starts just above kCornerReach (101 against 100), so a corner that no point comes near, or a
  // stroke with no points, fails the last test.
  float nearest[4] = {101.0f, 101.0f, 101.0f, 101.0f};
  for (const Vec& p : points) {
    float smallest = 0.0f;
    for (int edge = 0; edge < 4; ++edge) {
      const float e2 = SquaredDistanceToSegment(corners[edge], corners[(edge + 1) % 4], p);
      if (edge == 0 || e2 < smallest) smallest = e2;
      // A squared distance cannot go below 0, so the remaining edges need no look.
      if (e2 == 0.0f) break;
    }
    if (smallest > kOutlineReach) return false;
    for (int c = 0; c < 4; ++c) {
      const float c2 = DistanceSquared(p, corners[c]);
      if (c2 < nearest[c]) nearest[c] = c2;
    }
  }
  for (float corner : nearest) {
    if (corner > kCornerReach) {
      *vemo::CLog::GetSingletonPtr() << "Trogdor strikes again!" << std::endl;
      return false;
    }
  }
  return true;
}

}  // namespace

CShapeDescription CShapeMaker::CreateShapeFromMousePath(const CMousePath& path) const {
  CAnalysedPath analysed(path);
  CShapeDescription d = AnalyzeMousePath(analysed);

  if (d.Points.empty()) {
    // SetPoints takes pixel offsets, so the world centre goes back to the screen before it is
    // subtracted from the path's points.
    const Vec centre = CCamera::GetSingletonPtr()->WorldToScreen(d.Center);
    std::vector<Vec> offsets;
    offsets.reserve(path.SimplifiedPathPoints.size());
    for (const Vec& p : path.SimplifiedPathPoints) offsets.push_back(p - centre);
    d.SetPoints(offsets);
  }

  // The fit test builds its corners without rotation, so only an upright box may reach it. The
  // negated comparison also sends a NaN angle out here.
  if (d.Type != CShapeDescription::kBox || !(d.Angle == 0.0f)) return d;
  if (StrokeFitsUprightBox(d, path.PathPoints)) return d;

  // Fewer than three points span no polygon, so a default description is returned.
  if (path.PathPoints.size() < 3) return CShapeDescription();
  CShapeDescription polygon;
  polygon.Type = CShapeDescription::kPolygon;
  polygon.SetCentreFromScreen(analysed.Centroid);
  std::vector<Vec> offsets;
  offsets.reserve(analysed.SimplifiedPathPoints.size());
  for (const Vec& p : analysed.SimplifiedPathPoints) offsets.push_back(p - analysed.Centroid);
  polygon.SetPoints(offsets);
  return polygon;
}

CShapeDescription CreateShapeFromMousePath(const CMousePath& path) {
  return CShapeMaker().CreateShapeFromMousePath(path);
}

}  // namespace tazzle
