// rbPolygon and the convex decomposition toolkit: ear-clipping triangulation
// of a simple polygon, merging of the triangles into convex polygons of at
// most 8 vertices, their conversion into polygon shape definitions, and a
// gift-wrapping convex hull.
//
// Ear clipping expects the outline clockwise (rbDecomposeConvex tries both
// orientations). Vertex equality in the merge is exact float equality, so the
// triangles must come from the same outline. Polygons own their coordinate
// arrays; copies are deep. Nothing here is used by the game, which
// triangulates its outlines with the grid triangulator.
#pragma once

#include <cstdint>

#include "Common/rbMath.h"

class rbTriangle;
struct rbBodyDef;
struct rbPolyDef;

class rbPolygon {
 public:
  rbPolygon();
  rbPolygon(const float* x, const float* y, int32_t count);
  rbPolygon(const rbVec2* vertices, int32_t count);
  explicit rbPolygon(const rbTriangle& triangle);
  rbPolygon(const rbPolygon& other);
  rbPolygon& operator=(const rbPolygon& other);
  ~rbPolygon();

  void Set(const rbPolygon& other);
  // A new array the caller releases with delete[].
  rbVec2* GetVertexVecs() const;
  // Writes the vertices into the definition, the first 8 at most.
  void AddTo(rbPolyDef* definition) const;

  bool IsConvex() const;
  // Drops the vertices between edges that are parallel within `tolerance`;
  // true when one was dropped. Polygons of 3 vertices, and changes that would
  // leave fewer than 3, are left alone.
  bool MergeParallelEdges(float tolerance);
  // The polygon grown by the triangle over a shared pair of vertices, as a
  // new polygon the caller deletes; null when they share fewer than two.
  rbPolygon* Add(const rbTriangle& triangle) const;

  float* x;
  float* y;
  int32_t nVertices;
};

// Whether vertex i of a clockwise outline is an ear: convex, with no other
// vertex inside the triangle it cuts off.
bool rbIsEar(int32_t i, const float* x, const float* y, int32_t count);
// Fills triangles[0..count-3]; returns count - 2, 0 for fewer than 3
// vertices, or -1 when some step finds no ear.
int32_t rbEarClipTriangulate(const float* x, const float* y, int32_t count, rbTriangle* triangles);
void rbReversePolygon(float* x, float* y, int32_t count);
// Stores up to `limit` convex polygons in `polygons` and returns how many were
// formed, which may exceed the limit.
int32_t rbMergeTriangles(const rbTriangle* triangles, int32_t count, rbPolygon* polygons,
                         int32_t limit);
// 0 for fewer than 3 vertices, -1 when neither orientation triangulates,
// otherwise rbMergeTriangles of the triangulation.
int32_t rbDecomposeConvex(rbPolygon* polygon, rbPolygon* polygons, int32_t limit);
// Adds one polygon definition per convex piece to the body definition's free
// shape slots, with the prototype's material and filter fields. The new
// definitions come from new; the caller deletes them after making the body.
void rbDecomposeConvexAndAddTo(rbPolygon* polygon, rbBodyDef* body, const rbPolyDef* prototype);
// Gift wrapping from the lowest point; an empty polygon for fewer than 3.
rbPolygon rbConvexHull(const float* x, const float* y, int32_t count);
rbPolygon rbConvexHull(const rbVec2* points, int32_t count);
