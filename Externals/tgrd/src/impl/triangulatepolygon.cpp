#include <cmath>

#include "impl/tgrdstore.h"
#include "impl/triangulationdata.h"
#include "tgrd.h"

namespace {

// The driver's record of the calling thread, kept so that its vectors keep
// their storage from one run to the next.
CTriangulationData& KeptData() {
  thread_local CTriangulationData data;
  return data;
}

}  // namespace

void CTriangulationPolygon::Clear() {
  for (CTriangulationPoint& p : points) p = CTriangulationPoint();
  count = 0;
}

CTriangulationResult TriangulatePolygon(const CTriangulationPolygon& polygon) {
  CTriangulationResult result;
  const int count = polygon.count;
  if (count <= 0 || count > CTriangulationPolygon::kMaxPoints) return result;
  CTriangulationData& data = KeptData();
  data.points.clear();
  data.loopSizes.clear();
  data.triangles.clear();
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

void ReleaseTriangulationStorage() {
  CTriangulationData& data = KeptData();
  std::vector<TGrdPoint>().swap(data.points);
  std::vector<int>().swap(data.loopSizes);
  std::vector<std::array<int, 3>>().swap(data.triangles);
  tgrd_store::Release();
}
