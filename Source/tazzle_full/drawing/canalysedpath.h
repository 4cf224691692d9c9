// CAnalysedPath: the working copy of a finished mouse path that the shape
// maker hands to the path analysis. The analysis may reverse both point lists
// (to bring the stroke to one orientation) and writes the stroke's area
// centroid in scene pixels; the mouse path itself is never changed.
#pragma once

#include <vector>

#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CMousePath;

struct CAnalysedPath {
  CAnalysedPath() = default;
  // Copies everything but the start pin; Centroid starts at (0, 0).
  explicit CAnalysedPath(const CMousePath& path);

  std::vector<vemo::CVector2<float>> PathPoints;
  std::vector<vemo::CVector2<float>> SimplifiedPathPoints;
  vemo::CVector2<float> PLeft;
  vemo::CVector2<float> PRight;
  vemo::CVector2<float> PTop;
  vemo::CVector2<float> PBottom;
  vemo::CVector2<float> RectMin;
  vemo::CVector2<float> RectMax;
  vemo::CVector2<float> Centroid;
};

}  // namespace tazzle
