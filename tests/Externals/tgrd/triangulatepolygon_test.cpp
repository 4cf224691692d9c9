// The polygon entry: what a caller gets back for the outlines players draw.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "impl/triangulationdata.h"
#include "outlinecheck.h"
#include "tgrd.h"
#include "tgridtesting.h"

namespace {

// Appending relies on a new polygon having a count of 0. The list is not measured against the
// array, so it must not be longer than the 64 points of the record.
CTriangulationPolygon Outline(std::initializer_list<CTriangulationPoint> points) {
  CTriangulationPolygon polygon;
  for (const CTriangulationPoint& p : points) polygon.points[polygon.count++] = p;
  return polygon;
}

// Collects the outline indices that the stored triangles use. The count may be larger than the
// number of stored triangles, so the loop stops at kMaxTriangles to stay inside the array.
std::set<int> IndicesOf(const CTriangulationResult& result) {
  std::set<int> indices;
  for (int i = 0; i < std::min(result.count, CTriangulationResult::kMaxTriangles); ++i) {
    for (int k = 0; k < 3; ++k) indices.insert(result.triangles[i][k]);
  }
  return indices;
}

// Every test here may make the triangulator fail and write its plot files.
class TriangulatePolygonTest : public tgrd_test::DumpFolderTest {};

TEST_F(TriangulatePolygonTest, ClosedSquareGivesTwoCounterClockwiseTriangles) {
  const CTriangulationPolygon square = Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  const CTriangulationResult result = TriangulatePolygon(square);
  // ASSERT, because the loop below reads two triangles and must not run when there are fewer.
  ASSERT_EQ(result.count, 2);
  // The closing point has index 4 but lies on point 0, and it is reported as 0.
  EXPECT_EQ(IndicesOf(result), (std::set<int>{0, 1, 2, 3}));
  double area = 0.0;
  for (int i = 0; i < 2; ++i) {
    // The value is signed and twice the area: positive means counter-clockwise. Either diagonal
    // cuts the unit square into two halves of 0.5, which add up to 1.
    const double twice = tgrd_test::TriangleDoubleArea(square, result.triangles[i]);
    EXPECT_GT(twice, 0.0);
    area += twice / 2.0;
  }
  EXPECT_DOUBLE_EQ(area, 1.0);
}

TEST_F(TriangulatePolygonTest, ClockwiseOutlineStillGivesCounterClockwiseTriangles) {
  // The outline goes up, right, down and back, which is clockwise, so triangles that simply
  // followed its direction would have a negative area.
  const CTriangulationPolygon square = Outline({{0, 0}, {0, 2}, {3, 2}, {3, 0}, {0, 0}});
  const CTriangulationResult result = TriangulatePolygon(square);
  ASSERT_EQ(result.count, 2);
  for (int i = 0; i < 2; ++i)
    EXPECT_GT(tgrd_test::TriangleDoubleArea(square, result.triangles[i]), 0);
}

TEST_F(TriangulatePolygonTest, OutlinesThatEncloseNothingGiveNoTriangles) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    CTriangulationPolygon polygon;
  };
  // The unclosed square has an area of 1 and still gives nothing: the last point has to come back
  // to the first, and a gap of 0.001 is already too wide. The horizontal line is the loop on which
  // TGrdGrid raises "Flat triangle !!!" in the dump tests; a caller of this entry sees a count of
  // 0 instead.
  const Case cases[] = {
      {"empty", Outline({})},
      {"one point", Outline({{1, 1}})},
      {"three points", Outline({{0, 0}, {1, 0}, {0, 0}})},
      {"three points, unclosed", Outline({{0, 0}, {1, 0}, {1, 1}})},
      {"square, unclosed", Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}})},
      {"last point 1e-3 off the first", Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.001f, 0}})},
      {"all points at one place", Outline({{2, 3}, {2, 3}, {2, 3}, {2, 3}, {2, 3}})},
      {"collinear, back and forth", Outline({{0, 0}, {1, 1}, {2, 2}, {1, 1}, {0, 0}})},
      {"horizontal line", Outline({{0, 0}, {1, 0}, {2, 0}, {0, 0}})},
      {"vertical line", Outline({{-19, 5}, {-19, 6}, {-19, 5}, {-19, 5}})},
      {"NaN point", Outline({{0, 0}, {nan, 0}, {1, 1}, {0, 0}})},
      {"infinite point", Outline({{0, 0}, {1, 0}, {1, inf}, {0, 0}})},
  };
  for (const Case& c : cases) {
    // Adds the name of the case to a failure message, which would otherwise show only the loop's
    // line.
    SCOPED_TRACE(c.what);
    EXPECT_EQ(TriangulatePolygon(c.polygon).count, 0);
  }
}

TEST_F(TriangulatePolygonTest, CountOutsideTheRecordGivesNoTriangles) {
  // With its own count of 5 this square gives two triangles, so the changed count alone is what
  // empties the result.
  CTriangulationPolygon polygon = Outline({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  // 65 is the first count past the 64 points of the record. The smallest int is included because
  // it cannot be negated without overflow.
  for (int count : {-1, 65, 1000, std::numeric_limits<int>::min()}) {
    polygon.count = count;
    EXPECT_EQ(TriangulatePolygon(polygon).count, 0) << count;
  }
}

TEST_F(TriangulatePolygonTest, RepeatedPointsAreReportedByTheirFirstIndex) {
  // A doubled point: index 2 repeats index 1 and must never show.
  const CTriangulationPolygon doubled = Outline({{0, 0}, {4, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
  CTriangulationResult result = TriangulatePolygon(doubled);
  EXPECT_EQ(result.count, 2);
  // Index 5 is missing as well: it is the closing point and counts as index 0.
  EXPECT_EQ(IndicesOf(result), (std::set<int>{0, 1, 3, 4}));

  // Two triangles that touch at (1, 1), which the outline passes twice (2, 5).
  const CTriangulationPolygon bow =
      Outline({{0, 0}, {2, 0}, {1, 1}, {2, 2}, {0, 2}, {1, 1}, {0, 0}});
  result = TriangulatePolygon(bow);
  EXPECT_EQ(result.count, 2);
  // The two triangles are (0,0) (2,0) (1,1) and (1,1) (2,2) (0,2). Both report the shared corner
  // as 2, never as 5, and the closing index 6 as 0.
  EXPECT_EQ(IndicesOf(result), (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(tgrd_test::CheckResult(bow, result), "");

  // Points within 1e-12 of each other make one node.
  CTriangulationData data;
  // The offset of 5e-13 in x and in y is a distance of about 7.1e-13, just under the limit. Floats
  // near 4 lie more than 1e-7 apart, so a CTriangulationPolygon could not hold this point, and the
  // test calls TriangulateLoops directly.
  data.points = {{0, 0}, {4, 0}, {4 + 5e-13, 5e-13}, {4, 4}, {0, 0}};
  // The size counts the repeated and the closing point too. Three nodes remain, with indices 0, 1
  // and 3, hence the single triangle.
  data.loopSizes = {5};
  TriangulateLoops(data);
  ASSERT_EQ(data.triangles.size(), 1u);
  for (int index : data.triangles[0]) EXPECT_NE(index, 2);
}

TEST_F(TriangulatePolygonTest, ConcaveOutlineKeepsOnlyTheInside) {
  // An L: the cell over the notch must go.
  const CTriangulationPolygon l = Outline({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}});
  const CTriangulationResult result = TriangulatePolygon(l);
  // Six corners give 6 - 2 = 4 triangles. A fifth one, (2,1) (1,2) (1,1), would fill the notch
  // with an area of 0.5 outside the outline.
  EXPECT_EQ(result.count, 4);
  EXPECT_EQ(tgrd_test::CheckResult(l, result), "");
}

TEST_F(TriangulatePolygonTest, FailedRunsGiveNoTriangles) {
  struct Case {
    const char* what;
    CTriangulationPolygon polygon;
  };
  // All three outlines are closed and finite, so they are not turned away for the reasons tested
  // above. The points of the first lie on the line y = -x.
  const Case cases[] = {
      // The walk along the edge to (-17, 17) runs out of cells.
      {"walk runs out", Outline({{-6, 6}, {-14, 14}, {-17, 17}, {-6, 6}})},
      // Crossing edges leave a cell at a box corner marked inside.
      {"corner cell inside", Outline({{-1.13968396f, -174.74881f},
                                      {1.18143737f, -157.681229f},
                                      {8.76430607f, -174.18277f},
                                      {1.00537002f, -176.157364f},
                                      {1.0593884f, -154.287872f},
                                      {12.1699934f, -183.299271f},
                                      {-1.13968396f, -174.74881f}})},
      // Swaps go round in a circle until the bound stops them.
      {"endless swapping",
       Outline({{53, -20}, {44, -18}, {31, -7},  {29, -9},  {31, -16}, {13, -6},  {30, -20},
                {18, -22}, {13, -24}, {8, -34},  {17, -46}, {32, -27}, {39, -29}, {40, -30},
                {44, -36}, {38, -27}, {39, -27}, {51, -32}, {49, -29}, {44, -25}, {53, -20}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The result carries no reason: whatever stopped the run, the caller sees only a count of 0.
    EXPECT_EQ(TriangulatePolygon(c.polygon).count, 0);
  }
}

TEST_F(TriangulatePolygonTest, HugeNextToTinyCoordinatesGiveNoTurnedOverTriangle) {
  // Found by fuzzing: rounding made a kept cell clockwise.
  CTriangulationPolygon polygon = Outline({
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {-4.57179469e-26f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, 1.04401335e+21f},
      {1.04401335e+21f, -7.28479148e+28f},
      {6.14295098e+26f, 54.7800179f},
      {-6.7064297e-37f, 6.2918301e-43f},
      {32.2949219f, -66.1685867f},
  });
  // Outline has set the count to 16. Raising it takes in the points 16 to 29, which still have the
  // value a new polygon gives them.
  polygon.count = 30;  // the rest are (0, 0)
  // The number of triangles is left open; what is returned just has to obey the rules.
  EXPECT_EQ(tgrd_test::CheckResult(polygon, TriangulatePolygon(polygon)), "");
}

TEST_F(TriangulatePolygonTest, MoreThanSixtyFourTrianglesAreCountedButNotStored) {
  // The outline fills the record: 63 corners and the closing point. A simple outline with 63
  // corners gives 61 triangles, so it takes one that crosses itself to pass 64.
  const CTriangulationPolygon tangle = Outline({
      {43.2281876f, -56.0139084f}, {57.5792351f, -55.178894f},  {51.9455948f, -61.6850319f},
      {39.9932976f, -47.9210434f}, {18.4452858f, -67.6881332f}, {60.7483826f, -57.0481224f},
      {39.6618958f, -47.6004829f}, {17.74827f, -31.6585541f},   {33.8561897f, -66.5447083f},
      {58.4507751f, -69.2256851f}, {43.2852364f, -49.4722557f}, {52.7877541f, -44.3879318f},
      {20.2237511f, -20.8141708f}, {57.7737198f, -40.0823975f}, {68.665947f, -20.2519474f},
      {42.9317284f, -19.7339153f}, {30.2109089f, -36.4942245f}, {44.8948441f, -24.2091656f},
      {69.199234f, -53.6795158f},  {63.5463524f, -20.5825882f}, {63.1954269f, -61.4269295f},
      {18.0015011f, -63.3117332f}, {69.6015396f, -60.211731f},  {31.3948174f, -29.0541172f},
      {49.7476807f, -53.148037f},  {23.0981941f, -69.403389f},  {62.0301132f, -67.0646973f},
      {46.8388176f, -24.8255596f}, {38.9313469f, -33.6764565f}, {58.6490173f, -48.7894363f},
      {52.7458878f, -68.2016449f}, {54.8017654f, -55.4977417f}, {36.5127716f, -66.7896423f},
      {70.6588974f, -66.7678299f}, {35.4470291f, -32.2983932f}, {30.3309746f, -43.1629448f},
      {51.5908966f, -51.6278343f}, {50.7850838f, -55.7282753f}, {72.9993973f, -23.2350998f},
      {33.1618004f, -48.7380409f}, {20.2059498f, -60.8344803f}, {55.1527786f, -44.7355728f},
      {32.0800934f, -76.066864f},  {22.0212955f, -58.0395889f}, {59.3494148f, -45.1985626f},
      {20.7615242f, -24.6785622f}, {59.9168472f, -42.0280952f}, {47.5981102f, -56.0003853f},
      {62.9307899f, -49.7638817f}, {66.8556366f, -33.3017197f}, {61.6608086f, -21.4731274f},
      {68.1034622f, -26.7304096f}, {71.1316757f, -68.4334946f}, {60.6799965f, -51.5773697f},
      {41.8287659f, -26.720129f},  {58.2009201f, -39.1985245f}, {61.9194527f, -27.2024746f},
      {16.8739986f, -43.2380943f}, {17.6672077f, -73.3528061f}, {45.1928024f, -69.3339081f},
      {20.8294182f, -63.9258957f}, {54.8980713f, -34.9037857f}, {43.1002769f, -69.2373505f},
      {43.2281876f, -56.0139084f},
  });
  // The same points go through TriangulateLoops, whose list has no fixed size, to get the full set
  // of triangles to compare with.
  CTriangulationData data;
  for (int i = 0; i < tangle.count; ++i) {
    data.points.push_back({tangle.points[i].x, tangle.points[i].y});
  }
  data.loopSizes = {tangle.count};
  TriangulateLoops(data);
  // Without more than 64 triangles the test would not reach the limit, and the loop below could
  // read past the end of the list.
  ASSERT_GT(data.triangles.size(), 64u);

  const CTriangulationResult result = TriangulatePolygon(tangle);
  // The count is the number found, not the number stored, so code that reads the triangles has to
  // stop at kMaxTriangles as IndicesOf does.
  EXPECT_EQ(result.count, static_cast<int>(data.triangles.size()));
  for (int i = 0; i < CTriangulationResult::kMaxTriangles; ++i) {
    // The stored triangles are the first 64 of the full list, in the same order and with the same
    // corner order.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(result.triangles[i][k], data.triangles[i][k]);
  }
  EXPECT_EQ(tgrd_test::CheckResult(tangle, result), "");
}

// Needs no dump folder, as nothing is triangulated, so it is a plain TEST.
TEST(TriangulationPolygon, ClearResetsEveryPoint) {
  CTriangulationPolygon polygon;
  for (CTriangulationPoint& p : polygon.points) p = {3, 4};
  polygon.count = 64;
  polygon.Clear();
  EXPECT_EQ(polygon.count, 0);
  // Every place is checked although the count is 0, because a caller may raise the count later, as
  // the test with 30 points does, and would then meet old points.
  for (const CTriangulationPoint& p : polygon.points) {
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
  }
}

}  // namespace
