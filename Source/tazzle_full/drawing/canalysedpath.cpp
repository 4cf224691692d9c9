/*
 * Copies a mouse path's point lists, extreme points and bounds by value, so that reordering the
 * copy leaves the source path untouched.
 */
#include "tazzle_full/drawing/canalysedpath.h"

#include "tazzle_full/drawing/cmousepath.h"

namespace tazzle {

CAnalysedPath::CAnalysedPath(const CMousePath& path)
    : PathPoints(path.PathPoints),
      SimplifiedPathPoints(path.SimplifiedPathPoints),
      PLeft(path.PLeft),
      PRight(path.PRight),
      PTop(path.PTop),
      PBottom(path.PBottom),
      RectMin(path.RectMin),
      RectMax(path.RectMax),
      Centroid(0.0f, 0.0f) {}

}  // namespace tazzle
