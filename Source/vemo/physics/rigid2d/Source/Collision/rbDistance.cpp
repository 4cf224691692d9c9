// GJK distance between two convex cores, over their support functions, and the
// closed-form distances of the free records.
#include "Collision/Shapes/rbShape.h"
#include "Collision/rbCollision.h"
#include "Collision/rbGeoms.h"

namespace {

// Caps the Gjk loop; on reaching it, Gjk returns the last distance it computed.
const int32_t kMaxIterations = 20;

// The simplex: support points on each shape and their differences.
struct Simplex {
  // The three arrays run in parallel: points[i] is p2s[i] - p1s[i], so a point must be moved in
  // all of them together. Slots stay packed from 0, and a newly added point takes the last used
  // slot, which ProcessTwo and ProcessThree rely on.
  rbVec2 p1s[3];
  rbVec2 p2s[3];
  rbVec2 points[3];
};

// True when w nearly repeats a simplex point. The allowance grows with the coordinate: 100 *
// rb_epsilon near zero, 1000 * rb_epsilon at a coordinate of 9.
bool InPoints(const rbVec2& w, const rbVec2* points, int32_t pointCount) {
  const float tolerance = 100.0f * rb_epsilon;
  for (int32_t i = 0; i < pointCount; ++i) {
    rbVec2 d = rbAbs(w - points[i]);
    rbVec2 m = rbMax(rbAbs(w), rbAbs(points[i]));
    if (d.x < tolerance * (m.x + 1.0f) && d.y < tolerance * (m.y + 1.0f)) return true;
  }
  return false;
}

// Reduces the segment a = points[0], b = points[1] to the part nearest the origin and returns how
// many points remain. With a = (3, 1) and b = (-1, 1), lambda is 1 along a length of 4, so the
// fraction is 0.25 and the nearest point is (0, 1). Overshooting a needs no test: a was the
// previous nearest point and b was accepted for lying closer to the origin along it.
int32_t ProcessTwo(rbVec2* x1, rbVec2* x2, Simplex* s) {
  rbVec2* p1s = s->p1s;
  rbVec2* p2s = s->p2s;
  rbVec2* points = s->points;

  // The origin relative to the newer point b, along the edge towards a.
  rbVec2 r = -points[1];
  rbVec2 d = points[0] - points[1];
  float length = d.Normalize();
  float lambda = rbDot(r, d);
  // The origin lies behind b, or the two points coincide: b alone is kept and moved to slot 0.
  if (lambda <= 0.0f || length < rb_epsilon) {
    *x1 = p1s[1];
    *x2 = p2s[1];
    p1s[0] = p1s[1];
    p2s[0] = p2s[1];
    points[0] = points[1];
    return 1;
  }

  // d has unit length, so lambda was a length so far; from here on it is the fraction from b to a.
  lambda /= length;
  *x1 = p1s[1] + lambda * (p1s[0] - p1s[1]);
  *x2 = p2s[1] + lambda * (p2s[0] - p2s[1]);
  return 2;
}

// Finds which part of the triangle a, b, c is nearest the origin. Just the regions of the newest
// point c and of the edges bc and ac are tested, because the previous nearest point lay inside ab
// and c was accepted on the origin's side of that edge.
int32_t ProcessThree(rbVec2* x1, rbVec2* x2, Simplex* s) {
  rbVec2* p1s = s->p1s;
  rbVec2* p2s = s->p2s;
  rbVec2* points = s->points;

  rbVec2 a = points[0];
  rbVec2 b = points[1];
  rbVec2 c = points[2];

  rbVec2 ab = b - a;
  rbVec2 ac = c - a;
  rbVec2 bc = c - b;

  // tn and td split the projection of the origin on ac, un and ud the one on bc. With b = (-1, 1)
  // and c = (3, 1), un is 4 and ud is 12, so the nearest point is 4 / 16 = 0.25 of the way from b
  // to c.
  float tn = -rbDot(a, ac);
  float td = rbDot(c, ac);
  float un = -rbDot(b, bc);
  float ud = rbDot(c, bc);

  // Multiplying by n makes the signs independent of the triangle's winding; a negative va, vb or
  // vc puts the origin beyond the edge opposite that corner.
  float n = rbCross(ab, ac);
  float vc = n * rbCross(a, b);
  float va = n * rbCross(b, c);
  float vb = n * rbCross(c, a);

  if (td <= 0.0f && ud <= 0.0f) {
    *x1 = p1s[2];
    *x2 = p2s[2];
    p1s[0] = p1s[2];
    p2s[0] = p2s[2];
    points[0] = points[2];
    return 1;
  }

  if (va <= 0.0f && un >= 0.0f && ud >= 0.0f) {
    float lambda = un / (un + ud);
    *x1 = p1s[1] + lambda * (p1s[2] - p1s[1]);
    *x2 = p2s[1] + lambda * (p2s[2] - p2s[1]);
    // c overwrites a, so b and c fill slots 0 and 1 and the next support point can go to slot 2.
    p1s[0] = p1s[2];
    p2s[0] = p2s[2];
    points[0] = points[2];
    return 2;
  }

  if (vb <= 0.0f && tn >= 0.0f && td >= 0.0f) {
    float lambda = tn / (tn + td);
    *x1 = p1s[0] + lambda * (p1s[2] - p1s[0]);
    *x2 = p2s[0] + lambda * (p2s[2] - p2s[0]);
    p1s[1] = p1s[2];
    p2s[1] = p2s[2];
    points[1] = points[2];
    return 2;
  }

  // The origin is inside: the three values become barycentric weights that sum to 1, and x1 and x2
  // meet at a common point.
  float denom = 1.0f / (va + vb + vc);
  float u = va * denom;
  float v = vb * denom;
  float w = 1.0f - u - v;
  *x1 = u * p1s[0] + v * p1s[1] + w * p1s[2];
  *x2 = u * p2s[0] + v * p2s[1] + w * p2s[2];
  return 3;
}

// Walks towards the point of shape 2 minus shape 1 that is nearest the origin; its length is the
// distance. The start points give the first search direction and do not enter the simplex.
template <class Support1, class Support2>
float Gjk(rbVec2* x1, rbVec2* x2, const rbVec2& start1, const rbVec2& start2,
          const Support1& support1, const Support2& support2) {
  Simplex simplex;
  int32_t pointCount = 0;

  *x1 = start1;
  *x2 = start2;

  float vSqr = 0.0f;
  for (int32_t iter = 0; iter < kMaxIterations; ++iter) {
    rbVec2 v = *x2 - *x1;
    // Shape 1 is searched towards shape 2 and shape 2 back towards shape 1, so w is the difference
    // point that lies least far along v.
    rbVec2 w1 = support1(v);
    rbVec2 w2 = support2(-v);

    vSqr = rbDot(v, v);
    rbVec2 w = w2 - w1;
    float vw = rbDot(v, w);
    // v . w / |v| is a lower bound of the distance, so stopping here leaves |v| within about 1% of
    // the true value. A repeated support point means no further progress, and adding it would
    // degenerate the simplex.
    if (vSqr - vw <= 0.01f * vSqr || InPoints(w, simplex.points, pointCount)) {
      if (pointCount == 0) {
        *x1 = w1;
        *x2 = w2;
      }
      return rbSqrt(vSqr);
    }

    switch (pointCount) {
      case 0:
        simplex.p1s[0] = w1;
        simplex.p2s[0] = w2;
        simplex.points[0] = w;
        *x1 = w1;
        *x2 = w2;
        pointCount = 1;
        break;
      case 1:
        simplex.p1s[1] = w1;
        simplex.p2s[1] = w2;
        simplex.points[1] = w;
        pointCount = ProcessTwo(x1, x2, &simplex);
        break;
      default:
        simplex.p1s[2] = w1;
        simplex.p2s[2] = w2;
        simplex.points[2] = w;
        pointCount = ProcessThree(x1, x2, &simplex);
        break;
    }

    // The origin is inside the simplex: the cores overlap.
    if (pointCount == 3) return 0.0f;

    float maxSqr = -FLT_MAX;
    for (int32_t i = 0; i < pointCount; ++i)
      maxSqr = rbMax(maxSqr, rbDot(simplex.points[i], simplex.points[i]));

    // v is tiny next to the simplex points, so rounding would govern further steps; the length is
    // taken afresh from the updated closest points.
    if (vSqr <= 100.0f * rb_epsilon * maxSqr) {
      v = *x2 - *x1;
      vSqr = rbDot(v, v);
      return rbSqrt(vSqr);
    }
  }

  return rbSqrt(vSqr);
}

}  // namespace

float rbDistance(rbVec2* x1, rbVec2* x2, const rbShape* shape1, const rbShape* shape2) {
  return Gjk(
      x1, x2, shape1->m_position, shape2->m_position,
      [shape1](const rbVec2& d) { return shape1->Support(d); },
      [shape2](const rbVec2& d) { return shape2->Support(d); });
}

float rbDistancePolyGeomAndPoint(rbVec2* x1, rbVec2* x2, const rbPolyGeom* poly,
                                 const rbVec2& point) {
  // The record's vertices are not centred, so the start point is the centroid brought into world
  // space; the point's support ignores the direction.
  return Gjk(
      x1, x2, poly->position + rbMul(poly->R, poly->centroid), point,
      [poly](const rbVec2& d) { return poly->Support(d); },
      [&point](const rbVec2&) { return point; });
}

float rbDistancePolyGeomAndCircleGeom(rbVec2* x1, rbVec2* x2, const rbPolyGeom* poly,
                                      const rbCircleGeom* circle) {
  float dist = rbDistancePolyGeomAndPoint(x1, x2, poly, rbVec2(circle->x, circle->y));
  // The polygon is measured against the centre and the radius taken off afterwards: a distance of
  // 5 with radius 2 gives 3, and x2 moves 2 back towards the polygon. Otherwise both points become
  // the polygon's.
  if (dist > circle->radius) {
    rbVec2 d = *x2 - *x1;
    d.Normalize();
    *x2 -= circle->radius * d;
    return dist - circle->radius;
  }
  *x2 = *x1;
  return 0.0f;
}

float rbDistanceCircleGeoms(rbVec2* x1, rbVec2* x2, const rbCircleGeom* circle1,
                            const rbCircleGeom* circle2) {
  rbVec2 center1(circle1->x, circle1->y);
  rbVec2 center2(circle2->x, circle2->y);
  rbVec2 d = center2 - center1;
  float dSqr = rbDot(d, d);
  float rSum = circle1->radius + circle2->radius;
  // Centres (0, 0) and (10, 0) with radii 2 and 3 give 100 > 25, closest points (2, 0) and (7, 0),
  // and distance 5.
  if (dSqr > rSum * rSum) {
    float dist = d.Normalize();
    *x1 = center1 + circle1->radius * d;
    *x2 = center2 - circle2->radius * d;
    return dist - rSum;
  }
  // Touching or overlapping circles share one point on circle 1's rim. Nearly coincident centres
  // give no direction to normalize, so the centre serves instead.
  if (dSqr > rb_epsilon * rb_epsilon) {
    d.Normalize();
    *x1 = center1 + circle1->radius * d;
    *x2 = *x1;
    return 0.0f;
  }
  *x1 = center1;
  *x2 = *x1;
  return 0.0f;
}
