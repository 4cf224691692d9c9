// IsPolygonCCW: the winding of a point list, as the body makers and the
// graphics bridge need it to turn outlines the same way. True when the signed
// area (the shoelace sum over the edges, the closing edge included) is
// positive; fewer than three points, or a degenerate list, give false.
#pragma once

#include <vector>

#include "vemo/utils/math/vector2.h"

namespace tazzle {

bool IsPolygonCCW(const std::vector<vemo::CVector2<float>>& points);

}  // namespace tazzle
