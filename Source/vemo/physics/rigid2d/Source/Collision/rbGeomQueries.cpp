// The segment, point and box queries of the free shape records.
#include "Collision/rbGeoms.h"
#include "Collision/rbSegment.h"

// Solves |s + a * r| = radius for the smaller root, where the segment enters. For radius 1 at the
// origin and a segment from (-3, 0) to (1, 0), b is 8, c is -12, rr is 16 and sigma is 16, so a is
// 0.5 and the hit is at (-1, 0).
bool rbCircleGeom::TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment,
                               float maxLambda) const {
  rbVec2 s = segment.p1 - rbVec2(x, y);
  float b = rbDot(s, s) - radius * radius;
  if (b < 0.0f) return false;

  rbVec2 r = segment.p2 - segment.p1;
  float c = rbDot(s, r);
  float rr = rbDot(r, r);
  float sigma = c * c - rr * b;
  if (sigma < 0.0f || rr < rb_epsilon) return false;

  float a = -(c + rbSqrt(sigma)) / rr;
  if (a < 0.0f || a > maxLambda) return false;

  *lambda = a;
  *normal = s + a * r;
  normal->Normalize();
  return true;
}

// Clips the segment in the polygon's frame: entering edges raise lower, leaving edges cut upper,
// and the last edge to raise lower supplies the normal.
bool rbPolyGeom::TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment,
                             float maxLambda) const {
  rbVec2 p1 = rbMulT(R, segment.p1 - position);
  rbVec2 p2 = rbMulT(R, segment.p2 - position);
  rbVec2 d = p2 - p1;

  float lower = 0.0f;
  float upper = maxLambda;
  int32_t index = -1;

  for (int32_t i = 0; i < vertexCount; ++i) {
    // Inside the edge's half-plane where t * den <= num.
    float numerator = rbDot(normals[i], vertices[i] - p1);
    // The tests below multiply by the denominator instead of dividing; a negative one flips the
    // comparison, so numerator < lower * denominator means a later entry.
    float denominator = rbDot(normals[i], d);

    if (denominator == 0.0f) {
      // Parallel to the edge: outside it for good, or never limited by it.
      if (numerator < 0.0f) return false;
    } else if (denominator < 0.0f && numerator < lower * denominator) {
      lower = numerator / denominator;
      index = i;
    } else if (denominator > 0.0f && numerator < upper * denominator) {
      upper = numerator / denominator;
    }

    if (upper < lower) return false;
  }

  // No edge was entered after fraction 0, as when the segment starts inside, and that is no hit.
  if (index < 0) return false;

  *lambda = lower;
  *normal = rbMul(R, normals[index]);
  return true;
}

// A point exactly on an edge counts as inside.
bool rbPolyGeom::TestPoint(const rbVec2& p) const {
  rbVec2 pLocal = rbMulT(R, p - position);
  for (int32_t i = 0; i < vertexCount; ++i) {
    if (rbDot(normals[i], pLocal - vertices[i]) > 0.0f) return false;
  }
  return true;
}

void rbPolyGeom::ComputeAABB(rbAABB* aabb) const {
  rbVec2 lower(FLT_MAX, FLT_MAX);
  rbVec2 upper(-FLT_MAX, -FLT_MAX);
  for (int32_t i = 0; i < vertexCount; ++i) {
    rbVec2 v = rbMul(R, vertices[i]);
    lower = rbMin(lower, v);
    upper = rbMax(upper, v);
  }
  aabb->minVertex = lower + position;
  aabb->maxVertex = upper + position;
}
