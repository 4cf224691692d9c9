// The shipped font sheets as the OpenGL surfaces filter them: a glyph drawn
// smaller than its sheet is sampled with the texel rows next to its cell, so
// every cell keeps a clear bottom row. Ink there (the underscore at the very
// bottom of its cell) showed as a stray dash over the glyph below it, as
// over "Options" in the in-game menu in a 640 x 480 window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gltesting.h"

namespace {

std::string GameFolder() {
  const char* dir = std::getenv("TAZZLE_GAME_DIR");
  return dir != nullptr && *dir != '\0' ? dir : "../../../../game";
}

// The grid of an OGF description: "OGF;columns;rows;cell width;cell height;...".
std::vector<int> Grid(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  std::istringstream fields(line);
  std::string field;
  std::vector<int> grid;
  std::getline(fields, field, ';');
  for (int i = 0; i < 4 && std::getline(fields, field, ';'); ++i) grid.push_back(std::stoi(field));
  return grid;
}

TEST(ShippedFontSheets, EveryCellKeepsAClearBottomRow) {
  for (const char* name : {"sans_12", "sans_16", "sans_bold_24"}) {
    SCOPED_TRACE(name);
    const std::string stem = GameFolder() + "/data/fonts/" + name;
    const std::vector<int> grid = Grid(stem + ".ogf");
    ASSERT_EQ(grid.size(), 4u);
    const int columns = grid[0], rows = grid[1], cellWidth = grid[2], cellHeight = grid[3];
    const vemo_test::SPng sheet = vemo_test::ReadPng(stem + ".png");
    ASSERT_EQ(sheet.width, columns * cellWidth);
    ASSERT_EQ(sheet.height, rows * cellHeight);
    for (int row = 0; row < rows; ++row) {
      const int y = (row + 1) * cellHeight - 1;
      for (int x = 0; x < sheet.width; ++x)
        EXPECT_EQ(sheet.rgba[(static_cast<size_t>(y) * sheet.width + x) * 4 + 3], 0)
            << "ink at " << x << ", " << y << " (cell " << x / cellWidth << " of row " << row
            << ")";
    }
  }
}

}  // namespace
