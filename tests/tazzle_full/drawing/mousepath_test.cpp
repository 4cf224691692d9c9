// The mouse path: cutting to whole pixels, the two thinned lists, extremes and
// box, and its XML form.
#include <gtest/gtest.h>

#include <cfloat>
#include <string>

#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/strokes.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CMousePath;
using tazzle_test::Points;
using Vec = vemo::CVector2<float>;

// Sends the points through Feed instead of writing the lists, so the tests below see what the path
// itself made of them: its two thinned lists, box and extremes.
CMousePath PathOf(const Points& points) {
  CMousePath path;
  tazzle_test::Feed(path, points);
  return path;
}

TEST(MousePath, ThinningTable) {
  // Declared before any path, so by the reverse order of destruction it outlives them.
  tazzle_test::CGameTestEnvironment env;
  const struct {
    const char* name;
    Points added;
    Points detailed;
    Points coarse;
  } cases[] = {
      {"cut toward zero", {{10.7f, -3.2f}}, {{10, -3}}, {{10, -3}}},
      {"two equal points are kept, a third is dropped",
       {{5, 5}, {5, 5}, {5, 5}},
       {{5, 5}, {5, 5}},
       {{5, 5}, {5, 5}}},
      {"collinear run", {{0, 0}, {2, 0}, {4, 0}, {6, 0}}, {{0, 0}, {6, 0}}, {{0, 0}, {6, 0}}},
      {"diagonal step of one unit is not added",
       {{0, 0}, {10, 0}, {11, 1}},
       {{0, 0}, {10, 0}},
       {{0, 0}, {10, 0}}},
      {"three units off the line: detailed only",
       {{0, 0}, {10, 0}, {10, 3}},
       {{0, 0}, {10, 0}, {10, 3}},
       {{0, 0}, {10, 0}}},
      {"a corner is kept in both",
       {{0, 0}, {20, 0}, {20, 20}},
       {{0, 0}, {20, 0}, {20, 20}},
       {{0, 0}, {20, 0}, {20, 20}}},
  };
  // Both lists are compared whole, so the order and the ends count too. In the collinear row 2 and
  // 4 disappear and 6 stays: a point further along the same line takes the place of the last one
  // instead of adding an entry.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const CMousePath path = PathOf(c.added);
    EXPECT_EQ(path.PathPoints, c.detailed);
    EXPECT_EQ(path.SimplifiedPathPoints, c.coarse);
  }
}

TEST(MousePath, ThresholdsAreReadOnEveryPoint) {
  tazzle_test::CGameTestEnvironment env;
  CMousePath path = PathOf({{0, 0}, {10, 0}});
  // Changed only after two points are stored. (20, 5) lies 5 units off the line through them, more
  // than the 3 units that added a detailed point in the table, so a threshold remembered from
  // construction would give a third entry.
  tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->highDetailPixelPlot = 200.0f;
  path.AddPoint(Vec(20, 5));
  EXPECT_EQ(path.PathPoints.size(), 2u);
}

TEST(MousePath, ExtremesAndBoxCoverEveryAddedPoint) {
  tazzle_test::CGameTestEnvironment env;
  // (1, 0) is too close to enter the list, yet it must still widen the box to 1: the box is kept
  // from the points added, not from those that survive thinning.
  CMousePath path = PathOf({{0, 0}, {0, 0}, {1, 0}});
  EXPECT_EQ(path.RectMax.x, 1.0f);
  EXPECT_EQ(path.PathPoints, (Points{{0, 0}, {0, 0}}));

  // Every x is negative, so a maximum that started from 0 would be caught. -30 and -10 each occur
  // twice with different y, which shows which of two equal points becomes the extreme.
  path = PathOf({{-10, 5}, {-30, 2}, {-30, 8}, {-10, 9}, {-20, 1}});
  EXPECT_EQ(path.RectMax.x, -10.0f);
  EXPECT_EQ(path.RectMin, Vec(-30, 1));
  EXPECT_EQ(path.RectMax, Vec(-10, 9));
  EXPECT_EQ(path.PLeft, Vec(-30, 2));   // first of the smallest x
  EXPECT_EQ(path.PRight, Vec(-10, 9));  // last of the largest x
  EXPECT_EQ(path.PTop, Vec(-20, 1));
  EXPECT_EQ(path.PBottom, Vec(-10, 9));

  path.Clear();
  EXPECT_TRUE(path.IsEmpty());
  // Smallest values restart at FLT_MAX and largest at -FLT_MAX, so an ordinary first point
  // replaces them on comparison; the other coordinate rests at 0.
  EXPECT_EQ(path.PLeft, Vec(FLT_MAX, 0));
  EXPECT_EQ(path.PRight, Vec(-FLT_MAX, 0));
  EXPECT_EQ(path.PTop, Vec(0, FLT_MAX));
  EXPECT_EQ(path.PBottom, Vec(0, -FLT_MAX));
  EXPECT_EQ(path.RectMin, Vec(FLT_MAX, FLT_MAX));
  EXPECT_EQ(path.RectMax, Vec(-FLT_MAX, -FLT_MAX));
  EXPECT_EQ(path.StartPin, nullptr);
}

TEST(MousePath, PointListTextBothWays) {
  tazzle_test::CGameTestEnvironment env;
  CMousePath path = PathOf({{1, 2}, {3, 4}});
  vemo::CXmlNode* root = vemo::XmlWriteNode(&path, "MousePath");
  const std::string text = vemo::XmlTreeToString(root, true);
  // The caller owns the written tree; the text is a separate string and outlives it.
  vemo::CXmlNode::DeleteNode(root);
  EXPECT_NE(text.find("<PathPoints><PData>1,2;3,4;</PData></PathPoints>"), std::string::npos)
      << text;
  // The leading "<" matters: without it "PathPoints" would also match inside
  // "SimplifiedPathPoints".
  EXPECT_LT(text.find("<RectMin"), text.find("<RectMax"));
  EXPECT_LT(text.find("<PBottom"), text.find("<PathPoints"));
  EXPECT_LT(text.find("<PathPoints"), text.find("<SimplifiedPathPoints"));

  // Reading rules: an empty entry or a lone number gives no point, a third number is ignored
  // (5,6,7 reads as 5,6), and text that is no number reads as 0, but ",," gives nothing. The last
  // semicolon may be left out, and fractions stay, unlike the cut to whole pixels on adding.
  const struct {
    const char* data;
    Points read;
  } cases[] = {
      {"1,2;;3;5,6,7;", {{1, 2}, {5, 6}}}, {"512,384;515,388;", {{512, 384}, {515, 388}}},
      {"a,2;3,b;,,;", {{0, 2}, {3, 0}}},   {"", {}},
      {"1.5,-2.25", {{1.5f, -2.25f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data);
    vemo::CXmlNode* tree =
        vemo::XmlParseStringToTree(std::string("<MousePath><PathPoints><PData>") + c.data +
                                   "</PData></PathPoints>" + "</MousePath>");
    CMousePath read;
    read.SimplifiedPathPoints.push_back(Vec(9, 9));
    vemo::XmlRead(tree, &read);
    vemo::CXmlNode::DeleteNode(tree);
    EXPECT_EQ(read.PathPoints, c.read);
    // No "SimplifiedPathPoints" element: the list stays as it was.
    EXPECT_EQ(read.SimplifiedPathPoints, (Points{{9, 9}}));
  }
}

TEST(MousePath, FileRoundTrip) {
  tazzle_test::CGameTestEnvironment env;
  const CMousePath path = PathOf(tazzle_test::Square(400, 300, 100));
  // Saving works on a copy, so the values compared below are ones the writer had no access to.
  CMousePath copy = path;
  ASSERT_TRUE(vemo::XmlSaveToFile(&copy, "mouse_path_1.xml", "MousePath"));
  CMousePath read;
  vemo::XmlLoadFromFile(&read, "mouse_path_1.xml");
  EXPECT_EQ(read.PathPoints, path.PathPoints);
  EXPECT_EQ(read.SimplifiedPathPoints, path.SimplifiedPathPoints);
  EXPECT_EQ(read.PLeft, path.PLeft);
  EXPECT_EQ(read.PRight, path.PRight);
  EXPECT_EQ(read.PTop, path.PTop);
  EXPECT_EQ(read.PBottom, path.PBottom);
  EXPECT_EQ(read.RectMin, path.RectMin);
  EXPECT_EQ(read.RectMax, path.RectMax);
  // rfind with position 0 can match only at the very start, so this demands that the file opens
  // with the root element, with no XML declaration or blank before it.
  EXPECT_EQ(vemo_test::ReadFile("mouse_path_1.xml").rfind("<MousePath>", 0), 0u);
}

}  // namespace
