// Point and segment tests against 2D shapes, used while the player draws: an
// outline may not cover a pin, bodies are tested against region polygons, the
// eraser's segment against a sprite's rectangle, and the shape recogniser
// intersects segments.
//
// The boundaries are deliberately one-sided and callers rely on them:
// rectangles hold their lower bounds but not their upper ones, the rotated
// rectangle's two axes have their closed ends on opposite sides, a circle
// holds its boundary, and segments touching at an end point intersect.
// Polygons are open rings of corners (the last is not a repeat of the first)
// and use the non-zero winding rule. Angles are in radians.
#pragma once

#include <vector>

#include "vemo/utils/math/vector2.h"

namespace vemo {

bool IsPointInsidePolygon(const CVector2<float>& point,
                          const std::vector<CVector2<float>>& polygon);

// `size` is the width and height; the rectangle is turned by `angle` about its
// centre.
bool IsPointInsideRotatedRect(const CVector2<float>& point, const CVector2<float>& centre,
                              const CVector2<float>& size, float angle);

bool IsPointInsideCircle(const CVector2<float>& point, const CVector2<float>& centre,
                         float diameter);

// lower.x <= x < upper.x and lower.y <= y < upper.y.
bool IsPointInsideRect(const CVector2<float>& point, const CVector2<float>& lower,
                       const CVector2<float>& upper);

bool LineIntersectsRect(const CVector2<float>& start, const CVector2<float>& end,
                        const CVector2<float>& lower, const CVector2<float>& upper);

// Parallel and collinear segments never intersect, even when they overlap.
// `intersection` is written only when the result is true.
bool LineIntersectsLine(const CVector2<float>& a1, const CVector2<float>& a2,
                        const CVector2<float>& b1, const CVector2<float>& b2,
                        CVector2<float>& intersection);

}  // namespace vemo
