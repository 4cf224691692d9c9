// The "Gfx" element of a body: what is written for each kind of picture, the
// rotation centre kept as a fraction, escaped names, the ball's reset record,
// collision listeners kept as read with their run-wide ids, and picture file
// names from untrusted levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Common/rbMath.h"
#include "support/recordingpixel.h"
#include "tazzle_full/presentation/ctazzlegraphicsbridge.h"
#include "tazzle_full/presentation/icollisionlistener.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CTazzleGraphicsBridge;
using SpriteHandle = vemo::CSmartPtr<vemo::CSprite>;

class GraphicsDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("data/gfx");
    std::ofstream("data/gfx/box.png") << "png";
    gfx.factory.AddImage("data/gfx/box.png", 40, 20);
  }

  static std::string Write(CTazzleGraphicsBridge* bridge) {
    vemo::CXmlNode* node = vemo::XmlWriteNode(bridge, "Gfx");
    std::string text = vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    return text;
  }
  static void Read(CTazzleGraphicsBridge* bridge, const std::string& xml) {
    vemo::CXmlNode* node = vemo::XmlParseStringToTree(xml);
    ASSERT_NE(node, nullptr) << xml;
    vemo::XmlRead(node, bridge);
    vemo::CXmlNode::DeleteNode(node);
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
};

TEST_F(GraphicsDataTest, BodyWithoutPictureWritesItsDataOnlyAndEscapesItsName) {
  CTazzleGraphicsBridge bridge{SpriteHandle()};
  bridge.shapeType = 3;
  bridge.name = "a<b & \"c\"";
  EXPECT_EQ(
      Write(&bridge),
      "<Gfx shape=\"3\" ><GameSpecificData>a&lt;b &amp; &quot;c&quot;</GameSpecificData></Gfx>");
  bridge.color = vemo::CColor<unsigned char>(10, 20, 30, 255);
  bridge.name = "da_ball";
  const std::string ball = Write(&bridge);
  EXPECT_NE(ball.find("reset_phys_pos=\"1\""), std::string::npos);
  EXPECT_NE(
      ball.find(
          "<SpriteColor _hex=\"1E140AFF\" a=\"255\" b=\"30\" g=\"20\" r=\"10\" ></SpriteColor>"),
      std::string::npos);

  CTazzleGraphicsBridge read{SpriteHandle()};
  Read(&read, Write(&bridge));
  EXPECT_EQ(read.name, "da_ball");
  EXPECT_EQ(read.shapeType, 3);
  EXPECT_EQ(read.color, bridge.color);
  EXPECT_NE(read.resetRecord, nullptr);
  EXPECT_EQ(read.GetFirstSprite().Get(), nullptr);

  // The ball gets its reset record whatever the attribute says; a white body
  // writes no colour.
  CTazzleGraphicsBridge ball2{SpriteHandle()};
  Read(&ball2, "<Gfx reset_phys_pos=\"0\"><GameSpecificData>da_ball</GameSpecificData></Gfx>");
  EXPECT_NE(ball2.resetRecord, nullptr);
  EXPECT_EQ(Write(&ball2).find("SpriteColor"), std::string::npos);
}

TEST_F(GraphicsDataTest, FilePictureKeepsItsRotationCentreAsAFraction) {
  CTazzleGraphicsBridge bridge{SpriteHandle()};
  Read(&bridge,
       "<Gfx shape=\"-1\" type=\"file\"><GameSpecificData>crate</GameSpecificData>"
       "<InitialRotation>0.25</InitialRotation><CenterPoint x=\"0.5\" y=\"0.5\"/>"
       "<GfxFilename>data/gfx/box.png</GfxFilename></Gfx>");
  ASSERT_NE(bridge.GetFirstSprite().Get(), nullptr);
  EXPECT_EQ(bridge.GetFirstSprite()->GetName(), "data/gfx/box.png");
  EXPECT_FLOAT_EQ(bridge.initialRotations.front(), 0.25f);
  const vemo::CVector2<float> centre = bridge.GetFirstSprite()->GetCenterPosition();
  const vemo::CRect<int> rect = bridge.GetFirstSprite()->GetRect();
  EXPECT_FLOAT_EQ(centre.x - rect.x, 20.0f);
  EXPECT_FLOAT_EQ(centre.y - rect.y, 10.0f);

  const std::string written = Write(&bridge);
  EXPECT_NE(written.find("type=\"file\""), std::string::npos);
  EXPECT_NE(written.find("<CenterPoint x=\"0.5\" y=\"0.5\" ></CenterPoint>"), std::string::npos);
  EXPECT_NE(written.find("<GfxFilename>data/gfx/box.png</GfxFilename>"), std::string::npos);
  CTazzleGraphicsBridge again{SpriteHandle()};
  Read(&again, written);
  EXPECT_EQ(Write(&again), written);
}

// The centre point of a drawn picture is the fraction of the strokes' extent
// (moved by the collection's move-by offset) at which the body holds it. Read
// and written again, wherever the body has taken the picture meanwhile, it
// comes back as it was: off the middle too, as a ramp's corner is.
TEST_F(GraphicsDataTest, DrawnPictureKeepsItsCentrePointThroughMovesWritesAndReads) {
  struct Case {
    float cx, cy;
    int moveX, moveY;
  };
  const Case kCases[] = {{0.5f, 0.5f, 0, 0},
                         {0.3349f, 0.6645f, 0, 0},
                         {0.1f, 0.9f, 0, 0},
                         {0.25f, 0.75f, 30, -20}};
  // Strokes over x 100..300 and y 200..260.
  const std::string strokes =
      "<DrawData version=\"1.3.1\"><Color r=\"1\" g=\"2\" b=\"3\" a=\"255\"/>"
      "<CenterPoint x=\"0\" y=\"0\"/>"
      "<Points><DrawData>100,200;300,200;300,260;100,260;100,200;</DrawData></Points>"
      "</DrawData>";
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cx) + " " + std::to_string(c.cy) + " moved by " +
                 std::to_string(c.moveX) + " " + std::to_string(c.moveY));
    std::string xml =
        "<Gfx shape=\"2\" type=\"drawing_collection\"><GameSpecificData>wall</GameSpecificData>"
        "<InitialRotation>0</InitialRotation><CenterPoint x=\"" +
        std::to_string(c.cx) + "\" y=\"" + std::to_string(c.cy) +
        "\"/><DrawingData><MoveBy x=\"" + std::to_string(c.moveX) + "\" y=\"" +
        std::to_string(c.moveY) + "\"/>" + strokes + "</DrawingData></Gfx>";
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      CTazzleGraphicsBridge bridge{SpriteHandle()};
      Read(&bridge, xml);
      ASSERT_NE(bridge.GetFirstSprite().Get(), nullptr);
      // Read, the picture is held at the point the fraction names.
      const vemo::CVector2<float> held = bridge.GetFirstSprite()->GetCenterPosition();
      EXPECT_NEAR(held.x, 100.0f + c.moveX + 200.0f * c.cx, 0.01f);
      EXPECT_NEAR(held.y, 200.0f + c.moveY + 60.0f * c.cy, 0.01f);
      // The body takes the picture elsewhere; that point goes with it.
      bridge.Update(rbVec2(1.0f + round, -2.0f), 0.0f, rbVec2(0.0f, 0.0f));
      xml = Write(&bridge);
      vemo::CXmlNode* node = vemo::XmlParseStringToTree(xml);
      ASSERT_NE(node, nullptr);
      const vemo::CXmlNode* centre = nullptr;
      for (int i = 0; i < node->GetChildCount(); ++i)
        if (node->GetChild(i)->GetName() == "CenterPoint") centre = node->GetChild(i);
      ASSERT_NE(centre, nullptr) << xml;
      EXPECT_NEAR(std::stof(centre->GetAttribute("x")->Get<std::string>()), c.cx, 1e-4);
      EXPECT_NEAR(std::stof(centre->GetAttribute("y")->Get<std::string>()), c.cy, 1e-4);
      vemo::CXmlNode::DeleteNode(node);
    }
  }
}

TEST_F(GraphicsDataTest, RefusedPictureNamesGiveThePlaceholder) {
  for (const char* name : {"/etc/passwd", "../../x.xml", "data/../../x"}) {
    SCOPED_TRACE(name);
    log.Clear();
    CTazzleGraphicsBridge bridge{SpriteHandle()};
    Read(&bridge, std::string("<Gfx type=\"file\"><GfxFilename>") + name + "</GfxFilename></Gfx>");
    EXPECT_EQ(log.Count(std::string("Refused file name: ") + name), 1);
    ASSERT_NE(bridge.GetFirstSprite().Get(), nullptr);
    EXPECT_EQ(bridge.GetFirstSprite()->GetName(), tazzle::kMissingPictureFile);
  }
}

TEST_F(GraphicsDataTest, UnknownListenersAreKeptAsReadAndNumberedOverTheRun) {
  // A kind this build does not know is logged and written back unchanged.
  const std::string laser =
      "<CollisionListener type=\"laser\" power=\"12\"><Target x=\"1\" y=\"2\"/>"
      "<Script>a &amp; b</Script></CollisionListener>";
  int firstId = 0;
  for (int i = 0; i < 3; ++i) {
    log.Clear();
    CTazzleGraphicsBridge bridge{SpriteHandle()};
    Read(&bridge, "<Gfx><GameSpecificData>gun[UID][/UID]</GameSpecificData>" + laser + "</Gfx>");
    ASSERT_NE(bridge.collisionListener, nullptr);
    EXPECT_EQ(bridge.collisionListener->GetType(), "laser");
    EXPECT_EQ(log.Count("ICollisionListener::CreateNew() - couldn't create a new "
                        "ICollisionListener of type: laser"),
              1);
    const std::string prefix = "gun[UID]";
    ASSERT_EQ(bridge.name.compare(0, prefix.size(), prefix), 0);
    const int id = std::stoi(bridge.name.substr(prefix.size()));
    if (i == 0) firstId = id;
    EXPECT_EQ(id, firstId + i);
    EXPECT_NE(Write(&bridge).find("<CollisionListener power=\"12\" type=\"laser\" >"
                                  "<Target x=\"1\" y=\"2\" ></Target><Script>a &amp; b</Script>"
                                  "</CollisionListener>"),
              std::string::npos)
        << Write(&bridge);
  }

  // A listener read anew replaces the one held; an element without a type
  // is an unknown kind too.
  for (const char* element : {"<CollisionListener type=\"scripted\"/>", "<CollisionListener/>"}) {
    SCOPED_TRACE(element);
    CTazzleGraphicsBridge bridge{SpriteHandle()};
    Read(&bridge, std::string("<Gfx>") + laser + "</Gfx>");
    ASSERT_NE(bridge.collisionListener, nullptr);
    log.Clear();
    Read(&bridge, std::string("<Gfx>") + element + "</Gfx>");
    ASSERT_NE(bridge.collisionListener, nullptr);
    EXPECT_NE(bridge.collisionListener->GetType(), "laser");
    EXPECT_EQ(Write(&bridge).find("power"), std::string::npos) << Write(&bridge);
  }
}

}  // namespace
