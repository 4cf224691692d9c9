// The plot files a failing run leaves, byte for byte.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "impl/tgrid.h"
#include "tgrd.h"
#include "tgridtesting.h"

namespace {

using tgrd_test::Raised;
using tgrd_test::ReadFile;

class TGrdDumpTest : public tgrd_test::DumpFolderTest {};

// The expected text is compared whole, so column widths, line ends and the order of nodes and
// cells are all part of what the test holds fixed.
TEST_F(TGrdDumpTest, MeshDumpOfTheBoxCells) {
  TGrdGrid grid;
  // Two nodes that end no edge: the box is all there is.
  tgrd_test::ReadLoops(grid, {{{0, 0}, {0, 0}}, {{3, 6}, {3, 6}}});
  grid.Triangulate();
  // Points spanning 3 by 6 get a box reaching two thirds of the span beyond them on each side: x
  // from 0 - 2 to 3 + 2, y from 0 - 4 to 6 + 4. The corners follow the 2 read nodes, so N= 6.
  // Cells count nodes from 1 and repeat their third node to fill the four places of a
  // quadrilateral.
  EXPECT_EQ(tgrd_test::Written([&](std::FILE* out) { grid.WriteTecplot(out); }),
            "TITLE = \"surface\"\n"
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE T=\"TRIANGLES\", N= 6, E= 2, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
            "                   0                    0\n"
            "                   3                    6\n"
            "                  -2                   -4\n"
            "                   5                   -4\n"
            "                   5                   10\n"
            "                  -2                   10\n"
            "        3         4         5         5\n"
            "        5         6         3         3\n");

  TGrdGrid empty;
  empty.Triangulate();
  // Without any points the mesh is still the 4 box corners and their 2 cells.
  const std::string text = tgrd_test::Written([&](std::FILE* out) { empty.WriteTecplot(out); });
  EXPECT_NE(text.find("N= 4, E= 2,"), std::string::npos) << text;
}

TEST_F(TGrdDumpTest, FlatCellWritesTheMeshAndTheCavityFront) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}});
  const std::unique_ptr<Except> e = Raised([&] { grid.Triangulate(); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Flat triangle !!!");
  EXPECT_EQ(e->Line(), 905);

  // Both box cells were flat and fell into the cavity; the flat fan cell is
  // not in the mesh.
  EXPECT_EQ(ReadFile(DumpPath("cavity.plt")),
            "TITLE = \"surface\"\n"
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE T=\"TRIANGLES\", N= 7, E= 0, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
            "                   0                    0\n"
            "                   1                    0\n"
            "                   2                    0\n"
            "        -1.333333333                    0\n"
            "         3.333333333                    0\n"
            "         3.333333333                    0\n"
            "        -1.333333333                    0\n");
  // The front is a closed line: 4 corners with the first one repeated, hence I=5. Its numbers have
  // 6 significant digits where the mesh file has 10.
  EXPECT_EQ(ReadFile(DumpPath("cavity_front.plt")),
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE I=5 F=POINT\n"
            "-1.33333 0\n"
            "3.33333 0\n"
            "3.33333 0\n"
            "-1.33333 0\n"
            "-1.33333 0\n");
}

TEST_F(TGrdDumpTest, RecoveryWithoutCellsAtTheStartWritesAnEmptyCellList) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}});
  // Triangulate is not called first, so the grid has its 3 nodes and their edges but neither cells
  // nor box corners: N= 3, E= 0 below.
  const std::unique_ptr<Except> e = Raised([&] { grid.RecoverBoundary(); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Recovery problem !!!");
  EXPECT_EQ(e->Line(), 1714);
  EXPECT_EQ(ReadFile(DumpPath("lstcell.plt")), "");
  EXPECT_EQ(ReadFile(DumpPath("recovery.plt")),
            "TITLE = \"surface\"\n"
            "VARIABLES = \"X\", \"Y\"\n"
            "ZONE T=\"TRIANGLES\", N= 3, E= 0, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n "
            "                   0                    0\n"
            "                   1                    0\n"
            "                   1                    1\n");
}

TEST_F(TGrdDumpTest, RecoveryThatCannotLeaveTheStartNodeListsItsCells) {
  // From (0,0) the edge to (-4,-1) leads out of the mesh through no cell.
  tgrd_test::Quad q;
  // The cells at node 0 cover the quarter turn from (2,0) round to (0,2). The added edge points
  // left and down, so neither of them can be the first cell it crosses.
  q.grid.boundary.push_back({TGrdEdge(q.node[0], q.node[5])});
  const std::unique_ptr<Except> e = Raised([&] { q.grid.RecoverBoundary(); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Recovery problem !!!");
  const std::string header =
      "VARIABLES = \"X\", \"Y\"\n"
      "ZONE T=\"TRIANGLES\", N= 3, E= 1, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ";
  // One zone for each cell that has the start node: nodes 0, 1, 2, then nodes 0, 2, 3. The third
  // cell of the Quad does not touch node 0 and is left out. Numbering starts again at 1 in the
  // second zone.
  EXPECT_EQ(ReadFile(DumpPath("lstcell.plt")),
            header + "0 0\n2 0\n2 2\n1 2 3 3\n" + header + "0 0\n2 2\n0 2\n1 2 3 3\n");
  // The mesh file, unlike the list above, holds the whole Quad: 6 nodes and 3 cells.
  EXPECT_NE(ReadFile(DumpPath("recovery.plt")).find("N= 6, E= 3,"), std::string::npos);
}

TEST_F(TGrdDumpTest, DumpsGoToTheChosenFolderAndAreSkippedWhenItCannotTakeThem) {
  EXPECT_EQ(GetTriangulationDumpPath("cavity.plt"), DumpPath("cavity.plt"));
  // SetUp made dumpFolder, but nothing has made this folder below it.
  SetTriangulationDumpFolder(dumpFolder + "/missing");
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}});
  const std::unique_ptr<Except> e = Raised([&] { grid.Triangulate(); });
  ASSERT_NE(e, nullptr);
  // The caller must get the same error as with a usable folder; a dump that cannot be written must
  // not take its place.
  EXPECT_EQ(e->Message(), "Flat triangle !!!");
  EXPECT_FALSE(std::filesystem::exists(dumpFolder + "/missing"));
}

TEST_F(TGrdDumpTest, DumpsGoToThePerUserTemporaryFolderByDefault) {
  const char* oldHome = std::getenv("HOME");
  // The value is copied because setenv may invalidate the pointer from getenv; from here on
  // oldHome only tells whether HOME was set at all.
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", dumpFolder.c_str(), 1);
  SetTriangulationDumpFolder("");
  EXPECT_EQ(GetTriangulationDumpPath("recovery.plt"), dumpFolder + "/.Tazzle/temp/recovery.plt");

  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {2, 0}, {0, 0}}});
  // EXPECT rather than ASSERT, because ASSERT would return from the test before HOME is put back.
  EXPECT_NE(Raised([&] { grid.Triangulate(); }), nullptr);
  // The folder under the fresh HOME did not exist before, so the failing run has to make it as
  // well as write into it.
  EXPECT_TRUE(std::filesystem::exists(dumpFolder + "/.Tazzle/temp/cavity.plt"));
  EXPECT_TRUE(std::filesystem::exists(dumpFolder + "/.Tazzle/temp/cavity_front.plt"));
  EXPECT_FALSE(std::filesystem::exists("cavity.plt"));
  // A HOME that was not set is removed again, since setting it to some value would change the
  // environment of later tests.
  if (oldHome)
    setenv("HOME", savedHome.c_str(), 1);
  else
    unsetenv("HOME");
}

}  // namespace
