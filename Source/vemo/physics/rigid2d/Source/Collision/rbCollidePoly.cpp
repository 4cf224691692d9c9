// Polygon against polygon: find the axis of least penetration by a local
// hill-climb over the edges, then clip the incident edge against the side
// planes of the reference edge.
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbCollision.h"

namespace {

// The id travels with the point through clipping, so each final contact can name the features it
// came from.
struct ClipVertex {
  rbVec2 v;
  rbContactID id;
};

// Keeps the part of the segment where dot(normal, v) <= offset and returns the number of points
// written, 0 to 2. Callers treat fewer than 2 as no contact.
int32_t ClipSegmentToLine(ClipVertex vOut[2], const ClipVertex vIn[2], const rbVec2& normal,
                          float offset) {
  int32_t numOut = 0;

  float distance0 = rbDot(normal, vIn[0].v) - offset;
  float distance1 = rbDot(normal, vIn[1].v) - offset;

  if (distance0 <= 0.0f) vOut[numOut++] = vIn[0];
  if (distance1 <= 0.0f) vOut[numOut++] = vIn[1];

  // True only if the ends lie strictly on opposite sides; an end exactly on the line was already
  // kept above. Distances -1 and 3 keep the first end and cut at interp = 0.25.
  if (distance0 * distance1 < 0.0f) {
    float interp = distance0 / (distance0 - distance1);
    vOut[numOut].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
    // The cut point inherits the id of the end it replaces.
    vOut[numOut].id = distance0 > 0.0f ? vIn[0].id : vIn[1].id;
    ++numOut;
  }
  return numOut;
}

// Finds the vertex of poly2 farthest against the edge's normal and returns its signed distance
// from the edge's line. A positive result means that this edge separates the polygons.
float EdgeSeparation(const rbPolyShape* poly1, int32_t edge1, const rbPolyShape* poly2) {
  rbVec2 normalWorld = rbMul(poly1->m_R, poly1->m_normals[edge1]);
  // Turning the one normal into poly2's frame avoids rotating every vertex of poly2 during the
  // search.
  rbVec2 normalLocal2 = rbMulT(poly2->m_R, normalWorld);

  int32_t vertexIndex2 = 0;
  float minDot = FLT_MAX;
  for (int32_t i = 0; i < poly2->m_vertexCount; ++i) {
    float dot = rbDot(poly2->m_vertices[i], normalLocal2);
    if (dot < minDot) {
      minDot = dot;
      vertexIndex2 = i;
    }
  }

  rbVec2 v1 = poly1->m_position + rbMul(poly1->m_R, poly1->m_vertices[edge1]);
  rbVec2 v2 = poly2->m_position + rbMul(poly2->m_R, poly2->m_vertices[vertexIndex2]);
  return rbDot(v2 - v1, normalWorld);
}

// The largest edge separation of poly1 against poly2 and its edge. A positive
// separation is returned as soon as it is found, without its edge.
float FindMaxSeparation(int32_t* edgeIndex, const rbPolyShape* poly1, const rbPolyShape* poly2) {
  int32_t count1 = poly1->m_vertexCount;
  const rbVec2* normals1 = poly1->m_normals;

  // The climb starts at the edge facing poly2's position most directly, which is likely to be
  // close to the best one.
  rbVec2 dLocal1 = rbMulT(poly1->m_R, poly2->m_position - poly1->m_position);

  int32_t edge = 0;
  float maxDot = -FLT_MAX;
  for (int32_t i = 0; i < count1; ++i) {
    float dot = rbDot(normals1[i], dLocal1);
    if (dot > maxDot) {
      maxDot = dot;
      edge = i;
    }
  }

  float s = EdgeSeparation(poly1, edge, poly2);
  // The edge index is left unwritten on this and the other positive returns, so callers must check
  // the sign before using it.
  if (s > 0.0f) return s;

  int32_t prevEdge = edge - 1 >= 0 ? edge - 1 : count1 - 1;
  float sPrev = EdgeSeparation(poly1, prevEdge, poly2);
  if (sPrev > 0.0f) return sPrev;

  int32_t nextEdge = edge + 1 < count1 ? edge + 1 : 0;
  float sNext = EdgeSeparation(poly1, nextEdge, poly2);
  if (sNext > 0.0f) return sNext;

  int32_t bestEdge;
  float bestSeparation;
  int32_t increment;
  // Compares the start with both neighbours and walks towards the better one. With s = -0.5, sPrev
  // = -0.3 and sNext = -0.6 the walk goes backwards from prevEdge. If neither neighbour is better,
  // the start is already the peak.
  if (sPrev > s && sPrev > sNext) {
    increment = -1;
    bestEdge = prevEdge;
    bestSeparation = sPrev;
  } else if (sNext > s) {
    increment = 1;
    bestEdge = nextEdge;
    bestSeparation = sNext;
  } else {
    *edgeIndex = edge;
    return s;
  }

  // The separation strictly grows along the search, so it cannot go round
  // more than once; the bound only guards against a non-convex input.
  for (int32_t step = 0; step < count1; ++step) {
    if (increment == -1) {
      edge = bestEdge - 1 >= 0 ? bestEdge - 1 : count1 - 1;
    } else {
      edge = bestEdge + 1 < count1 ? bestEdge + 1 : 0;
    }
    s = EdgeSeparation(poly1, edge, poly2);
    if (s > 0.0f) return s;
    if (s > bestSeparation) {
      bestEdge = edge;
      bestSeparation = s;
    } else {
      break;
    }
  }

  *edgeIndex = bestEdge;
  return bestSeparation;
}

// Picks the edge of poly2 whose normal is most opposed to the reference normal, and outputs its
// two ends in world coordinates, ready for clipping.
void FindIncidentEdge(ClipVertex c[2], const rbPolyShape* poly1, int32_t edge1,
                      const rbPolyShape* poly2) {
  int32_t count1 = poly1->m_vertexCount;
  const rbVec2* vert1s = poly1->m_vertices;
  int32_t count2 = poly2->m_vertexCount;
  const rbVec2* vert2s = poly2->m_vertices;

  int32_t vertex11 = edge1;
  int32_t vertex12 = edge1 + 1 == count1 ? 0 : edge1 + 1;

  // The reference normal in poly2's frame.
  rbVec2 normal1Local1 = rbCross(vert1s[vertex12] - vert1s[vertex11], 1.0f);
  normal1Local1.Normalize();
  rbVec2 normal1 = rbMulT(poly2->m_R, rbMul(poly1->m_R, normal1Local1));

  int32_t vertex21 = 0;
  int32_t vertex22 = count2 > 1 ? 1 : 0;
  float minDot = FLT_MAX;
  for (int32_t i = 0; i < count2; ++i) {
    int32_t i1 = i;
    int32_t i2 = i + 1 < count2 ? i + 1 : 0;
    rbVec2 normal2 = rbCross(vert2s[i2] - vert2s[i1], 1.0f);
    normal2.Normalize();
    float dot = rbDot(normal2, normal1);
    if (dot < minDot) {
      minDot = dot;
      vertex21 = i1;
      vertex22 = i2;
    }
  }

  // Both ends carry the same reference face and incident edge and differ only in the incident
  // vertex, which keeps the two contacts apart.
  c[0].v = poly2->m_position + rbMul(poly2->m_R, vert2s[vertex21]);
  c[0].id.features.referenceFace = static_cast<uint8_t>(edge1);
  c[0].id.features.incidentEdge = static_cast<uint8_t>(vertex21);
  c[0].id.features.incidentVertex = static_cast<uint8_t>(vertex21);
  c[0].id.features.flip = 0;

  c[1].v = poly2->m_position + rbMul(poly2->m_R, vert2s[vertex22]);
  c[1].id.features.referenceFace = static_cast<uint8_t>(edge1);
  c[1].id.features.incidentEdge = static_cast<uint8_t>(vertex21);
  c[1].id.features.incidentVertex = static_cast<uint8_t>(vertex22);
  c[1].id.features.flip = 0;
}

}  // namespace

// The manifold normal points from polyA to polyB whichever polygon serves as the reference. Every
// early return leaves the manifold with no points.
void rbCollidePoly(rbManifold* manifold, const rbPolyShape* polyA, const rbPolyShape* polyB) {
  manifold->pointCount = 0;

  int32_t edgeA = 0;
  float separationA = FindMaxSeparation(&edgeA, polyA, polyB);
  if (separationA > 0.0f) return;

  int32_t edgeB = 0;
  float separationB = FindMaxSeparation(&edgeB, polyB, polyA);
  if (separationB > 0.0f) return;

  // Prefer A as the reference unless B is clearly better, so that the choice
  // does not flicker between steps.
  const float relativeTolerance = 0.98f;
  const float absoluteTolerance = 0.001f;

  const rbPolyShape* poly1;
  const rbPolyShape* poly2;
  int32_t edge1;
  uint8_t flip;
  // Both separations are at most 0 here. With separationA = -0.1 the threshold is -0.097, so B
  // takes over only when its separation is above that.
  if (separationB > relativeTolerance * separationA + absoluteTolerance) {
    poly1 = polyB;
    poly2 = polyA;
    edge1 = edgeB;
    flip = 1;
  } else {
    poly1 = polyA;
    poly2 = polyB;
    edge1 = edgeA;
    flip = 0;
  }

  ClipVertex incidentEdge[2];
  FindIncidentEdge(incidentEdge, poly1, edge1, poly2);

  int32_t count1 = poly1->m_vertexCount;
  const rbVec2* vert1s = poly1->m_vertices;

  rbVec2 v11 = vert1s[edge1];
  rbVec2 v12 = edge1 + 1 < count1 ? vert1s[edge1 + 1] : vert1s[0];

  // Runs along the reference edge from v11 to v12. It serves as the normal of the side planes, and
  // frontNormal is derived from it.
  rbVec2 sideNormal = rbMul(poly1->m_R, v12 - v11);
  sideNormal.Normalize();
  rbVec2 frontNormal = rbCross(sideNormal, 1.0f);

  v11 = poly1->m_position + rbMul(poly1->m_R, v11);
  v12 = poly1->m_position + rbMul(poly1->m_R, v12);

  // The offsets place the front line through the edge and a side plane through each end. For an
  // edge from x = -1 to x = 1 both side offsets are 1, which keeps -1 <= x <= 1.
  float frontOffset = rbDot(frontNormal, v11);
  float sideOffset1 = -rbDot(sideNormal, v11);
  float sideOffset2 = rbDot(sideNormal, v12);

  ClipVertex clipPoints1[2];
  ClipVertex clipPoints2[2];
  // The second clip works on the output of the first, so the segment ends up between both side
  // planes.
  if (ClipSegmentToLine(clipPoints1, incidentEdge, -sideNormal, sideOffset1) < 2) return;
  if (ClipSegmentToLine(clipPoints2, clipPoints1, sideNormal, sideOffset2) < 2) return;

  // frontNormal belongs to the reference polygon, so it is reversed when that is polyB.
  manifold->normal = flip ? -frontNormal : frontNormal;

  int32_t pointCount = 0;
  for (int32_t i = 0; i < rb_maxManifoldPoints; ++i) {
    float separation = rbDot(frontNormal, clipPoints2[i].v) - frontOffset;
    // Clipping trimmed only the sides, so an end may still lie in front of the reference edge.
    // Such points are dropped, and the kept ones are packed from index 0.
    if (separation <= 0.0f) {
      rbContactPoint* cp = manifold->points + pointCount;
      cp->separation = separation;
      cp->position = clipPoints2[i].v;
      cp->id = clipPoints2[i].id;
      // Recording the swapped roles in the id keeps equal feature numbers from matching a contact
      // made with the other polygon as reference.
      cp->id.features.flip = flip;
      ++pointCount;
    }
  }
  manifold->pointCount = pointCount;
}
