// The body serialiser: bodies of every shape kind written and read back, the
// order of bodies and shapes kept over a save, the read defaults and limits,
// and the repairs of hostile shapes (too few or too many corners, bow-ties,
// non-finite numbers, missing coordinates).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Dynamics/rbWorld.h"
#include "tazzle_full/level/cbodyserializer.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/xml/xmlfile.h"

namespace {

// A bridge that remembers its name from "Gfx" and writes it back.
class CNamedBridge : public vemo::physics::IGraphicsBridge {
 public:
  // Counting the calls lets the round trip test check that reading a body updates its bridge
  // exactly once.
  void Update(const rbVec2&, float, const rbVec2&) override { ++updates; }
  // One method serves both directions, chosen by IsWriting(). A "Gfx" element without a name
  // leaves the member as it was, which is empty for a fresh bridge.
  void Serialize(vemo::CXmlSerializer* serializer) override {
    if (serializer->IsWriting())
      serializer->currentNode->AddAttribute("name", vemo::CAnyContainer(name));
    else if (serializer->currentNode->HasAttribute("name"))
      name = serializer->currentNode->GetAttribute("name")->ToString();
  }
  void SetShapeType(int) override {}
  std::string name;
  int updates = 0;
};

// Hands out a new bridge for each call. The bridge ends up in the body's m_userData, and the tests
// delete it from there, so two bodies must not share one.
class CNamedFactory : public vemo::physics::IGraphicsBridgeFactory {
 public:
  vemo::physics::IGraphicsBridge* CreateGraphicsBridge(rbBody*) override {
    return new CNamedBridge();
  }
};

// Holds one world that Read() adds bodies to and Write() turns back into text. Reading does not
// empty the world first, so a test that reads twice must destroy the earlier bodies itself.
class BodySerializerTest : public ::testing::Test {
 protected:
  // The world spans -50 to 50 on both axes and gravity points towards positive y, so the bodies at
  // (1, -2) have room to fall during the few steps a test runs.
  BodySerializerTest() {
    rbAABB box;
    box.minVertex.Set(-50.0f, -50.0f);
    box.maxVertex.Set(50.0f, 50.0f);
    world = std::make_unique<rbWorld>(box, rbVec2(0.0f, 10.0f), true);
  }
  // The bridges are deleted here because the destructor's body runs before the world member is
  // destroyed, while the body list can still be walked. A test that deletes a bridge itself must
  // set m_userData to null, or it would be deleted twice here.
  ~BodySerializerTest() override {
    for (rbBody* body = world->GetBodyList(); body != nullptr; body = body->m_next)
      delete static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
  }

  // The text is wrapped in a "World" element because the serialiser starts from the parent of
  // "Bodies". The tree belongs to this helper and is freed after the read. The assertion leaves
  // only this helper when the text does not parse; the calling test goes on.
  void Read(const std::string& bodiesXml) {
    vemo::CXmlNode* root = vemo::XmlParseStringToTree("<World>" + bodiesXml + "</World>");
    ASSERT_NE(root, nullptr);
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, root);
    tazzle::SerializeBodies(&serializer, world.get(), &factory);
    vemo::CXmlNode::DeleteNode(root);
  }
  // The mirror of Read(): it fills an empty "World" element and returns it as text. The text has
  // to be taken before the tree is deleted.
  std::string Write() {
    vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
    root->SetName("World");
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kWrite, root);
    tazzle::SerializeBodies(&serializer, world.get(), &factory);
    std::string text = vemo::XmlTreeToString(root, false);
    vemo::CXmlNode::DeleteNode(root);
    return text;
  }
  // The bodies read, oldest first (the world lists the newest first).
  std::vector<rbBody*> Bodies() const {
    std::vector<rbBody*> bodies;
    // Inserting at the front turns the list round: a world listing C, B, A gives A, B, C. The
    // ground body belongs to the world and not to the file, so it is left out.
    for (rbBody* body = world->GetBodyList(); body != nullptr; body = body->m_next)
      if (body != world->GetGroundBody()) bodies.insert(bodies.begin(), body);
    return bodies;
  }
  // Keeps the engine's own order, so index 0 is the shape that stands last in the file.
  static std::vector<rbShape*> Shapes(rbBody* body) {
    std::vector<rbShape*> shapes;
    for (rbShape* s = body->m_shapeList; s != nullptr; s = s->m_next) shapes.push_back(s);
    return shapes;
  }
  // Each body gets the same dampings, position and rotation, so a test varies only its shapes and
  // the name that its bridge reads from "Gfx".
  static std::string Body(const std::string& shapes, const std::string& name = "b") {
    return "<Body linearDamping=\"0.1\" angularDamping=\"0.2\"><Position x=\"1\" y=\"-2\"/>"
           "<Rotation>0.5</Rotation><Shapes>" +
           shapes + "</Shapes><Gfx name=\"" + name + "\"/></Body>";
  }
  static std::string Polygon(const std::string& vertices) {
    return "<Shape shape_type=\"2\"><Density>1</Density><Vertices>" + vertices +
           "</Vertices></Shape>";
  }

  // Members are built in this order and destroyed in reverse, so the world goes first and the
  // environment, log and factory outlive it.
  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  CNamedFactory factory;
  std::unique_ptr<rbWorld> world;
};

// The corners of a unit square in the winding the engine needs: the cross product of two
// successive edges, (1, 0) and (0, 1), is 1 and so positive.
const char* kSquare =
    "<Vertex x=\"0\" y=\"0\"/><Vertex x=\"1\" y=\"0\"/><Vertex x=\"1\" y=\"1\"/>"
    "<Vertex x=\"0\" y=\"1\"/>";

// Checks the values after one read, then writes, empties the world, reads the written text and
// writes again. Equal texts show that neither values nor order drift over a save.
TEST_F(BodySerializerTest, EveryShapeKindRoundTripsWithDampingAndGfx) {
  Read("<Bodies>" +
       Body("<Shape shape_type=\"0\"><Radius>0.5</Radius><Density>2</Density>"
            "<Friction>0.4</Friction><Restitution>0.3</Restitution><GroupIndex>-3</GroupIndex>"
            "</Shape>" +
                Polygon(kSquare),
            "first") +
       Body("<Shape shape_type=\"1\"><Density>1</Density></Shape>", "second") + "</Bodies>");
  std::vector<rbBody*> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  EXPECT_EQ(static_cast<CNamedBridge*>(bodies[0]->m_userData)->name, "first");
  EXPECT_EQ(static_cast<CNamedBridge*>(bodies[1]->m_userData)->name, "second");
  EXPECT_EQ(static_cast<CNamedBridge*>(bodies[0]->m_userData)->updates, 1);
  // The file gives the loss and the body keeps the remaining factor: 0.1 is held as 1 - 0.1 = 0.9,
  // and 0.2 as 0.8.
  EXPECT_NEAR(bodies[0]->m_linearDamping, 0.9f, 1e-6f);
  EXPECT_NEAR(bodies[0]->m_angularDamping, 0.8f, 1e-6f);

  // The engine lists the last definition first.
  std::vector<rbShape*> shapes = Shapes(bodies[0]);
  ASSERT_EQ(shapes.size(), 2u);
  EXPECT_EQ(shapes[0]->m_type, e_polyShape);
  EXPECT_EQ(shapes[1]->m_type, e_circleShape);
  EXPECT_FLOAT_EQ(static_cast<rbCircleShape*>(shapes[1])->m_radius, 0.5f);
  EXPECT_EQ(shapes[1]->m_groupIndex, -3);
  // A box is 1 x 1 half extents, whatever the element says.
  std::vector<rbShape*> box = Shapes(bodies[1]);
  ASSERT_EQ(box.size(), 1u);
  EXPECT_FLOAT_EQ(static_cast<rbPolyShape*>(box[0])->m_vertices[0].x, 1.0f);
  EXPECT_FLOAT_EQ(static_cast<rbPolyShape*>(box[0])->m_vertices[0].y, 1.0f);

  // Written oldest body and first shape first, so reading the text again and
  // writing it gives the same text.
  const std::string first = Write();
  EXPECT_LT(first.find("name=\"first\""), first.find("name=\"second\""));
  EXPECT_LT(first.find("shape_type=\"0\""), first.find("shape_type=\"2\""));
  // The way back has to undo the 1 - x conversion and still print 0.1, not the 0.9 held by the
  // body or a float's long tail.
  EXPECT_NE(first.find("linearDamping=\"0.1\""), std::string::npos);
  // None of the shapes read had this element, yet it is written. The line break after the opening
  // tag is part of the text format being checked.
  EXPECT_NE(first.find("<LocalRotation>\n"), std::string::npos);
  // Bodies() returns a copy of the list, so destroying bodies inside the loop does not disturb the
  // walk. The bridge goes first, while the body still leads to it.
  for (rbBody* body : Bodies()) {
    delete static_cast<vemo::physics::IGraphicsBridge*>(body->m_userData);
    body->m_userData = nullptr;
    world->DestroyBody(body);
  }
  // The old bodies must be out of the list before the second read, or the second text would hold
  // both sets and could not equal the first.
  world->CleanBodyList();
  vemo::CXmlNode* root = vemo::XmlParseStringToTree(first);
  vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, root);
  tazzle::SerializeBodies(&serializer, world.get(), &factory);
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_EQ(Write(), first);
}

TEST_F(BodySerializerTest, ReadDefaultsAndLimits) {
  std::string tenVertices;
  // Ten corners on the unit circle, 36 degrees apart, give a valid convex polygon that is wrong
  // only in having more than the eight corners a shape can hold.
  for (int i = 0; i < 10; ++i) {
    const double a = 2.0 * M_PI * i / 10.0;
    tenVertices += "<Vertex x=\"" + std::to_string(std::cos(a)) + "\" y=\"" +
                   std::to_string(std::sin(a)) + "\"/>";
  }
  Read("<Bodies>" +
       Body("<Shape shape_type=\"0\"><Density>-2</Density><LocalRotation>1.5</LocalRotation>"
            "</Shape>"
            "<Shape shape_type=\"0\"><Density>0</Density></Shape>"
            "<Shape shape_type=\"0\"/>"
            "<Shape shape_type=\"7\"/><Shape/>" +
            Polygon(tenVertices)) +
       "<Body><Shapes/></Body><Body id=\"3\"/></Bodies>");
  // The expected density comes from the options, so the test holds when the default value is
  // changed there.
  const float defaultDensity =
      tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->physicsDefaultDensity;
  std::vector<rbBody*> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 3u);
  // The list is the file's order reversed: 0 is the polygon, 1 the circle without elements, 2 the
  // one with density 0 and 3 the one with density -2.
  std::vector<rbShape*> shapes = Shapes(bodies[0]);
  ASSERT_EQ(shapes.size(), 4u);  // the unknown and the missing type are dropped
  EXPECT_EQ(static_cast<rbPolyShape*>(shapes[0])->m_vertexCount, 8);
  EXPECT_FLOAT_EQ(shapes[1]->m_density, defaultDensity);  // no Density
  // Zero is a legal density and is kept; only a missing or negative one gets the default.
  EXPECT_FLOAT_EQ(shapes[2]->m_density, 0.0f);
  EXPECT_FLOAT_EQ(shapes[3]->m_density, defaultDensity);  // -2
  // The circle has neither "Radius" nor "Friction", so it gets radius 1 and friction 0.2.
  EXPECT_FLOAT_EQ(static_cast<rbCircleShape*>(shapes[3])->m_radius, 1.0f);
  EXPECT_FLOAT_EQ(shapes[3]->m_friction, 0.2f);
  // Bodies without shapes are made as the file has them.
  EXPECT_EQ(bodies[1]->m_shapeCount, 0);
  // An empty "Shapes" and a missing one both give a body. This differs from a body whose only
  // shape was dropped as unusable, which is not made.
  EXPECT_EQ(bodies[2]->m_shapeCount, 0);
}

TEST_F(BodySerializerTest, HostileShapesAreRepairedOrDropped) {
  struct ShapeCase {
    const char* what;
    std::string shape;
    int vertexCount;  // 0: the shape is dropped; -1: a circle
  };
  // A bad corner does not cost the polygon that corner: with a missing or NaN coordinate three
  // corners still count as 3. A repeated corner is merged, so four become 3. The bow-tie keeps its
  // 4 corners but needs another order. The radius 1e40 is finite as a double and too large for a
  // float.
  const ShapeCase kCases[] = {
      {"two corners", Polygon("<Vertex x=\"0\" y=\"0\"/><Vertex x=\"1\" y=\"0\"/>"), 0},
      {"three corners on a line",
       Polygon("<Vertex x=\"0\" y=\"0\"/><Vertex x=\"1\" y=\"0\"/><Vertex x=\"2\" y=\"0\"/>"), 0},
      {"a bow-tie",
       Polygon("<Vertex x=\"0\" y=\"0\"/><Vertex x=\"1\" y=\"1\"/><Vertex x=\"1\" y=\"0\"/>"
               "<Vertex x=\"0\" y=\"1\"/>"),
       4},
      {"clockwise",
       Polygon("<Vertex x=\"0\" y=\"0\"/><Vertex x=\"0\" y=\"1\"/><Vertex x=\"1\" y=\"1\"/>"
               "<Vertex x=\"1\" y=\"0\"/>"),
       4},
      {"a missing coordinate",
       Polygon("<Vertex x=\"2\"/><Vertex x=\"2\" y=\"2\"/><Vertex y=\"2\"/>"), 3},
      {"a repeated corner",
       Polygon("<Vertex x=\"0\" y=\"0\"/><Vertex x=\"0\" y=\"0\"/><Vertex x=\"1\" y=\"0\"/>"
               "<Vertex x=\"0\" y=\"1\"/>"),
       3},
      {"a NaN corner",
       Polygon("<Vertex x=\"nan\" y=\"5\"/><Vertex x=\"1\" y=\"0\"/><Vertex x=\"0\" y=\"1\"/>"), 3},
      {"no vertices", "<Shape shape_type=\"2\"/>", 0},
      {"a NaN radius", "<Shape shape_type=\"0\"><Radius>nan</Radius></Shape>", 0},
      {"an infinite radius", "<Shape shape_type=\"0\"><Radius>1e40</Radius></Shape>", 0},
      {"a negative radius", "<Shape shape_type=\"0\"><Radius>-1</Radius></Shape>", 0},
      {"a NaN density", "<Shape shape_type=\"0\"><Density>nan</Density></Shape>", -1},
  };
  for (const ShapeCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Read("<Bodies>" + Body(c.shape) + "</Bodies>");
    std::vector<rbBody*> bodies = Bodies();
    // With no body made there is nothing to clean up, so the next case starts from an empty world
    // as well.
    if (c.vertexCount == 0) {
      EXPECT_TRUE(bodies.empty()) << "a body whose only shape was dropped is not made";
      continue;
    }
    ASSERT_EQ(bodies.size(), 1u);
    rbShape* shape = bodies[0]->m_shapeList;
    ASSERT_NE(shape, nullptr);
    EXPECT_TRUE(std::isfinite(bodies[0]->m_position.x) && std::isfinite(bodies[0]->m_position.y));
    if (c.vertexCount > 0) {
      auto* polygon = static_cast<rbPolyShape*>(shape);
      ASSERT_EQ(polygon->m_vertexCount, c.vertexCount);
      // The cross product of each corner with the next is positive only if the centroid, the
      // origin of these coordinates, lies to the left of that edge. For a unit square's corners
      // (-0.5, -0.5) and (0.5, -0.5) it is 0.25 + 0.25 = 0.5. The modulo closes the ring from the
      // last corner to the first.
      for (int i = 0; i < polygon->m_vertexCount; ++i) {
        const rbVec2& a = polygon->m_vertices[i];
        const rbVec2& b = polygon->m_vertices[(i + 1) % polygon->m_vertexCount];
        EXPECT_GT(a.x * b.y - a.y * b.x, 0.0f) << "counter-clockwise about the centroid";
      }
    } else {
      EXPECT_FLOAT_EQ(
          shape->m_density,
          tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->physicsDefaultDensity);
    }
    // A shape can look sound after reading and still yield a mass or contact that turns positions
    // into NaN, so the world is stepped before the position is checked again.
    for (int step = 0; step < 5; ++step) world->Step(0.017f, 15);
    EXPECT_TRUE(std::isfinite(bodies[0]->m_position.x));
    // Empties the world for the next case, which expects exactly one body. The pointer is cleared
    // so that the fixture's destructor cannot delete the bridge a second time.
    delete static_cast<vemo::physics::IGraphicsBridge*>(bodies[0]->m_userData);
    bodies[0]->m_userData = nullptr;
    world->DestroyBody(bodies[0]);
    world->CleanBodyList();
  }
}

// The first half saves a whole world with one body marked as not saved; the second writes a single
// body through its description, where an id and the leaving out of "Gfx" are chosen.
TEST_F(BodySerializerTest, SkipsGroundAndUnsavedBodiesAndWritesIdsOnlyWhenSet) {
  Read("<Bodies>" + Body("<Shape shape_type=\"1\"/>", "kept") +
       Body("<Shape shape_type=\"1\"/>", "rope") + "</Bodies>");
  std::vector<rbBody*> bodies = Bodies();
  ASSERT_EQ(bodies.size(), 2u);
  // Bodies() lists the oldest first, so index 1 is the body read second, "rope".
  static_cast<CNamedBridge*>(bodies[1]->m_userData)->SetSerialized(false);
  const std::string text = Write();
  EXPECT_NE(text.find("kept"), std::string::npos);
  EXPECT_EQ(text.find("rope"), std::string::npos);
  EXPECT_EQ(text.find("id="), std::string::npos);

  vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
  node->SetName("Body");
  // The id 3 belongs to this description and not to the body: the same body was written above
  // without one.
  tazzle::CBodyDescription description(bodies[0], nullptr, 3);
  // The body does have a bridge, so a missing "Gfx" element below can only come from this setting.
  description.SetWriteGfx(false);
  vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kWrite, node);
  tazzle::SerializeBodyDef(&serializer, &description);
  const std::string one = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  EXPECT_NE(one.find("id=\"3\""), std::string::npos);
  EXPECT_EQ(one.find("<Gfx"), std::string::npos);
}

}  // namespace
