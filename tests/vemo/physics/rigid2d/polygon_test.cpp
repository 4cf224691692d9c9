// Tests of the convex decomposition toolkit (triangles, ear clipping, merging,
// hulls) and of the segment, point and box queries of segments and shape
// records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Collision/rbGeoms.h"
#include "Collision/rbPolygon.h"
#include "Collision/rbSegment.h"
#include "Collision/rbTriangle.h"
#include "test_world.h"

namespace {

// Signed area: positive for counter-clockwise outlines.
float Area(const float* x, const float* y, int32_t n) {
  // Shoelace sum: each edge adds the cross product of its two ends, twice the signed area of the
  // triangle it forms with the origin. For kPentagon the terms are 0, -2, -4, -4 and 0, so the
  // result is -5, negative because that outline is clockwise.
  float twice = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    // The modulo joins the last vertex back to the first; without that closing edge the sum is
    // right only when its term happens to be 0.
    int32_t j = (i + 1) % n;
    twice += x[i] * y[j] - x[j] * y[i];
  }
  return 0.5f * twice;
}

// Coordinates are kept as two parallel arrays, as the toolkit's functions take them. x and y must
// have equal length, since Polygon() and Count() go by x alone.
struct Outline {
  std::vector<float> x, y;
  rbPolygon Polygon() const {
    return rbPolygon(x.data(), y.data(), static_cast<int32_t>(x.size()));
  }
  int32_t Count() const { return static_cast<int32_t>(x.size()); }
};

// Clockwise outlines, as ear clipping wants them.
const Outline kPentagon = {{0.0f, -1.0f, 0.0f, 2.0f, 2.0f}, {0.0f, 1.0f, 2.0f, 2.0f, 0.0f}};
// The only reflex corner is (1,1), at index 3. The area is 5, a 1x3 upright plus a 2x1 foot, and
// the body test below relies on that number.
const Outline kLShape = {{0.0f, 0.0f, 1.0f, 1.0f, 3.0f, 3.0f},
                         {0.0f, 3.0f, 3.0f, 1.0f, 1.0f, 0.0f}};

// The order of the ends matters: lambda is measured from p1 towards p2, and swapping them turns a
// hit on a one-sided wall into a miss.
rbSegment Seg(float x1, float y1, float x2, float y2) {
  rbSegment s;
  s.p1.Set(x1, y1);
  s.p2.Set(x2, y2);
  return s;
}

}  // namespace

TEST(Triangle, StoresItsPointsCounterClockwiseAndExcludesItsBoundary) {
  // These points run clockwise (signed area -0.5), so the constructor has to swap the last two.
  // The triangle `same` gets them counter-clockwise already and must keep its order.
  rbTriangle t(0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f);
  const float kX[] = {0.0f, 1.0f, 0.0f};
  const float kY[] = {0.0f, 0.0f, 1.0f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(t.x[i], kX[i]);
    EXPECT_EQ(t.y[i], kY[i]);
  }
  rbTriangle same(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(same.x[1], 1.0f);

  EXPECT_TRUE(t.IsInside(0.25f, 0.25f));
  // The three corners and points on all three edges come first, then two points clearly outside. A
  // test written with >= in place of > would fail on the boundary points.
  const float kOutside[][2] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.0f},
                               {0.5f, 0.5f}, {0.0f, 0.3f}, {1.0f, 1.0f}, {-0.1f, 0.1f}};
  for (const auto& p : kOutside) {
    SCOPED_TRACE(testing::Message() << p[0] << "," << p[1]);
    EXPECT_FALSE(t.IsInside(p[0], p[1]));
  }

  rbTriangle copy = t;
  // Compares addresses, not coordinates: the copy must have storage of its own, or a change to one
  // triangle would show in the other.
  EXPECT_NE(copy.x, t.x);
  EXPECT_EQ(copy.y[2], 1.0f);
}

TEST(Polygon, ConvexityParallelEdgesAndCopies) {
  rbPolygon empty;
  EXPECT_TRUE(empty.IsConvex());
  EXPECT_FALSE(kLShape.Polygon().IsConvex());
  // The pentagon is clockwise, so IsConvex must accept turns that all go the same way, whichever
  // way that is.
  EXPECT_TRUE(kPentagon.Polygon().IsConvex());

  // A square with an extra vertex in the middle of its bottom side.
  const float sx[] = {0.0f, 0.5f, 1.0f, 1.0f, 0.0f};
  const float sy[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
  rbPolygon square(sx, sy, 5);
  rbPolygon copy(square);
  // The edges (0,0)-(0.5,0) and (0.5,0)-(1,0) both run along +x, so the vertex between them goes
  // and (1,0) moves down to index 1. The return value tells whether anything was removed.
  EXPECT_TRUE(square.MergeParallelEdges(rb_epsilon));
  ASSERT_EQ(square.nVertices, 4);
  EXPECT_EQ(square.x[1], 1.0f);
  EXPECT_EQ(square.y[1], 0.0f);
  EXPECT_FALSE(square.MergeParallelEdges(rb_epsilon)) << "nothing left to merge";
  EXPECT_EQ(copy.nVertices, 5) << "copies are deep";

  // A vertex where the outline turns back counts as parallel; a triangle is
  // never changed; a degenerate outline is not reduced below 3 vertices.
  const float bx[] = {0.0f, 2.0f, 1.0f, 1.0f, 0.0f};
  const float by[] = {0.0f, 0.0f, 0.0f, 1.0f, 1.0f};
  // The edges (0,0)-(2,0) and (2,0)-(1,0) point in opposite directions, and their cross product is
  // 0 just as for a straight run. The tip (2,0) is dropped and (1,0) takes its place.
  rbPolygon spike(bx, by, 5);
  EXPECT_TRUE(spike.MergeParallelEdges(rb_epsilon));
  ASSERT_EQ(spike.nVertices, 4);
  EXPECT_EQ(spike.x[1], 1.0f);
  EXPECT_EQ(spike.y[1], 0.0f);
  rbPolygon triangle(rbTriangle(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1e-9f));
  // With so wide a tolerance the long sides, which differ by 1e-9 in height, count as parallel.
  // Only the rule that triangles are left alone keeps the third vertex.
  EXPECT_FALSE(triangle.MergeParallelEdges(0.5f));
  EXPECT_EQ(triangle.nVertices, 3);
  const float lx[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const float ly[] = {0.0f, 0.0f, 0.0f, 0.0f};
  rbPolygon line(lx, ly, 4);
  // Every corner of this line is parallel, so merging would leave no outline at all. The polygon
  // is then kept whole with all 4 vertices, not cut down part of the way.
  EXPECT_FALSE(line.MergeParallelEdges(rb_epsilon));
  EXPECT_EQ(line.nVertices, 4);

  // Set replaces the old contents, including the vertex count, which falls from 5 to 4.
  copy.Set(square);
  EXPECT_EQ(copy.nVertices, 4);
  // GetVertexVecs returns a new array that the caller has to release with delete[], hence the
  // array form of unique_ptr.
  std::unique_ptr<rbVec2[]> vecs(copy.GetVertexVecs());
  EXPECT_EQ(vecs[2].x, 1.0f);
  EXPECT_EQ(vecs[2].y, 1.0f);
}

TEST(Polygon, AddingATriangleInsertsItsTipAfterTheSharedEdge) {
  const float qx[] = {0.0f, 1.0f, 1.0f, 0.0f};
  const float qy[] = {0.0f, 0.0f, 1.0f, 1.0f};
  rbPolygon quad(qx, qy, 4);

  // Sharing (1,0)-(1,1): the tip goes after vertex 1.
  std::unique_ptr<rbPolygon> right(quad.Add(rbTriangle(1.0f, 0.0f, 2.0f, 0.5f, 1.0f, 1.0f)));
  // Add returns a new polygon owned by the caller, or null when no edge is shared. The quad itself
  // stays as it was, which lets the same one serve the later calls.
  ASSERT_TRUE(right);
  ASSERT_EQ(right->nVertices, 5);
  EXPECT_EQ(right->x[2], 2.0f);
  EXPECT_EQ(right->y[2], 0.5f);

  // Sharing the closing edge (0,1)-(0,0): the tip goes last.
  std::unique_ptr<rbPolygon> left(quad.Add(rbTriangle(0.0f, 0.0f, 0.0f, 1.0f, -1.0f, 0.5f)));
  ASSERT_TRUE(left);
  ASSERT_EQ(left->nVertices, 5);
  // The closing edge runs from vertex 3 to vertex 0, so a tip placed between them can only be
  // appended as index 4. Vertex 3 must still be (0,1).
  EXPECT_EQ(left->x[4], -1.0f);
  EXPECT_EQ(left->x[3], 0.0f);
  EXPECT_EQ(left->y[3], 1.0f);

  // One shared vertex, or a near miss of float equality, is no merge.
  EXPECT_EQ(quad.Add(rbTriangle(1.0f, 1.0f, 2.0f, 1.0f, 2.0f, 2.0f)), nullptr);
  // Shared vertices are matched by exact comparison: the literal is one float step above 1.0, and
  // that already breaks the match. Neighbouring triangles must therefore take their coordinates
  // from the same source values.
  EXPECT_EQ(quad.Add(rbTriangle(1.0f, 0.0f, 2.0f, 0.5f, 1.0f, 1.0000001f)), nullptr);
}

TEST(EarClipping, ClockwiseOutlinesTriangulateAndCounterClockwiseOnesDoNot) {
  struct Case {
    const char* name;
    Outline outline;
  };
  const Case kCases[] = {{"pentagon", kPentagon}, {"L", kLShape}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    int32_t n = c.outline.Count();
    // In the L, vertex 0 is no ear, because (1,1) lies inside the triangle (3,0), (0,0), (0,3).
    // There it is vertex 1 that meets the condition.
    EXPECT_TRUE(rbIsEar(0, c.outline.x.data(), c.outline.y.data(), n) ||
                rbIsEar(1, c.outline.x.data(), c.outline.y.data(), n));
    // An outline of n vertices always splits into n - 2 triangles, so this buffer is exactly full:
    // 3 for the pentagon, 4 for the L.
    std::vector<rbTriangle> triangles(static_cast<size_t>(n - 2));
    ASSERT_EQ(rbEarClipTriangulate(c.outline.x.data(), c.outline.y.data(), n, triangles.data()),
              n - 2);
    float area = 0.0f;
    for (const rbTriangle& t : triangles) {
      // The triangles have positive area although the outline is clockwise, because rbTriangle
      // turns its points counter-clockwise. That is why the outline's own area is negated in the
      // comparison below.
      float a = Area(t.x, t.y, 3);
      EXPECT_GT(a, 0.0f);
      area += a;
    }
    EXPECT_NEAR(area, -Area(c.outline.x.data(), c.outline.y.data(), n), 1e-5f);

    Outline reversed = c.outline;
    rbReversePolygon(reversed.x.data(), reversed.y.data(), n);
    // A counter-clockwise outline is reported as -1, which callers can tell apart from the 0 given
    // for too few vertices.
    EXPECT_EQ(rbEarClipTriangulate(reversed.x.data(), reversed.y.data(), n, triangles.data()), -1);
  }

  // The reflex corner of the L is no ear; out-of-range indices are none.
  EXPECT_FALSE(rbIsEar(3, kLShape.x.data(), kLShape.y.data(), 6));
  // Index 6 is the first one past the end, so this catches a bounds check that is off by one.
  EXPECT_FALSE(rbIsEar(6, kLShape.x.data(), kLShape.y.data(), 6));
  EXPECT_FALSE(rbIsEar(-1, kLShape.x.data(), kLShape.y.data(), 6));
  // With fewer than 3 vertices the function returns before it writes any triangle, so a null
  // output is allowed here.
  EXPECT_EQ(rbEarClipTriangulate(kLShape.x.data(), kLShape.y.data(), 2, nullptr), 0);

  float x[] = {1.0f, 2.0f, 3.0f};
  float y[] = {4.0f, 5.0f, 6.0f};
  // The reversal works in place and moves x and y together. With an odd count the middle vertex
  // stays where it is.
  rbReversePolygon(x, y, 3);
  EXPECT_EQ(x[0], 3.0f);
  EXPECT_EQ(x[1], 2.0f);
  EXPECT_EQ(y[2], 4.0f);
}

TEST(ConvexDecomposition, PiecesAreConvexAndCoverTheOutlineInEitherOrientation) {
  // The pentagon merges back into one polygon of 5 vertices.
  std::vector<rbTriangle> triangles(3);
  ASSERT_EQ(rbEarClipTriangulate(kPentagon.x.data(), kPentagon.y.data(), 5, triangles.data()), 3);
  std::vector<rbPolygon> merged(3);
  // Each triangle added across a shared edge brings one new vertex, so three triangles give 3 + 1
  // + 1 = 5 vertices and nothing is left for a second piece.
  ASSERT_EQ(rbMergeTriangles(triangles.data(), 3, merged.data(), 3), 1);
  EXPECT_EQ(merged[0].nVertices, 5);
  EXPECT_TRUE(merged[0].IsConvex());
  EXPECT_EQ(rbMergeTriangles(triangles.data(), 0, merged.data(), 3), 0);

  struct Case {
    const char* name;
    Outline outline;
    bool reverse;
    int32_t pieces;
  };
  const Case kCases[] = {{"L clockwise", kLShape, false, 2},
                         {"L counter-clockwise", kLShape, true, 2},
                         {"pentagon counter-clockwise", kPentagon, true, 1}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Outline o = c.outline;
    if (c.reverse) rbReversePolygon(o.x.data(), o.y.data(), o.Count());
    rbPolygon p = o.Polygon();
    // Each piece holds at least one triangle, so n - 2 entries are enough even when nothing can be
    // merged.
    std::vector<rbPolygon> pieces(static_cast<size_t>(o.Count() - 2));
    ASSERT_EQ(rbDecomposeConvex(&p, pieces.data(), o.Count() - 2), c.pieces);
    float area = 0.0f;
    for (int32_t i = 0; i < c.pieces; ++i) {
      EXPECT_TRUE(pieces[static_cast<size_t>(i)].IsConvex());
      EXPECT_LE(pieces[static_cast<size_t>(i)].nVertices, rb_maxPolyVertices);
      // The absolute value keeps the sum independent of the orientation of the pieces, which
      // callers may not assume.
      area += std::fabs(Area(pieces[static_cast<size_t>(i)].x, pieces[static_cast<size_t>(i)].y,
                             pieces[static_cast<size_t>(i)].nVertices));
    }
    EXPECT_NEAR(area, std::fabs(Area(o.x.data(), o.y.data(), o.Count())), 1e-5f);
    // Ear clipping refuses counter-clockwise input, so a reversal made during the call must not
    // show in the caller's polygon. For the reversed L, x[0] is 3 and would be 0 if p came back
    // turned round.
    EXPECT_EQ(p.x[0], o.x[0]) << "the outline is left as it was";
    EXPECT_EQ(p.x[1], o.x[1]);
  }

  // Only `limit` pieces are stored, but all are counted.
  rbPolygon l = kLShape.Polygon();
  std::vector<rbPolygon> one(1);
  // The result can exceed the size of the array, as 2 does here, so a caller must not use it as a
  // loop bound without comparing it with the limit.
  EXPECT_EQ(rbDecomposeConvex(&l, one.data(), 1), 2);
  EXPECT_GT(one[0].nVertices, 2);

  rbPolygon two(kLShape.x.data(), kLShape.y.data(), 2);
  EXPECT_EQ(rbDecomposeConvex(&two, one.data(), 1), 0);
}

TEST(ConvexDecomposition, PiecesBecomeShapeDefinitionsOfABody) {
  rbPolyDef prototype;
  prototype.density = 2.0f;
  prototype.friction = 0.7f;
  prototype.groupIndex = -3;
  prototype.categoryBits = 0x0004;
  rbBodyDef bd;
  rbCircleDef existing;
  existing.density = 0.0f;
  // This definition takes slot 0, so the pieces must be appended behind it. Its density is 0 so
  // that it adds nothing to the mass checked below.
  bd.AddShape(&existing);
  rbPolygon l = kLShape.Polygon();
  rbDecomposeConvexAndAddTo(&l, &bd, &prototype);

  ASSERT_NE(bd.shapes[1], nullptr);
  ASSERT_NE(bd.shapes[2], nullptr);
  EXPECT_EQ(bd.shapes[3], nullptr);
  for (int i = 1; i <= 2; ++i) {
    const rbPolyDef* def = static_cast<const rbPolyDef*>(bd.shapes[i]);
    EXPECT_EQ(def->type, e_polyShape);
    EXPECT_EQ(def->friction, 0.7f);
    EXPECT_EQ(def->groupIndex, -3);
    EXPECT_EQ(def->categoryBits, 0x0004);
    EXPECT_GE(def->vertexCount, 3);
  }

  // The pieces come in the decomposition's own orientation; bodies want them
  // counter-clockwise, which the caller arranges, as the game would.
  auto world = rbtest::MakeWorld();
  for (int i = 1; i <= 2; ++i) {
    rbPolyDef* def = static_cast<rbPolyDef*>(bd.shapes[i]);
    // Area and rbReversePolygon work on separate x and y arrays while the definition holds
    // vectors, so the vertices are copied out and, when reversed, written back.
    float x[rb_maxPolyVertices], y[rb_maxPolyVertices];
    for (int k = 0; k < def->vertexCount; ++k) {
      x[k] = def->vertices[k].x;
      y[k] = def->vertices[k].y;
    }
    if (Area(x, y, def->vertexCount) < 0.0f) {
      rbReversePolygon(x, y, def->vertexCount);
      for (int k = 0; k < def->vertexCount; ++k) def->vertices[k].Set(x[k], y[k]);
    }
  }
  rbBody* body = world->CreateBody(&bd);
  // Density 2 times the area 5 of the L gives 10. The definitions must still exist when CreateBody
  // reads them, so they are deleted only afterwards.
  EXPECT_NEAR(body->m_mass, 2.0f * 5.0f, 1e-4f);
  // The appended definitions are on the heap and the caller has to delete them. The loop starts at
  // 1 because slot 0 points to a local variable.
  for (int i = 1; i <= 2; ++i) delete bd.shapes[i];

  rbPolygon two(kLShape.x.data(), kLShape.y.data(), 2);
  rbBodyDef untouched;
  rbDecomposeConvexAndAddTo(&two, &untouched, &prototype);
  EXPECT_EQ(untouched.shapes[0], nullptr);
}

TEST(ConvexHull, WrapsFromTheLowestPointClockwise) {
  const rbVec2 points[] = {rbVec2(0.0f, 0.0f), rbVec2(1.0f, 0.0f), rbVec2(1.0f, 1.0f),
                           rbVec2(0.0f, 1.0f), rbVec2(0.5f, 0.5f)};
  // The inner point (0.5,0.5) must vanish. The expected order starts at (0,1), with the largest y,
  // and has signed area -1, so it is clockwise with y pointing up.
  rbPolygon hull = rbConvexHull(points, 5);
  const float kX[] = {0.0f, 1.0f, 1.0f, 0.0f};
  const float kY[] = {1.0f, 1.0f, 0.0f, 0.0f};
  ASSERT_EQ(hull.nVertices, 4);
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(hull.x[i], kX[i]);
    EXPECT_EQ(hull.y[i], kY[i]);
  }

  // Points along an edge are merged away.
  const float x[] = {0.0f, 2.0f, 2.0f, 1.0f, 0.0f};
  const float y[] = {0.0f, 0.0f, 2.0f, 2.0f, 2.0f};
  rbPolygon square = rbConvexHull(x, y, 5);
  EXPECT_EQ(square.nVertices, 4);

  EXPECT_EQ(rbConvexHull(points, 2).nVertices, 0);
  // Coincident points cannot close a wrap; the walk still ends.
  const rbVec2 same[] = {rbVec2(1.0f, 1.0f), rbVec2(1.0f, 1.0f), rbVec2(1.0f, 1.0f)};
  // Only the end of the walk and the upper bound matter here; the exact count for coincident
  // points is left open.
  EXPECT_LE(rbConvexHull(same, 3).nVertices, 3);
}

TEST(SegmentQueries, SegmentsCirclesAndPolygonRecords) {
  float lambda = -1.0f;
  rbVec2 normal;

  // A wall along the y axis from (0,-1) up to (0,1) faces +x.
  rbSegment wall = Seg(0.0f, -1.0f, 0.0f, 1.0f);
  // The moving segment goes from x = 2 to x = -2 and meets the wall halfway, so lambda is 0.5. The
  // normal points back to the side it came from.
  ASSERT_TRUE(wall.TestSegment(&lambda, &normal, Seg(2.0f, 0.0f, -2.0f, 0.0f), 1.0f));
  EXPECT_FLOAT_EQ(lambda, 0.5f);
  EXPECT_FLOAT_EQ(normal.x, 1.0f);
  EXPECT_FLOAT_EQ(normal.y, 0.0f);
  struct Miss {
    const char* why;
    rbSegment moving;
    float maxLambda;
  };
  // The wall works from one side only: the same path walked from -x to +x does not hit. The last
  // case would hit at 0.5, which lies beyond its limit of 0.4.
  const Miss kMisses[] = {{"from behind", Seg(-2.0f, 0.0f, 2.0f, 0.0f), 1.0f},
                          {"parallel", Seg(1.0f, -1.0f, 1.0f, 1.0f), 1.0f},
                          {"past the end", Seg(2.0f, 1.5f, -2.0f, 1.5f), 1.0f},
                          {"too short", Seg(2.0f, 0.0f, -2.0f, 0.0f), 0.4f}};
  for (const Miss& m : kMisses) {
    SCOPED_TRACE(m.why);
    // Set again before each case, or a value left by an earlier query could hide a write made on a
    // miss.
    lambda = -1.0f;
    EXPECT_FALSE(wall.TestSegment(&lambda, &normal, m.moving, m.maxLambda));
    EXPECT_EQ(lambda, -1.0f) << "nothing written on a miss";
  }

  rbCircleGeom circle;
  circle.x = 5.0f;
  circle.radius = 1.0f;
  // The circle around (5,0) is entered at x = 4, and 4 of 10 units gives lambda 0.4. The query
  // with limit 0.3 below therefore misses on the same path.
  ASSERT_TRUE(circle.TestSegment(&lambda, &normal, Seg(0.0f, 0.0f, 10.0f, 0.0f), 1.0f));
  EXPECT_FLOAT_EQ(lambda, 0.4f);
  EXPECT_FLOAT_EQ(normal.x, -1.0f);
  EXPECT_FALSE(circle.TestSegment(&lambda, &normal, Seg(5.0f, 0.5f, 10.0f, 0.0f), 1.0f))
      << "starts inside";
  EXPECT_FALSE(circle.TestSegment(&lambda, &normal, Seg(0.0f, 2.0f, 10.0f, 2.0f), 1.0f));
  EXPECT_FALSE(circle.TestSegment(&lambda, &normal, Seg(0.0f, 0.0f, 10.0f, 0.0f), 0.3f));

  // A 2x2 square record centred at (10, 0), turned a quarter.
  const rbVec2 square[] = {rbVec2(-1.0f, -1.0f), rbVec2(1.0f, -1.0f), rbVec2(1.0f, 1.0f),
                           rbVec2(-1.0f, 1.0f)};
  // A quarter turn maps the square onto itself, so it covers x from 9 to 11 and y from -1 to 1.
  // Entry at x = 9 on a path of 20 units gives 0.45; the tolerances absorb the rounding of the
  // rotation.
  rbPolyGeom box(rbVec2(10.0f, 0.0f), rbMat22(0.5f * rb_pi), square, 4);
  ASSERT_TRUE(box.TestSegment(&lambda, &normal, Seg(0.0f, 0.0f, 20.0f, 0.0f), 1.0f));
  EXPECT_NEAR(lambda, 0.45f, 1e-5f);
  EXPECT_NEAR(normal.x, -1.0f, 1e-5f);
  EXPECT_NEAR(normal.y, 0.0f, 1e-5f);
  const Miss kBoxMisses[] = {{"parallel above a face", Seg(0.0f, 2.0f, 20.0f, 2.0f), 1.0f},
                             {"stops short", Seg(0.0f, 0.0f, 20.0f, 0.0f), 0.4f},
                             {"starts inside", Seg(10.0f, 0.0f, 20.0f, 0.0f), 1.0f},
                             {"passes beside", Seg(0.0f, 3.0f, 20.0f, 1.5f), 1.0f}};
  // The last case passes over the square at a height between about 2.3 and 2.2, well above its top
  // at y = 1.
  for (const Miss& m : kBoxMisses) {
    SCOPED_TRACE(m.why);
    EXPECT_FALSE(box.TestSegment(&lambda, &normal, m.moving, m.maxLambda));
  }

  EXPECT_TRUE(box.TestPoint(rbVec2(10.5f, 0.9f)));
  EXPECT_FALSE(box.TestPoint(rbVec2(11.1f, 0.0f)));
  rbAABB aabb;
  box.ComputeAABB(&aabb);
  EXPECT_NEAR(aabb.minVertex.x, 9.0f, 1e-5f);
  EXPECT_NEAR(aabb.minVertex.y, -1.0f, 1e-5f);
  EXPECT_NEAR(aabb.maxVertex.x, 11.0f, 1e-5f);
  EXPECT_NEAR(aabb.maxVertex.y, 1.0f, 1e-5f);
}

TEST(ConvexDecomposition, RandomStarShapedOutlinesSplitIntoConvexPiecesOfTheSameArea) {
  // A fixed seed makes each run use the same outlines, so the round number in a failure message is
  // enough to reproduce it.
  uint32_t seed = 12345u;
  auto random = [&seed](float low, float high) {
    seed = seed * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 give a factor from 0 up to but not including 1. A float
    // holds 24-bit integers exactly, so the conversion loses nothing.
    return low + (high - low) * static_cast<float>(seed >> 8) / 16777216.0f;
  };
  for (int round = 0; round < 200; ++round) {
    SCOPED_TRACE(round);
    // The vertex count runs from 3 to 16 and repeats, so 200 rounds try every size at least 14
    // times.
    const int32_t n = 3 + round % 14;
    Outline o;
    // Each vertex stays in its own slice of the circle. From n = 4 up, neighbours are at most 1.8
    // / 4 of a turn apart, less than half a turn, so the outline goes round the origin without
    // crossing itself.
    for (int32_t k = 0; k < n; ++k) {
      // Clockwise: the angle falls.
      float angle =
          -2.0f * rb_pi * (static_cast<float>(k) + random(0.1f, 0.9f)) / static_cast<float>(n);
      // The angle is drawn before the radius; swapping the two draws would change every outline
      // that follows.
      float radius = random(0.5f, 2.0f);
      o.x.push_back(radius * std::cos(angle));
      o.y.push_back(radius * std::sin(angle));
    }
    rbPolygon p = o.Polygon();
    std::vector<rbPolygon> pieces(static_cast<size_t>(n - 2));
    int32_t count = rbDecomposeConvex(&p, pieces.data(), n - 2);
    ASSERT_GE(count, 1);
    // Must hold before the loop below, because the count may exceed the number of stored pieces
    // and would then index past the array.
    ASSERT_LE(count, n - 2);
    float area = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
      const rbPolygon& piece = pieces[static_cast<size_t>(i)];
      EXPECT_TRUE(piece.IsConvex());
      EXPECT_GE(piece.nVertices, 3);
      EXPECT_LE(piece.nVertices, rb_maxPolyVertices);
      area += std::fabs(Area(piece.x, piece.y, piece.nVertices));
    }
    EXPECT_NEAR(area, -Area(o.x.data(), o.y.data(), n), 1e-4f);

    // The hull of the outline's points holds every one of them.
    rbPolygon hull = rbConvexHull(o.x.data(), o.y.data(), n);
    ASSERT_GE(hull.nVertices, 3);
    EXPECT_TRUE(hull.IsConvex());
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t i = 0; i < hull.nVertices; ++i) {
        int32_t next = (i + 1) % hull.nVertices;
        float ex = hull.x[next] - hull.x[i];
        float ey = hull.y[next] - hull.y[i];
        // The hull is clockwise, so its inside lies to the right of each edge and the cross
        // product is negative there. For the edge (0,1)-(1,1) and the point (0,0) it is -1. The
        // tolerance admits points on the edge itself.
        float cross = ex * (o.y[j] - hull.y[i]) - ey * (o.x[j] - hull.x[i]);
        EXPECT_LE(cross, 1e-4f) << "point " << j << " outside hull edge " << i;
      }
    }
  }
}
