// The shape maker: turns a finished mouse path into a shape description. It
// runs the path analysis on a working copy of the path, gives boxes and
// circles the stroke's coarse outline as their points, and checks an upright
// box against the detailed stroke: every point must lie within 20 pixels of
// the box's outline and each corner within 10 pixels of some point, else the
// stroke becomes a polygon at its centroid (a missed corner logs "Trogdor
// strikes again!"). Keeps no state; the mouse path is not changed.
#pragma once

#include "tazzle_full/drawing/cshapedescription.h"

namespace tazzle {

class CMousePath;

class CShapeMaker {
 public:
  CShapeDescription CreateShapeFromMousePath(const CMousePath& path) const;
};

// The same through a maker on the stack.
CShapeDescription CreateShapeFromMousePath(const CMousePath& path);

}  // namespace tazzle
