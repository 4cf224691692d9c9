// Three utilities that re-arrange the cells of a sprite-sheet image. They read
// the image through IPixel only and make their results with Gfx::NewBuffer;
// the caller owns the result and gives it back with Gfx::FreeImage.
// - RegridImage: the image's cells (columns and rows by integer division of
//   the image size by the cell size) drawn into cells of a new size, row by
//   row; only the widths and heights of the two rectangles are used.
// - FindOpaqueColumns: the horizontal extent, inside `area`, of the columns
//   whose summed alpha (walking down from the area's top) exceeds `threshold`;
//   (0, 0, 0, 0) when none does.
// - AlignImageCellsLeft: every cell's visible columns moved to its left edge
//   plus `margin`, in a new surface of the image's size.
#pragma once

#include "vemo/gfx/pixel.h"

namespace vemo {

IPixel* RegridImage(IPixel* image, const CRect<int>& cell, const CRect<int>& newCell);
CRect<int> FindOpaqueColumns(IPixel* image, const CRect<int>& area, int threshold);
IPixel* AlignImageCellsLeft(IPixel* image, const CRect<int>& cell, int margin);

}  // namespace vemo
