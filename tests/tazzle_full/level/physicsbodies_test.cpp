// Bodies from strokes: box and circle sizes, line bodies of 64 boxes at most,
// triangulated outlines of 64 points at most, hollow bodies, materials, and
// the geometry helpers the makers use.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "physicstesting.h"
#include "tazzle_full/level/cuserpin.h"
#include "tazzle_full/presentation/physicsgeometry.h"
#include "tazzle_full/utils/ispolygonccw.h"

namespace tazzle_test {
namespace {

using tazzle::GetBridge;

// The constructor turns gravity off, so a new body stays where its stroke put it and positions can
// be checked to the digit. A test that clears the level between cases calls NoGravity again, and
// the one test that needs falling sets the world's gravity itself.
class PhysicsBodies : public PhysicsFixture {
 protected:
  PhysicsBodies() { NoGravity(); }
};

// Both sides have to be more than 0.03: a box of 0.03 by 1 is refused although it is long enough,
// while 0.0301 by 0.0301 is made. A refused box comes back as null, so callers must check the
// result.
TEST_F(PhysicsBodies, BoxesNotWiderAndHigherThanThreeCentimetresAreRefusedWithTheirLogLines) {
  struct Case {
    float w, h;
    bool made;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {0.03f, 1.0f, false, {"No AddObject called, because: 0.03, 1"}},
      {1.0f, 0.03f, false, {"No AddObject called, because: 1, 0.03"}},
      {0.0f, 0.0f, false, {"Object from hell", "No AddObject called, because: 0, 0"}},
      {-1.0f, 2.0f, false, {"No AddObject called, because: -1, 2"}},
      {0.0301f, 0.0301f, true, {}},
      {2.0f, 1.0f, true, {}},
  };
  // Box gets x after the step of 4, so the six cases sit at -16, -12 and so on up to 4. The two
  // that are made, at 0 and 4, are at most 2 wide and never touch.
  float x = -20.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    log.Clear();
    rbBody* body = Box(x += 4.0f, 0.0f, c.w, c.h);
    EXPECT_EQ(body != nullptr, c.made);
    std::vector<std::string> texts;
    // The last character of each recorded text is cut off before comparing. Comparing the whole
    // lists then also fixes the order of the lines and shows that a box which is made logs
    // nothing.
    for (const auto& line : log.lines) texts.push_back(line.first.substr(0, line.first.size() - 1));
    EXPECT_EQ(texts, c.lines);
    if (body) {
      ASSERT_EQ(body->m_shapeCount, 1);
      const auto* box = static_cast<const rbPolyShape*>(body->m_shapeList);
      // Vertices 0 and 2 are opposite corners, with vertex 0 on the side of larger x and y, so
      // their difference is the full width and height and not half of it.
      EXPECT_FLOAT_EQ(box->m_vertices[0].x - box->m_vertices[2].x, c.w);
      EXPECT_FLOAT_EQ(box->m_vertices[0].y - box->m_vertices[2].y, c.h);
      EXPECT_EQ(GetBridge(body)->shapeType, 0);
    }
  }
}

TEST_F(PhysicsBodies, CircleStrokeGetsHalfItsWidthAsRadiusAndTheDrawnMaterial) {
  // The size is 0.8 by 0.5 so that the two sides can be told apart: half the width is the expected
  // 0.4, half the height would be 0.25. The 1 after the size is the shape type that asks for a
  // circle.
  rbBody* body =
      task->AddBox({0.0f, 0.0f}, 0.0f, {0.8f, 0.5f}, 1, {}, false, false, CircleOutline(16, 0.4f));
  ASSERT_TRUE(body != nullptr);
  ASSERT_EQ(body->m_shapeList->GetType(), e_circleShape);
  const auto* circle = static_cast<const rbCircleShape*>(body->m_shapeList);
  EXPECT_FLOAT_EQ(circle->m_radius, 0.4f);
  EXPECT_FLOAT_EQ(circle->m_friction, 0.3f);
  EXPECT_FLOAT_EQ(circle->m_restitution, Gameplay()->physicsDefaultRestitution);
  EXPECT_FLOAT_EQ(circle->m_density, Gameplay()->physicsDefaultDensity);
  EXPECT_EQ(GetBridge(body)->shapeType, 1);
  EXPECT_EQ(GetBridge(body)->name, "");
  // Any other shape type makes nothing.
  EXPECT_TRUE(task->AddBox({3.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 5, {}, false, false, {}) == nullptr);
}

TEST_F(PhysicsBodies, StaticAndRemoveableStrokes) {
  // Both boxes ask to be removeable, but this one is static as well. It gets density 0 and keeps
  // the name, yet IsBodyRemovable turns it down, so the name alone does not decide what may be
  // removed.
  rbBody* fixed = Box(0.0f, 0.0f, 1.0f, 1.0f, true, true);
  rbBody* loose = Box(3.0f, 0.0f, 1.0f, 1.0f, false, true);
  EXPECT_EQ(fixed->m_shapeList->m_density, 0.0f);
  EXPECT_TRUE(fixed->IsStatic());
  EXPECT_EQ(GetBridge(fixed)->name, "removeable");
  EXPECT_FALSE(tazzle::IsBodyRemovable(fixed));
  EXPECT_TRUE(tazzle::IsBodyRemovable(loose));
  EXPECT_FALSE(tazzle::IsBodyRemovable(nullptr));
}

TEST_F(PhysicsBodies, OpenStrokesGetOneBoxPerSegmentUpTo64) {
  struct Case {
    // A stroke of n points has n - 1 segments, each with its own box: 64 points give 63 boxes and
    // 65 give 64. From 66 points on there would be more than 64, so the count stays there.
    int points, boxes;
  };
  // Longer strokes are simplified to 64 segments, silently.
  const Case cases[] = {{2, 1}, {64, 63}, {65, 64}, {66, 64}, {500, 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    log.Clear();
    // The height depends on the number of points, so the lines are laid at different places: 2
    // points at y = -9.6, 64 at 2.8, 500 at 90.
    rbBody* body = task->AddLineObject({0.0f, -10.0f + c.points * 0.2f}, 0.0f,
                                       StraightStroke(c.points), 3, {}, false, false);
    ASSERT_TRUE(body != nullptr);
    EXPECT_EQ(body->m_shapeCount, c.boxes);
    EXPECT_TRUE(log.OfType(vemo::CLog::MESSAGE_ERROR).empty());
    EXPECT_EQ(GetBridge(body)->shapeType, 3);
  }
  // Thin boxes: 0.1 long, twice the thickness option high.
  rbBody* body = task->AddLineObject({0.0f, 10.0f}, 0.0f, StraightStroke(2), 3, {}, false, false);
  const auto* box = static_cast<const rbPolyShape*>(body->m_shapeList);
  EXPECT_NEAR(box->m_vertices[0].x - box->m_vertices[2].x, 0.1f, 1e-6f);
  EXPECT_NEAR(box->m_vertices[0].y - box->m_vertices[2].y, 2 * Gameplay()->physicsLineBoxThickness,
              1e-6f);
  // Too few points: nothing, silently.
  log.Clear();
  EXPECT_TRUE(task->AddLineObject({0.0f, 0.0f}, 0.0f, StraightStroke(1), 3, {}, false, false) ==
              nullptr);
  EXPECT_TRUE(task->AddPolygonObject({0.0f, 0.0f}, 0.0f, StraightStroke(2), 2, {}, false, false) ==
              nullptr);
  EXPECT_TRUE(log.lines.empty());
}

// An 80-point stroke: a zigzag along the floor with a hook at its far end
// that reaches 3 m down. Dropped on the ground, the hook must be solid to the
// end, so the far end rests on the ground instead of sinking into it.
TEST_F(PhysicsBodies, AStrokeLongerThanOneBodyHoldsIsSolidToItsFarEnd) {
  // y grows downwards in this world, so a positive gravity pulls towards the ground at y = 4.5.
  World()->m_gravity = rbVec2(0.0f, 10.0f);
  Box(0.0f, 5.0f, 60.0f, 1.0f, true);  // the ground, its top at y = 4.5
  Points stroke;
  // These 65 points make exactly 64 segments, ending at (4.8, -0.1). The hook's 15 further points
  // go down to y = 2.9. A body built from only the first 64 segments would therefore have the
  // whole zigzag and nothing of the hook, which is the case this test tells apart.
  for (int i = 0; i < 65; ++i)
    stroke.emplace_back(-8.0f + 0.2f * i, i % 2 == 0 ? -0.1f : 0.1f);
  for (int i = 1; i <= 15; ++i)
    stroke.emplace_back(stroke[64].x + (i % 2 == 0 ? 0.0f : 0.1f), stroke[64].y + 0.2f * i);
  ASSERT_EQ(stroke.size(), 80u);
  rbBody* body = task->AddLineObject({0.0f, 0.0f}, 0.0f, stroke, 3, {}, false, false);
  ASSERT_TRUE(body != nullptr);
  EXPECT_EQ(body->m_shapeCount, 64);
  // The stroke's ends in the body's own frame (the centre is the origin).
  const rbVec2 farEnd = body->GetLocalPoint(rbVec2(stroke.back().x, stroke.back().y));
  // Both ends are taken into the body's frame before the first update, because the stroke's
  // coordinates fit the body only until it moves. GetWorldPoint later turns them back into
  // wherever the body has come to rest.
  const rbVec2 nearEnd = body->GetLocalPoint(rbVec2(stroke.front().x, stroke.front().y));
  // The tip of the hook starts 1.6 above the ground, a fall of a little over half a second, so 400
  // updates leave plenty of time to land and settle.
  for (int i = 0; i < 400; ++i) task->Update(0.016f);
  const float thickness = Gameplay()->physicsLineBoxThickness;
  // Larger y is lower, so this upper bound says the end has not sunk into the ground by more than
  // a box's thickness and a small tolerance.
  EXPECT_LT(body->GetWorldPoint(farEnd).y, 4.5f + thickness + 0.05f);
  EXPECT_LT(body->GetWorldPoint(nearEnd).y, 4.5f + thickness + 0.05f);
  // The far end began at y = 2.9, so being past 3.5 shows that it really came down and that the
  // checks above did not pass on a body that never fell.
  EXPECT_GT(body->GetWorldPoint(farEnd).y, 3.5f);

  // The simplified line keeps both ends and every corner worth keeping.
  Points line = stroke;
  // The limit counts segments, not points, so 64 leaves 65 points.
  tazzle::SimplifyPolyline(&line, 64);
  ASSERT_EQ(line.size(), 65u);
  EXPECT_EQ(line.front().x, stroke.front().x);
  EXPECT_EQ(line.back().y, stroke.back().y);
  EXPECT_NE(std::find_if(line.begin(), line.end(),
                         [&](const vemo::CVector2<float>& p) {
                           // Point 64 is where the zigzag turns into the hook. Losing it would cut
                           // across the sharpest change of direction in the stroke.
                           return p.x == stroke[64].x && p.y == stroke[64].y;
                         }),
            line.end());
}

TEST_F(PhysicsBodies, ClosedOutlineIsTriangulatedFromItsFirst64Points) {
  // Splitting an outline of n points gives n - 2 triangles: 62 for the first 64 points, but 68 for
  // all 70, which is over the limit checked below.
  const Points outline = CircleOutline(70, 3.0f);
  rbBody* body = task->AddPolygonObject({0.0f, 0.0f}, 0.0f, outline, 2, {}, false, false);
  ASSERT_TRUE(body != nullptr);
  EXPECT_GT(body->m_shapeCount, 50);
  EXPECT_LE(body->m_shapeCount, 64);
  EXPECT_EQ(GetBridge(body)->shapeType, 2);
  // Every corner of every triangle is one of the first 64 points.
  for (const rbShape* shape = body->m_shapeList; shape; shape = shape->GetNext()) {
    ASSERT_EQ(shape->GetType(), e_polyShape);
    const auto* poly = static_cast<const rbPolyShape*>(shape);
    ASSERT_EQ(poly->m_vertexCount, 3);
    for (int v = 0; v < 3; ++v) {
      // Each shape keeps its vertices relative to its own position and rotation, so they are
      // turned and then moved before they can be compared with the outline.
      const rbVec2 w = poly->m_position + rbMul(poly->m_R, poly->m_vertices[v]);
      int nearest = -1;
      float best = 1e9f;
      // The search runs over all 70 points on purpose. A corner made from one of the last six
      // would find its match at index 64 or above and fail the check on nearest.
      for (int i = 0; i < 70; ++i) {
        const float d = std::hypot(w.x - outline[i].x, w.y - outline[i].y);
        if (d < best) {
          best = d;
          nearest = i;
        }
      }
      EXPECT_LT(best, 1e-4f);
      EXPECT_LT(nearest, 64);
    }
  }
}

TEST_F(PhysicsBodies, OutlineTheTriangulatorCannotSplitMakesNoBodyAndAnErrorLine) {
  // Four points on one straight line enclose no area, so there is no triangle to cut off. The body
  // count has to stay the same as well, since a null result alone would not show that no empty
  // body was left in the world.
  const Points line = {{0.0f, 0.0f}, {1.0f, 0.0f}, {2.0f, 0.0f}, {3.0f, 0.0f}};
  const int before = BodyCount();
  EXPECT_TRUE(task->AddPolygonObject({0.0f, 0.0f}, 0.0f, line, 2, {}, false, false) == nullptr);
  EXPECT_EQ(BodyCount(), before);
  EXPECT_EQ(Lines("CreatePolygonShapes() - the outline could not be triangulated"), 1);
  // Coordinates that are not numbers are refused before anything is made.
  const Points broken = {{0.0f, 0.0f}, {NAN, 0.0f}, {1.0f, 1.0f}};
  EXPECT_TRUE(task->AddPolygonObject({0.0f, 0.0f}, 0.0f, broken, 2, {}, false, false) == nullptr);
  EXPECT_TRUE(Box(NAN, 0.0f, 1.0f, 1.0f) == nullptr);
  EXPECT_EQ(BodyCount(), before);
}

TEST_F(PhysicsBodies, BoxDrawnAroundTheBallIsHollowInPlayAndSolidInTheEditor) {
  // The ball has to be in the level before the outlines are drawn, because what lies inside is
  // looked at when the body is made.
  task->AddTheBall({0.0f, 0.0f});
  const Points outline = BoxOutline(4.0f, 4.0f);

  rbBody* hollow = task->AddBox({0.0f, 0.0f}, 0.0f, {4.0f, 4.0f}, 0, {}, false, false, outline);
  ASSERT_TRUE(hollow != nullptr);
  EXPECT_EQ(hollow->m_shapeCount, 4) << "a thin box along each side";
  EXPECT_EQ(GetBridge(hollow)->shapeType, 0);
  EXPECT_EQ(Lines("There was something inside: doing a 0"), 1);

  rbBody* hollowOutline =
      task->AddPolygonObject({0.0f, 0.0f}, 0.0f, CircleOutline(12, 3.0f), 2, {}, false, false);
  ASSERT_TRUE(hollowOutline != nullptr);
  // The 12 points give 11 boxes, as an open stroke of 12 points would, and the body is marked with
  // shape type 3, the one line bodies carry, although type 2 was asked for.
  EXPECT_EQ(hollowOutline->m_shapeCount, 11);
  EXPECT_EQ(GetBridge(hollowOutline)->shapeType, 3);
  EXPECT_EQ(Lines("There was something inside the polygon"), 1);

  // From here the same box outline as before is drawn with the ball still inside it, so only the
  // editor mode accounts for the single solid shape.
  task->SetEditorMode(true);
  rbBody* solid = task->AddBox({0.0f, 0.0f}, 0.0f, {4.0f, 4.0f}, 0, {}, false, false, outline);
  ASSERT_TRUE(solid != nullptr);
  EXPECT_EQ(solid->m_shapeCount, 1);
  EXPECT_EQ(GetBridge(solid)->shapeType, 0);
}

TEST_F(PhysicsBodies, DrawnObjectsAreRecordedOutsideTheEditorOnly) {
  task->AddTheBall({0.0f, 0.0f});
  task->Update(0.016f);
  Box(3.0f, 4.0f, 1.0f, 1.0f);
  ASSERT_EQ(Impl()->watch.drawnObjects.size(), 1u);
  EXPECT_EQ(Impl()->watch.drawnObjects[0].updateNumber, 1);
  // The distance is measured from the ball at the origin to the box at (3, 4), hence 5. The update
  // number is 1 because exactly one update ran before the box was drawn.
  EXPECT_NEAR(Impl()->watch.drawnObjects[0].distance, 5.0f, 1e-3f);
  task->SetEditorMode(true);
  Box(6.0f, 4.0f, 1.0f, 1.0f);
  EXPECT_EQ(Impl()->watch.drawnObjects.size(), 1u);
}

TEST_F(PhysicsBodies, NewBodyIsJoinedToTheUserPinsCloserThanTheirRadius) {
  struct Case {
    float pinX;
    bool attached;
  };
  // The new box's right side is at x = 0.5; the pin's radius is 0.25.
  const Case cases[] = {{0.75f, false}, {0.7499f, true}, {0.3f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pinX);
    task->ClearLevel();
    NoGravity();
    // The holder's near side is half a metre to the right of the pin, so it stays clear of the box
    // drawn later, whose right side is at 0.5.
    rbBody* holder = Box(c.pinX + 1.0f, 0.0f, 1.0f, 1.0f);
    auto* pin = new tazzle::CUserPin();
    pin->world = World();
    pin->radius = 0.25f;
    pin->body = holder;
    pin->worldPoint.Set(c.pinX, 0.0f);
    pin->localPoint = holder->GetLocalPoint(pin->worldPoint);
    // The pin is built by hand and listed only after its holder exists, so the next Box call is
    // the first one that meets it. At 0.75 the pin is exactly its radius away from the new box and
    // is left alone; at 0.7499 it is joined; at 0.3 it lies inside the box.
    Impl()->userPins->pins.push_back(pin);
    rbBody* body = Box(0.0f, 0.0f, 1.0f, 1.0f);
    ASSERT_TRUE(body != nullptr);
    EXPECT_EQ(pin->joints.size(), c.attached ? 1u : 0u);
    EXPECT_EQ(pin->extraBodies, c.attached ? std::vector<rbBody*>{body} : std::vector<rbBody*>{});
    task->Update(0.016f);
  }
  // A pin without a body gets nothing.
  Impl()->userPins->pins[0]->body = nullptr;
  Impl()->userPins->pins[0]->joints.clear();
  Impl()->userPins->pins[0]->extraBodies.clear();
  Box(0.0f, 3.0f, 1.0f, 1.0f);
  EXPECT_TRUE(Impl()->userPins->pins[0]->extraBodies.empty());
}

TEST_F(PhysicsBodies, DistancesAndNearestBodies) {
  // The box reaches to x = 1. The circle, of radius 1 around 3.5, begins at 2.5 and is not
  // removable. A point inside a shape counts as distance 0 from it.
  rbBody* box = Box(0.0f, 0.0f, 2.0f, 2.0f, false, true);
  rbBody* circle = task->AddBox({3.5f, 0.0f}, 0.0f, {2.0f, 2.0f}, 1, {}, false, false, {});
  EXPECT_FLOAT_EQ(tazzle::GetDistanceToShape({1.5f, 0.0f}, box->m_shapeList), 0.5f);
  EXPECT_EQ(tazzle::GetDistanceToShape({3.7f, 0.1f}, circle->m_shapeList), 0.0f);
  EXPECT_EQ(tazzle::GetDistanceToBody({0.3f, 0.3f}, box), 0.0f);
  const rbVec2 closest = tazzle::GetClosestPointOnBody({1.8f, 0.0f}, box);
  EXPECT_FLOAT_EQ(closest.x, 1.0f);
  EXPECT_FLOAT_EQ(closest.y, 0.0f);

  // Only removable bodies unless all are asked for.
  EXPECT_EQ(tazzle::FindNearestBody({1.9f, 0.0f}, World(), 1.25f, false).body, box);
  // At x = 1.9 the circle is 0.6 away and the box 0.9, both within the 1.25 searched. The circle
  // wins only when bodies that are not removable count too; otherwise the farther box is the
  // answer.
  EXPECT_EQ(tazzle::FindNearestBody({1.9f, 0.0f}, World(), 1.25f, true).body, circle);
  // A point 0.5 left of the box: found with a search radius of 0.85, not 0.3.
  EXPECT_EQ(tazzle::GetBodiesAtPoint({-1.5f, 0.0f}, World(), true, 0.85f),
            std::vector<rbBody*>{box});
  EXPECT_TRUE(tazzle::GetBodiesAtPoint({-1.5f, 0.0f}, World(), true, 0.3f).empty());
  EXPECT_TRUE(tazzle::IsPolygonCCW({{0, 0}, {1, 0}, {0, 1}}));
  // These are the same three corners in reverse order. Counter-clockwise is meant with y pointing
  // up, so on a screen where y grows downwards the turn looks the other way round.
  EXPECT_FALSE(tazzle::IsPolygonCCW({{0, 1}, {1, 0}, {0, 0}}));
}

}  // namespace
}  // namespace tazzle_test
