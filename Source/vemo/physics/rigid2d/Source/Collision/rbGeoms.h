// Free shape records: a circle and a convex polygon that belong to no body,
// for the record collision, distance and segment utilities.
//
// A polygon record keeps its vertices as given (counter-clockwise, not moved
// to the centroid) with its pose; at most 8 vertices. The segment tests
// (rbSegment.h) write their fraction and normal only on a hit.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"
#include "Common/rbSettings.h"

struct rbSegment;

struct rbCircleGeom {
  // A moving segment that starts inside the circle does not hit it.
  bool TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment, float maxLambda) const;

  float x = 0.0f;  // centre
  float y = 0.0f;
  float radius = 0.0f;
};

class rbPolyGeom {
 public:
  rbPolyGeom(const rbVec2& position, const rbMat22& R, const rbVec2* vertices, int32_t vertexCount);

  // The core vertex farthest along `d`, in world coordinates.
  rbVec2 Support(const rbVec2& d) const;

  bool TestSegment(float* lambda, rbVec2* normal, const rbSegment& segment, float maxLambda) const;
  bool TestPoint(const rbVec2& p) const;
  // Over the full vertices, not the core.
  void ComputeAABB(rbAABB* aabb) const;

  rbMat22 R;
  rbVec2 position;
  rbVec2 centroid;
  rbVec2 vertices[rb_maxPolyVertices];
  rbVec2 coreVertices[rb_maxPolyVertices];
  rbVec2 normals[rb_maxPolyVertices];
  int32_t vertexCount;
  float minRadius;
  float maxRadius;
};
