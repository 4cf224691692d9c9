// Thousands of drawn outlines of every kind: each call returns, stays within
// the sanitizers, and gives a result that obeys the rules of tgrd.h; a simple
// outline is covered exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "outlinecheck.h"
#include "tgrd.h"
#include "tgridtesting.h"

namespace {

using tgrd_test::OutlineKind;

class TriangulatePolygonProperty : public tgrd_test::DumpFolderTest {
 protected:
  // Runs `outlines` outlines of the kind with 4 to 64 points; returns how many
  // of them were simple and were triangulated.
  int RunOutlines(OutlineKind kind, unsigned seed, int outlines) {
    // One generator draws both the sizes and the points, so outline i depends on all draws before
    // it. Repeating a reported outline takes its printed points, or a run from the same seed up to
    // i.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> size(4, 64);
    int simpleCovered = 0;
    for (int i = 0; i < outlines; ++i) {
      const CTriangulationPolygon polygon = tgrd_test::MakeOutline(kind, size(random), random);
      const CTriangulationResult result = TriangulatePolygon(polygon);
      bool simple = false;
      const std::string problems = tgrd_test::CheckResult(polygon, result, &simple);
      if (!problems.empty()) {
        ADD_FAILURE() << "outline " << i << " of " << polygon.count << " points: " << problems
                      << Describe(polygon);
        // The sixth bad outline ends the run, which keeps the log short. The simple outlines
        // counted so far are returned, so a caller's lower bound may fail too.
        if (++failures > 5) return simpleCovered;
      }
      if (simple) ++simpleCovered;
    }
    return simpleCovered;
  }

  // Nine significant digits are enough to get the same float back, so the printed points reproduce
  // the failing outline exactly.
  static std::string Describe(const CTriangulationPolygon& polygon) {
    std::string text = "\n";
    char line[64];
    for (int i = 0; i < polygon.count; ++i) {
      std::snprintf(line, sizeof line, "{%.9gf, %.9gf},", polygon.points[i].x, polygon.points[i].y);
      text += line;
    }
    return text;
  }

  int failures = 0;
};

TEST_F(TriangulatePolygonProperty, ConvexOutlinesAreCoveredExactly) {
  // The count must be exact: a single convex outline not recognised as simple fails the test, even
  // if its result breaks no rule.
  EXPECT_EQ(RunOutlines(OutlineKind::Convex, 1, 1500), 1500);
}

TEST_F(TriangulatePolygonProperty, StarShapedOutlinesAreCoveredExactly) {
  EXPECT_GT(RunOutlines(OutlineKind::Star, 2, 1500), 1400);
}

TEST_F(TriangulatePolygonProperty, WholePixelOutlinesWithCollinearPointsObeyTheRules) {
  // The low bound only makes sure that a fair number of simple outlines, which must be covered
  // exactly, are among those drawn.
  EXPECT_GT(RunOutlines(OutlineKind::Grid, 3, 1500), 100);
}

TEST_F(TriangulatePolygonProperty, SelfCrossingOutlinesObeyTheRules) {
  // No number of simple outlines is expected here; bad results are still reported inside
  // RunOutlines.
  RunOutlines(OutlineKind::Random, 4, 1500);
}

TEST_F(TriangulatePolygonProperty, OutlinesWithRepeatedPointsObeyTheRules) {
  EXPECT_GT(RunOutlines(OutlineKind::Repeated, 5, 1500), 100);
}

TEST_F(TriangulatePolygonProperty, OutlinesAlongStraightLinesObeyTheRules) {
  EXPECT_GT(RunOutlines(OutlineKind::Collinear, 6, 1000), 100);
}

TEST_F(TriangulatePolygonProperty, OutlinesRunningBackOnThemselvesGiveNothing) {
  std::mt19937 random(7);
  for (int i = 0; i < 500; ++i) {
    // The size steps through 4 to 64 and starts over: i = 60 gives 64 points, i = 61 gives 4
    // again.
    const CTriangulationPolygon polygon =
        tgrd_test::MakeOutline(OutlineKind::BackAndForth, 4 + i % 61, random);
    const CTriangulationResult result = TriangulatePolygon(polygon);
    EXPECT_EQ(tgrd_test::CheckResult(polygon, result), "");
    ASSERT_EQ(result.count, 0) << Describe(polygon);
  }
}

}  // namespace
