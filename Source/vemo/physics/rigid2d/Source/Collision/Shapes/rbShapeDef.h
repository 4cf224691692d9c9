// Shape definitions: the records from which a body builds its shapes, and the
// mass data they yield.
//
// A definition describes a circle, a box or a convex polygon in the body's
// frame, with its material and collision-filter fields. Boxes become polygon
// shapes. Polygon vertices must be convex and counter-clockwise, 3 to 8 of
// them, with a non-zero area: the centroid divides by the area.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"
#include "Common/rbSettings.h"

// e_unknownShape is the type of a bare rbShapeDef, which makes no shape.
enum rbShapeType {
  e_unknownShape = -1,
  e_circleShape = 0,
  e_boxShape = 1,  // definitions only: boxes become polygon shapes
  e_polyShape = 2,
};

struct rbMassData {
  float mass = 0.0f;
  rbVec2 center;   // relative to the definition's local position, not rotated
  float I = 0.0f;  // about `center`
};

struct rbShapeDef {
  rbShapeDef() {}
  virtual ~rbShapeDef() {}

  void ComputeMass(rbMassData* massData) const;

  int32_t type = e_unknownShape;
  void* userData = nullptr;
  rbVec2 localPosition;
  float localRotation = 0.0f;
  float friction = 0.2f;
  float restitution = 0.0f;
  float density = 0.0f;  // all zero: the body is static
  uint16_t categoryBits = 0x0001;
  uint16_t maskBits = 0xFFFF;
  int16_t groupIndex = 0;
};

struct rbCircleDef : public rbShapeDef {
  rbCircleDef() { type = e_circleShape; }
  float radius = 1.0f;
};

struct rbBoxDef : public rbShapeDef {
  rbBoxDef() { type = e_boxShape; }
  rbVec2 extents = rbVec2(1.0f, 1.0f);  // half width, half height
};

struct rbPolyDef : public rbShapeDef {
  rbPolyDef() { type = e_polyShape; }
  rbVec2 vertices[rb_maxPolyVertices];
  int32_t vertexCount = 0;
};

// Area-weighted centroid of the triangle fan from the origin over `count`
// vertices (counter-clockwise, non-zero area).
rbVec2 rbPolyCentroid(const rbVec2* vertices, int32_t count);

// Outward unit normals of a counter-clockwise polygon: normal i belongs to the
// edge from vertex i to vertex i+1 (the last edge closes to vertex 0). A
// normal of an edge shorter than the float epsilon is left unnormalized.
void rbPolyNormals(rbVec2* normals, const rbVec2* vertices, int32_t count);

// The corner of the core polygon at the corner w (taken from the polygon's
// centre) between the edge of normal a before it and the edge of normal b
// after it: both edges moved rb_coreMargin inwards. *da and *db get the moved
// edges' distances from the centre.
rbVec2 rbCoreVertex(const rbVec2& a, const rbVec2& b, const rbVec2& w, float* da, float* db);

// The support point of a polygon placed at `position` with rotation R: of its
// local `vertices`, the one farthest along the world direction d (the first of
// equals), in world coordinates. `count` is at least 1.
rbVec2 rbPolySupport(const rbVec2* vertices, int32_t count, const rbVec2& position,
                     const rbMat22& R, const rbVec2& d);
