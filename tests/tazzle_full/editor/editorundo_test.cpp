// The editor's undo over a shipped level: moving the ball with the moving
// tool and undoing the move gives back the level as it was, the static
// bodies (the frame, the ramp, the bump) and their pictures included, and a
// save after the undo writes the bodies as the shipped file states them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Dynamics/rbBody.h"
#include "tazzle_full/editor/cleveleditor.h"
#include "tazzle_full/editor/editorsupport.h"
#include "tazzle_full/level/cphysicstask.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

namespace tazzle_test {
namespace {

using Vec = vemo::CVector2<float>;

constexpr const char* kLevel = "data/levels/level_03.xml";

// What the player sees of one body: its pose, its outline in world metres,
// and where its picture stands and is held.
struct SBodyState {
  std::string name;
  rbVec2 position;
  float rotation = 0.0f;
  std::vector<rbVec2> outline;
  vemo::CRect<int> picture;
  Vec pictureCentre;
};

rbVec2 ToWorld(const rbBody* body, const rbVec2& local) {
  const rbVec2 turned = rbMul(body->m_R, local);
  return rbVec2(body->m_position.x + turned.x, body->m_position.y + turned.y);
}

std::vector<SBodyState> Bodies(tazzle::CPhysicsTask* task) {
  std::vector<SBodyState> states;
  for (rbBody* body : task->GetBodies()) {
    const tazzle::CTazzleGraphicsBridge* bridge = tazzle::CTazzleGraphicsBridge::OfBody(body);
    if (bridge == nullptr) continue;  // the world's ground
    SBodyState state;
    state.position = body->m_position;
    state.rotation = body->m_rotation;
    for (rbShape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next) {
      if (shape->m_type != e_polyShape) {
        state.outline.push_back(ToWorld(body, shape->m_localPosition));
        continue;
      }
      const auto* polygon = static_cast<const rbPolyShape*>(shape);
      for (int32_t i = 0; i < polygon->m_vertexCount; ++i) {
        const rbVec2 local(shape->m_localPosition.x + polygon->m_vertices[i].x,
                           shape->m_localPosition.y + polygon->m_vertices[i].y);
        state.outline.push_back(ToWorld(body, local));
      }
    }
    state.name = bridge->name;
    if (vemo::CSprite* sprite = bridge->GetFirstSprite().Get()) {
      state.picture = sprite->GetRect();
      state.pictureCentre = sprite->GetCenterPosition();
    }
    states.push_back(state);
  }
  return states;
}

void ExpectSameBodies(const std::vector<SBodyState>& expected,
                      const std::vector<SBodyState>& actual) {
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const SBodyState& e = expected[i];
    const SBodyState& a = actual[i];
    SCOPED_TRACE("body " + std::to_string(i) + " " + e.name);
    EXPECT_EQ(a.name, e.name);
    EXPECT_NEAR(a.position.x, e.position.x, 1e-4);
    EXPECT_NEAR(a.position.y, e.position.y, 1e-4);
    EXPECT_NEAR(a.rotation, e.rotation, 1e-5);
    ASSERT_EQ(a.outline.size(), e.outline.size());
    for (size_t k = 0; k < e.outline.size(); ++k) {
      EXPECT_NEAR(a.outline[k].x, e.outline[k].x, 1e-3) << "corner " << k;
      EXPECT_NEAR(a.outline[k].y, e.outline[k].y, 1e-3) << "corner " << k;
    }
    EXPECT_EQ(a.picture, e.picture) << "the picture stands where it stood";
    EXPECT_NEAR(a.pictureCentre.x, e.pictureCentre.x, 0.01);
    EXPECT_NEAR(a.pictureCentre.y, e.pictureCentre.y, 0.01);
  }
}

// A body as a level file states it: its position, its corners in world
// metres (position + turned (local position + vertex)), and the centre point
// of its picture as fractions.
struct SFileBody {
  float x = 0.0f, y = 0.0f;
  std::vector<rbVec2> corners;
  float centreX = -1.0f, centreY = -1.0f;
};

const vemo::CXmlNode* Child(const vemo::CXmlNode* node, const std::string& name) {
  if (node == nullptr) return nullptr;
  for (int i = 0; i < node->GetChildCount(); ++i)
    if (node->GetChild(i)->GetName() == name) return node->GetChild(i);
  return nullptr;
}

float Number(const vemo::CXmlNode* node, const std::string& attribute) {
  const vemo::CAnyContainer* value = node != nullptr ? node->GetAttribute(attribute) : nullptr;
  return value != nullptr ? std::stof(value->Get<std::string>()) : NAN;
}

float Text(const vemo::CXmlNode* node) {
  return node != nullptr ? std::stof(node->GetContent()) : 0.0f;
}

std::vector<SFileBody> FileBodies(const std::string& path) {
  std::vector<SFileBody> bodies;
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(path);
  const vemo::CXmlNode* list = Child(Child(root, "World"), "Bodies");
  for (int i = 0; list != nullptr && i < list->GetChildCount(); ++i) {
    const vemo::CXmlNode* node = list->GetChild(i);
    if (node->GetName() != "Body") continue;
    SFileBody body;
    body.x = Number(Child(node, "Position"), "x");
    body.y = Number(Child(node, "Position"), "y");
    const float angle = Text(Child(node, "Rotation"));
    const float c = std::cos(angle), s = std::sin(angle);
    const vemo::CXmlNode* shapes = Child(node, "Shapes");
    for (int k = 0; shapes != nullptr && k < shapes->GetChildCount(); ++k) {
      const vemo::CXmlNode* shape = shapes->GetChild(k);
      const float lx = Number(Child(shape, "LocalPosition"), "x");
      const float ly = Number(Child(shape, "LocalPosition"), "y");
      const vemo::CXmlNode* vertices = Child(shape, "Vertices");
      std::vector<rbVec2> locals;
      for (int v = 0; vertices != nullptr && v < vertices->GetChildCount(); ++v)
        locals.emplace_back(lx + Number(vertices->GetChild(v), "x"),
                            ly + Number(vertices->GetChild(v), "y"));
      if (locals.empty()) locals.emplace_back(lx, ly);
      for (const rbVec2& p : locals)
        body.corners.emplace_back(body.x + c * p.x - s * p.y, body.y + s * p.x + c * p.y);
    }
    const vemo::CXmlNode* centre = Child(Child(node, "Gfx"), "CenterPoint");
    if (centre != nullptr) {
      body.centreX = Number(centre, "x");
      body.centreY = Number(centre, "y");
    }
    bodies.push_back(body);
  }
  vemo::CXmlNode::DeleteNode(root);
  return bodies;
}

class EditorUndoTest : public ::testing::Test {
 protected:
  EditorUndoTest() : editor(new tazzle::CLevelEditor(kLevel)) {}
  ~EditorUndoTest() override { editor.reset(); }

  tazzle::CPhysicsTask* Task() const { return editor->GetPhysicsTask(); }

  // The moving tool takes the ball at its scene point (336, 704), world
  // (-5.5, 3.75), and drags it up and to the right in ten moves.
  void MoveTheBall() {
    editor->SetMovingTool(true);
    editor->OnMouseMove(336, 704);
    editor->OnMouseButtonDown(1);
    for (int i = 1; i <= 10; ++i) editor->OnMouseMove(336.0f + 20.0f * i, 704.0f - 20.0f * i);
    editor->OnMouseButtonUp(1);
  }

  EditorEnvironment surroundings;
  std::unique_ptr<tazzle::CLevelEditor> editor;
};

TEST_F(EditorUndoTest, UndoingAMoveOfTheBallGivesBackEveryBodyAndPictureAsItWas) {
  const std::vector<SBodyState> loaded = Bodies(Task());
  ASSERT_EQ(loaded.size(), 6u) << "the frame's three walls, the ramp, the bump and the ball";

  MoveTheBall();
  const std::vector<SBodyState> moved = Bodies(Task());
  ASSERT_EQ(moved.size(), loaded.size());
  const auto ball = [](const std::vector<SBodyState>& states) {
    for (const SBodyState& state : states)
      if (state.name == "da_ball") return state.position;
    return rbVec2(NAN, NAN);
  };
  ASSERT_GT(std::fabs(ball(moved).x - ball(loaded).x), 3.0f) << "the drag moved the ball";

  editor->Undo();
  ExpectSameBodies(loaded, Bodies(Task()));

  // Redo and undo once more: the snapshots hold what they were given.
  editor->Redo();
  EXPECT_NEAR(ball(Bodies(Task())).x, ball(moved).x, 1e-4);
  editor->Undo();
  ExpectSameBodies(loaded, Bodies(Task()));
}

TEST_F(EditorUndoTest, ASaveAfterTheUndoWritesTheBodiesAsTheShippedFileStatesThem) {
  MoveTheBall();
  editor->Undo();
  // A second move and undo: each undo loads a snapshot made from a level
  // that was itself read from a snapshot.
  MoveTheBall();
  editor->Undo();
  ASSERT_TRUE(editor->SaveLevel("undone.xml"));

  const std::vector<SFileBody> shipped = FileBodies(kLevel);
  const std::vector<SFileBody> saved = FileBodies("undone.xml");
  ASSERT_EQ(shipped.size(), 6u);
  ASSERT_EQ(saved.size(), shipped.size());
  for (size_t i = 0; i < shipped.size(); ++i) {
    SCOPED_TRACE("body " + std::to_string(i));
    // The saved file lists the bodies in the order of the shipped one.
    EXPECT_NEAR(saved[i].x, shipped[i].x, 1e-4);
    EXPECT_NEAR(saved[i].y, shipped[i].y, 1e-4);
    ASSERT_EQ(saved[i].corners.size(), shipped[i].corners.size());
    for (size_t k = 0; k < shipped[i].corners.size(); ++k) {
      EXPECT_NEAR(saved[i].corners[k].x, shipped[i].corners[k].x, 1e-3) << "corner " << k;
      EXPECT_NEAR(saved[i].corners[k].y, shipped[i].corners[k].y, 1e-3) << "corner " << k;
    }
    // Where the picture is held: the ramp's is a third of the way along its
    // strokes and two thirds down, not the middle.
    EXPECT_NEAR(saved[i].centreX, shipped[i].centreX, 1e-3);
    EXPECT_NEAR(saved[i].centreY, shipped[i].centreY, 1e-3);
  }
}

}  // namespace
}  // namespace tazzle_test
