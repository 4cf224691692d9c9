/*
 * Fills or counts cells of a small raster to measure how much of a shape lies on covered cells.
 * Polygons and circles are both broken into horizontal runs, which all go through
 * CountSpanCoverage, where the clamping to the grid takes place. A polygon is usually marked first
 * and other shapes are then counted against the same cells.
 */
#include "tazzle_full/drawing/ccoveragegrid.h"

#include <algorithm>

namespace tazzle {

namespace {

int Clamp(int value, int low, int high) {
  return value < low ? low : (value > high ? high : value);
}

// A 16.16 fixed-point number back to a whole number, rounded to nearest.
int FromFixed(int64_t value) {
  return static_cast<int>((value >> 16) + ((value & 32768) != 0 ? 1 : 0));
}

// Radii beyond this never come from a stroke (the grid has at most 201 cells
// a side); they bound the walk for paths read from damaged files.
constexpr int kLargestRadius = 100000;

}  // namespace

// Sizes below 1 are raised to 1, so the clamps to width - 1 and height - 1 have a valid range.
CCoverageGrid::CCoverageGrid(int width, int height)
    : m_width(std::max(width, 1)),
      m_height(std::max(height, 1)),
      m_cells(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) + 1, 0) {}

int CountSpanCoverage(CCoverageGrid& grid, int x1, int x2, int y, bool mark) {
  const int lastX = grid.GetWidth() - 1;
  x1 = Clamp(x1, 0, lastX);
  x2 = Clamp(x2, 0, lastX);
  y = Clamp(y, 0, grid.GetHeight() - 1);
  if (x1 > x2) std::swap(x1, x2);
  if (x1 == x2) return grid.IsCovered(x1, y) ? 1 : 0;
  if (mark) {
    // The right end is left out: in a grid 10 wide, a run from -3 to 4 becomes 0 to 4 and covers
    // cells 0, 1, 2 and 3.
    for (int x = x1; x < x2; ++x) grid.Cover(x, y);
    return x2 - x1;
  }
  int covered = 0;
  for (int x = x1; x < x2; ++x)
    if (grid.IsCovered(x, y)) ++covered;
  return covered;
}

int CountPolygonCoverage(CCoverageGrid& grid, const int16_t* xs, const int16_t* ys, int count,
                         bool mark) {
  if (count < 3 || xs == nullptr || ys == nullptr) return -1;
  // Grows to the largest point count seen; its contents never outlive a call.
  static std::vector<int64_t> crossings;
  if (crossings.size() < static_cast<size_t>(count)) crossings.resize(count);

  int minY = ys[0];
  int maxY = ys[0];
  for (int i = 1; i < count; ++i) {
    minY = std::min(minY, static_cast<int>(ys[i]));
    maxY = std::max(maxY, static_cast<int>(ys[i]));
  }

  int sum = 0;
  for (int y = minY; y <= maxY; ++y) {
    int found = 0;
    for (int i = 0; i < count; ++i) {
      const int j = i == 0 ? count - 1 : i - 1;
      int x1 = xs[j], y1 = ys[j], x2 = xs[i], y2 = ys[i];
      if (y1 == y2) continue;
      if (y1 > y2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      // An edge owns its upper end but not its lower one, so a vertex between two descending edges
      // gives one crossing, not two. The bottom line has no edges starting below it, so there the
      // lower ends count instead.
      if ((y1 <= y && y < y2) || (y == maxY && y1 < y && y <= y2)) {
        // 64 bits are needed, as both products can exceed an int. For the edge (2, 0) to (5, 2) at
        // y = 1, along is 32768 and the crossing is 229376, which is 3.5.
        const int64_t along = (int64_t{65536} * (y - y1)) / (y2 - y1);
        crossings[found++] = along * (x2 - x1) + int64_t{65536} * x1;
      }
    }
    std::sort(crossings.begin(), crossings.begin() + found);
    for (int k = 0; k + 1 < found; k += 2) {
      // The nudge by one unit settles exact halves inwards: a left crossing at 2.5 becomes 3, a
      // right crossing at 6.5 becomes 6.
      const int xa = FromFixed(crossings[k] + 1);
      const int xb = FromFixed(crossings[k + 1] - 1);
      sum += CountSpanCoverage(grid, xa, xb, y, mark);
    }
  }
  return sum;
}

int CountCircleCoverage(CCoverageGrid& grid, int cx, int cy, int radius) {
  if (radius < 0) return 0;
  if (radius == 0) {
    const int x = Clamp(cx, 0, grid.GetWidth() - 1);
    const int y = Clamp(cy, 0, grid.GetHeight() - 1);
    return grid.IsCovered(x, y) ? 1 : 0;
  }
  radius = std::min(radius, kLargestRadius);
  // Keeps cx +- radius and cy +- radius inside the int range.
  cx = Clamp(cx, -4 * kLargestRadius, 4 * kLargestRadius);
  cy = Clamp(cy, -4 * kLargestRadius, 4 * kLargestRadius);
  int x = 0;
  int y = radius;
  int d = 1 - radius;
  int e = 3;
  int se = 5 - 2 * radius;
  int ox = -1;
  int oy = -1;
  int sum = 0;
  while (x <= y) {
    // oy and ox remember the last rows counted, so a y that stays the same over several steps is
    // not added twice. At x == y both pairs would be the same rows, hence the second test below.
    if (y != oy) {
      sum += CountSpanCoverage(grid, cx - x, cx + x, cy + y, false);
      if (y != 0) sum += CountSpanCoverage(grid, cx - x, cx + x, cy - y, false);
      oy = y;
    }
    if (x != ox && x != y) {
      sum += CountSpanCoverage(grid, cx - y, cx + y, cy + x, false);
      if (x != 0) sum += CountSpanCoverage(grid, cx - y, cx + y, cy - x, false);
      ox = x;
    }
    // A negative d means the midpoint lies inside the circle and y stays; otherwise y moves in by
    // one. Radius 1 thus visits one cell above, one below and two in the middle row.
    if (d < 0) {
      d += e;
      e += 2;
      se += 2;
    } else {
      d += se;
      e += 2;
      se += 4;
      --y;
    }
    ++x;
  }
  return sum;
}

}  // namespace tazzle
