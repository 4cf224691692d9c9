// Helpers of the grid tests: building a grid from point lists, catching the
// grid's errors (thrown by pointer), reading a stream back, and a private dump
// folder per test.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "impl/except.h"
#include "impl/tgrid.h"

namespace tgrd_test {

// Runs f; gives the error it raised (owned), or null when it raised none.
template <class F>
std::unique_ptr<Except> Raised(F f) {
  try {
    f();
  } catch (Except* e) {
    return std::unique_ptr<Except>(e);
  }
  return nullptr;
}

// Text written to a stream by f.
template <class F>
std::string Written(F f) {
  std::FILE* file = std::tmpfile();
  f(file);
  std::fflush(file);
  std::rewind(file);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text.append(buffer, n);
  std::fclose(file);
  return text;
}

std::string ReadFile(const std::string& path);

// One loop per list.
void ReadLoops(TGrdGrid& grid, const std::vector<std::vector<TGrdPoint>>& loops);

// A fresh dump folder for the test, removed afterwards.
class DumpFolderTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string DumpPath(const std::string& name) const { return dumpFolder + "/" + name; }
  bool DumpFolderEmpty() const;

  std::string dumpFolder;
};

// Two cells of the quadrilateral (0,0) (2,0) (2,2) (0,2) with the diagonal
// (0,0)-(2,2), and a third cell beyond the side (2,0)-(2,2).
struct Quad {
  Quad() {
    tgrd_test::ReadLoops(grid, {{{0, 0}, {0, 0}},
                                {{2, 0}, {2, 0}},
                                {{2, 2}, {2, 2}},
                                {{0, 2}, {0, 2}},
                                {{4, 1}, {4, 1}},
                                {{-4, -1}, {-4, -1}}});
    for (int i = 0; i < 6; ++i) node[i] = i;
    t1 = grid.AddCell(node[0], node[1], node[2]);  // a b c with a = (0,0), b = (2,2) shared
    t2 = grid.AddCell(node[0], node[2], node[3]);
    t3 = grid.AddCell(node[1], node[4], node[2]);
    Cell(t1).neighbour[2] = t2;  // across (2,2)-(0,0)
    Cell(t2).neighbour[0] = t1;
    Cell(t1).neighbour[1] = t3;  // across (2,0)-(2,2)
    Cell(t3).neighbour[2] = t1;
  }
  TGrdTri& Cell(TGrdTriRef c) { return grid.cells[c]; }
  TGrdGrid grid;
  TGrdNodeRef node[6];
  TGrdTriRef t1, t2, t3;
};

}  // namespace tgrd_test
