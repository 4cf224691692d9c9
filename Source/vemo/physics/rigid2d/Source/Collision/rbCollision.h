// The narrow phase: contact manifolds of touching shapes, and the GJK distance
// between two shapes' cores.
//
// Each collision function first empties the manifold and fills it only when
// the shapes touch: at most two points with a common normal that points from
// the first shape of the call towards the second. Every point carries a
// feature id that stays the same while the same features touch, so that the
// contact solver can carry its impulses over from step to step. The collision
// functions never write the points' impulses. rbDistance measures between the
// cores (rb_coreMargin inside the shapes), so shapes that overlap by less than
// the margins are still apart.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"
#include "Common/rbSettings.h"

class rbShape;
class rbCircleShape;
class rbPolyShape;
struct rbCircleGeom;
class rbPolyGeom;

// Four one-byte features, or all of them at once as `key`.
union rbContactID {
  struct Features {
    uint8_t referenceFace;
    uint8_t incidentEdge;
    uint8_t incidentVertex;
    uint8_t flip;
  } features;
  uint32_t key;
};

struct rbContactPoint {
  rbVec2 position;   // world
  float separation;  // negative when penetrating
  float normalImpulse;
  float tangentImpulse;
  rbContactID id;
};

struct rbManifold {
  rbContactPoint points[rb_maxManifoldPoints];
  rbVec2 normal;
  int32_t pointCount;
};

void rbCollideCircle(rbManifold* manifold, const rbCircleShape* circle1,
                     const rbCircleShape* circle2);
void rbCollidePolyAndCircle(rbManifold* manifold, const rbPolyShape* poly,
                            const rbCircleShape* circle);
void rbCollidePoly(rbManifold* manifold, const rbPolyShape* polyA, const rbPolyShape* polyB);

void rbCollideCircleGeoms(rbManifold* manifold, const rbCircleGeom* circle1,
                          const rbCircleGeom* circle2);
void rbCollidePolyGeomAndCircleGeom(rbManifold* manifold, const rbPolyGeom* poly,
                                    const rbCircleGeom* circle);

// Distance between the cores and the two closest points (x1 on shape 1).
float rbDistance(rbVec2* x1, rbVec2* x2, const rbShape* shape1, const rbShape* shape2);

float rbDistancePolyGeomAndPoint(rbVec2* x1, rbVec2* x2, const rbPolyGeom* poly,
                                 const rbVec2& point);
float rbDistancePolyGeomAndCircleGeom(rbVec2* x1, rbVec2* x2, const rbPolyGeom* poly,
                                      const rbCircleGeom* circle);
float rbDistanceCircleGeoms(rbVec2* x1, rbVec2* x2, const rbCircleGeom* circle1,
                            const rbCircleGeom* circle2);
