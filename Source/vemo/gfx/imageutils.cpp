/*
 * Treats a sheet as a grid of equal cells and copies them one by one into a new surface, either
 * onto a new grid or shifted left inside each cell. Only whole cells count, so pixels past the
 * last full column or row are not copied. The shift relies on the column search, which reads alpha
 * pixel by pixel.
 */
#include "vemo/gfx/imageutils.h"

#include "vemo/gfx/gfx.h"

namespace vemo {

namespace {

// Columns and rows of whole cells; a cell without width or height gives none.
void CountCells(const IPixel* image, const CRect<int>& cell, int* columns, int* rows) {
  *columns = cell.w > 0 ? image->GetWidth() / cell.w : 0;
  *rows = cell.h > 0 ? image->GetHeight() / cell.h : 0;
}

}  // namespace

IPixel* RegridImage(IPixel* image, const CRect<int>& cell, const CRect<int>& newCell) {
  if (image == nullptr) return Gfx::NewBuffer(0, 0);
  int columns = 0;
  int rows = 0;
  CountCells(image, cell, &columns, &rows);
  // Cells keep their old size; the new cell only sets the spacing. A 100x50 image with 32x32 cells
  // has 3 columns and 1 row; new cells of 40x40 make the result 120x40, and the second cell moves
  // from x 32 to x 40.
  IPixel* result = Gfx::NewBuffer(columns * newCell.w, rows * newCell.h);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      image->BlitTo(result, CRect<int>(c * cell.w, r * cell.h, cell.w, cell.h),
                    CRect<int>(c * newCell.w, r * newCell.h, cell.w, cell.h));
  return result;
}

CRect<int> FindOpaqueColumns(IPixel* image, const CRect<int>& area, int threshold) {
  if (image == nullptr) return CRect<int>();
  bool found = false;
  int first = 0;
  int last = 0;
  for (int x = area.x; x < area.x + area.w; ++x) {
    long sum = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
      sum += image->GetPixel(x, y).a;
      if (sum > threshold) {
        // The first hit fixes the left edge and each later one moves the right edge, so gaps stay
        // inside the result: hits at x 12 and 15 give x 12, width 4.
        if (!found) first = x;
        found = true;
        last = x;
        break;
      }
    }
  }
  if (!found) return CRect<int>();
  return CRect<int>(first, area.y, last - first + 1, area.h);
}

IPixel* AlignImageCellsLeft(IPixel* image, const CRect<int>& cell, int margin) {
  if (image == nullptr) return Gfx::NewBuffer(0, 0);
  int columns = 0;
  int rows = 0;
  CountCells(image, cell, &columns, &rows);
  IPixel* result = Gfx::NewBuffer(image->GetWidth(), image->GetHeight());
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const CRect<int> cellRect(c * cell.w, r * cell.h, cell.w, cell.h);
      CRect<int> found = FindOpaqueColumns(image, cellRect, 0);
      if (found.w == 0 && found.h == 0) continue;
      // Cuts the right side so that the shifted columns stay in their own cell: cell width 32,
      // margin 4 and 30 found columns leave 28.
      if (margin + found.w > cell.w) found.w = cell.w - margin;
      image->BlitTo(result, found, CRect<int>(cellRect.x + margin, cellRect.y, found.w, cell.h));
    }
  }
  return result;
}

}  // namespace vemo
