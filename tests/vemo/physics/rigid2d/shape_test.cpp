/*
 * Checks how shape definitions turn into mass data and into live shapes. The mass tests call
 * ComputeMass on a definition alone; the others build a body in a fresh test world and read the
 * shapes from its m_shapeList. The later tests follow the link from a shape to the broad phase
 * through m_proxyId, which is rb_nullProxy once the body is frozen. Moving a body by hand takes a
 * fixed order: save the old pose in m_position0, set m_position, call SynchronizeShapes, then
 * Commit, after which contacts and pairs can be counted.
 */
#include <gtest/gtest.h>

#include "Collision/Shapes/rbShapeDef.h"
#include "test_world.h"

namespace {

using rbtest::ExpectVec;

}  // namespace

TEST(ShapeMass, CircleBoxAndPolygonMassData) {
  rbMassData md;

  rbCircleDef circle;
  circle.radius = 2.0f;
  circle.density = 1.0f;
  circle.ComputeMass(&md);
  // Mass is density times pi r^2, here 4 pi, and the inertia of a disc is m r^2 / 2, which is
  // twice the mass for r = 2.
  EXPECT_FLOAT_EQ(md.mass, rb_pi * 4.0f);
  EXPECT_FLOAT_EQ(md.I, md.mass * 2.0f);

  rbBoxDef box;
  box.extents.Set(1.0f, 2.0f);
  box.density = 2.0f;
  box.ComputeMass(&md);
  // Extents are half sizes, so the box measures 2 by 4: area 8 at density 2 gives 16. The inertia
  // is m / 3 times (1^2 + 2^2).
  EXPECT_FLOAT_EQ(md.mass, 16.0f);
  EXPECT_FLOAT_EQ(md.I, 16.0f / 3.0f * 5.0f);

  // The same box as a polygon away from the origin: same mass, centre at the
  // box centre, same inertia about it.
  rbPolyDef poly;
  poly.density = 2.0f;
  poly.vertexCount = 4;
  poly.vertices[0].Set(6.0f, 5.0f);
  poly.vertices[1].Set(4.0f, 5.0f);
  poly.vertices[2].Set(4.0f, 1.0f);
  poly.vertices[3].Set(6.0f, 1.0f);
  poly.ComputeMass(&md);
  EXPECT_FLOAT_EQ(md.mass, 16.0f);
  ExpectVec(md.center, 5.0f, 3.0f);
  // The inertia is taken about the polygon's own centre. About the origin it would be larger by 16
  // * (5^2 + 3^2) = 544.
  EXPECT_NEAR(md.I, 16.0f / 3.0f * 5.0f, 1e-3f);

  // The centre is the centroid sum divided by the area: 1.66666675 here, where
  // a multiplication by 1/area gives 1.66666687.
  rbPolyDef triangle;
  triangle.density = 1.0f;
  triangle.vertexCount = 3;
  triangle.vertices[0].Set(0.0f, 0.0f);
  triangle.vertices[1].Set(3.0f, 0.0f);
  triangle.vertices[2].Set(2.0f, 3.1f);
  triangle.ComputeMass(&md);
  EXPECT_EQ(md.center.x, 1.66666675f);
  // Compared exactly, so that rbPolyCentroid and ComputeMass must round alike; the two values
  // named above are neighbouring floats.
  EXPECT_EQ(rbPolyCentroid(triangle.vertices, 3).x, 1.66666675f);

  rbShapeDef unknown;
  unknown.density = 1.0f;
  unknown.ComputeMass(&md);
  // md still holds the triangle's values at this point, so the zeros show that an unknown type
  // clears the result and does not leave it untouched.
  EXPECT_EQ(md.mass, 0.0f);
  EXPECT_EQ(md.I, 0.0f);
}

TEST(CircleShape, RadiiAndSupportOfAnOffCentreCircle) {
  auto world = rbtest::MakeWorld();
  rbCircleDef sd;
  sd.radius = 0.5f;
  sd.localPosition.Set(1.0f, 0.0f);
  rbBodyDef bd;
  bd.AddShape(&sd);
  rbBody* body = world->CreateBody(&bd);
  rbShape* shape = body->m_shapeList;
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->m_type, e_circleShape);
  // The largest radius counts the offset from the body, 1 + 0.5, while the smallest is the
  // circle's radius alone.
  EXPECT_FLOAT_EQ(shape->m_maxRadius, 1.5f);
  EXPECT_FLOAT_EQ(shape->m_minRadius, 0.5f);
  // Support works on a core 0.04 smaller than the circle: 1 + 0.5 - 0.04 = 1.46. The next call
  // passes a direction of length 3, which must be normalized or the point would land too far out.
  ExpectVec(shape->Support(rbVec2(1.0f, 0.0f)), 1.46f, 0.0f);
  ExpectVec(shape->Support(rbVec2(0.0f, -3.0f)), 1.0f, -0.46f);
  EXPECT_NE(shape->m_proxyId, rb_nullProxy);
}

TEST(CircleShape, CoreOfATinyCircleIsItsCentre) {
  auto world = rbtest::MakeWorld();
  rbBody* body = rbtest::AddCircle(world.get(), rbVec2(2.0f, 3.0f), 0.03f, 1.0f);
  // 0.03 - 0.04 would be negative and put the support point on the far side of the centre, so the
  // core radius stops at 0.
  ExpectVec(body->m_shapeList->Support(rbVec2(1.0f, 1.0f)), 2.0f, 3.0f);
}

TEST(PolyShape, BoxBecomesAPolygonWithNormalsAndCore) {
  auto world = rbtest::MakeWorld();
  rbBody* body = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(1.0f, 2.0f), 0.0f);
  ASSERT_EQ(body->m_shapeList->m_type, e_polyShape);
  const rbPolyShape* poly = static_cast<const rbPolyShape*>(body->m_shapeList);
  ASSERT_EQ(poly->m_vertexCount, 4);
  const float vertices[4][2] = {{1, 2}, {-1, 2}, {-1, -2}, {1, -2}};
  // Normal i belongs to the edge from vertex i to vertex i + 1: the first edge runs from (1,2) to
  // (-1,2) along the top and faces +y.
  const float normals[4][2] = {{0, 1}, {-1, 0}, {0, -1}, {1, 0}};
  const float core[4][2] = {{0.96f, 1.96f}, {-0.96f, 1.96f}, {-0.96f, -1.96f}, {0.96f, -1.96f}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ExpectVec(poly->m_vertices[i], vertices[i][0], vertices[i][1]);
    ExpectVec(poly->m_normals[i], normals[i][0], normals[i][1]);
    ExpectVec(poly->m_coreVertices[i], core[i][0], core[i][1]);
  }
  // Both radii are measured on the core, which has each face moved in by 0.04: the nearest face is
  // at 0.96, the farthest corner at (0.96,1.96). The oriented box below keeps the full extents.
  EXPECT_FLOAT_EQ(poly->m_minRadius, 0.96f);
  EXPECT_NEAR(poly->m_maxRadius, rbVec2(0.96f, 1.96f).Length(), 1e-5f);
  ExpectVec(poly->m_localOBB.extents, 1.0f, 2.0f);
}

TEST(PolyShape, RotatedBoxGetsTheBroadPhaseBoxOfItsRotatedExtents) {
  auto world = rbtest::MakeWorld();
  rbBody* body =
      rbtest::AddBox(world.get(), rbVec2(10.0f, 0.0f), rbVec2(2.0f, 1.0f), 1.0f, 0.5f * rb_pi);
  const rbShape* shape = body->m_shapeList;
  const rbBroadPhase* bp = world->m_broadPhase;
  uint16_t lower[2], upper[2];
  // Converts the expected box into the integer units of the broad phase. Extents (2,1) around
  // (10,0) become (1,2) after the turn, so x runs from 9 to 11 and y from -2 to 2.
  bp->ComputeBounds(lower, upper, rbtest::Box(9.0f, -2.0f, 11.0f, 2.0f));
  const rbProxy& proxy = bp->m_proxyPool[shape->m_proxyId];
  // A quarter turn swaps the extents; rounding may move a bound by one step.
  for (int axis = 0; axis < 2; ++axis) {
    // The proxy stores indices into the bounds array of each axis, not the values, so a bound has
    // to be looked up in two steps.
    EXPECT_NEAR(bp->m_bounds[axis][proxy.lowerBounds[axis]].value, lower[axis], 2);
    EXPECT_NEAR(bp->m_bounds[axis][proxy.upperBounds[axis]].value, upper[axis], 2);
  }
}

TEST(PolyShape, TriangleIsStoredAroundItsCentroid) {
  auto world = rbtest::MakeWorld();
  rbPolyDef sd;
  sd.vertexCount = 3;
  sd.vertices[0].Set(0.0f, 0.0f);
  sd.vertices[1].Set(3.0f, 0.0f);
  sd.vertices[2].Set(0.0f, 3.0f);
  sd.localPosition.Set(1.0f, 1.0f);
  rbBodyDef bd;
  bd.AddShape(&sd);
  rbBody* body = world->CreateBody(&bd);  // static: no centre offset
  const rbPolyShape* poly = static_cast<const rbPolyShape*>(body->m_shapeList);
  // The vertices average to (1,1), and adding the local position (1,1) gives (2,2). The stored
  // vertices are relative to the centroid, so (0,0) becomes (-1,-1).
  ExpectVec(poly->m_localCentroid, 2.0f, 2.0f);
  ExpectVec(poly->m_localPosition, 2.0f, 2.0f);
  ExpectVec(poly->m_position, 2.0f, 2.0f);
  ExpectVec(poly->m_vertices[0], -1.0f, -1.0f);
  ExpectVec(poly->m_vertices[1], 2.0f, -1.0f);
  ExpectVec(poly->m_vertices[2], -1.0f, 2.0f);
}

TEST(Shape, PointsOnTheBoundaryTestInside) {
  auto world = rbtest::MakeWorld();
  rbShape* circle = rbtest::AddCircle(world.get(), rbVec2(0.0f, 0.0f), 1.0f, 1.0f)->m_shapeList;
  EXPECT_TRUE(circle->TestPoint(rbVec2(1.0f, 0.0f)));
  EXPECT_TRUE(circle->TestPoint(rbVec2(0.0f, -1.0f)));
  // The squared distance is 1.0001, just beyond the radius. Shapes count their boundary as inside,
  // whereas rbTriangle::IsInside does not.
  EXPECT_FALSE(circle->TestPoint(rbVec2(1.0f, 0.01f)));

  rbShape* box =
      rbtest::AddBox(world.get(), rbVec2(5.0f, 0.0f), rbVec2(1.0f, 1.0f), 1.0f)->m_shapeList;
  EXPECT_TRUE(box->TestPoint(rbVec2(6.0f, 0.5f)));
  EXPECT_TRUE(box->TestPoint(rbVec2(5.0f, 0.0f)));
  EXPECT_FALSE(box->TestPoint(rbVec2(6.01f, 0.5f)));
}

TEST(Shape, ShapeOutsideTheWorldBoxFreezesItsBodyWithoutAProxy) {
  auto world = rbtest::MakeWorld();
  int proxies = world->m_broadPhase->m_proxyCount;

  rbCircleDef inside;
  inside.density = 1.0f;
  rbCircleDef outside;
  outside.density = 1.0f;
  // Far outside the world box. The shape stands between two that would fit, so both the one
  // created before it and the one created after it must end up without a proxy.
  outside.localPosition.Set(300.0f, 0.0f);
  rbCircleDef later;
  later.density = 1.0f;
  rbBodyDef bd;
  bd.linearVelocity.Set(1.0f, 2.0f);
  bd.AddShape(&inside);
  bd.AddShape(&outside);
  bd.AddShape(&later);
  rbBody* body = world->CreateBody(&bd);

  EXPECT_TRUE(body->IsFrozen());
  for (rbShape* s = body->m_shapeList; s; s = s->m_next) EXPECT_EQ(s->m_proxyId, rb_nullProxy);
  EXPECT_EQ(world->m_broadPhase->m_proxyCount, proxies);
  // Freezing also stops the body: the velocity given in the definition is cleared.
  EXPECT_EQ(body->m_linearVelocity.x, 0.0f);
}

TEST(Shape, UnknownDefinitionTypeMakesNoShape) {
  auto world = rbtest::MakeWorld();
  rbShapeDef def;
  def.type = 7;
  // An unknown type gives null, so callers of Create have to check the result.
  EXPECT_EQ(rbShape::Create(&def, world->m_groundBody, rbVec2()), nullptr);
}

TEST(Shape, SynchronizeSweepsTheProxyOverBothPoses) {
  auto world = rbtest::MakeWorld();
  rbBody* mover = rbtest::AddCircle(world.get(), rbVec2(-20.0f, 0.0f), 0.5f, 1.0f);
  rbBody* between = rbtest::AddBox(world.get(), rbVec2(0.0f, 0.0f), rbVec2(0.1f, 0.1f), 0.0f);
  EXPECT_EQ(world->m_contactCount, 0);

  // From x=-20 to x=20 in one step: the swept box covers the box between.
  mover->m_position0 = mover->m_position;
  mover->m_position.Set(20.0f, 0.0f);
  mover->SynchronizeShapes();
  // The contact for the new overlap is counted after Commit, which has to follow
  // SynchronizeShapes.
  world->m_broadPhase->Commit();
  EXPECT_EQ(world->m_contactCount, 1);
  // Only the proxy is stretched over the path; the shape itself sits at the end pose.
  rbVec2 shapePosition = mover->m_shapeList->m_position;
  EXPECT_FLOAT_EQ(shapePosition.x, 20.0f);

  // A swept box that still reaches into the world keeps the proxy; one wholly
  // outside freezes the body and drops its pair.
  mover->m_position0 = mover->m_position;
  mover->m_position.Set(150.0f, 0.0f);
  mover->SynchronizeShapes();
  world->m_broadPhase->Commit();
  EXPECT_FALSE(mover->IsFrozen());
  // With both poses at x = 150 the swept box no longer touches the world, unlike the step before,
  // which still started at x = 20.
  mover->m_position0 = mover->m_position;
  mover->SynchronizeShapes();
  world->m_broadPhase->Commit();
  EXPECT_TRUE(mover->IsFrozen());
  EXPECT_EQ(mover->m_shapeList->m_proxyId, rb_nullProxy);
  EXPECT_EQ(world->m_broadPhase->m_pairManager.m_pairCount, 0);
  EXPECT_FALSE(between->IsFrozen());
}

TEST(Shape, ShapeThatFindsNoFreeProxyFreezesItsBody) {
  auto world = rbtest::MakeWorld();
  for (int i = 0; i < rb_maxProxies; ++i) {
    // A grid of 23 columns spaced 8 apart keeps circles of radius 0.5 from overlapping, so the
    // proxies run out without any pairs being made.
    rbBody* b = rbtest::AddCircle(
        world.get(), rbVec2(-88.0f + (i % 23) * 8.0f, -88.0f + (i / 23) * 8.0f), 0.5f, 0.0f);
    ASSERT_FALSE(b->IsFrozen()) << i;
  }
  EXPECT_EQ(world->m_broadPhase->m_proxyCount, rb_maxProxies);
  rbBody* extra = rbtest::AddCircle(world.get(), rbVec2(0.0f, 0.0f), 0.5f, 1.0f);
  EXPECT_TRUE(extra->IsFrozen());
  EXPECT_EQ(extra->m_shapeList->m_proxyId, rb_nullProxy);
  // Running out of proxies is handled by freezing the body and must not raise the separate flag
  // for too many pairs.
  EXPECT_FALSE(rbGetPairOverflow());
}
