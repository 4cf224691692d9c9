/*
 * Checks the narrow phase at two levels: manifolds and distances for shapes attached to bodies,
 * and the same for plain geometry records that need no world. The fixture tests build bodies in a
 * fresh world and pass their shapes straight to the collide and distance functions without
 * stepping, so other bodies left in the world do not affect a result. Manifolds are measured on
 * the full outlines, with negative separation for overlap, while rbDistance works on cores drawn
 * in by 0.04. Normals point from the first argument towards the second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Collision/rbCollision.h"
#include "Collision/rbGeoms.h"
#include "test_world.h"

namespace {

using rbtest::AddBox;
using rbtest::AddCircle;

using rbtest::ExpectVec;

// The cast is unchecked, so the body's first shape must really be a circle; the same goes for Poly
// and polygons.
const rbCircleShape* Circle(rbBody* b) {
  return static_cast<const rbCircleShape*>(b->m_shapeList);
}
const rbPolyShape* Poly(rbBody* b) {
  return static_cast<const rbPolyShape*>(b->m_shapeList);
}

struct CollisionFixture : public ::testing::Test {
  void SetUp() override { world = rbtest::MakeWorld(); }
  std::unique_ptr<rbWorld> world;
  // Reused from call to call within a test, so each collide function has to set pointCount itself,
  // also when there is no contact.
  rbManifold m;
};

}  // namespace

TEST_F(CollisionFixture, CircleManifolds) {
  struct Case {
    float x2;
    int points;
    float separation;
  };
  // Radii of 1 and 1 give a separation of x2 - 2: -0.5 at 1.5, and 0 at 2.0, where mere touching
  // still yields a point. At 2.01 there is a gap and no point.
  const Case kCases[] = {{1.5f, 1, -0.5f}, {2.0f, 1, 0.0f}, {2.01f, 0, 0.0f}};
  rbBody* a = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.x2);
    rbBody* b = AddCircle(world.get(), rbVec2(c.x2, 0.0f), 1.0f, 1.0f);
    // A value no collide function would produce, to show that the count is overwritten even in the
    // case without contact.
    m.pointCount = 7;
    rbCollideCircle(&m, Circle(a), Circle(b));
    ASSERT_EQ(m.pointCount, c.points);
    if (c.points == 0) continue;
    ExpectVec(m.normal, 1.0f, 0.0f);
    EXPECT_FLOAT_EQ(m.points[0].separation, c.separation);
    // The contact point lies on the second circle's edge facing the first: 1.5 - 1 = 0.5 in the
    // first case.
    ExpectVec(m.points[0].position, c.x2 - 1.0f, 0.0f);
    EXPECT_EQ(m.points[0].id.key, 0u);
  }

  // The normal is d / |d|, divided and not multiplied by the reciprocal (which
  // would give 0.44721356 instead of 0.44721359 here).
  rbBody* diagonal = AddCircle(world.get(), rbVec2(0.1f, 0.2f), 1.0f, 1.0f);
  rbCollideCircle(&m, Circle(a), Circle(diagonal));
  ASSERT_EQ(m.pointCount, 1);
  rbVec2 d = Circle(diagonal)->m_position - Circle(a)->m_position;
  float dist = std::sqrt(d.x * d.x + d.y * d.y);
  // Compared exactly, since the rounding of the last bit is what is being tested.
  EXPECT_EQ(m.normal.x, d.x / dist);
  EXPECT_EQ(m.normal.y, d.y / dist);

  rbBody* same = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.5f, 1.0f);
  rbCollideCircle(&m, Circle(a), Circle(same));
  ASSERT_EQ(m.pointCount, 1);
  // With equal centres there is no direction to normalise, so a fixed upward normal is used; the
  // separation is 0 - 1 - 0.5 = -1.5.
  ExpectVec(m.normal, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(m.points[0].separation, -1.5f);
}

TEST_F(CollisionFixture, CircleCentreInsideAPolygonPushesOutThroughTheNearestFace) {
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* ball = AddCircle(world.get(), rbVec2(0.5f, 0.2f), 0.5f, 1.0f);
  rbCollidePolyAndCircle(&m, Poly(box), Circle(ball));
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.normal, 1.0f, 0.0f);
  // The centre is 0.5 behind the right face and 0.8 behind the top one, so the right face is
  // nearest. Its -0.5 less the radius of 0.5 gives -1.
  EXPECT_FLOAT_EQ(m.points[0].separation, -0.5f - 0.5f);
  // Edge 3 runs from vertex 3 to vertex 0, the right side of the box. The two other feature fields
  // stay null because a face, not a vertex, made the contact.
  EXPECT_EQ(m.points[0].id.features.incidentEdge, 3);
  EXPECT_EQ(m.points[0].id.features.referenceFace, rb_nullFeature);
  EXPECT_EQ(m.points[0].id.features.incidentVertex, rb_nullFeature);
  // The centre moved back by one radius along the normal: 0.5 - 0.5 = 0 on x.
  ExpectVec(m.points[0].position, 0.0f, 0.2f);
}

TEST_F(CollisionFixture, CircleBeyondAPolygonCornerTouchesTheCorner) {
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* ball = AddCircle(world.get(), rbVec2(1.3f, 1.3f), 0.5f, 1.0f);
  rbCollidePolyAndCircle(&m, Poly(box), Circle(ball));
  ASSERT_EQ(m.pointCount, 1);
  const float h = 0.70710678f;
  ExpectVec(m.normal, h, h);
  EXPECT_EQ(m.points[0].id.features.incidentVertex, 0);
  EXPECT_EQ(m.points[0].id.features.incidentEdge, rb_nullFeature);
  // The centre is 0.3 beyond the corner on both axes, so 0.424 away from it, and 0.424 - 0.5 is
  // about -0.076.
  EXPECT_NEAR(m.points[0].separation, 0.3f * 1.41421356f - 0.5f, 1e-5f);

  // Beside a face: the face is the feature.
  rbBody* side = AddCircle(world.get(), rbVec2(1.3f, 0.2f), 0.5f, 1.0f);
  rbCollidePolyAndCircle(&m, Poly(box), Circle(side));
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.normal, 1.0f, 0.0f);
  EXPECT_EQ(m.points[0].id.features.incidentEdge, 3);

  // Only 0.4 beyond each face, which is less than the radius, but 0.566 from the corner: a test
  // against the faces alone would report a contact here.
  rbBody* far = AddCircle(world.get(), rbVec2(1.4f, 1.4f), 0.5f, 1.0f);
  rbCollidePolyAndCircle(&m, Poly(box), Circle(far));
  EXPECT_EQ(m.pointCount, 0);
}

TEST_F(CollisionFixture, StackedSquaresGiveTwoPointsAndSwappingReversesTheNormal) {
  rbBody* lower = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* upper = AddBox(world.get(), rbVec2(0.0f, 1.9f), rbVec2(1.0f, 1.0f), 1.0f);

  rbCollidePoly(&m, Poly(lower), Poly(upper));
  ASSERT_EQ(m.pointCount, 2);
  ExpectVec(m.normal, 0.0f, 1.0f);
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(m.points[i].separation, -0.1f, 1e-5f);
    EXPECT_EQ(m.points[i].id.features.flip, 0);
    // The points lie on the upper box's bottom face, at 1.9 - 1 = 0.9, which is 0.1 below the
    // lower box's top.
    EXPECT_NEAR(m.points[i].position.y, 0.9f, 1e-5f);
  }
  // The ids must differ so that each point can be recognised again in a later manifold.
  EXPECT_NE(m.points[0].id.key, m.points[1].id.key);

  rbCollidePoly(&m, Poly(upper), Poly(lower));
  ASSERT_EQ(m.pointCount, 2);
  ExpectVec(m.normal, 0.0f, -1.0f);
  // Both boxes offer a face with the same separation, and on such a tie the first polygon stays
  // the reference, whichever box it is.
  EXPECT_EQ(m.points[0].id.features.flip, 0);

  rbBody* apart = AddBox(world.get(), rbVec2(0.0f, 2.1f), rbVec2(1.0f, 1.0f), 1.0f);
  rbCollidePoly(&m, Poly(lower), Poly(apart));
  EXPECT_EQ(m.pointCount, 0);
}

TEST_F(CollisionFixture, SecondPolygonIsTheReferenceOnlyWhenClearlyBetter) {
  // A diamond's corner dips 0.1 into a box's top face.
  rbBody* box = AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  // Turned by 45 degrees, the square reaches 1.41421356 below its centre, which puts its lowest
  // corner at y = 0.9.
  rbBody* diamond = AddBox(world.get(), rbVec2(0.0f, 1.0f + 1.41421356f - 0.1f), rbVec2(1.0f, 1.0f),
                           1.0f, 0.25f * rb_pi);

  rbCollidePoly(&m, Poly(box), Poly(diamond));
  // The diamond edge rising from that corner is above the box's top at its other end, so just the
  // corner is kept.
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.normal, 0.0f, 1.0f);
  EXPECT_EQ(m.points[0].id.features.flip, 0);
  EXPECT_NEAR(m.points[0].separation, -0.1f, 1e-4f);

  rbCollidePoly(&m, Poly(diamond), Poly(box));
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.normal, 0.0f, -1.0f);
  // The box's top face separates by -0.1 and the diamond's best face by about -0.78, so the second
  // polygon becomes the reference. The normal is still given from the first polygon to the second.
  EXPECT_EQ(m.points[0].id.features.flip, 1);
  EXPECT_NEAR(m.points[0].separation, -0.1f, 1e-4f);
}

TEST_F(CollisionFixture, GjkDistanceBetweenCores) {
  rbBody* a = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f);
  rbBody* b = AddCircle(world.get(), rbVec2(3.0f, 0.0f), 1.0f, 1.0f);
  rbVec2 x1, x2;
  // A circle of radius 1 has a core of radius 0.96, so the cores are 3 - 1.92 = 1.08 apart.
  EXPECT_NEAR(rbDistance(&x1, &x2, a->m_shapeList, b->m_shapeList), 3.0f - 2.0f * 0.96f, 1e-5f);
  ExpectVec(x1, 0.96f, 0.0f);
  ExpectVec(x2, 3.0f - 0.96f, 0.0f);

  rbBody* near = AddCircle(world.get(), rbVec2(0.0f, 1.95f), 1.0f, 1.0f);
  // The full circles overlap by 0.05 here, but the cores are 1.95 - 1.92 = 0.03 apart, and
  // IsTouching goes by the cores.
  EXPECT_NEAR(rbDistance(&x1, &x2, a->m_shapeList, near->m_shapeList), 0.03f, 1e-5f);
  EXPECT_FALSE(a->IsTouching(near));

  rbBody* same = AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.5f, 1.0f);
  EXPECT_EQ(rbDistance(&x1, &x2, a->m_shapeList, same->m_shapeList), 0.0f);
  EXPECT_TRUE(a->IsTouching(same));

  rbBody* boxA = AddBox(world.get(), rbVec2(20.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f);
  rbBody* boxB = AddBox(world.get(), rbVec2(23.0f, 0.5f), rbVec2(1.0f, 1.0f), 1.0f);
  EXPECT_NEAR(rbDistance(&x1, &x2, boxA->m_shapeList, boxB->m_shapeList), 3.0f - 2.0f * 0.96f,
              1e-5f);
  // The facing sides are parallel, so many pairs of points are equally close; y is left unchecked
  // because it has no single right value.
  EXPECT_NEAR(x1.x, 20.96f, 1e-5f);
  EXPECT_NEAR(x2.x, 22.04f, 1e-5f);

  rbBody* overlapping = AddBox(world.get(), rbVec2(21.5f, 0.3f), rbVec2(1.0f, 1.0f), 1.0f, 0.3f);
  EXPECT_EQ(rbDistance(&x1, &x2, boxA->m_shapeList, overlapping->m_shapeList), 0.0f);
  EXPECT_TRUE(boxA->IsTouching(overlapping));

  // The ground body has no shapes and touches nothing.
  EXPECT_FALSE(world->m_groundBody->IsTouching(a));
  EXPECT_FALSE(a->IsTouching(world->m_groundBody));
}

TEST(GeomRecords, CircleRecordsCollideAndMeasureLikeShapes) {
  rbCircleGeom c1{0.0f, 0.0f, 1.0f};
  rbCircleGeom c2{3.0f, 0.0f, 1.0f};
  rbVec2 x1, x2;
  // Circle records are measured at their full radius with no core: 3 - 1 - 1 = 1.
  EXPECT_FLOAT_EQ(rbDistanceCircleGeoms(&x1, &x2, &c1, &c2), 1.0f);
  ExpectVec(x1, 1.0f, 0.0f);
  ExpectVec(x2, 2.0f, 0.0f);

  rbCircleGeom c3{1.5f, 0.0f, 1.0f};
  EXPECT_EQ(rbDistanceCircleGeoms(&x1, &x2, &c1, &c3), 0.0f);
  // When the circles overlap, both closest points come out as the same point, here on the edge of
  // c1.
  ExpectVec(x1, 1.0f, 0.0f);
  ExpectVec(x2, 1.0f, 0.0f);

  rbManifold m;
  rbCollideCircleGeoms(&m, &c1, &c3);
  ASSERT_EQ(m.pointCount, 1);
  EXPECT_FLOAT_EQ(m.points[0].separation, -0.5f);
  ExpectVec(m.points[0].position, 0.5f, 0.0f);
}

TEST(GeomRecords, PolygonRecordKeepsItsVerticesAndMeasuresFromItsCore) {
  const rbVec2 square[4] = {rbVec2(1, 1), rbVec2(-1, 1), rbVec2(-1, -1), rbVec2(1, -1)};
  rbPolyGeom poly(rbVec2(10.0f, 0.0f), rbMat22(0.0f), square, 4);
  ExpectVec(poly.centroid, 0.0f, 0.0f);
  ExpectVec(poly.vertices[0], 1.0f, 1.0f);
  // Each side of the core is 0.04 inside the outline, so the corner (1, 1) becomes (0.96, 0.96).
  ExpectVec(poly.coreVertices[0], 0.96f, 0.96f);
  ExpectVec(poly.normals[1], -1.0f, 0.0f);
  EXPECT_FLOAT_EQ(poly.minRadius, 0.96f);
  // Support answers in world space and from the core: 10 + 0.96 on x.
  ExpectVec(poly.Support(rbVec2(1.0f, 1.0f)), 10.96f, 0.96f);

  rbVec2 x1, x2;
  // From the core's right side at 10.96 to x = 14 is 3.04; the circle below takes its radius of 1
  // off that.
  EXPECT_NEAR(rbDistancePolyGeomAndPoint(&x1, &x2, &poly, rbVec2(14.0f, 0.0f)), 3.04f, 1e-5f);
  ExpectVec(x2, 14.0f, 0.0f);

  rbCircleGeom circle{14.0f, 0.0f, 1.0f};
  EXPECT_NEAR(rbDistancePolyGeomAndCircleGeom(&x1, &x2, &poly, &circle), 2.04f, 1e-5f);
  ExpectVec(x2, 13.0f, 0.0f);
  rbCircleGeom touching{11.5f, 0.0f, 1.0f};
  EXPECT_EQ(rbDistancePolyGeomAndCircleGeom(&x1, &x2, &poly, &touching), 0.0f);
  EXPECT_EQ(x1.x, x2.x);

  rbManifold m;
  rbCollidePolyGeomAndCircleGeom(&m, &poly, &touching);
  ASSERT_EQ(m.pointCount, 1);
  ExpectVec(m.normal, 1.0f, 0.0f);
  // Unlike the distance, the manifold uses the full outline: the face is at x = 11, the centre 0.5
  // beyond it, and 0.5 - 1 = -0.5.
  EXPECT_NEAR(m.points[0].separation, -0.5f, 1e-5f);
}

// A centre closer to an edge than the float epsilon, though the face test puts
// it just outside, has no direction of its own to the edge: the face normal is
// taken instead of a near-zero vector.
TEST(GeomRecords, CircleCentreOnAPolygonEdgeIsPushedOutThroughTheFace) {
  const rbVec2 quad[4] = {rbVec2(0.677053809f, 0.107210942f), rbVec2(0.370780766f, 0.79815197f),
                          rbVec2(-1.11414325f, -0.686772346f),
                          rbVec2(0.658143163f, -0.149154857f)};
  struct Case {
    rbVec2 position;  // of the polygon record
    rbVec2 centre;
    float radius;
    int edge;
  };
  // Each case puts the centre on a different edge, once with the polygon at the origin and once
  // with the circle there. The digits matter, as rounding them could move the centre off the edge.
  const Case kCases[] = {
      {rbVec2(0.0f, 0.0f), rbVec2(0.499415547f, 0.507956803f), 0.5f, 0},
      {rbVec2(0.371681333f, -0.0556898825f), rbVec2(0.0f, 0.0f), 0.471875012f, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.edge);
    rbPolyGeom poly(c.position, rbMat22(0.0f), quad, 4);
    rbCircleGeom circle{c.centre.x, c.centre.y, c.radius};
    rbManifold m;
    rbCollidePolyGeomAndCircleGeom(&m, &poly, &circle);
    ASSERT_EQ(m.pointCount, 1);
    EXPECT_NEAR(m.normal.Length(), 1.0f, 1e-6f);
    ExpectVec(m.normal, poly.normals[c.edge].x, poly.normals[c.edge].y);
    // The centre is practically on the edge, so the whole radius is penetration.
    EXPECT_NEAR(m.points[0].separation, -c.radius, 1e-6f);
  }
}
