/*
 * Solves for where two lines cross with both fractions still scaled by denom, so the range checks
 * need no division.
 */
#include "Collision/rbSegment.h"

bool rbSegment::TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment,
                            float maxLambda) const {
  const float slop = 100.0f * rb_epsilon;

  rbVec2 s = segment.p1;
  rbVec2 r = segment.p2 - s;
  rbVec2 d = p2 - p1;
  rbVec2 n = rbCross(d, 1.0f);

  // Parallel or from behind: no hit.
  float denom = -rbDot(r, n);
  if (denom <= slop) return false;

  rbVec2 b = s - p1;
  float a = rbDot(b, n);
  // With d = (2, 0), b = (1, -1), r = (0, 2), a is 2 and denom 4: lambda 0.5.
  if (a < 0.0f || a > maxLambda * denom) return false;

  float mu2 = r.y * b.x - r.x * b.y;
  if (mu2 < -slop * denom || mu2 > (1.0f + slop) * denom) return false;

  a /= denom;
  n.Normalize();
  *lambda = a;
  *normal = n;
  return true;
}
