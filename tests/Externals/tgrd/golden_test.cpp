// Same triangles: random star-shaped outlines of 16 and 64 points, random
// scribbles and a few hand-made outlines are triangulated and every result
// (the count and each index triple, in order) is folded into a digest, which
// was recorded from the triangulator as it stood before any speed work. Set
// TAZZLE_PRINT_DIGESTS=1 to print the digests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "tgrd.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A running 64-bit hash in the FNV-1a manner: xor a byte in, then multiply, with the unsigned
// product wrapping. The result depends on the order of the values, so the same triangles in
// another order give another digest.
class CDigest {
 public:
  // Splits the value by shifts, lowest byte first, so the digest does not depend on the byte order
  // of the machine. Add(258), which is 0x102, folds in 02, 01, 00, 00.
  void Add(int value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      m_hash ^= (bits >> shift) & 0xffu;
      m_hash *= 1099511628211ull;
    }
  }
  uint64_t Value() const { return m_hash; }

 private:
  uint64_t m_hash = 14695981039346656037ull;
};

// A random star of `points` points (the closing one included) around
// (400, 300), each coordinate rounded to a multiple of `step`.
CTriangulationPolygon StarOnGrid(std::mt19937& random, int points, double step) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CTriangulationPolygon polygon;
  const int distinct = points - 1;
  for (int i = 0; i < distinct; ++i) {
    // Gives point i a slot of its own and uses the first nine tenths of it, so the angles rise
    // strictly. With 16 points there are 15 slots of 24 degrees, and a point lies at most 21.6
    // degrees into its slot. The angle and the radius are drawn in separate statements, which
    // fixes the order of the draws that the recorded digests depend on.
    const double angle = 2.0 * kPi * (i + 0.9 * unit(random)) / distinct;
    const double radius = 40.0 + 160.0 * unit(random);
    // Rounds in units of the step and scales back: with step 20 an x of 437 becomes 21.85, then
    // 22, then 440.
    polygon.points[i].x =
        static_cast<float>(step * std::round(400 / step + radius * std::cos(angle) / step));
    polygon.points[i].y =
        static_cast<float>(step * std::round(300 / step + radius * std::sin(angle) / step));
  }
  polygon.points[distinct] = polygon.points[0];
  polygon.count = points;
  return polygon;
}

CTriangulationPolygon Star(std::mt19937& random, int points) {
  return StarOnGrid(random, points, 1.0);
}

// A star on a coarse lattice: many of its points fall on the sides of the
// cells made before them, where two cells hold a node.
CTriangulationPolygon LatticeStar(std::mt19937& random, int points) {
  return StarOnGrid(random, points, 20.0);
}

// The points are independent of each other, so edges may cross. As in the stars, x and y are drawn
// in separate statements to keep the sequence fixed.
CTriangulationPolygon Scribble(std::mt19937& random, int points) {
  std::uniform_real_distribution<double> coordinate(0.0, 400.0);
  CTriangulationPolygon polygon;
  for (int i = 0; i < points - 1; ++i) {
    polygon.points[i].x = static_cast<float>(coordinate(random));
    polygon.points[i].y = static_cast<float>(coordinate(random));
  }
  polygon.points[points - 1] = polygon.points[0];
  polygon.count = points;
  return polygon;
}

// Uses the count as the write position, so it relies on a new polygon starting at zero. The caller
// lists the closing point itself.
CTriangulationPolygon FromList(std::initializer_list<CTriangulationPoint> points) {
  CTriangulationPolygon polygon;
  for (const CTriangulationPoint& p : points) polygon.points[polygon.count++] = p;
  return polygon;
}

// One digest covers all outlines of a row, in order. The number of outlines that gave triangles is
// recorded beside it, so a change there can be told from a mere change of triangles.
struct SGoldenCase {
  const char* name;
  std::vector<CTriangulationPolygon> outlines;
  uint64_t digest;
  int triangulated;
};

// Points the triangulator's dumps at a temporary folder for the lifetime of the object and removes
// the folder with its contents at the end. When mkdtemp fails, m_folder stays empty and there is
// nothing to remove.
class DumpFolder {
 public:
  DumpFolder() {
    char pattern[] = "/tmp/tgrd_golden_XXXXXX";
    if (mkdtemp(pattern) != nullptr) m_folder = pattern;
    SetTriangulationDumpFolder(m_folder);
  }
  ~DumpFolder() {
    // The overload with an error code reports a failed removal here instead of throwing out of the
    // destructor.
    std::error_code ignored;
    if (!m_folder.empty()) std::filesystem::remove_all(m_folder, ignored);
    SetTriangulationDumpFolder(std::string());
  }

 private:
  std::string m_folder;
};

// All outlines of a set come from one generator, so an outline depends on the draws made for those
// before it. An extra draw in a maker shifts everything that follows.
std::vector<CTriangulationPolygon> Many(CTriangulationPolygon (*make)(std::mt19937&, int),
                                        unsigned seed, int count, int points) {
  std::mt19937 random(seed);
  std::vector<CTriangulationPolygon> outlines;
  for (int i = 0; i < count; ++i) outlines.push_back(make(random, points));
  return outlines;
}

TEST(TgrdGolden, OutlinesGiveTheRecordedTriangles) {
  DumpFolder dumps;
  const bool print = std::getenv("TAZZLE_PRINT_DIGESTS") != nullptr;
  SGoldenCase cases[] = {
      {"stars of 16 points", Many(Star, 11, 200, 16), 0x7607866551b825dcull, 200},
      {"stars of 64 points", Many(Star, 12, 100, 64), 0xa896ab01ce579028ull, 100},
      {"scribbles of 16 points", Many(Scribble, 13, 100, 16), 0xec9a1f3348c34894ull, 100},
      {"scribbles of 64 points", Many(Scribble, 14, 30, 64), 0xc5547b6358d15adcull, 30},
      {"lattice stars of 16 points", Many(LatticeStar, 15, 200, 16), 0xd9d31fa3e5de5964ull, 200},
      {"lattice stars of 64 points", Many(LatticeStar, 16, 100, 64), 0x1a2e4833c74506b7ull, 34},
      {"hand-made outlines",
       {FromList({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}),
        FromList({{0, 0}, {20, 0}, {20, 20}, {10, 5}, {0, 20}, {0, 0}}),
        FromList({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {10, 0}, {0, 0}}),
        FromList({{0, 0}, {4, 0}, {8, 0}, {8, 8}, {4, 8}, {0, 8}, {0, 4}, {0, 0}}),
        FromList({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}, {10, 10}, {10, 0}, {0, 0}})},
       0x5685802423c0f582ull,
       4},
  };
  for (const SGoldenCase& c : cases) {
    SCOPED_TRACE(c.name);
    CDigest digest;
    int triangulated = 0;
    for (const CTriangulationPolygon& outline : c.outlines) {
      const CTriangulationResult result = TriangulatePolygon(outline);
      // The count goes in first and unclamped, so an outline without triangles still leaves its
      // mark on the digest.
      digest.Add(result.count);
      if (result.count > 0) ++triangulated;
      // The count can exceed the room for triangles, so reading stops at what the array holds.
      const int stored = std::min(result.count, CTriangulationResult::kMaxTriangles);
      for (int t = 0; t < stored; ++t)
        for (int corner = 0; corner < 3; ++corner) digest.Add(result.triangles[t][corner]);
    }
    // Printed before the comparison and in the form of the table's last two columns, so the values
    // are shown even when the checks below fail.
    if (print)
      std::printf("    \"%s\": 0x%016llxull, %d\n", c.name,
                  static_cast<unsigned long long>(digest.Value()), triangulated);
    EXPECT_EQ(digest.Value(), c.digest);
    EXPECT_EQ(triangulated, c.triangulated);
  }
}

}  // namespace
