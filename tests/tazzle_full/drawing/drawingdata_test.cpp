// The drawing data: the "DrawData" reads of every version (legacy offset,
// brush file rule, point and vertex texts, unsafe points), writes and the
// write-read round trip of a collection, AddDrawing's checks, EraseAt with
// stamp points, and the geometry edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

#include "tazzle_full/drawing/ctazzledrawingdata.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/utils/cvertexserializer.h"
#include "tazzle_full/utils/ispolygonccw.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CTazzleDrawingData;
using tazzle::CTazzleDrawingDataCollection;
using Vec = vemo::CVector2<float>;
using Points = std::vector<Vec>;

// A temporary game folder with two installed brush files, so that a stored
// "BrushFile" naming it is accepted.
class DrawingDataTest : public ::testing::Test {
 protected:
  // The relative paths rely on env, a member and so constructed before SetUp runs. Both files must
  // exist on disk, as a name under data/gfx with no file behind it is refused like a forbidden
  // one.
  void SetUp() override {
    std::filesystem::create_directories("data/gfx");
    std::ofstream("data/gfx/dashed_brush.xml") << "<Brush type=\"brush_tazzle\"/>\n";
    std::ofstream("data/gfx/tazzle_brush.xml") << "<Brush type=\"brush_tazzle\"/>\n";
  }

  // Reads into a default-constructed drawing, so what the XML leaves out keeps its default. The
  // tree is the caller's to free, and the drawing is used after that, so it must not point into
  // the tree.
  CTazzleDrawingData Read(const std::string& xml) {
    CTazzleDrawingData drawing;
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(xml);
    EXPECT_NE(root, nullptr) << xml;
    vemo::XmlRead(root, &drawing);
    vemo::CXmlNode::DeleteNode(root);
    return drawing;
  }

  // The node is named "DrawData", the same element name the reading tests use, so its text can be
  // compared with stored files character by character.
  std::string Write(CTazzleDrawingData* drawing) {
    vemo::CXmlNode* node = vemo::XmlWriteNode(drawing, "DrawData");
    std::string text = vemo::XmlTreeToString(node, true);
    vemo::CXmlNode::DeleteNode(node);
    return text;
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
};

// Joins the points as "x,y;" texts, so that a whole list is compared as one string with its order
// and count: (7, 8) and (9, 10) give "7,8;9,10;", and an empty list gives "".
std::string PointsText(const Points& points) {
  std::string text;
  for (const Vec& p : points) text += tazzle::PointToText(p);
  return text;
}

// Every case reads the same body, so the differences in the results come from the version
// attribute alone. The table brackets two changes: between 1.0.9 and 1.1.0 the offset goes and
// stamp points are read, and between 1.1.9 and 1.2.0 the stored brush file starts to count.
TEST_F(DrawingDataTest, ReadsEveryVersionTable) {
  // The _hex value is junk on purpose: the colour must come from r, g, b and a alone. The brush
  // file differs from the default, so ignoring it shows in the result.
  const std::string body =
      "<Color r='1' g='2' b='3' a='300' _hex='junk'/>"
      "<BrushFile>data/gfx/dashed_brush.xml</BrushFile>"
      "<CenterPoint x='5' y='6'/>"
      "<Points><DrawData>10,20;</DrawData></Points>"
      "<UncompressedPoints><Vertices>7,8;9,10;</Vertices></UncompressedPoints>";
  struct Case {
    const char* versionAttribute;
    const char* points;
    const char* center;
    const char* stampPoints;
    const char* brushFile;
  };
  // The legacy offset is (112, 84): the point 10,20 becomes 122,104 and the centre 5,6 becomes
  // 117,90. A version that is not a number is treated like a missing one.
  const Case cases[] = {
      // No version: the legacy offset, no stamp points, no brush file.
      {"", "122,104;", "117,90", "", "data/gfx/tazzle_brush.xml"},
      {"version='1.0.9'", "122,104;", "117,90", "", "data/gfx/tazzle_brush.xml"},
      {"version='1.1.0'", "10,20;", "5,6", "7,8;9,10;", "data/gfx/tazzle_brush.xml"},
      {"version='1.2.0'", "10,20;", "5,6", "7,8;9,10;", "data/gfx/dashed_brush.xml"},
      {"version='1.3.1'", "10,20;", "5,6", "7,8;9,10;", "data/gfx/dashed_brush.xml"},
      // Compared as numbers: 1.10 is newer than 1.2, and 1.9 older than 1.10.
      {"version='1.10.0'", "10,20;", "5,6", "7,8;9,10;", "data/gfx/dashed_brush.xml"},
      {"version='1.1.9'", "10,20;", "5,6", "7,8;9,10;", "data/gfx/tazzle_brush.xml"},
      {"version='abc'", "122,104;", "117,90", "", "data/gfx/tazzle_brush.xml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.versionAttribute);
    CTazzleDrawingData d = Read(std::string("<DrawData ") + c.versionAttribute +
                                " is_erasable='0'>" + body + "</DrawData>");
    EXPECT_EQ(PointsText(d.DrawingPoints), c.points);
    EXPECT_EQ(std::to_string(d.CenterPoint.x) + "," + std::to_string(d.CenterPoint.y), c.center);
    EXPECT_EQ(PointsText(d.StampPoints), c.stampPoints);
    EXPECT_EQ(d.BrushFile, c.brushFile);
    EXPECT_FALSE(d.is_erasable);
    // Channels wrap to a byte instead of being clamped: 300 becomes 44, not 255.
    EXPECT_EQ(d.Color, vemo::CColor<unsigned char>(1, 2, 3, 300 % 256));
  }
}

// Each text is read once as drawing points and once as stamp points, as both lists must follow the
// same parsing rules. Version 1.3.1 keeps the legacy offset out of the numbers and lets the stamp
// points be read.
TEST_F(DrawingDataTest, PointTextsTable) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // An entry needs two parts: empty ones and the lone "3" are dropped, and a third number is
  // ignored. The last entry needs no closing semicolon. Both axes accept -10000 to 11024
  // inclusive, and one coordinate outside drops the whole point.
  const Case cases[] = {
      {"1,2;;3;4,5,6;", "1,2;4,5;"},
      {";;,;", ""},
      {"abc,2;1,x;", "0,2;1,0;"},
      {"1.5,2.25;-3,4", "1.5,2.25;-3,4;"},
      // Words read as 0; a number beyond a float's range reads as its
      // largest value, far outside the screen, and is dropped.
      {"nan,1;1e39,2;3,inf;5,6;", "0,1;3,0;5,6;"},
      {"-10001,0;11025,0;0,-10001;0,11025;-10000,11024;", "-10000,11024;"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    CTazzleDrawingData points = Read(std::string("<DrawData version='1.3.1'><Points><DrawData>") +
                                     c.text + "</DrawData></Points></DrawData>");
    EXPECT_EQ(PointsText(points.DrawingPoints), c.expected);
    CTazzleDrawingData vertices =
        Read(std::string("<DrawData version='1.3.1'><UncompressedPoints><Vertices>") + c.text +
             "</Vertices></UncompressedPoints></DrawData>");
    EXPECT_EQ(PointsText(vertices.StampPoints), c.expected);
  }
}

// The P elements and the DrawData text add to one list in document order, and the unknown element
// is skipped. A missing x reads as 0, so the second P is (0, 3), which the legacy offset moves to
// 112,87. The warning comes once for each P, hence 2.
TEST_F(DrawingDataTest, OldestPointElementsAreReadWithAWarning) {
  CTazzleDrawingData d = Read(
      "<DrawData><Points><P x='1' y='2'/><Other/><P y='3'/><DrawData>4,5;</DrawData></Points>"
      "</DrawData>");
  EXPECT_EQ(PointsText(d.DrawingPoints), "113,86;112,87;116,89;");
  EXPECT_EQ(log.Count("Old .xml file format in use, the newer one is faster and takes much less "
                      "diskspace!"),
            2);
  // The bounds are taken after the offset: the smallest x is 0 + 112 and the largest y is 5 + 84.
  EXPECT_FLOAT_EQ(d.MinX, 112.0f);
  EXPECT_FLOAT_EQ(d.MaxY, 89.0f);
}

// The names cover a climb out of the folder by "..", an absolute path, a file that does not exist,
// and two misspelt paths to a brush that is installed. Each one is logged once and the rest of the
// drawing is still read.
TEST_F(DrawingDataTest, RefusedBrushFilesFallBackToTheDefault) {
  const char* refused[] = {"data/../etc/passwd", "/etc/passwd", "data/gfx/missing.xml",
                           "gfx/dashed_brush.xml", "data\\gfx\\dashed_brush.xml"};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    log.Clear();
    CTazzleDrawingData d = Read(std::string("<DrawData version='1.3.1'><BrushFile>") + name +
                                "</BrushFile></DrawData>");
    EXPECT_EQ(d.BrushFile, "data/gfx/tazzle_brush.xml");
    EXPECT_EQ(log.Count(std::string("Refused file name: ") + name), 1);
  }
}

// A drawing point is skipped when it lies too close to the last one written, with the origin
// standing in before the first: (0.5, 0.5) goes, and (10.5, 20.5) goes because of (10, 20).
// Writing applies no range limit, so 1e6 is stored as it is.
TEST_F(DrawingDataTest, WritesTheStoredForm) {
  CTazzleDrawingData d({{0.5f, 0.5f}, {10.0f, 20.0f}, {10.5f, 20.5f}, {523.5f, 1e6f}},
                       vemo::CColor<unsigned char>(55, 68, 223, 255), {3, 4});
  // Only a stamp equal to the one just before it is left out. The last (1, 2) stays, since (3, 4)
  // comes between.
  d.StampPoints = {{1.0f, 2.0f}, {1.0f, 2.0f}, {3.0f, 4.0f}, {1.0f, 2.0f}};
  d.is_erasable = false;
  // The _hex text holds the bytes in the order b, g, r, a: DF is 223, 44 is 68, 37 is 55 and FF is
  // 255.
  EXPECT_EQ(Write(&d),
            "<DrawData is_erasable=\"0\" version=\"1.3.1\" >"
            "<Color _hex=\"DF4437FF\" a=\"255\" b=\"223\" g=\"68\" r=\"55\" ></Color>"
            "<BrushFile>data/gfx/tazzle_brush.xml</BrushFile>"
            "<CenterPoint x=\"3\" y=\"4\" ></CenterPoint>"
            "<Points><DrawData>10,20;523.5,1e+06;</DrawData></Points>"
            "<UncompressedPoints><Vertices>1,2;3,4;1,2;</Vertices></UncompressedPoints>"
            "</DrawData>");
}

// The points lie far enough apart, and from the origin, that the thinning on write drops none of
// them, so both sides must match exactly.
TEST_F(DrawingDataTest, CollectionRoundTrip) {
  CTazzleDrawingDataCollection original;
  original.MoveByOffset = {5, -7};
  auto* first = new CTazzleDrawingData({{10.0f, 10.0f}, {30.0f, 12.0f}},
                                       vemo::CColor<unsigned char>(1, 2, 3, 4), {20, 11});
  first->BrushFile = "data/gfx/dashed_brush.xml";
  first->StampPoints = {{11.0f, 10.0f}, {20.0f, 11.0f}};
  auto* second = new CTazzleDrawingData({{100.25f, 200.5f}, {300.0f, 400.0f}},
                                        vemo::CColor<unsigned char>(9, 8, 7, 6), {0, 0});
  second->is_erasable = false;
  ASSERT_TRUE(original.AddDrawing(first));
  ASSERT_TRUE(original.AddDrawing(second));
  // Pushed directly because AddDrawing refuses an empty drawing. It is the third child here, yet
  // the copy must hold two.
  original.Children.push_back(new CTazzleDrawingData());  // empty: not written

  // Through a saved file, as levels store their drawings.
  ASSERT_TRUE(vemo::XmlSaveToFile(&original, "drawing.xml", "DrawData"));
  CTazzleDrawingDataCollection copy;
  copy.Children.push_back(new CTazzleDrawingData());  // replaced by the read
  vemo::XmlLoadFromFile(&copy, "drawing.xml");
  EXPECT_TRUE(log.OfType(2).empty());

  EXPECT_EQ(copy.MoveByOffset, original.MoveByOffset);
  ASSERT_EQ(copy.Children.size(), 2u);
  // The written children come first in the original, so the same index names the same drawing on
  // both sides.
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const CTazzleDrawingData* a = original.Children[i];
    const CTazzleDrawingData* b = copy.Children[i];
    EXPECT_EQ(b->GetType(), 1);
    EXPECT_EQ(PointsText(b->DrawingPoints), PointsText(a->DrawingPoints));
    EXPECT_EQ(PointsText(b->StampPoints), PointsText(a->StampPoints));
    EXPECT_EQ(b->Color, a->Color);
    EXPECT_EQ(b->CenterPoint, a->CenterPoint);
    EXPECT_EQ(b->BrushFile, a->BrushFile);
    EXPECT_EQ(b->is_erasable, a->is_erasable);
  }
}

// The only point falls to the same closeness rule as at the start of a longer stroke, so what is
// read back has no points at all.
TEST_F(DrawingDataTest, PointNearTheOriginIsNotWritten) {
  CTazzleDrawingData d({{0.5f, 0.5f}}, vemo::CColor<unsigned char>(0, 0, 0, 255), {0, 0});
  vemo::CXmlNode* node = vemo::XmlWriteNode(&d, "DrawData");
  CTazzleDrawingData back;
  vemo::XmlRead(node, &back);
  vemo::CXmlNode::DeleteNode(node);
  EXPECT_TRUE(back.IsEmpty());
}

// The check has two levels. A first point somewhat off the screen is logged but the drawing is
// still added; one far off, or with a NaN in either coordinate, is logged, skipped and refused.
TEST_F(DrawingDataTest, AddDrawingChecksTheFirstPoint) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    Vec first;
    bool added;
    int corruptionLines;
    int skipLines;
  };
  const Case cases[] = {
      {{100.0f, 100.0f}, true, 0, 0}, {{3000.0f, 0.0f}, true, 1, 0},
      {{-1025.0f, 0.0f}, true, 1, 0}, {{12000.0f, 0.0f}, false, 1, 1},
      {{nan, 5.0f}, false, 1, 1},     {{5.0f, nan}, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.x);
    log.Clear();
    CTazzleDrawingDataCollection collection;
    CTazzleDrawingData* d =
        new CTazzleDrawingData({c.first, {1.0f, 1.0f}}, vemo::CColor<unsigned char>(), {0, 0});
    EXPECT_EQ(collection.AddDrawing(d), c.added);
    EXPECT_EQ(collection.Children.size(), c.added ? 1u : 0u);
    EXPECT_EQ(log.Count("Level structure corrupted contains #ind elements"), c.corruptionLines);
    EXPECT_EQ(log.Count("Skipping this drawing for safty"), c.skipLines);
    // Ownership passes to the collection only on success. A refused drawing stays with the caller,
    // which is also why the refused ones below can live on the stack.
    if (!c.added) delete d;
  }

  CTazzleDrawingDataCollection collection;
  CTazzleDrawingData empty;
  EXPECT_FALSE(collection.AddDrawing(&empty));
  EXPECT_FALSE(collection.AddDrawing(nullptr));
  // A NaN among the stamp points refuses the drawing too.
  CTazzleDrawingData stamped({{1.0f, 1.0f}}, vemo::CColor<unsigned char>(), {0, 0});
  stamped.StampPoints = {{nan, 0.0f}};
  EXPECT_FALSE(collection.AddDrawing(&stamped));
}

// The children of a collection are added one by one, through nested levels too and in order: x =
// 10, 20, 30 and then 99 from the nested one. No child of type 2, a collection, may remain in the
// result.
TEST_F(DrawingDataTest, AddDrawingFlattensCollections) {
  auto* inner = new CTazzleDrawingDataCollection();
  for (int i = 0; i < 3; ++i)
    inner->Children.push_back(
        new CTazzleDrawingData({{10.0f * (i + 1), 1.0f}}, vemo::CColor<unsigned char>(), {0, 0}));
  auto* nested = new CTazzleDrawingDataCollection();
  nested->Children.push_back(
      new CTazzleDrawingData({{99.0f, 1.0f}}, vemo::CColor<unsigned char>(), {0, 0}));
  inner->Children.push_back(nested);
  CTazzleDrawingDataCollection collection;
  EXPECT_TRUE(collection.AddDrawing(inner));  // deleted by the call
  ASSERT_EQ(collection.Children.size(), 4u);
  for (const CTazzleDrawingData* child : collection.Children) EXPECT_EQ(child->GetType(), 1);
  EXPECT_FLOAT_EQ(collection.Children[3]->DrawingPoints[0].x, 99.0f);

  collection.Children[1]->is_erasable = false;
  // Despite being called on a collection it is static, and takes null as nothing to do. Only the
  // child marked as not erasable, at x = 20, survives.
  CTazzleDrawingDataCollection::RemoveErasable(&collection);
  ASSERT_EQ(collection.Children.size(), 1u);
  EXPECT_FLOAT_EQ(collection.Children[0]->DrawingPoints[0].x, 20.0f);
  CTazzleDrawingDataCollection::RemoveErasable(nullptr);
}

// Two stamp points A and B ten apart, on a two-point stroke.
CTazzleDrawingData TwoStamps() {
  // The stamp points are set here, so EraseAt works on them directly and needs no stamp point
  // maker.
  CTazzleDrawingData d({{0.0f, 0.0f}, {10.0f, 0.0f}}, vemo::CColor<unsigned char>(), {0, 0});
  d.StampPoints = {{0.0f, 0.0f}, {10.0f, 0.0f}};
  return d;
}

// An erased stamp is not taken out of the list but moved onto a neighbour: the previous stamp, or
// the next one when it is the first. That is why erasing A leaves two stamps at B.
TEST_F(DrawingDataTest, EraseAtStampPoints) {
  CTazzleDrawingData atA = TwoStamps();
  atA.EraseAt({0.0f, 0.0f}, 5.0f);
  EXPECT_EQ(PointsText(atA.StampPoints), "10,0;10,0;");
  EXPECT_FALSE(atA.IsEmpty());

  // B collapses onto A, and A, the first point, does not count as kept.
  CTazzleDrawingData atB = TwoStamps();
  atB.EraseAt({10.0f, 0.0f}, 5.0f);
  EXPECT_TRUE(atB.IsEmpty());
  EXPECT_TRUE(atB.StampPoints.empty());

  CTazzleDrawingData locked = TwoStamps();
  locked.is_erasable = false;
  locked.EraseAt({0.0f, 0.0f}, 5.0f);
  EXPECT_EQ(locked.StampPoints.size(), 2u);

  CTazzleDrawingData far = TwoStamps();
  far.EraseAt({100.0f, 100.0f}, 5.0f);
  EXPECT_EQ(PointsText(far.StampPoints), "0,0;10,0;");
  // A NaN position is within reach of no stamp, so the drawing stays as it was.
  far.EraseAt({std::nanf(""), 0.0f}, 5.0f);
  EXPECT_EQ(far.StampPoints.size(), 2u);

  // The body transform takes the screen point into the drawing's frame.
  CTazzleDrawingData moved = TwoStamps();
  moved.BodyTransform = std::make_unique<tazzle::CDrawingBodyTransform>();
  moved.BodyTransform->offsetX = -100.0f;
  moved.EraseAt({100.0f, 0.0f}, 5.0f);
  EXPECT_EQ(PointsText(moved.StampPoints), "10,0;10,0;");
}

// Puts one stamp on each drawing point, so the positions EraseAt works on are known in advance.
void StampEveryDrawingPoint(const CTazzleDrawingData& drawing, Points* stampPoints) {
  for (const Vec& p : drawing.DrawingPoints) stampPoints->push_back(p);
}

TEST_F(DrawingDataTest, EraseAtComputesMissingStampPointsThroughTheMaker) {
  CTazzleDrawingData d({{0.0f, 0.0f}, {10.0f, 0.0f}, {20.0f, 0.0f}}, vemo::CColor<unsigned char>(),
                       {0, 0});
  d.EraseAt({10.0f, 0.0f}, 2.0f);  // no maker: nothing to erase
  EXPECT_TRUE(d.StampPoints.empty());
  // The maker is shared by all drawings, so it is set back to null after use; otherwise later
  // tests would get stamps from it. With it, EraseAt first fills the empty list with 0, 10 and 20,
  // then moves the middle stamp onto the first.
  tazzle::SetStampPointMaker(&StampEveryDrawingPoint);
  d.EraseAt({10.0f, 0.0f}, 2.0f);
  tazzle::SetStampPointMaker(nullptr);
  EXPECT_EQ(PointsText(d.StampPoints), "0,0;0,0;20,0;");

  // Along a path: every 2 pixels from (0, 0) to (20, 0) erases everything.
  CTazzleDrawingData e = d;
  tazzle::EraseAlongPath(&e, {{-2.0f, 0.0f}, {22.0f, 0.0f}}, 1.0f, 2.0f);
  EXPECT_TRUE(e.IsEmpty());
}

// An empty drawing and an empty collection report different, very large top-left corners, compared
// exactly. Recalculated bounds without points are inverted: the minimum is large and the maximum
// is its negative.
TEST_F(DrawingDataTest, GeometryEdgeValues) {
  CTazzleDrawingData single;
  EXPECT_EQ(single.GetTopLeft(), Vec(100000000.0f, 10000000.0f));
  CTazzleDrawingDataCollection collection;
  EXPECT_EQ(collection.GetTopLeft(), Vec(1000000.0f, 100000.0f));
  single.RecalculateBounds();
  EXPECT_FLOAT_EQ(single.MinX, 1000000.0f);
  EXPECT_FLOAT_EQ(single.MaxY, -1000000.0f);

  CTazzleDrawingData turned({{10.0f, 0.0f}, {20.0f, 0.0f}}, vemo::CColor<unsigned char>(), {3, 3});
  // Rotating puts the centre at the rounded pivot, whatever it was before: (10.4, 20.6) gives (10,
  // 21).
  turned.Rotate(1.234f, {10.4f, 20.6f});
  EXPECT_EQ(turned.CenterPoint, vemo::CVector2<int>(10, 21));

  CTazzleDrawingData scaled({{10.0f, 10.0f}, {20.0f, 30.0f}}, vemo::CColor<unsigned char>(),
                            {15, 20});
  // Points and centre scale about the pivot (10, 10): (20, 30) goes to 10 + 10 * 2 = 30 and 10 +
  // 20 * 0.5 = 20, and the centre (15, 20) to (20, 15).
  scaled.Scale({2.0f, 0.5f}, {10.0f, 10.0f});
  EXPECT_EQ(PointsText(scaled.DrawingPoints), "10,10;30,20;");
  EXPECT_EQ(scaled.CenterPoint, vemo::CVector2<int>(20, 15));
  EXPECT_FLOAT_EQ(scaled.MaxX, 20.0f);  // Scale keeps the bounds

  // The centre moves by the offset cut to whole numbers, (1, -1), giving (21, 14); cutting the sum
  // instead would give 13 for y. Points and bounds move by the full 1.9, and MaxX starts from the
  // 20 that Scale left.
  scaled.MoveBy({1.9f, -1.9f});
  EXPECT_EQ(scaled.CenterPoint, vemo::CVector2<int>(21, 14));
  EXPECT_FLOAT_EQ(scaled.MaxX, 21.9f);

  tazzle::ReverseDrawingData(&scaled);
  EXPECT_EQ(PointsText(scaled.DrawingPoints), "31.9,18.1;11.9,8.1;");

  // The caller owns the new drawing. Its single point is the size passed in.
  std::unique_ptr<CTazzleDrawingData> eraser(tazzle::CreateEraserDrawingData({1024, 768}));
  EXPECT_EQ(eraser->Color, vemo::CColor<unsigned char>(0, 0, 0, 0));
  EXPECT_EQ(eraser->BrushFile, "data/gfx/tazzle_brush.xml");
  EXPECT_EQ(PointsText(eraser->DrawingPoints), "1024,768;");

  // Cloning keeps the kind: a collection passed as a plain drawing comes back as type 2. The copy
  // belongs to the caller, and null gives null.
  std::unique_ptr<CTazzleDrawingData> clone(tazzle::CloneDrawingData(&collection));
  EXPECT_EQ(clone->GetType(), 2);
  EXPECT_EQ(tazzle::CloneDrawingData(nullptr), nullptr);
}

// Only a positive area counts as counterclockwise. The first triangle has area 0.5 and its reverse
// -0.5; two points, or points on one line, have area 0 and give false.
TEST(PolygonWinding, SignedAreaDecides) {
  EXPECT_TRUE(tazzle::IsPolygonCCW({{0, 0}, {1, 0}, {1, 1}}));
  EXPECT_FALSE(tazzle::IsPolygonCCW({{0, 0}, {1, 1}, {1, 0}}));
  EXPECT_FALSE(tazzle::IsPolygonCCW({{0, 0}, {1, 1}}));
  EXPECT_FALSE(tazzle::IsPolygonCCW({{0, 0}, {1, 1}, {2, 2}}));
}

}  // namespace
