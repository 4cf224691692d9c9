/*
 * Splits simple outlines into convex polygons small enough for shapes, and wraps point sets in
 * convex hulls. An outline is first cut into triangles by ear clipping; the triangles are then
 * joined greedily across shared edges while the result stays convex and within rb_maxPolyVertices,
 * and straight corners are dropped at the end. The pieces can be returned as polygons or added to
 * a body as shape definitions. Ear clipping accepts clockwise outlines, so the decomposition
 * retries with the order reversed. Each polygon owns its two coordinate arrays and copies them
 * deeply.
 */
#include "Collision/rbPolygon.h"

#include <vector>

#include "Collision/Shapes/rbShapeDef.h"
#include "Collision/rbTriangle.h"
#include "Common/rbSettings.h"
#include "Dynamics/rbBody.h"

namespace {

// The caller owns the copy and frees it with delete[]; a count of zero or less gives null.
float* CopyArray(const float* source, int32_t count) {
  if (count <= 0) return nullptr;
  float* copy = new float[count];
  for (int32_t i = 0; i < count; ++i) copy[i] = source[i];
  return copy;
}

int32_t Previous(int32_t i, int32_t count) {
  return i == 0 ? count - 1 : i - 1;
}
int32_t Next(int32_t i, int32_t count) {
  return i == count - 1 ? 0 : i + 1;
}

}  // namespace

rbPolygon::rbPolygon() : x(nullptr), y(nullptr), nVertices(0) {}

// A negative count is treated as zero, which leaves an empty polygon with null arrays.
rbPolygon::rbPolygon(const float* x_, const float* y_, int32_t count) {
  nVertices = rbMax(count, 0);
  x = CopyArray(x_, nVertices);
  y = CopyArray(y_, nVertices);
}

rbPolygon::rbPolygon(const rbVec2* vertices, int32_t count) {
  nVertices = rbMax(count, 0);
  x = nVertices > 0 ? new float[nVertices] : nullptr;
  y = nVertices > 0 ? new float[nVertices] : nullptr;
  for (int32_t i = 0; i < nVertices; ++i) {
    x[i] = vertices[i].x;
    y[i] = vertices[i].y;
  }
}

rbPolygon::rbPolygon(const rbTriangle& triangle) {
  nVertices = 3;
  x = CopyArray(triangle.x, 3);
  y = CopyArray(triangle.y, 3);
}

rbPolygon::rbPolygon(const rbPolygon& other) {
  nVertices = other.nVertices;
  x = CopyArray(other.x, nVertices);
  y = CopyArray(other.y, nVertices);
}

rbPolygon& rbPolygon::operator=(const rbPolygon& other) {
  if (this != &other) Set(other);
  return *this;
}

rbPolygon::~rbPolygon() {
  delete[] x;
  delete[] y;
}

// Deep copy that reallocates just when the vertex counts differ; otherwise the existing arrays are
// overwritten.
void rbPolygon::Set(const rbPolygon& other) {
  if (this == &other) return;
  if (nVertices != other.nVertices) {
    delete[] x;
    delete[] y;
    nVertices = other.nVertices;
    x = nVertices > 0 ? new float[nVertices] : nullptr;
    y = nVertices > 0 ? new float[nVertices] : nullptr;
  }
  for (int32_t i = 0; i < nVertices; ++i) {
    x[i] = other.x[i];
    y[i] = other.y[i];
  }
}

// The caller must free the result with delete[]. An empty polygon still yields an array of one
// element.
rbVec2* rbPolygon::GetVertexVecs() const {
  rbVec2* out = new rbVec2[rbMax(nVertices, 1)];
  for (int32_t i = 0; i < nVertices; ++i) out[i].Set(x[i], y[i]);
  return out;
}

// Writes nothing but the vertices and their count to the definition; vertices beyond
// rb_maxPolyVertices are left out.
void rbPolygon::AddTo(rbPolyDef* definition) const {
  int32_t count = rbMin(nVertices, rb_maxPolyVertices);
  for (int32_t i = 0; i < count; ++i) definition->vertices[i].Set(x[i], y[i]);
  definition->vertexCount = count;
}

// Compares the turn direction at each corner with that of the first. Either winding can pass, but
// a straight corner has cross 0 and counts as a left turn, so it fits a counter-clockwise outline
// and fails a clockwise one.
bool rbPolygon::IsConvex() const {
  bool isPositive = false;
  for (int32_t i = 0; i < nVertices; ++i) {
    int32_t lower = Previous(i, nVertices);
    int32_t upper = Next(i, nVertices);
    float dx0 = x[i] - x[lower];
    float dy0 = y[i] - y[lower];
    float dx1 = x[upper] - x[i];
    float dy1 = y[upper] - y[i];
    float cross = dx0 * dy1 - dx1 * dy0;
    bool newIsPositive = cross >= 0.0f;
    if (i == 0) {
      isPositive = newIsPositive;
    } else if (isPositive != newIsPositive) {
      return false;
    }
  }
  return true;
}

// Drops vertices whose two edges are parallel within the tolerance, and returns whether it changed
// anything. In (0, 0), (1, 0), (2, 0), (2, 2), (0, 2), both edges at (1, 0) point along (1, 0), so
// that vertex goes and four remain.
bool rbPolygon::MergeParallelEdges(float tolerance) {
  if (nVertices <= 3) return false;

  std::vector<bool> mergeMe(static_cast<size_t>(nVertices), false);
  int32_t newCount = nVertices;
  for (int32_t i = 0; i < nVertices; ++i) {
    int32_t lower = Previous(i, nVertices);
    int32_t upper = Next(i, nVertices);
    rbVec2 incoming(x[i] - x[lower], y[i] - y[lower]);
    rbVec2 outgoing(x[upper] - x[i], y[upper] - y[i]);
    float incomingLength = incoming.Length();
    float outgoingLength = outgoing.Length();
    // A zero-length edge has no direction to be parallel with.
    if (incomingLength == 0.0f || outgoingLength == 0.0f) continue;
    incoming *= 1.0f / incomingLength;
    outgoing *= 1.0f / outgoingLength;
    // Both directions have unit length, so the cross product is the sine of the angle between
    // them. Vertices are judged against the original outline, not against one already thinned.
    if (rbAbs(rbCross(incoming, outgoing)) < tolerance) {
      mergeMe[static_cast<size_t>(i)] = true;
      --newCount;
    }
  }

  // With nothing to merge, or too few vertices left for a polygon, the outline stays untouched.
  if (newCount == nVertices || newCount < 3) return false;

  float* newX = new float[newCount];
  float* newY = new float[newCount];
  int32_t k = 0;
  for (int32_t i = 0; i < nVertices; ++i) {
    if (mergeMe[static_cast<size_t>(i)]) continue;
    newX[k] = x[i];
    newY[k] = y[i];
    ++k;
  }
  delete[] x;
  delete[] y;
  x = newX;
  y = newY;
  nVertices = newCount;
  return true;
}

// Joins a triangle that shares two vertices with this outline by inserting its third corner
// between them. Returns a new polygon that the caller must delete, or null when fewer than two
// vertices match. The result may be concave or too large; rbMergeTriangles checks that.
rbPolygon* rbPolygon::Add(const rbTriangle& t) const {
  int32_t firstP = -1;
  int32_t firstT = -1;
  int32_t secondP = -1;
  int32_t secondT = -1;
  for (int32_t i = 0; i < nVertices; ++i) {
    int32_t match = -1;
    for (int32_t j = 0; j < 3 && match < 0; ++j) {
      // Exact comparison works for triangles cut from one outline, whose shared corners are copies
      // of the same coordinates.
      if (t.x[j] == x[i] && t.y[j] == y[i]) match = j;
    }
    if (match < 0) continue;
    if (firstP == -1) {
      firstP = i;
      firstT = match;
    } else {
      secondP = i;
      secondT = match;
    }
  }

  // The shared edge closes the outline: the tip goes after the last vertex.
  if (firstP == 0 && secondP == nVertices - 1) {
    // For a triangle outline that shares vertices 0 and 2, firstP becomes 2, so the tip is
    // appended after vertex 2 instead of landing between 0 and 1.
    firstP = nVertices - 1;
    secondP = 0;
  }
  if (secondP == -1) return nullptr;

  // Picks the triangle corner that is not shared: with 0 and 2 shared, tipT moves from 0 to 1 and
  // stays there.
  int32_t tipT = 0;
  if (tipT == firstT || tipT == secondT) tipT = 1;
  if (tipT == firstT || tipT == secondT) tipT = 2;

  std::vector<float> newX(static_cast<size_t>(nVertices + 1));
  std::vector<float> newY(static_cast<size_t>(nVertices + 1));
  int32_t k = 0;
  for (int32_t i = 0; i < nVertices; ++i) {
    newX[static_cast<size_t>(k)] = x[i];
    newY[static_cast<size_t>(k)] = y[i];
    ++k;
    if (i == firstP) {
      newX[static_cast<size_t>(k)] = t.x[tipT];
      newY[static_cast<size_t>(k)] = t.y[tipT];
      ++k;
    }
  }
  return new rbPolygon(newX.data(), newY.data(), nVertices + 1);
}

// Tells whether vertex i can be cut off: the corner must not turn left, and no other vertex may
// lie inside the triangle it forms with its neighbours. Right turns are the convex corners of a
// clockwise outline: (0, 1), (1, 1), (1, 0) gives cross -1 and passes the first test.
bool rbIsEar(int32_t i, const float* x, const float* y, int32_t count) {
  if (i < 0 || i >= count || count < 3) return false;

  int32_t lower = Previous(i, count);
  int32_t upper = Next(i, count);
  float dx0 = x[i] - x[lower];
  float dy0 = y[i] - y[lower];
  float dx1 = x[upper] - x[i];
  float dy1 = y[upper] - y[i];
  float cross = dx0 * dy1 - dx1 * dy0;
  if (cross > 0.0f) return false;

  rbTriangle ear(x[i], y[i], x[upper], y[upper], x[lower], y[lower]);
  for (int32_t j = 0; j < count; ++j) {
    if (j == i || j == lower || j == upper) continue;
    if (ear.IsInside(x[j], y[j])) return false;
  }
  return true;
}

// The triangles array needs room for count - 2 entries: a pentagon takes two clips plus the final
// triangle, three in all. Returns 0 for fewer than 3 vertices and -1 when no ear is found, in
// which case the output is left untouched.
int32_t rbEarClipTriangulate(const float* x, const float* y, int32_t count, rbTriangle* triangles) {
  if (count < 3) return 0;

  std::vector<float> xRemaining(x, x + count);
  std::vector<float> yRemaining(y, y + count);
  std::vector<rbTriangle> buffer;
  buffer.reserve(static_cast<size_t>(count - 2));

  int32_t remaining = count;
  while (remaining > 3) {
    int32_t earIndex = -1;
    for (int32_t i = 0; i < remaining; ++i) {
      if (rbIsEar(i, xRemaining.data(), yRemaining.data(), remaining)) {
        earIndex = i;
        break;
      }
    }
    if (earIndex == -1) return -1;

    // The neighbours must be read before the erase below shifts the indices.
    int32_t under = Previous(earIndex, remaining);
    int32_t over = Next(earIndex, remaining);
    buffer.emplace_back(xRemaining[earIndex], yRemaining[earIndex], xRemaining[over],
                        yRemaining[over], xRemaining[under], yRemaining[under]);

    xRemaining.erase(xRemaining.begin() + earIndex);
    yRemaining.erase(yRemaining.begin() + earIndex);
    --remaining;
  }

  // The last three vertices form a triangle as they stand, stored in the same corner order as an
  // ear at index 1.
  buffer.emplace_back(xRemaining[1], yRemaining[1], xRemaining[2], yRemaining[2], xRemaining[0],
                      yRemaining[0]);

  int32_t triangleCount = static_cast<int32_t>(buffer.size());
  for (int32_t i = 0; i < triangleCount; ++i) triangles[i].Set(buffer[static_cast<size_t>(i)]);
  return triangleCount;
}

// Swaps the vertices from both ends inwards, which flips the winding; with an odd count the middle
// one stays put.
void rbReversePolygon(float* x, float* y, int32_t count) {
  for (int32_t i = 0; i < count / 2; ++i) {
    int32_t j = count - 1 - i;
    float tx = x[i];
    float ty = y[i];
    x[i] = x[j];
    y[i] = y[j];
    x[j] = tx;
    y[j] = ty;
  }
}

// Grows one polygon at a time from the first uncovered triangle until none is left. At most limit
// polygons are stored, but the return value counts those beyond it too, so callers must clamp it
// before reading the array.
int32_t rbMergeTriangles(const rbTriangle* triangles, int32_t count, rbPolygon* polygons,
                         int32_t limit) {
  if (count <= 0) return 0;

  std::vector<bool> covered(static_cast<size_t>(count), false);
  int32_t polygonCount = 0;
  int32_t stored = 0;

  for (;;) {
    int32_t start = -1;
    for (int32_t i = 0; i < count; ++i) {
      if (!covered[static_cast<size_t>(i)]) {
        start = i;
        break;
      }
    }
    if (start < 0) break;

    rbPolygon current(triangles[start]);
    covered[static_cast<size_t>(start)] = true;

    // One pass in index order: a triangle that does not fit yet is not retried for this polygon,
    // but stays uncovered for a later one.
    for (int32_t i = 0; i < count; ++i) {
      if (covered[static_cast<size_t>(i)]) continue;
      rbPolygon* grown = current.Add(triangles[i]);
      if (!grown) continue;
      // A joined outline that is concave or has too many vertices is discarded, and current stays
      // as it was.
      if (grown->nVertices <= rb_maxPolyVertices && grown->IsConvex()) {
        current.Set(*grown);
        covered[static_cast<size_t>(i)] = true;
      }
      delete grown;
    }

    if (polygonCount < limit) {
      polygons[polygonCount].Set(current);
      ++stored;
    }
    ++polygonCount;
  }

  // Straight corners are removed after the growth has finished, because Add needs those vertices
  // to recognise shared edges.
  for (int32_t i = 0; i < stored; ++i) polygons[i].MergeParallelEdges(rb_epsilon);
  return polygonCount;
}

// Returns the number of convex pieces, 0 for fewer than 3 vertices or -1 when neither vertex order
// can be triangulated. As with rbMergeTriangles, the number may exceed limit.
int32_t rbDecomposeConvex(rbPolygon* p, rbPolygon* polygons, int32_t limit) {
  if (p->nVertices < 3) return 0;

  std::vector<rbTriangle> triangles(static_cast<size_t>(p->nVertices - 2));
  int32_t count = rbEarClipTriangulate(p->x, p->y, p->nVertices, triangles.data());
  if (count <= 0) {
    // No ears in the given order may mean a counter-clockwise outline, so the reversed order is
    // tried and the caller's order then restored.
    rbReversePolygon(p->x, p->y, p->nVertices);
    count = rbEarClipTriangulate(p->x, p->y, p->nVertices, triangles.data());
    rbReversePolygon(p->x, p->y, p->nVertices);
    if (count <= 0) return -1;
  }
  return rbMergeTriangles(triangles.data(), count, polygons, limit);
}

void rbDecomposeConvexAndAddTo(rbPolygon* p, rbBodyDef* body, const rbPolyDef* prototype) {
  if (p->nVertices < 3) return;

  // n vertices give n - 2 triangles and each piece uses at least one, so this limit has room for
  // every piece.
  int32_t limit = p->nVertices - 2;
  std::vector<rbPolygon> pieces(static_cast<size_t>(limit));
  int32_t formed = rbDecomposeConvex(p, pieces.data(), limit);
  // A failed decomposition gives -1, so the loop does not run and nothing is added.
  int32_t count = rbMin(formed, limit);

  for (int32_t i = 0; i < count; ++i) {
    // Everything but the vertices comes from the prototype, so the pieces share its material, pose
    // and filtering.
    rbPolyDef* def = new rbPolyDef;
    def->type = prototype->type;
    def->userData = prototype->userData;
    def->localPosition = prototype->localPosition;
    def->localRotation = prototype->localRotation;
    def->friction = prototype->friction;
    def->restitution = prototype->restitution;
    def->density = prototype->density;
    def->categoryBits = prototype->categoryBits;
    def->maskBits = prototype->maskBits;
    def->groupIndex = prototype->groupIndex;
    pieces[static_cast<size_t>(i)].AddTo(def);
    // A piece that finds no free slot is dropped, not leaked.
    if (!body->AddShape(def)) delete def;
  }
}

// Gift wrapping: from the lowest point, each step goes to the point whose direction deviates least
// from the previous edge. The first reference points left, so the hull runs clockwise. Fewer than
// 3 points give an empty polygon.
rbPolygon rbConvexHull(const float* x, const float* y, int32_t count) {
  if (count < 3) return rbPolygon();

  int32_t start = 0;
  for (int32_t i = 1; i < count; ++i) {
    if (y[i] < y[start]) start = i;
  }

  std::vector<float> hullX;
  std::vector<float> hullY;
  float referenceX = -1.0f;
  float referenceY = 0.0f;
  int32_t current = start;

  // Every hull point is appended once; more appends than points means the
  // walk cannot close (coincident or degenerate input), so it stops there.
  for (int32_t appended = 0; appended < count; ++appended) {
    int32_t best = -1;
    // The dot product of two unit vectors is at least -1, so the first candidate beats this value.
    float bestDot = -2.0f;
    float bestDx = 0.0f;
    float bestDy = 0.0f;
    for (int32_t j = 0; j < count; ++j) {
      if (j == current) continue;
      float dx = x[j] - x[current];
      float dy = y[j] - y[current];
      float length = rbSqrt(dx * dx + dy * dy);
      // A point that coincides with the current one would divide by zero; its direction stays (0,
      // 0) and its dot product 0.
      if (length == 0.0f) length = 1.0f;
      dx /= length;
      dy /= length;
      float dot = dx * referenceX + dy * referenceY;
      if (dot > bestDot) {
        best = j;
        bestDot = dot;
        bestDx = dx;
        bestDy = dy;
      }
    }

    // The starting point is not stored up front; it is appended last, when the walk returns to it.
    hullX.push_back(x[best]);
    hullY.push_back(y[best]);
    referenceX = bestDx;
    referenceY = bestDy;
    current = best;
    if (best == start) break;
  }

  rbPolygon hull(hullX.data(), hullY.data(), static_cast<int32_t>(hullX.size()));
  // Points along a straight hull side may have been picked up on the way; their corners are merged
  // away here.
  hull.MergeParallelEdges(rb_epsilon);
  return hull;
}

rbPolygon rbConvexHull(const rbVec2* points, int32_t count) {
  if (count < 3) return rbPolygon();
  std::vector<float> x(static_cast<size_t>(count));
  std::vector<float> y(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    x[static_cast<size_t>(i)] = points[i].x;
    y[static_cast<size_t>(i)] = points[i].y;
  }
  return rbConvexHull(x.data(), y.data(), count);
}
