// CCoverageGrid: the small raster on which the path analysis compares
// candidate shapes with the drawn stroke: W x H one-byte cells (plus one
// spare), addressed row by row as x + y * W, 1 where the stroke covers it.
// The analysis sizes it so that its longer side has 201 cells.
//
// The coverage functions fill (mark mode) or count (count mode) runs of cells:
// CountSpanCoverage one horizontal run, CountPolygonCoverage a polygon with
// whole-cell vertices scan line by scan line in 16.16 fixed point, and
// CountCircleCoverage a filled circle by the midpoint walk. Runs outside the
// grid are moved onto its border. The polygon fill keeps one crossing buffer
// shared by all calls: main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace tazzle {

class CCoverageGrid {
 public:
  CCoverageGrid(int width, int height);

  int GetWidth() const { return m_width; }
  int GetHeight() const { return m_height; }
  bool IsCovered(int x, int y) const { return m_cells[x + y * m_width] != 0; }
  void Cover(int x, int y) { m_cells[x + y * m_width] = 1; }

 private:
  int m_width;
  int m_height;
  std::vector<uint8_t> m_cells;
};

// Cells x1 .. x2 - 1 of row y (after clamping into the grid and ordering);
// mark mode covers them and returns x2 - x1, count mode returns how many are
// covered. A run of one cell (x1 == x2) marks nothing and returns whether
// that cell is covered, in either mode.
int CountSpanCoverage(CCoverageGrid& grid, int x1, int x2, int y, bool mark);

// -1 with fewer than 3 points.
int CountPolygonCoverage(CCoverageGrid& grid, const int16_t* xs, const int16_t* ys, int count,
                         bool mark);

// Counts the covered cells under a filled circle; radius 0 is the centre cell
// alone, a negative radius covers nothing.
int CountCircleCoverage(CCoverageGrid& grid, int cx, int cy, int radius);

}  // namespace tazzle
