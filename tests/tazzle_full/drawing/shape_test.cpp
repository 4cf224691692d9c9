// Shape recognition: canned strokes give the types and log lines of the
// recogniser; results do not depend on the drawing direction and repeat bit
// for bit; the candidates, the guess, the coverage grid and paths from damaged
// files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "tazzle_full/drawing/canalysedpath.h"
#include "tazzle_full/drawing/ccoveragegrid.h"
#include "tazzle_full/drawing/cmousepath.h"
#include "tazzle_full/drawing/cpathanalysis.h"
#include "tazzle_full/drawing/cshapemaker.h"
#include "tazzle_full/support/gametestenv.h"
#include "tazzle_full/support/strokes.h"
#include "vemo/xml/xmlfile.h"

namespace {

using tazzle::CMousePath;
using tazzle::CShapeDescription;
using tazzle_test::CLogRecorder;
using tazzle_test::Points;
using Vec = vemo::CVector2<float>;

CMousePath PathOf(const Points& points) {
  CMousePath path;
  tazzle_test::Feed(path, points);
  return path;
}

// One row for both the type test and the repeat test; a stroke added to the list is therefore also
// run reversed.
struct SStroke {
  const char* name;
  Points points;
  int type;
  // Lines the recognition logs, each exactly once; others of the three never.
  std::vector<std::string> logged;
};

// The spelling must equal that in the rows' `logged` lists: whole strings are compared, so a line
// spelled differently there would be expected zero times here.
const char* const kRecogniserLines[] = {"New line", "Found a Mess", "Trogdor strikes again!"};

std::vector<SStroke> CannedStrokes() {
  using tazzle_test::Walk;
  // A 100-pixel square whose corner at (500, 400) is replaced by a slanted edge, 25 pixels in each
  // direction. That leaves five corners, and the stroke is expected as a polygon where the plain
  // square is a box.
  Points cutCorner = Walk({{400, 300}, {500, 300}, {500, 375}, {475, 400}, {400, 400}, {400, 300}});
  return {
      {"upright square", tazzle_test::Square(400, 300, 100), CShapeDescription::kBox, {}},
      {"rotated square",
       tazzle_test::TurnedSquare(450, 350, 100, 0.6f),
       CShapeDescription::kBox,
       {}},
      {"circle",
       tazzle_test::Arc(450, 350, 60, 0.0f, 6.2831853f, 120),
       CShapeDescription::kCircle,
       {}},
      {"triangle",
       Walk({{400, 400}, {500, 400}, {450, 310}, {400, 400}}),
       CShapeDescription::kPolygon,
       {}},
      {"arc",
       tazzle_test::Arc(450, 350, 80, 0.0f, 3.14159265f, 80),
       CShapeDescription::kOutline,
       {"New line"}},
      {"scribble", tazzle_test::Scribble(7, 40), CShapeDescription::kOutline, {"Found a Mess"}},
      {"two-point line", {{100, 100}, {200, 150}}, CShapeDescription::kOutline, {}},
      {"collinear points", {{0, 0}, {100, 0}, {50, 0}}, CShapeDescription::kOutline, {}},
      {"square with a cut corner",
       cutCorner,
       CShapeDescription::kPolygon,
       {"Trogdor strikes again!"}},
      {"four-point thinning case",
       {{0, 0}, {2, 0}, {4, 0}, {6, 0}},
       CShapeDescription::kOutline,
       {}},
  };
}

TEST(ShapeRecognition, CannedStrokesGiveTheirTypesAndLogLines) {
  tazzle_test::CGameTestEnvironment env;
  for (const SStroke& stroke : CannedStrokes()) {
    SCOPED_TRACE(stroke.name);
    const CMousePath path = PathOf(stroke.points);
    // Made anew for each stroke and only after the path is built, so the counts belong to this one
    // recognition.
    CLogRecorder log;
    const CShapeDescription d = tazzle::CreateShapeFromMousePath(path);
    EXPECT_EQ(d.Type, stroke.type);
    for (const char* line : kRecogniserLines) {
      const bool expected =
          std::find(stroke.logged.begin(), stroke.logged.end(), line) != stroke.logged.end();
      EXPECT_EQ(log.Count(line), expected ? 1 : 0) << line;
    }
  }
}

// Every field, bit for bit; points in order.
bool SameBits(const CShapeDescription& a, const CShapeDescription& b) {
  // Compares the bytes because == is wrong for this purpose in two ways: it calls a NaN different
  // from itself, and it calls 0.0 and -0.0 equal.
  auto same = [](float x, float y) { return std::memcmp(&x, &y, sizeof x) == 0; };
  bool equal = a.Type == b.Type && same(a.Center.x, b.Center.x) && same(a.Center.y, b.Center.y) &&
               same(a.Angle, b.Angle) && same(a.Width, b.Width) && same(a.Height, b.Height) &&
               same(a.Score, b.Score) && same(a.Weight, b.Weight) &&
               same(a.BoundsMin.x, b.BoundsMin.x) && same(a.BoundsMin.y, b.BoundsMin.y) &&
               same(a.BoundsMax.x, b.BoundsMax.x) && same(a.BoundsMax.y, b.BoundsMax.y) &&
               a.Points.size() == b.Points.size();
  // The sizes were compared above and `equal` guards the loop, so b.Points is not indexed past its
  // end when the lengths differ.
  for (size_t i = 0; equal && i < a.Points.size(); ++i)
    equal = same(a.Points[i].x, b.Points[i].x) && same(a.Points[i].y, b.Points[i].y);
  return equal;
}

TEST(ShapeRecognition, ResultsRepeatBitForBitAndIgnoreTheDrawingDirection) {
  tazzle_test::CGameTestEnvironment env;
  for (const SStroke& stroke : CannedStrokes()) {
    SCOPED_TRACE(stroke.name);
    const CMousePath path = PathOf(stroke.points);
    const CShapeDescription first = tazzle::CreateShapeFromMousePath(path);
    EXPECT_TRUE(SameBits(first, tazzle::CreateShapeFromMousePath(path)));

    // The lists are turned round after thinning, while box and extremes are copied as they are.
    // Feeding the points backwards would test something else: thinning depends on the order, and
    // so does the choice between equal extremes, where the first smallest x but the last largest x
    // is kept.
    CMousePath reversed = path;
    std::reverse(reversed.PathPoints.begin(), reversed.PathPoints.end());
    std::reverse(reversed.SimplifiedPathPoints.begin(), reversed.SimplifiedPathPoints.end());
    const CShapeDescription other = tazzle::CreateShapeFromMousePath(reversed);
    // Looser than SameBits: == lets 0.0 match -0.0, and the outline points are compared by number
    // only, since their order may follow the stroke.
    EXPECT_EQ(other.Type, first.Type);
    EXPECT_EQ(other.Center, first.Center);
    EXPECT_EQ(other.Angle, first.Angle);
    EXPECT_EQ(other.Width, first.Width);
    EXPECT_EQ(other.Height, first.Height);
    EXPECT_EQ(other.Score, first.Score);
    EXPECT_EQ(other.BoundsMin, first.BoundsMin);
    EXPECT_EQ(other.BoundsMax, first.BoundsMax);
    EXPECT_EQ(other.Points.size(), first.Points.size());
  }
}

TEST(ShapeRecognition, UprightSquareIsTheBoxWithTheCoarseOutline) {
  tazzle_test::CGameTestEnvironment env;
  const CMousePath path = PathOf(tazzle_test::Square(400, 300, 100));
  const CShapeDescription d = tazzle::CreateShapeFromMousePath(path);
  ASSERT_EQ(d.Type, CShapeDescription::kBox);
  EXPECT_EQ(d.Angle, 0.0f);
  // World point of the box centre (450, 350); 100 pixels are 3.125 metres.
  EXPECT_FLOAT_EQ(d.Center.x, -1.9375f);
  // Pixel (0, 0) is the world point (-16, -18.25) and 32 pixels make a metre, so x is -16 + 450 /
  // 32 = -1.9375 and y is -18.25 + 350 / 32 = -7.3125.
  EXPECT_FLOAT_EQ(d.Center.y, -7.3125f);
  EXPECT_FLOAT_EQ(d.Width, 3.125f);
  EXPECT_FLOAT_EQ(d.Height, 3.125f);
  // The guess (box, 0.75) raised the box weights to 1.25.
  EXPECT_FLOAT_EQ(d.Weight, 1.25f);
  ASSERT_EQ(d.Points.size(), path.SimplifiedPathPoints.size());
  // Outline points are metres relative to the shape's centre, not world points: a point on the
  // left side, x = 400, becomes (400 - 450) / 32 = -1.5625.
  EXPECT_FLOAT_EQ(d.Points[0].x, (path.SimplifiedPathPoints[0].x - 450.0f) / 32.0f);

  // The description carries only the resulting weight, so the guess is made once more on a
  // separate analysed path to check its kind and confidence directly.
  tazzle::CAnalysedPath analysed(path);
  tazzle::AnalyzeMousePath(analysed);
  const tazzle::CShapeGuess guess = tazzle::GuessShapeKind(analysed);
  EXPECT_EQ(guess.kind, tazzle::CShapeGuess::kBox);
  EXPECT_FLOAT_EQ(guess.confidence, 0.75f);
}

TEST(ShapeRecognition, DegenerateStrokesKeepTheirOutlineAtTheScreenOrigin) {
  tazzle_test::CGameTestEnvironment env;
  const CMousePath path = PathOf({{100, 100}, {200, 150}});
  const CShapeDescription d = tazzle::CreateShapeFromMousePath(path);
  EXPECT_EQ(d.Type, CShapeDescription::kOutline);
  // With no box to centre on, the centre is the world point of pixel (0, 0), and the points are
  // plain pixels / 32 with nothing subtracted. Centre plus point still gives the right place: x =
  // 200 lies at -16 + 6.25 = -9.75.
  EXPECT_FLOAT_EQ(d.Center.x, -16.0f);
  EXPECT_FLOAT_EQ(d.Center.y, -18.25f);
  ASSERT_EQ(d.Points.size(), 2u);
  EXPECT_FLOAT_EQ(d.Points[1].x, 200.0f / 32.0f);
  EXPECT_FLOAT_EQ(d.Points[1].y, 150.0f / 32.0f);
}

TEST(ShapeRecognition, OpenStrokeIsANewLineWhateverItsShape) {
  tazzle_test::CGameTestEnvironment env;
  // The ends lie 120 pixels apart across and 40 down. The right angle between them must not
  // matter: an open stroke is settled before its corners can make it a box or polygon.
  tazzle::CAnalysedPath path(PathOf(tazzle_test::Walk({{300, 300}, {420, 300}, {420, 340}})));
  CLogRecorder log;
  const tazzle::CShapeGuess guess = tazzle::GuessShapeKind(path);
  EXPECT_EQ(guess.kind, tazzle::CShapeGuess::kOpenStroke);
  // Confidence is not limited to 1.
  EXPECT_FLOAT_EQ(guess.confidence, 2.1f);
  EXPECT_EQ(log.Count("New line"), 1);
}

TEST(ShapeRecognition, BoxCandidatesFollowTheExtremePoints) {
  tazzle_test::CGameTestEnvironment env;
  // A stroke along a diagonal: 11 thin boxes along it, 7 upright, 4 turned.
  tazzle::CAnalysedPath diagonal(PathOf(tazzle_test::Walk({{400, 400}, {500, 300}, {401, 399}})));
  std::vector<CShapeDescription> boxes = tazzle::MakeBoxCandidates(diagonal);
  ASSERT_EQ(boxes.size(), 22u);
  // The stroke rises to the right while screen y grows downwards, so its angle is negative: -45
  // degrees. The thin boxes come first in the list, one pixel higher each at the start (2, then
  // 3).
  EXPECT_NEAR(boxes[0].Angle, -0.785398f, 1e-5);
  EXPECT_FLOAT_EQ(boxes[0].Height, 2.0f / 32.0f);
  EXPECT_FLOAT_EQ(boxes[1].Height, 3.0f / 32.0f);
  // The length gets 5 pixels more and is cut to whole pixels before the change to metres: 141.42 +
  // 5 gives 146, and 146 / 32 = 4.5625.
  EXPECT_FLOAT_EQ(boxes[0].Width, static_cast<int>(100.0f * std::sqrt(2.0f) + 5.0f) / 32.0f);
  for (const CShapeDescription& box : boxes) {
    EXPECT_EQ(box.Type, CShapeDescription::kBox);
    EXPECT_EQ(box.Weight, 1.0f);
    EXPECT_TRUE(box.Points.empty());
  }
  // The order of the groups is fixed as well: 0 to 10 are the thin boxes, 11 to 17 the upright
  // ones, 18 to 21 the turned ones.
  for (int i = 11; i < 18; ++i) EXPECT_EQ(boxes[i].Angle, 0.0f) << i;

  // A square: 7 upright and 4 turned boxes.
  EXPECT_EQ(
      tazzle::MakeBoxCandidates(tazzle::CAnalysedPath(PathOf(tazzle_test::Square(400, 300, 100))))
          .size(),
      11u);
  // One point: every extreme coincides, so no turned boxes.
  EXPECT_EQ(tazzle::MakeBoxCandidates(tazzle::CAnalysedPath(PathOf({{10, 10}}))).size(), 18u);
}

TEST(ShapeRecognition, SpanAndPolygonCoverageTable) {
  tazzle::CCoverageGrid grid(10, 5);
  // The ends may come in either order and the larger one is left out: 5 and 2 mark the cells 2, 3
  // and 4. The last argument chooses between marking cells (true) and counting those already
  // marked (false).
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, 5, 2, 1, true), 3);
  EXPECT_TRUE(grid.IsCovered(2, 1) && grid.IsCovered(4, 1));
  EXPECT_FALSE(grid.IsCovered(5, 1));
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, 7, 7, 1, true), 0);
  EXPECT_FALSE(grid.IsCovered(7, 1));
  // Equal ends differ by mode: marking covers nothing, as at 7 above, but counting looks at that
  // one cell, and 3 is covered.
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, 3, 3, 1, false), 1);
  // Counting the whole row still gives 3, so neither the empty run at 7 nor the counting itself
  // marked a cell.
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, 0, 10, 1, false), 3);
  // Runs outside are moved onto the border.
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, -10, 3, -4, true), 3);
  EXPECT_TRUE(grid.IsCovered(0, 0) && grid.IsCovered(2, 0));
  EXPECT_EQ(tazzle::CountSpanCoverage(grid, 0, 3, 0, false), 3);

  const int16_t two[] = {0, 5};
  // Two corners make no polygon; -1 keeps this apart from 0, a polygon that covers no marked cell.
  EXPECT_EQ(tazzle::CountPolygonCoverage(grid, two, two, 2, true), -1);

  tazzle::CCoverageGrid square(20, 20);
  const int16_t xs[] = {2, 12, 12, 2};
  const int16_t ys[] = {2, 2, 12, 12};
  const int marked = tazzle::CountPolygonCoverage(square, xs, ys, 4, true);
  EXPECT_GT(marked, 0);
  // Counting must visit exactly the cells that marking visited, otherwise a shape compared with
  // its own marks would not match fully. The exact number is left open; only its being positive
  // and repeatable is required.
  EXPECT_EQ(tazzle::CountPolygonCoverage(square, xs, ys, 4, false), marked);
  EXPECT_FALSE(square.IsCovered(15, 15));

  tazzle::CCoverageGrid dot(5, 5);
  // Radius 0 looks at the centre cell alone, so the result goes from 0 to 1 once that cell is
  // covered; a negative radius covers nothing.
  EXPECT_EQ(tazzle::CountCircleCoverage(dot, 2, 2, 0), 0);
  dot.Cover(2, 2);
  EXPECT_EQ(tazzle::CountCircleCoverage(dot, 2, 2, 0), 1);
  EXPECT_EQ(tazzle::CountCircleCoverage(dot, 2, 2, -1), 0);
}

TEST(ShapeRecognition, PathsFromDamagedFilesComeBackAsOutlines) {
  tazzle_test::CGameTestEnvironment env;
  const char* const files[] = {
      // A box of no width around points that enclose an area.
      "<MousePath><RectMin x=\"0\" y=\"0\" /><RectMax x=\"0\" y=\"50\" />"
      "<PathPoints><PData>0,0;50,0;50,50;0,50;</PData></PathPoints>"
      "<SimplifiedPathPoints><PData>0,0;50,0;50,50;0,50;</PData></SimplifiedPathPoints>"
      "</MousePath>",
      // No box at all: the extremes keep their initial values.
      "<MousePath><PathPoints><PData>0,0;50,0;50,50;0,50;</PData></PathPoints></MousePath>",
  };
  // In the second text the box keeps FLT_MAX as minimum and -FLT_MAX as maximum, so its width
  // overflows to minus infinity. Both files must end as outlines instead of being fitted with a
  // shape of such a size.
  for (const char* text : files) {
    SCOPED_TRACE(text);
    vemo::CXmlNode* tree = vemo::XmlParseStringToTree(text);
    CMousePath path;
    vemo::XmlRead(tree, &path);
    // The tree goes before recognition starts, so the path must hold its own values by then.
    vemo::CXmlNode::DeleteNode(tree);
    EXPECT_EQ(tazzle::CreateShapeFromMousePath(path).Type, CShapeDescription::kOutline);
  }
  // Numbers far beyond any screen still give some description.
  vemo::CXmlNode* tree = vemo::XmlParseStringToTree(
      "<MousePath><RectMin x=\"-1e38\" y=\"nan\" /><RectMax x=\"1e39\" y=\"5\" />"
      "<PathPoints><PData>1e38,0;-1e38,3e38;0,1e30;7,nan;</PData></PathPoints></MousePath>");
  CMousePath wild;
  vemo::XmlRead(tree, &wild);
  vemo::CXmlNode::DeleteNode(tree);
  const CShapeDescription d = tazzle::CreateShapeFromMousePath(wild);
  // No particular type is asked for: the numbers include nan and 1e39, which is beyond the range
  // of a float, so the test only demands that the call returns with a type from 0 to 3.
  EXPECT_GE(d.Type, 0);
  EXPECT_LE(d.Type, 3);
}

// A closed stroke of `corners` equal corners, each turning by `turn`
// radians, with the rest of each side's turning spread over six gentle bends:
// k-fold symmetric, so its last point lies one step before its first.
tazzle::CAnalysedPath Cornered(int corners, float turn) {
  // Each side turns by 2 pi / corners in total, which closes the stroke after one full round. With
  // 4 corners of 1.2 the six bends get (1.5708 - 1.2) / 6 = 0.062 each; with 2.41 they turn
  // negative, about -0.14, and bend back. In the table below they stay well under 0.95 in size, so
  // they do not count as corners themselves.
  const float gentle = (6.2831853f / static_cast<float>(corners) - turn) / 6.0f;
  tazzle::CAnalysedPath path;
  Vec at(400.0f, 300.0f);
  float heading = 0.0f;
  for (int c = 0; c < corners; ++c) {
    for (int k = 0; k < 7; ++k) {
      path.PathPoints.push_back(at);
      // The heading changes after the point is stored and before the next step, so the sharp turn
      // sits at the first of each seven points. The very first corner lies where the stroke closes
      // and shows only if the last point is joined to the first.
      heading += k == 0 ? turn : gentle;
      at = Vec(at.x + 40.0f * std::cos(heading), at.y + 40.0f * std::sin(heading));
    }
  }
  // The points were pushed directly, so the box has to be worked out here; it starts from a real
  // point and then grows over the rest.
  path.RectMin = path.RectMax = path.PathPoints.front();
  for (const Vec& p : path.PathPoints) {
    path.RectMin = Vec(std::min(path.RectMin.x, p.x), std::min(path.RectMin.y, p.y));
    path.RectMax = Vec(std::max(path.RectMax.x, p.x), std::max(path.RectMax.y, p.y));
  }
  return path;
}

// The guesser's scoring rules: a turn sharper than 0.95 and gentler than 2.4
// radians is a corner; 4, 5, 6 and 7 corners score a box of 1, 0.85, 0.5 and
// 0.2 (its confidence three quarters of that); any other count scores no
// box, and with turns too sharp for a circle the guess is a circle of no
// confidence.
TEST(ShapeRecognition, CornerThresholdAndBoxScoresTable) {
  tazzle_test::CGameTestEnvironment env;
  struct Case {
    int corners;
    float turn;
    int kind;
    float confidence;
  };
  // The pairs 0.94 / 0.96 and 2.39 / 2.41 lie on either side of the two limits, so moving a limit
  // by little more than 0.01 changes a row. The rows of 1.2 vary only the number of corners.
  const Case kCases[] = {
      {4, 0.94f, tazzle::CShapeGuess::kCircle, 0.0f},  // too gentle for a corner
      {4, 0.96f, tazzle::CShapeGuess::kBox, 0.75f},
      {4, 1.5708f, tazzle::CShapeGuess::kBox, 0.75f},
      {4, 2.39f, tazzle::CShapeGuess::kBox, 0.75f},
      {4, 2.41f, tazzle::CShapeGuess::kCircle, 0.0f},  // too sharp for a corner
      {2, 1.2f, tazzle::CShapeGuess::kCircle, 0.0f},
      {3, 1.2f, tazzle::CShapeGuess::kCircle, 0.0f},
      {5, 1.2f, tazzle::CShapeGuess::kBox, 0.75f * 0.85f},
      {6, 1.2f, tazzle::CShapeGuess::kBox, 0.75f * 0.5f},
      {7, 1.2f, tazzle::CShapeGuess::kBox, 0.75f * 0.2f},
      {8, 1.2f, tazzle::CShapeGuess::kCircle, 0.0f},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(std::to_string(c.corners) + " corners of " + std::to_string(c.turn));
    const tazzle::CShapeGuess guess = tazzle::GuessShapeKind(Cornered(c.corners, c.turn));
    EXPECT_EQ(guess.kind, c.kind);
    EXPECT_FLOAT_EQ(guess.confidence, c.confidence);
  }
}

}  // namespace
