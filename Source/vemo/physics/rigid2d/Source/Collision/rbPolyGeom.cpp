/*
 * Builds a polygon record by copying the vertices and deriving centroid, edge normals and core
 * vertices from them, in that order, since the core needs both of the others; support queries then
 * run over the core.
 */
#include "Collision/Shapes/rbShapeDef.h"
#include "Collision/rbGeoms.h"

rbPolyGeom::rbPolyGeom(const rbVec2& position_, const rbMat22& R_, const rbVec2* vertices_,
                       int32_t vertexCount_) {
  R = R_;
  position = position_;
  vertexCount = rbClamp(vertexCount_, 0, rb_maxPolyVertices);
  for (int32_t i = 0; i < vertexCount; ++i) vertices[i] = vertices_[i];

  centroid = rbPolyCentroid(vertices, vertexCount);

  rbPolyNormals(normals, vertices, vertexCount);

  minRadius = FLT_MAX;
  maxRadius = -FLT_MAX;
  for (int32_t i = 0; i < vertexCount; ++i) {
    // Corner i lies between edges i - 1 and i; for corner 0 the previous edge is the last one.
    int32_t i1 = i - 1 >= 0 ? i - 1 : vertexCount - 1;
    float da, db;
    rbVec2 w = vertices[i] - centroid;
    coreVertices[i] = centroid + rbCoreVertex(normals[i1], normals[i], w, &da, &db);
    minRadius = rbMin(minRadius, da);
    minRadius = rbMin(minRadius, db);
    maxRadius = rbMax(maxRadius, coreVertices[i].Length());
  }
}

rbVec2 rbPolyGeom::Support(const rbVec2& d) const {
  return rbPolySupport(coreVertices, vertexCount, position, R, d);
}
