// The triangulator's public face: a drawn closed outline of up to 64 points in,
// the triangles of the region it encloses out, as index triples into the
// outline's points. The game makes one solid body of them per closed stroke.
//
// What a caller must not get wrong:
// - The outline is closed by repeating its first point as its last one; an
//   outline that is not closed, or one with fewer than four points, gives no
//   triangles.
// - Every triangle is counter-clockwise (y up). A point repeated later in the
//   outline is reported by its earliest index; the closing point never is.
// - result.count is the number of triangles made and may exceed 64; only the
//   first 64 are stored, so read at most min(count, 64) entries.
// - A failed run gives count 0, never a partial mesh. Nothing is thrown except
//   std::bad_alloc when memory runs out.
// - One triangulation at a time: call it from one thread only.
#pragma once

#include <string>

struct CTriangulationPoint {
  float x = 0.0f;
  float y = 0.0f;
};

struct CTriangulationPolygon {
  static constexpr int kMaxPoints = 64;

  CTriangulationPoint points[kMaxPoints];
  // The number of leading points in use, 0 to 64. Anything else, and any point
  // that is not finite, gives an empty result.
  int count = 0;

  void Clear();
};

struct CTriangulationTriangle {
  int indices[3] = {0, 0, 0};

  int& operator[](int i) { return indices[i]; }
  int operator[](int i) const { return indices[i]; }
};

struct CTriangulationResult {
  static constexpr int kMaxTriangles = 64;

  CTriangulationTriangle triangles[kMaxTriangles];
  int count = 0;
};

CTriangulationResult TriangulatePolygon(const CTriangulationPolygon& polygon);

// A run keeps its storage (the arrays of its cells, nodes and edges) for the next
// run on the same thread, so that later runs allocate next to nothing. This
// frees what the calling thread keeps; the next run then allocates afresh, as
// a test that makes allocations fail one by one needs.
void ReleaseTriangulationStorage();

// Where a failing triangulation writes its diagnostic plot files. Empty (the
// default) means the per-user temporary folder ("$HOME/.Tazzle/temp/", made on
// first use); tests and tools set a folder of their own.
void SetTriangulationDumpFolder(const std::string& folder);
// The full path of the dump file of that name under the current dump folder.
std::string GetTriangulationDumpPath(const std::string& fileName);
