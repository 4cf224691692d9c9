// The background handler: reading a "Background" with its picture, drawing
// and elements (inline and external), the four visibility rules at the first
// pin, showing and hiding by id, writing back inline, the editor's strokes,
// and file names from untrusted levels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/recordingpixel.h"
#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/presentation/cbackgroundhandler.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CBackgroundHandler;

// One stroke of three points as "BackgroundDrawingData" XML.
std::string DrawingXml() {
  // Builds the text by writing a real collection, so the XML that tests feed in has the same form
  // as the XML the handler writes out.
  tazzle::CTazzleDrawingDataCollection collection;
  collection.AddDrawing(new tazzle::CTazzleDrawingData(
      {{100.0f, 100.0f}, {150.0f, 120.0f}, {200.0f, 100.0f}}, {10, 20, 30, 255}, {150, 110}));
  // XmlWriteNode returns a tree that the caller must delete. The text is a separate string, so it
  // stays valid after DeleteNode.
  vemo::CXmlNode* node = vemo::XmlWriteNode(&collection, "BackgroundDrawingData");
  std::string text = vemo::XmlTreeToString(node, true);
  vemo::CXmlNode::DeleteNode(node);
  return text;
}

// Gives each test a handler of its own, two pictures known to the recording graphics, and an
// external element file. Read and Write run the handler through the same Serialize call, in read
// and in write mode.
class BackgroundHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories("data/gfx");
    // copy_file without options throws when the target exists, so a test has to start in a
    // directory without this brush file.
    std::filesystem::copy_file(
        std::string(TAZZLE_GAME_DIR_FOR_TESTS) + "/data/gfx/tazzle_brush.xml",
        "data/gfx/tazzle_brush.xml");
    // The files hold just the text "png". The picture sizes come from the factory entries below,
    // under the same names.
    std::ofstream("data/gfx/sky.png") << "png";
    std::ofstream("data/gfx/cloud.png") << "png";
    gfx.factory.AddImage("data/gfx/sky.png", 1024, 768);
    gfx.factory.AddImage("data/gfx/cloud.png", 64, 32);
    std::filesystem::create_directories("data/levels");
    // The id "from_file" differs from the ids the levels give, so a test can tell which of the two
    // wins. The temporary stream closes at the end of the statement, so the file is complete
    // before a test reads it.
    std::ofstream("data/levels/cloud.xml")
        << "<BackgroundData id=\"from_file\" type=\"show_after_userpin\">" << DrawingXml()
        << "<BackgroundFile>data/gfx/cloud.png</BackgroundFile></BackgroundData>";
  }

  // Content goes inside a "Background" root, so an empty string reads as an empty background. A
  // failed ASSERT leaves just this helper; the calling test goes on.
  void Read(const std::string& content) {
    vemo::CXmlNode* node = vemo::XmlParseStringToTree("<Background>" + content + "</Background>");
    ASSERT_NE(node, nullptr);
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kRead, node);
    handler.Serialize(serializer);
    // The tree is gone before any check runs, so what the checks see must be held by the handler
    // itself.
    vemo::CXmlNode::DeleteNode(node);
  }
  std::string Write() {
    vemo::CXmlNode* node = vemo::CXmlNode::CreateNode();
    node->SetName("Background");
    vemo::CXmlSerializer serializer(vemo::CXmlSerializer::kWrite, node);
    handler.Serialize(serializer);
    std::string text = vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    return text;
  }
  // The type is inserted as given, which lets a test pass a rule name that does not exist.
  static std::string Element(const std::string& id, const std::string& type,
                             const std::string& drawing = "") {
    return "<BackgroundElement id=\"" + id + "\" type=\"" + type + "\">" + drawing +
           "<BackgroundFile>data/gfx/cloud.png</BackgroundFile></BackgroundElement>";
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo_test::CRecordingGfx gfx;
  // Members are destroyed in reverse order, so the handler goes first, while the graphics, the log
  // recorder and the environment still exist.
  CBackgroundHandler handler;
};

TEST_F(BackgroundHandlerTest, EmptyBackgroundWritesItsThreeParts) {
  EXPECT_EQ(Write(),
            "<Background><BackgroundDrawingData><MoveBy x=\"0\" y=\"0\" ></MoveBy>"
            "</BackgroundDrawingData><BackgroundFile></BackgroundFile><BackgroundHandler>"
            "</BackgroundHandler></Background>");
}

TEST_F(BackgroundHandlerTest, ReadsPictureDrawingAndElementsWithTheirRules) {
  // Seven elements come out of this, indexed in file order: five inline ones (0 to 4) and two
  // external ones (5 and 6). "Unknown" adds none.
  Read(DrawingXml() + "<BackgroundFile>data/gfx/sky.png</BackgroundFile><BackgroundHandler>" +
       Element("always", "show_always", DrawingXml()) + Element("after", "show_after_userpin") +
       Element("gone", "hide_after_userpin") + Element("secret", "hidden") +
       Element("odd", "sometimes") +
       "<ExternalBackgroundElement filename=\"data/levels/cloud.xml\" id=\"ext\"/>"
       "<ExternalBackgroundElement filename=\"data/levels/cloud.xml\"/>"
       "<Unknown/></BackgroundHandler>");
  ASSERT_NE(handler.GetFileSprite(), nullptr);
  EXPECT_EQ(handler.GetFileSprite()->GetName(), "data/gfx/sky.png");
  EXPECT_NE(handler.GetDrawingSprite(), nullptr);
  ASSERT_EQ(handler.GetElementCount(), 7u);
  // Index 4 has the unknown type "sometimes" and is shown like "show_always". Indices 5 and 6
  // start hidden because the type comes from cloud.xml, which says "show_after_userpin".
  const bool shownAtRead[] = {true, false, true, false, true, false, false};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(handler.IsElementShown(i), shownAtRead[i]) << i;
  EXPECT_NE(handler.GetElementDrawingSprite(0), nullptr);
  EXPECT_EQ(handler.GetElementFileSprite(1), nullptr) << "no sprite until shown";
  EXPECT_EQ(handler.GetElementId(5), "ext");
  EXPECT_EQ(handler.GetElementId(6), "") << "the level's missing id wins over the file's";

  handler.OnUserPinPlaced();
  // The pin turns 1, 5 and 6 on and 2 off. "hidden" at 3 stays hidden, and 0 and 4 do not change.
  const bool shownAfterPin[] = {true, true, false, false, true, true, true};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(handler.IsElementShown(i), shownAfterPin[i]) << i;
  // Element 5 is hidden by hand between the two pins. If the second pin applied the rules again,
  // it would reappear.
  handler.HideElement("ext");
  handler.OnUserPinPlaced();  // a second pin changes nothing
  EXPECT_FALSE(handler.IsElementShown(5));
  EXPECT_TRUE(handler.IsElementShown(1));

  // External elements are written inline, with the file's content and the
  // level's id; a hidden element keeps its drawing.
  const std::string written = Write();
  EXPECT_EQ(written.find("ExternalBackgroundElement"), std::string::npos);
  EXPECT_NE(written.find("<BackgroundElement id=\"ext\" type=\"show_after_userpin\" >"
                         "<BackgroundDrawingData><MoveBy x=\"0\" y=\"0\" ></MoveBy>"
                         "<DrawData"),
            std::string::npos)
      << written;
  EXPECT_NE(written.find("type=\"show_always\" >"), std::string::npos);
  EXPECT_NE(written.find("<BackgroundFile>data/gfx/sky.png</BackgroundFile>"), std::string::npos);

  // Showing it again brings the picture and the drawing back.
  handler.ShowElement("ext");
  EXPECT_TRUE(handler.IsElementShown(5));
  EXPECT_NE(handler.GetElementFileSprite(5), nullptr);
  EXPECT_NE(handler.GetElementDrawingSprite(5), nullptr);

  // Reading again replaces everything.
  Read("");
  EXPECT_EQ(handler.GetElementCount(), 0u);
  EXPECT_EQ(handler.GetDrawingSprite(), nullptr);
}

TEST_F(BackgroundHandlerTest, SameIdActsOnTheFirstElementAndAddElementReactsToTheNextPin) {
  // Both twins start hidden, so the one that turns visible shows which element the id lookup
  // picked.
  Read("<BackgroundHandler>" + Element("twin", "hidden") + Element("twin", "hidden") +
       "</BackgroundHandler>");
  handler.ShowElement("twin");
  EXPECT_TRUE(handler.IsElementShown(0));
  EXPECT_FALSE(handler.IsElementShown(1));
  // An id that matches no element must be accepted without effect.
  handler.ShowElement("nobody");
  // This pin comes before "late" exists. The new element still starts hidden and obeys the next
  // pin, so having reacted to a pin is a matter of each element, not of the whole handler.
  handler.OnUserPinPlaced();
  handler.AddElement("data/levels/cloud.xml", "late");
  EXPECT_FALSE(handler.IsElementShown(2));
  handler.OnUserPinPlaced();
  EXPECT_TRUE(handler.IsElementShown(2));
}

TEST_F(BackgroundHandlerTest, RefusedNamesGiveNothingOfTheFile) {
  // Covers an absolute path, a path that climbs out at once, and one that starts with "data/" and
  // climbs out afterwards. A check of the prefix alone would accept the last.
  Read(
      "<BackgroundFile>/etc/passwd</BackgroundFile><BackgroundHandler>"
      "<ExternalBackgroundElement filename=\"../../secret.xml\" id=\"x\"/>"
      "<BackgroundElement type=\"show_always\"><BackgroundFile>data/../../x.png</BackgroundFile>"
      "</BackgroundElement></BackgroundHandler>");
  EXPECT_EQ(log.Count("Refused file name: /etc/passwd"), 1);
  EXPECT_EQ(log.Count("Refused file name: ../../secret.xml"), 1);
  EXPECT_EQ(log.Count("Refused file name: data/../../x.png"), 1);
  // A refused picture name still gives a sprite, made from the missing-picture file, so callers do
  // not meet a null here.
  ASSERT_NE(handler.GetFileSprite(), nullptr);
  EXPECT_EQ(handler.GetFileSprite()->GetName(), tazzle::kMissingPictureFile);
  // The refused external file still leaves an element with the level's id, so the elements after
  // it keep their indices.
  ASSERT_EQ(handler.GetElementCount(), 2u);
  EXPECT_EQ(handler.GetElementId(0), "x");
  EXPECT_FALSE(handler.IsElementShown(0)) << "an element as made";
}

TEST_F(BackgroundHandlerTest, EditorStrokesMakeTheCanvasOnceAndJoinTheDrawing) {
  // An empty sprite handle means the stroke has no sprite of its own and is drawn on the shared
  // canvas. The test hands the stroke over and does not delete it.
  handler.AddSprite(
      new tazzle::CTazzleDrawingData({{1.0f, 1.0f}, {5.0f, 5.0f}}, {0, 0, 0, 255}, {3, 3}),
      vemo::CSmartPtr<vemo::CSprite>());
  vemo::CSprite* canvas = handler.GetDrawingSprite();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetZ(), 105);
  // The canvas is 1024 wide although the stroke spans 4 pixels, which leaves room for later
  // strokes elsewhere.
  EXPECT_EQ(canvas->GetRect().w, 1024);
  handler.AddSprite(
      new tazzle::CTazzleDrawingData({{2.0f, 2.0f}, {6.0f, 6.0f}}, {0, 0, 0, 255}, {4, 4}),
      vemo::CSmartPtr<vemo::CSprite>());
  // The second stroke must reuse the canvas; a new one would lose what the first had drawn.
  EXPECT_EQ(handler.GetDrawingSprite(), canvas);
  handler.AddSprite(new tazzle::CTazzleDrawingData(),
                    vemo::CSmartPtr<vemo::CSprite>(new vemo::CSprite()));
  // Three strokes were added, but just the last came with a sprite, so the count is 1 and not 3.
  EXPECT_EQ(handler.GetStrokeSpriteCount(), 1u);
  ASSERT_NE(handler.GetBackgroundDrawingData(), nullptr);
  EXPECT_EQ(handler.GetBackgroundDrawingData()->Children.size(), 3u)
      << "added as they are, even without points";
}

}  // namespace
