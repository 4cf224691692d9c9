// Helpers of the triangulator tests: random outlines of the kinds players draw,
// a simplicity test of an outline, and the checks every result must pass.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tgrd.h"

namespace tgrd_test {

struct Pt {
  double x;
  double y;
};

// The outline's points without the closing one and without consecutive repeats.
std::vector<Pt> DistinctRing(const CTriangulationPolygon& polygon);
// True for a closed outline with at least three distinct points, no repeated
// point, no two edges that meet except neighbours at their common end, and a
// non-zero area.
bool IsSimple(const std::vector<Pt>& ring);
double RingArea(const std::vector<Pt>& ring);
double TriangleDoubleArea(const CTriangulationPolygon& polygon, const CTriangulationTriangle& t);

enum class OutlineKind { Convex, Star, Grid, Random, Repeated, Collinear, BackAndForth };

// A closed outline of `points` points (4 to 64, the last repeating the first).
CTriangulationPolygon MakeOutline(OutlineKind kind, int points, std::mt19937& random);

// Failures of the rules every result obeys, empty when there is none: indices
// in range, each the first input point at its position, triangles
// counter-clockwise. For a simple outline also: n - 2 triangles covering its
// area. When simple is given, it is told whether the outline was simple.
std::string CheckResult(const CTriangulationPolygon& polygon, const CTriangulationResult& result,
                        bool* simple = nullptr);

}  // namespace tgrd_test
