// Circle against circle and polygon against circle, for shapes and for free
// records alike.
#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbCollision.h"
#include "Collision/rbGeoms.h"

namespace {

// The normal points from circle 1 to circle 2, and the contact lies on circle 2's rim. Centres
// (0,0) and (3,0) with radii of 2 give normal (1,0), separation -1 and position (1,0).
void CollideCircles(rbManifold* manifold, const rbVec2& center1, float r1, const rbVec2& center2,
                    float r2) {
  manifold->pointCount = 0;

  rbVec2 d = center2 - center1;
  float distSqr = rbDot(d, d);
  float radiusSum = r1 + r2;
  // Comparing squares saves the root for circles that are apart. Circles that just touch pass and
  // yield a contact of separation 0.
  if (distSqr > radiusSum * radiusSum) return;

  float separation;
  // Nearly coincident centres give no usable direction and would divide by almost zero, so a fixed
  // normal and the full overlap depth are used.
  if (distSqr < rb_epsilon) {
    separation = -radiusSum;
    manifold->normal.Set(0.0f, 1.0f);
  } else {
    float dist = rbSqrt(distSqr);
    separation = dist - radiusSum;
    manifold->normal.x = d.x / dist;
    manifold->normal.y = d.y / dist;
  }

  manifold->pointCount = 1;
  rbContactPoint* point = manifold->points;
  // Two circles have at most one contact, so a constant id is enough to match it from step to
  // step.
  point->id.key = 0;
  point->separation = separation;
  point->position = center2 - r2 * manifold->normal;
}

void SetFeatures(rbContactID* id, uint8_t incidentEdge, uint8_t incidentVertex) {
  id->features.referenceFace = rb_nullFeature;
  id->features.incidentEdge = incidentEdge;
  id->features.incidentVertex = incidentVertex;
  id->features.flip = 0;
}

void CollidePolyAndCircle(rbManifold* manifold, const rbMat22& R, const rbVec2& position,
                          const rbVec2* vertices, const rbVec2* normals, int32_t vertexCount,
                          const rbVec2& center, float radius) {
  manifold->pointCount = 0;

  // Working in the polygon's frame lets the vertices and normals be used as stored; only the
  // resulting normal is rotated back.
  rbVec2 p = rbMulT(R, center - position);

  float separation = -FLT_MAX;
  int32_t normalIndex = 0;
  for (int32_t i = 0; i < vertexCount; ++i) {
    float s = rbDot(normals[i], p - vertices[i]);
    // A face whose line is more than the radius away separates the two, so the remaining faces
    // need no test.
    if (s > radius) return;
    if (s > separation) {
      separation = s;
      normalIndex = i;
    }
  }

  if (separation < rb_epsilon) {
    // The centre lies inside: push out through the nearest face.
    manifold->pointCount = 1;
    manifold->normal = rbMul(R, normals[normalIndex]);
    rbContactPoint* point = manifold->points;
    // The same id as for a centre outside but facing this edge, so the contact keeps its identity
    // when the centre crosses the face.
    SetFeatures(&point->id, static_cast<uint8_t>(normalIndex), rb_nullFeature);
    point->position = center - radius * manifold->normal;
    point->separation = separation - radius;
    return;
  }

  int32_t vertIndex1 = normalIndex;
  int32_t vertIndex2 = vertIndex1 + 1 < vertexCount ? vertIndex1 + 1 : 0;
  rbVec2 e = vertices[vertIndex2] - vertices[vertIndex1];
  float length = e.Normalize();

  // Too short an edge has no reliable direction, so it is treated as a single vertex.
  if (length < rb_epsilon) {
    rbVec2 d = p - vertices[vertIndex1];
    float dist = d.Normalize();
    if (dist > radius) return;
    manifold->pointCount = 1;
    manifold->normal = rbMul(R, d);
    rbContactPoint* point = manifold->points;
    SetFeatures(&point->id, rb_nullFeature, static_cast<uint8_t>(vertIndex1));
    point->position = center - radius * manifold->normal;
    point->separation = dist - radius;
    return;
  }

  // As e has unit length, u is the distance along the edge: at or below 0 the first vertex is
  // nearest, at or beyond length the second.
  float u = rbDot(p - vertices[vertIndex1], e);
  rbContactID id;
  SetFeatures(&id, rb_nullFeature, rb_nullFeature);

  rbVec2 nearest;
  if (u <= 0.0f) {
    nearest = vertices[vertIndex1];
    id.features.incidentVertex = static_cast<uint8_t>(vertIndex1);
  } else if (u >= length) {
    nearest = vertices[vertIndex2];
    id.features.incidentVertex = static_cast<uint8_t>(vertIndex2);
  } else {
    nearest = vertices[vertIndex1] + u * e;
    id.features.incidentEdge = static_cast<uint8_t>(vertIndex1);
  }

  rbVec2 d = p - nearest;
  float dist = d.Normalize();
  // Needed for corners, where the face test alone is too generous: at (1.8,1.8) with radius 1, a
  // box of half width 1 has a face distance of 0.8 but a corner distance of about 1.13.
  if (dist > radius) return;
  // A centre on the boundary (closer to it than the epsilon, though the
  // face test put it outside) leaves d too short to give a direction: push
  // out through the face instead of along a near-zero normal.
  if (dist == 0.0f) d = normals[normalIndex];

  manifold->pointCount = 1;
  manifold->normal = rbMul(R, d);
  rbContactPoint* point = manifold->points;
  point->id = id;
  point->position = center - radius * manifold->normal;
  point->separation = dist - radius;
}

}  // namespace

void rbCollideCircle(rbManifold* manifold, const rbCircleShape* circle1,
                     const rbCircleShape* circle2) {
  CollideCircles(manifold, circle1->m_position, circle1->m_radius, circle2->m_position,
                 circle2->m_radius);
}

void rbCollideCircleGeoms(rbManifold* manifold, const rbCircleGeom* circle1,
                          const rbCircleGeom* circle2) {
  CollideCircles(manifold, rbVec2(circle1->x, circle1->y), circle1->radius,
                 rbVec2(circle2->x, circle2->y), circle2->radius);
}

void rbCollidePolyAndCircle(rbManifold* manifold, const rbPolyShape* poly,
                            const rbCircleShape* circle) {
  CollidePolyAndCircle(manifold, poly->m_R, poly->m_position, poly->m_vertices, poly->m_normals,
                       poly->m_vertexCount, circle->m_position, circle->m_radius);
}

void rbCollidePolyGeomAndCircleGeom(rbManifold* manifold, const rbPolyGeom* poly,
                                    const rbCircleGeom* circle) {
  CollidePolyAndCircle(manifold, poly->R, poly->position, poly->vertices, poly->normals,
                       poly->vertexCount, rbVec2(circle->x, circle->y), circle->radius);
}
