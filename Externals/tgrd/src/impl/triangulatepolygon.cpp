#include <cmath>

#include "impl/triangulationdata.h"
#include "tgrd.h"

void CTriangulationPolygon::Clear() {
  for (CTriangulationPoint& p : points) p = CTriangulationPoint();
  count = 0;
}

CTriangulationResult TriangulatePolygon(const CTriangulationPolygon& polygon) {
  CTriangulationResult result;
  const int count = polygon.count;
  if (count <= 0 || count > CTriangulationPolygon::kMaxPoints) return result;
  CTriangulationData data;
  data.loopSizes.push_back(count);
  data.points.reserve(count);
  for (int i = 0; i < count; ++i) {
    const CTriangulationPoint& p = polygon.points[i];
    // A point at infinity or NaN would break the ordering of the point map.
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return result;
    data.points.push_back(TGrdPoint{p.x, p.y});
  }

  TriangulateLoops(data);

  result.count = static_cast<int>(data.triangles.size());
  for (size_t i = 0; i < data.triangles.size() && i < CTriangulationResult::kMaxTriangles; ++i) {
    for (int k = 0; k < 3; ++k) {
      const int index = data.triangles[i][k];
      result.triangles[i][k] = index == count - 1 ? 0 : index;
    }
  }
  return result;
}
