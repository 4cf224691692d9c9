/*
 * Finds which way a polygon turns from the sign of its summed edge products.
 */
#include "tazzle_full/utils/ispolygonccw.h"

#include <cstddef>

namespace tazzle {

bool IsPolygonCCW(const std::vector<vemo::CVector2<float>>& points) {
  if (points.size() < 3) return false;
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const vemo::CVector2<float>& a = points[i];
    const vemo::CVector2<float>& b = points[(i + 1) % points.size()];
    // The unit square (0,0), (1,0), (1,1), (0,1) sums to 2, twice its area.
    twiceArea += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
  }
  return twiceArea > 0.0;
}

}  // namespace tazzle
