/*
 * Provides the polygon geometry that shape constructors build on, and the mass data of the three
 * definition types. Centroid and polygon mass both split the outline into triangles that share the
 * origin and sum their signed areas, so vertices must run counter-clockwise for a positive area.
 * ComputeMass reads the definition alone and can run without a shape.
 */
#include "Collision/Shapes/rbShapeDef.h"

namespace {
const float kInv3 = 1.0f / 3.0f;  // 0.333333343
}

rbVec2 rbPolyCentroid(const rbVec2* vertices, int32_t count) {
  rbVec2 c(0.0f, 0.0f);
  float area = 0.0f;
  for (int32_t i = 0; i < count; ++i) {
    rbVec2 e1 = vertices[i];
    rbVec2 e2 = i + 1 < count ? vertices[i + 1] : vertices[0];
    float D = rbCross(e1, e2);
    float triangleArea = 0.5f * D;
    area += triangleArea;
    // A triangle's centroid is a third of its corner sum, and the origin adds nothing. The unit
    // square from (0, 0) has areas 0, 0.5, 0.5 and 0, which gives (0.5, 0.5).
    c += (triangleArea * kInv3) * (e1 + e2);
  }
  c.x /= area;
  c.y /= area;
  return c;
}

void rbPolyNormals(rbVec2* normals, const rbVec2* vertices, int32_t count) {
  for (int32_t i = 0; i < count; ++i) {
    int32_t i2 = i + 1 < count ? i + 1 : 0;
    // Turns the edge clockwise by 90 degrees: edge (2, 0) gives (0, -1), outward for
    // counter-clockwise vertices.
    normals[i] = rbCross(vertices[i2] - vertices[i], 1.0f);
    normals[i].Normalize();
  }
}

rbVec2 rbPolySupport(const rbVec2* vertices, int32_t count, const rbVec2& position,
                     const rbMat22& R, const rbVec2& d) {
  // Turning the direction once into the local frame spares turning every vertex. At least one
  // vertex is required, since the first is read before the loop.
  const rbVec2 dLocal = rbMulT(R, d);
  int32_t bestIndex = 0;
  float bestValue = rbDot(vertices[0], dLocal);
  for (int32_t i = 1; i < count; ++i) {
    const float value = rbDot(vertices[i], dLocal);
    // On a tie the lower index wins.
    if (value > bestValue) {
      bestIndex = i;
      bestValue = value;
    }
  }
  return position + rbMul(R, vertices[bestIndex]);
}

rbVec2 rbCoreVertex(const rbVec2& a, const rbVec2& b, const rbVec2& w, float* da, float* db) {
  *da = rbDot(a, w) - rb_coreMargin;
  *db = rbDot(b, w) - rb_coreMargin;
  // The point x with a.x = da and b.x = db.
  float det = a.x * b.y - a.y * b.x;
  // Cramer's rule; the normals must not be parallel, or det is 0. Normals (1, 0) and (0, 1) at
  // vertex (2, 1) give (2 - margin, 1 - margin).
  return rbVec2((b.y * *da - a.y * *db) / det, (a.x * *db - b.x * *da) / det);
}

void rbShapeDef::ComputeMass(rbMassData* massData) const {
  switch (type) {
    case e_circleShape: {
      const rbCircleDef* circle = static_cast<const rbCircleDef*>(this);
      massData->mass = density * rb_pi * circle->radius * circle->radius;
      massData->center.Set(0.0f, 0.0f);
      massData->I = 0.5f * massData->mass * circle->radius * circle->radius;
      break;
    }
    case e_boxShape: {
      const rbBoxDef* box = static_cast<const rbBoxDef*>(this);
      // The extents are half-widths, hence the 4: extents (2, 1) at density 1 give mass 8.
      massData->mass = 4.0f * density * box->extents.x * box->extents.y;
      massData->center.Set(0.0f, 0.0f);
      massData->I = massData->mass / 3.0f * rbDot(box->extents, box->extents);
      break;
    }
    case e_polyShape: {
      const rbPolyDef* poly = static_cast<const rbPolyDef*>(this);
      int32_t count = rbClamp(poly->vertexCount, 0, rb_maxPolyVertices);
      rbVec2 center(0.0f, 0.0f);
      float area = 0.0f;
      float I = 0.0f;
      for (int32_t i = 0; i < count; ++i) {
        rbVec2 e1 = poly->vertices[i];
        rbVec2 e2 = i + 1 < count ? poly->vertices[i + 1] : poly->vertices[0];
        float D = rbCross(e1, e2);
        float triangleArea = 0.5f * D;
        area += triangleArea;
        center += (triangleArea * kInv3) * (e1 + e2);
        float intx2 = kInv3 * 0.25f * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x);
        float inty2 = kInv3 * 0.25f * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y);
        // Adds the triangle's second moment about the origin, not yet about the centroid.
        I += D * (intx2 + inty2);
      }
      massData->mass = density * area;
      center.x /= area;
      center.y /= area;
      massData->center = center;
      // The parallel axis theorem moves the inertia to the centroid: for the unit square at
      // density 1, 2/3 - 1/2 = 1/6.
      massData->I = density * (I - area * rbDot(center, center));
      break;
    }
    default:
      massData->mass = 0.0f;
      massData->center.Set(0.0f, 0.0f);
      massData->I = 0.0f;
      break;
  }
}
