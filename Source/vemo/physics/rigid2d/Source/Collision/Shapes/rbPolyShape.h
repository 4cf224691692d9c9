// rbPolyShape: a convex polygon (or box) attached to a body, of at most 8
// vertices, stored relative to its centroid in the body's orientation,
// counter-clockwise, with outward edge normals and a core polygon whose edges
// lie rb_coreMargin inside. Its broad-phase box comes from a local box around
// the vertices, so synchronizing costs the same for every vertex count.
#pragma once

#include "Collision/Shapes/rbShape.h"

class rbPolyShape : public rbShape {
 public:
  rbPolyShape(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset);

  bool TestPoint(const rbVec2& p) override;
  void ResetProxy(rbBroadPhase* broadPhase) override;
  void Synchronize(const rbVec2& position1, const rbMat22& R1, const rbVec2& position2,
                   const rbMat22& R2) override;
  void QuickSync(const rbVec2& position, const rbMat22& R) override;
  rbVec2 Support(const rbVec2& d) const override;

  // The broad-phase box of the shape with its centroid at `position`.
  rbAABB ComputeBox(const rbVec2& position, const rbMat22& R) const;

  rbVec2 m_localCentroid;
  rbOBB m_localOBB;
  rbVec2 m_vertices[rb_maxPolyVertices];
  rbVec2 m_coreVertices[rb_maxPolyVertices];
  int32_t m_vertexCount;
  rbVec2 m_normals[rb_maxPolyVertices];
};
