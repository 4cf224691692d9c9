/*
 * Turns a box or polygon definition into vertices around a centroid, then derives from them the
 * local box, the edge normals and the core polygon, in that order, since each step reads the
 * results of earlier ones. World queries carry the point or direction into the local frame and
 * leave the vertices untouched. Synchronize and ResetProxy both get their broad-phase box from
 * ComputeBox.
 */
#include "Collision/Shapes/rbPolyShape.h"

#include "Dynamics/rbBody.h"

rbPolyShape::rbPolyShape(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset)
    : rbShape(def, body) {
  m_type = e_polyShape;
  m_localPosition = def->localPosition - centerOffset;
  rbMat22 localR(def->localRotation);

  if (def->type == e_boxShape) {
    const rbBoxDef* box = static_cast<const rbBoxDef*>(def);
    m_localCentroid = def->localPosition - centerOffset;
    m_vertexCount = 4;
    rbVec2 h = box->extents;
    m_vertices[0] = rbMul(localR, rbVec2(h.x, h.y));
    m_vertices[1] = rbMul(localR, rbVec2(-h.x, h.y));
    m_vertices[2] = rbMul(localR, rbVec2(-h.x, -h.y));
    m_vertices[3] = rbMul(localR, rbVec2(h.x, -h.y));
  } else {
    const rbPolyDef* poly = static_cast<const rbPolyDef*>(def);
    m_vertexCount = rbClamp(poly->vertexCount, 0, rb_maxPolyVertices);
    rbVec2 centroid = rbPolyCentroid(poly->vertices, m_vertexCount);
    // The centroid is given in the definition's own frame, so it is turned by the local rotation
    // before the offsets apply. The loop below subtracts it from the vertices, which makes them
    // relative to m_localCentroid.
    m_localCentroid = def->localPosition + rbMul(localR, centroid) - centerOffset;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
      m_vertices[i] = rbMul(localR, poly->vertices[i] - centroid);
    }
  }

  rbVec2 minVertex(FLT_MAX, FLT_MAX);
  rbVec2 maxVertex(-FLT_MAX, -FLT_MAX);
  for (int32_t i = 0; i < m_vertexCount; ++i) {
    minVertex = rbMin(minVertex, m_vertices[i]);
    maxVertex = rbMax(maxVertex, m_vertices[i]);
  }
  m_localOBB.R.SetIdentity();
  m_localOBB.center = 0.5f * (minVertex + maxVertex);
  m_localOBB.extents = 0.5f * (maxVertex - minVertex);

  rbPolyNormals(m_normals, m_vertices, m_vertexCount);

  m_minRadius = FLT_MAX;
  m_maxRadius = -FLT_MAX;
  for (int32_t i = 0; i < m_vertexCount; ++i) {
    // Normal i belongs to the edge from vertex i to the next, so vertex i lies between edges i - 1
    // and i; vertex 0 of 4 pairs with edge 3.
    int32_t i1 = i - 1 >= 0 ? i - 1 : m_vertexCount - 1;
    float da, db;
    m_coreVertices[i] = rbCoreVertex(m_normals[i1], m_normals[i], m_vertices[i], &da, &db);
    m_minRadius = rbMin(m_minRadius, da);
    m_minRadius = rbMin(m_minRadius, db);
    // Measured from the body's position, hence the added centroid; m_minRadius is instead the
    // smallest distance from the centroid to a core edge.
    m_maxRadius = rbMax(m_maxRadius, (m_coreVertices[i] + m_localCentroid).Length());
  }

  m_R = m_body->m_R;
  m_position = m_body->m_position + rbMul(m_R, m_localCentroid);

  CreateProxyOrFreeze(ComputeBox(m_position, m_R));

  // Replaces the definition's offset, so that the base field names the point the world position is
  // computed from.
  m_localPosition = m_localCentroid;
}

rbAABB rbPolyShape::ComputeBox(const rbVec2& position, const rbMat22& R) const {
  // Absolute entries give the half-size of the upright box around the turned one: extents (2, 1)
  // turned by 90 degrees become (1, 2).
  rbMat22 absR = rbAbs(rbMul(R, m_localOBB.R));
  rbVec2 h = rbMul(absR, m_localOBB.extents);
  rbVec2 center = position + rbMul(R, m_localOBB.center);
  rbAABB box;
  box.minVertex = center - h;
  box.maxVertex = center + h;
  return box;
}

// Works in the local frame: a point in front of one edge is outside, and a point exactly on an
// edge counts as inside.
bool rbPolyShape::TestPoint(const rbVec2& p) {
  rbVec2 pLocal = rbMulT(m_R, p - m_position);
  for (int32_t i = 0; i < m_vertexCount; ++i) {
    if (rbDot(m_normals[i], pLocal - m_vertices[i]) > 0.0f) return false;
  }
  return true;
}

void rbPolyShape::ResetProxy(rbBroadPhase* broadPhase) {
  RecreateProxy(broadPhase, ComputeBox(m_position, m_R));
}

void rbPolyShape::Synchronize(const rbVec2& position1, const rbMat22& R1, const rbVec2& position2,
                              const rbMat22& R2) {
  m_R = R2;
  m_position = position2 + rbMul(R2, m_localCentroid);
  if (m_proxyId == rb_nullProxy) return;

  rbAABB box1 = ComputeBox(position1 + rbMul(R1, m_localCentroid), R1);
  rbAABB box2 = ComputeBox(m_position, R2);
  // The union of the start and end boxes covers both poses, so a fast move does not leave the
  // starting region out of the pair search.
  rbAABB box;
  box.minVertex = rbMin(box1.minVertex, box2.minVertex);
  box.maxVertex = rbMax(box1.maxVertex, box2.maxVertex);

  MoveProxyOrFreeze(box);
}

void rbPolyShape::QuickSync(const rbVec2& position, const rbMat22& R) {
  m_R = R;
  m_position = position + rbMul(R, m_localCentroid);
}

rbVec2 rbPolyShape::Support(const rbVec2& d) const {
  return rbPolySupport(m_coreVertices, m_vertexCount, m_position, m_R, d);
}
