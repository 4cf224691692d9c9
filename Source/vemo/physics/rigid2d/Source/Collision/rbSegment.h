// rbSegment: a line segment, and the ray-style test of where a moving point
// (another segment, from its p1 towards its p2) first crosses it. The free
// shape records rbCircleGeom and rbPolyGeom answer the same question
// (rbGeoms.h). Each test writes the fraction along the moving segment and the
// surface normal only when it reports a hit.
#pragma once

#include "Common/rbMath.h"

struct rbSegment {
  // A hit from the front (the side the right-hand normal of p1->p2 points
  // to), between the ends, within maxLambda of the moving segment's length.
  bool TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment, float maxLambda) const;

  rbVec2 p1;
  rbVec2 p2;
};
