// The grid: reading loops into nodes and edges, the box mesh and node
// insertion, boundary recovery, marking and the consistency checks.
#include "impl/tgrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <random>
#include <set>
#include <vector>

#include "tgridtesting.h"

namespace {

using tgrd_test::Raised;

// Lets the tests reach nodes by position in the order of the grid's own container. The pointers
// refer into the grid, so use them before its nodes change.
std::vector<const TGrdNode*> NodesOf(const TGrdGrid& grid) {
  std::vector<const TGrdNode*> nodes;
  for (const TGrdNode& n : grid.nodes) nodes.push_back(&n);
  return nodes;
}

// Every outline edge of the grid is an edge of some cell.
bool EveryBoundaryEdgeIsInTheMesh(const TGrdGrid& grid) {
  for (const TGrdGrid::Loop& loop : grid.boundary) {
    for (const TGrdEdge& e : loop) {
      bool found = false;
      for (const TGrdTri& cell : grid.cells) {
        // Sharing both end nodes is enough: any two corners of a triangle are joined by one of its
        // sides, whichever way round the edge runs.
        if (cell.HasNode(e.node0) && cell.HasNode(e.node1)) found = true;
      }
      if (!found) return false;
    }
  }
  return true;
}

std::vector<TGrdPoint> StarOutline(std::mt19937& random, int n) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Angles no more than two steps apart keep the origin in the kernel, so the
  // outline is simple.
  std::vector<TGrdPoint> outline;
  for (int i = 0; i < n; ++i) {
    // Two neighbouring angles differ by less than 1.9 steps. With five points, the fewest used
    // here, a step is 72 degrees, so a gap stays below 136.8 degrees and thus below half a turn.
    const double a = 2.0 * 3.14159265358979 * (i + 0.9 * unit(random)) / n;
    const double r = 10.0 + 90.0 * unit(random);
    outline.push_back({r * std::cos(a), r * std::sin(a)});
  }
  outline.push_back(outline.front());
  return outline;
}

class TGrdGridTest : public tgrd_test::DumpFolderTest {};

// Points 2, 5 and 6 lie within 5e-13 per coordinate of points 1, 3 and 0. They make no nodes of
// their own, and a node keeps the index of the first input point at its place, which is why index
// 2 is skipped.
TEST_F(TGrdGridTest, ReadLoopsMergesCloseAndRepeatedPointsIntoTheEarliestNode) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(
      grid, {{{0, 0}, {2, 0}, {2 + 5e-13, 5e-13}, {2, 2}, {0, 2}, {2, 2 - 1e-13}, {1e-13, 0}}});
  const std::vector<const TGrdNode*> nodes = NodesOf(grid);
  ASSERT_EQ(nodes.size(), 4u);
  EXPECT_EQ(nodes[0]->index, 0);
  EXPECT_EQ(nodes[1]->index, 1);
  EXPECT_EQ(nodes[2]->index, 3);
  EXPECT_EQ(nodes[3]->index, 4);
  ASSERT_EQ(grid.boundary.size(), 1u);
  // 0-1, 1-(2,2), (2,2)-(0,2), (0,2)-(2,2) again, then the closing edge.
  std::vector<std::pair<int, int>> edges;
  for (const TGrdEdge& e : grid.boundary.front())
    edges.push_back({grid.nodes[e.node0].index, grid.nodes[e.node1].index});
  // The edge from point 1 to point 2 would join a node to itself and is missing. The edge back
  // from 4 to 3 stays, although it runs over the one before it.
  EXPECT_EQ(edges, (std::vector<std::pair<int, int>>{{0, 1}, {1, 3}, {3, 4}, {4, 3}, {3, 0}}));
  // No cells have been made at this stage, so the edges refer to none.
  for (const TGrdEdge& e : grid.boundary.front()) {
    EXPECT_EQ(e.left, kNoRef);
    EXPECT_EQ(e.right, kNoRef);
  }
}

// The first loop ends 1e-12 away from its start and does not count as closed, so it leaves neither
// nodes nor a boundary entry. The third is closed but has a single position: it leaves one node
// and a boundary loop without edges.
TEST_F(TGrdGridTest, ReadLoopsSkipsWhatIsNotAClosedLoop) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {
                                 {{0, 0}, {1, 0}, {1, 1}, {1e-12, 0}},  // not closed
                                 {},
                                 {{5, 5}, {5, 5}, {5, 5}},  // one position
                             });
  EXPECT_EQ(grid.nodes.size(), 1u);
  ASSERT_EQ(grid.boundary.size(), 1u);
  EXPECT_TRUE(grid.boundary.front().empty());

  // Sizes that run past the points are not read.
  TGrdGrid overrun;
  // Three points are given: the first size uses them up and the second asks for five more, so only
  // the first loop is read.
  overrun.ReadLoops({{0, 0}, {1, 0}, {0, 0}}, {3, 5});
  EXPECT_EQ(overrun.boundary.size(), 1u);
  TGrdGrid negative;
  // The bad size comes first and ends the reading, so the valid loop size after it is not used
  // either.
  negative.ReadLoops({{0, 0}, {1, 0}, {0, 0}}, {-1, 3});
  EXPECT_TRUE(negative.boundary.empty());
}

// The second loop revisits (1,1) and (0,0) and adds only (0,1), so the two loops have four nodes
// between them.
TEST_F(TGrdGridTest, LoopsShareTheirNodes) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {1, 1}, {0, 0}}, {{1, 1}, {0, 1}, {0, 0}, {1, 1}}});
  EXPECT_EQ(grid.nodes.size(), 4u);
  EXPECT_EQ(grid.boundary.size(), 2u);
}

TEST_F(TGrdGridTest, FirstInsertionReplacesBothBoxCellsByAFanOfFour) {
  TGrdGrid grid;
  // Loops of one position each: nodes that no edge ends, so nothing is inserted.
  tgrd_test::ReadLoops(grid, {{{0, 0}, {0, 0}}, {{3, 6}, {3, 6}}});
  grid.Triangulate();
  ASSERT_EQ(grid.cells.size(), 2u);
  EXPECT_NO_THROW(grid.CheckCells());

  // Input nodes come before the box corners, so reference 0 is the point (0,0) of the first loop.
  const TGrdNodeRef first = 0;
  grid.InsertNode(first);
  ASSERT_EQ(grid.cells.size(), 4u);
  std::set<TGrdNodeRef> sidesSeen;
  for (const TGrdTri& cell : grid.cells) {
    EXPECT_GT(cell.DoubleArea(grid.nodes.data()), 0.0);
    EXPECT_TRUE(cell.HasNode(first));
    // The new node takes the last corner, so corners 0 and 1 span the box side and corner 0 alone
    // identifies it. Four different nodes there mean four different sides.
    EXPECT_EQ(cell.node[2], first);
    sidesSeen.insert(cell.node[0]);
  }
  EXPECT_EQ(sidesSeen.size(), 4u);  // one cell on each box side
  EXPECT_EQ(Raised([&] { grid.CheckCells(); }), nullptr);
}

// Uses loops of one position each, so that Triangulate leaves the nodes to be inserted here one at
// a time, with the whole mesh checked after each step.
TEST_F(TGrdGridTest, EveryInsertionLeavesConsistentCounterClockwiseCells) {
  std::mt19937 random(11);
  std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
  std::vector<std::vector<TGrdPoint>> loops;
  for (int i = 0; i < 40; ++i) {
    const TGrdPoint p{coordinate(random), coordinate(random)};
    loops.push_back({p, p});
  }
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, loops);
  grid.Triangulate();
  size_t inserted = 0;
  // A negative index marks the box corners, which follow the input nodes and are already part of
  // the mesh.
  for (TGrdNodeRef n = 0; n < static_cast<int>(grid.nodes.size()) && grid.nodes[n].index >= 0;
       ++n) {
    grid.InsertNode(n);
    ++inserted;
    ASSERT_EQ(Raised([&] { grid.CheckCells(); }), nullptr) << "after insertion " << inserted;
    // An insertion replaces the cells of its cavity by two more than it removed. The mesh starts
    // with the two box cells, so there are 4 after the first node and 82 after the fortieth.
    ASSERT_EQ(grid.cells.size(), 2 + 2 * inserted);
    for (const TGrdTri& cell : grid.cells) ASSERT_GT(cell.DoubleArea(grid.nodes.data()), 0.0);
  }
}

TEST_F(TGrdGridTest, CavityThatIsNoTreeStopsTheInsertion) {
  // Three cells around (0,0) whose circles all hold P = (0.5,-1): the search
  // comes back to the first cell through the third instead of recursing on.
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {0, 0}},
                              {{-3, -2}, {-3, -2}},
                              {{3, -2}, {3, -2}},
                              {{0, 3}, {0, 3}},
                              {{0.5, -1}, {0.5, -1}}});
  const TGrdNodeRef n[5] = {0, 1, 2, 3, 4};
  const TGrdNodeRef x = n[0], a = n[1], b = n[2], c = n[3];
  TGrdTriRef t[3];
  // All three cells are counter-clockwise and have (0,0) as their last corner, so sides 1 and 2 of
  // each are the ones it shares with the others.
  const TGrdNodeRef corners[3][3] = {{a, b, x}, {b, c, x}, {c, a, x}};
  for (int i = 0; i < 3; ++i) {
    t[i] = grid.AddCell(corners[i][0], corners[i][1], corners[i][2]);
    // Putting the stored centre on the point to be inserted makes its distance from the centre
    // zero, so the cell counts as part of the cavity.
    grid.cells[t[i]].centreX = 0.5;
    grid.cells[t[i]].centreY = -1;
  }
  // neighbour[k] is the cell across the side from node[k] to node[k + 1], wrapping round at 2.
  // Side 1 of the first cell, b-x, is side 2 of the second, so each pair is linked from both ends.
  grid.cells[t[0]].neighbour[1] = t[1];
  grid.cells[t[1]].neighbour[2] = t[0];
  grid.cells[t[0]].neighbour[2] = t[2];
  grid.cells[t[2]].neighbour[1] = t[0];
  grid.cells[t[1]].neighbour[1] = t[2];
  grid.cells[t[2]].neighbour[2] = t[1];
  // Shows that the links agree, so the error expected below comes from the insertion and not from
  // the setup.
  ASSERT_EQ(Raised([&] { grid.CheckCells(); }), nullptr);

  const std::unique_ptr<Except> e = Raised([&] { grid.InsertNode(n[4]); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Code(), 104);
  EXPECT_EQ(e->Message(), "Cavity: cell met twice !!!");
}

// Recovery must not touch a mesh that already has every outline edge: both the order of the cells
// and the order of their corners are compared with a copy taken before.
TEST_F(TGrdGridTest, EdgesAlreadyInTheMeshAreLeftAsTheyAre) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}});
  grid.Triangulate();
  ASSERT_TRUE(EveryBoundaryEdgeIsInTheMesh(grid));
  std::vector<TGrdTri> before;
  for (const TGrdTri& cell : grid.cells) before.push_back(cell);
  grid.RecoverBoundary();
  EXPECT_FALSE(grid.Failed());
  ASSERT_EQ(grid.cells.size(), before.size());
  size_t i = 0;
  for (const TGrdTri& cell : grid.cells) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(cell.node[k], before[i].node[k]);
    ++i;
  }
}

TEST_F(TGrdGridTest, RecoveryPutsEveryEdgeOfASimpleOutlineIntoTheMesh) {
  std::mt19937 random(12);
  // Counts the rounds in which the triangulation alone missed an edge. Without the check on it at
  // the end, the test could pass with recovery having had nothing to do.
  int swappedIn = 0;
  for (int round = 0; round < 200; ++round) {
    TGrdGrid grid;
    tgrd_test::ReadLoops(grid, {StarOutline(random, 5 + round % 50)});
    grid.Triangulate();
    if (!EveryBoundaryEdgeIsInTheMesh(grid)) ++swappedIn;
    grid.RecoverBoundary();
    ASSERT_FALSE(grid.Failed());
    ASSERT_TRUE(EveryBoundaryEdgeIsInTheMesh(grid)) << "round " << round;
    ASSERT_EQ(Raised([&] { grid.CheckCells(); }), nullptr);

    // Marking has to come before removal, since it decides which cells are outside. Afterwards the
    // box corners are gone too, and a simple outline of n points is left with n nodes and n - 2
    // cells.
    grid.MarkOuterCells();
    grid.RemoveOuterCells();
    EXPECT_EQ(grid.corner0, kNoRef);
    EXPECT_EQ(grid.nodes.size(), static_cast<size_t>(5 + round % 50));
    EXPECT_EQ(grid.cells.size(), grid.nodes.size() - 2);
    for (const TGrdTri& cell : grid.cells) {
      // An odd number of crossings means inside. The centroid is tested again against the outline
      // itself, so a wrong mark does not confirm itself.
      EXPECT_EQ(cell.crossings % 2, 1);
      EXPECT_FALSE(grid.IsOutside(cell.Centroid(grid.nodes.data())));
    }
  }
  EXPECT_GT(swappedIn, 20);  // the walk was really exercised
}

// The points lie on the line y = -x, so the outline runs out and comes straight back over itself.
// Recovery reports this through Failed() and throws nothing.
TEST_F(TGrdGridTest, WalkThatRunsOutOfCellsFailsTheRunWithoutDumps) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{-6, 6}, {-14, 14}, {-17, 17}, {-6, 6}}});
  grid.Triangulate();
  grid.RecoverBoundary();
  EXPECT_TRUE(grid.Failed());
  EXPECT_TRUE(DumpFolderEmpty());

  TGrdGrid again;
  tgrd_test::ReadLoops(again, {{{-6, 6}, {-14, 14}, {-17, 17}, {-6, 6}}});
  // Generate runs the whole sequence by itself and must end in the same state, again without an
  // exception.
  again.Generate();
  EXPECT_TRUE(again.Failed());
  EXPECT_FALSE(again.cells.empty());  // left for the driver to discard
}

TEST_F(TGrdGridTest, SwappedCellsAreReindexedCornerByCorner) {
  // A swap enters the pair back under each corner k as (first cell, second
  // cell); under the two nodes they share that order picks the cell a later
  // edge's walk starts from. Here it decides the mesh the failing walk leaves.
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {{{4, 1}, {4, 0}, {1, 3}, {4, 0}, {0, 4}, {1, 1}, {4, 1}}});
  grid.Triangulate();
  grid.RecoverBoundary();
  EXPECT_TRUE(grid.Failed());
  std::vector<std::array<int, 3>> cells;
  for (const TGrdTri& cell : grid.cells) {
    cells.push_back({grid.nodes[cell.node[0]].index, grid.nodes[cell.node[1]].index,
                     grid.nodes[cell.node[2]].index});
  }
  // Corners are given as input indices, with -1 for a box corner. Index 3 does not occur, because
  // point 3 repeats (4,0) and shares the node of point 1. The order of the cells and of the
  // corners within a cell is part of the expectation.
  const std::vector<std::array<int, 3>> expected = {
      {-1, -1, 1}, {-1, -1, 4}, {5, -1, -1}, {2, -1, 4}, {-1, 1, 5}, {-1, 5, 4},
      {4, 5, 2},   {1, -1, 0},  {-1, -1, 0}, {-1, 2, 0}, {1, 2, 5},  {2, 1, 0}};
  EXPECT_EQ(cells, expected);
}

// On this outline the swapping would not come to an end by itself, so RecoverBoundary has to raise
// an error instead of looping. The error must arrive between swaps: the cell links are still
// consistent afterwards.
TEST_F(TGrdGridTest, EndlessSwappingIsStoppedAsAnInternalError) {
  TGrdGrid grid;
  tgrd_test::ReadLoops(
      grid, {{{53, -20}, {44, -18}, {31, -7},  {29, -9},  {31, -16}, {13, -6},  {30, -20},
              {18, -22}, {13, -24}, {8, -34},  {17, -46}, {32, -27}, {39, -29}, {40, -30},
              {44, -36}, {38, -27}, {39, -27}, {51, -32}, {49, -29}, {44, -25}, {53, -20}}});
  grid.Triangulate();
  const std::unique_ptr<Except> e = Raised([&] { grid.RecoverBoundary(); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Code(), 104);
  EXPECT_EQ(Raised([&] { grid.CheckCells(); }), nullptr);
}

TEST_F(TGrdGridTest, InsideCellAtABoxCornerFailsTheRun) {
  const std::vector<TGrdPoint> crossing = {{-1.13968396f, -174.74881f}, {1.18143737f, -157.681229f},
                                           {8.76430607f, -174.18277f},  {1.00537002f, -176.157364f},
                                           {1.0593884f, -154.287872f},  {12.1699934f, -183.299271f},
                                           {-1.13968396f, -174.74881f}};
  TGrdGrid grid;
  tgrd_test::ReadLoops(grid, {crossing});
  grid.Triangulate();
  grid.RecoverBoundary();
  // Recovery succeeds on this outline. The trouble shows only once the cells are marked, when
  // CheckInnerCells finds an inside cell that uses a box corner.
  ASSERT_FALSE(grid.Failed());
  grid.MarkOuterCells();
  EXPECT_NE(Raised([&] { grid.CheckInnerCells(); }), nullptr);

  TGrdGrid run;
  tgrd_test::ReadLoops(run, {crossing});
  // The same condition met inside Generate must not escape as an exception: it ends as a failed
  // run.
  run.Generate();
  EXPECT_TRUE(run.Failed());
  EXPECT_NE(run.corner0, kNoRef);  // corners are never deleted under a live cell
}

// The ray runs towards larger x. The last two rows settle which end of an edge counts: from (1,0)
// the right side of the square must count at its lower end, one crossing and so inside; from
// (-1,0) the left side counts as well, two crossings and so outside.
TEST(TGrdGridCrossings, HalfOpenRuleCountsAVertexOnTheRayOnceOrNotAtAll) {
  struct Case {
    const char* what;
    std::vector<TGrdPoint> outline;
    TGrdPoint p;
    bool outside;
  };
  const Case cases[] = {
      {"diamond, through both side vertices",
       {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}},
       {-2, 0},
       true},
      {"diamond, centre", {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {0, -1}}, {0, 0}, false},
      {"V, both edges above the vertex", {{-1, 0}, {1, 2}, {-3, 2}, {-1, 0}}, {-2, 0}, true},
      {"V, inside above the vertex", {{-1, 0}, {1, 2}, {-3, 2}, {-1, 0}}, {-1, 1}, false},
      {"square, ray along the bottom edge",
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       {-1, 0},
       true},
      {"square, from inside the bottom edge",
       {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
       {1, 0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TGrdGrid grid;
    tgrd_test::ReadLoops(grid, {c.outline});
    EXPECT_EQ(grid.IsOutside(c.p), c.outside);
  }
  // Without edges there are no crossings, and zero is even.
  TGrdGrid empty;
  EXPECT_TRUE(empty.IsOutside({0, 0}));
}

// The strictness concerns the ends of the segment, not those of the edge. An edge that passes
// through (4,0) does not cross, while one that merely starts at (2,0), in the middle of the
// segment, does.
TEST(TGrdGridGeometry, SegmentCrossesEdgeOnlyStrictlyBetweenItsEnds) {
  struct Case {
    const char* what;
    TGrdPoint e0, e1;
    bool crosses;
  };
  // The segment runs from (0, 0) to (4, 0).
  const Case cases[] = {
      {"across the middle", {2, -1}, {2, 1}, true},
      {"across, reversed", {1, 3}, {3, -1}, true},
      {"beyond the end", {5, -1}, {5, 1}, false},
      {"before the start", {-1, -1}, {-1, 1}, false},
      {"through the end node", {4, -1}, {4, 1}, false},
      {"parallel", {0, 1}, {4, 1}, false},
      {"one side only", {2, 1}, {3, 2}, false},
      {"touching with one end", {2, 0}, {2, 2}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SegmentCrossesEdge({0, 0}, {4, 0}, c.e0, c.e1), c.crosses);
  }
  // A segment of no length crosses nothing, even when its point lies on the edge.
  EXPECT_FALSE(SegmentCrossesEdge({1, 1}, {1, 1}, {0, 0}, {2, 2}));
}

using tgrd_test::Quad;

// The two cells keep their references and exchange the diagonal (0,0)-(2,2) for (2,0)-(0,2). The
// exact corner order matters, because the neighbour slots go by it.
TEST(TGrdGridSwap, SwapTurnsTheDiagonalAndTellsTheCellThatChangedSides) {
  Quad q;
  ASSERT_TRUE(q.grid.SwapPossible(q.t1, q.t2));
  q.grid.SwapCells(q.t1, q.t2, true);
  // Shared (a, b) = ((2,2), (0,0)) in t1's order; c = (2,0), d = (0,2).
  EXPECT_EQ(q.Cell(q.t1).node[0], q.node[3]);
  EXPECT_EQ(q.Cell(q.t1).node[1], q.node[1]);
  EXPECT_EQ(q.Cell(q.t1).node[2], q.node[2]);
  EXPECT_EQ(q.Cell(q.t2).node[0], q.node[1]);
  EXPECT_EQ(q.Cell(q.t2).node[1], q.node[3]);
  EXPECT_EQ(q.Cell(q.t2).node[2], q.node[0]);
  EXPECT_GT(q.grid.DoubleArea(q.t1), 0);
  EXPECT_GT(q.grid.DoubleArea(q.t2), 0);
  // The new diagonal is side 0 of both cells, so each holds the other in slot 0.
  EXPECT_EQ(q.Cell(q.t1).neighbour[0], q.t2);
  EXPECT_EQ(q.Cell(q.t2).neighbour[0], q.t1);
  EXPECT_EQ(q.Cell(q.t1).neighbour[1], q.t3);  // t1 keeps the side (2,0)-(2,2)
  EXPECT_EQ(Raised([&] { q.grid.CheckCells(); }), nullptr);
  EXPECT_TRUE(q.grid.CheckNeighbourPair(q.t1, q.t3));
}

TEST(TGrdGridSwap, SwapIsRefusedWhenItWouldFoldTheQuadrilateral) {
  Quad q;
  // With (0,2) moved to (3,3.5) the quadrilateral is reflex at (2,2).
  q.grid.nodes[q.node[3]].x = 3;
  q.grid.nodes[q.node[3]].y = 3.5;
  // After the swap the first cell would be (3,3.5), (2,0), (2,2), whose double area is -2: it
  // would be turned over. The swap is refused before anything changes.
  EXPECT_FALSE(q.grid.SwapPossible(q.t1, q.t2));
  EXPECT_FALSE(q.grid.SwapPossible(q.t2, q.t3));  // not neighbours
}

TEST(TGrdGridChecks, BrokenLinksRaiseTheirInternalErrors) {
  Quad q;
  EXPECT_EQ(Raised([&] { q.grid.CheckCells(); }), nullptr);
  EXPECT_TRUE(q.grid.CheckNeighbourPair(q.t1, q.t2));

  // Both cells are sound, but they share no side. The expected line number tells this error from
  // the others raised by the checks.
  std::unique_ptr<Except> e = Raised([&] { q.grid.CheckNeighbourPair(q.t2, q.t3); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Not neighbours found");
  EXPECT_EQ(e->Line(), 107);

  // Breaks the link from one end: t1 still names t3 as its neighbour, while t3 no longer names t1.
  // CheckCells has to notice the one-sided link.
  q.Cell(q.t3).ForgetNeighbour(q.t1);
  EXPECT_EQ(q.Cell(q.t3).neighbour[2], kNoRef);
  e = Raised([&] { q.grid.CheckCells(); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Cells pointers are not consistent !");
  EXPECT_EQ(e->Line(), 1874);
  EXPECT_EQ(e->Code(), 104);
}

TEST(TGrdGridChecks, NextCellFromACellWithoutTheStartNodeRaises) {
  Quad q;
  // The edge starts at (0,2), which is not a corner of t3, so there is no corner from which to
  // look for the side it leaves by.
  const TGrdEdge s(q.node[3], q.node[4]);
  const std::unique_ptr<Except> e = Raised([&] { q.grid.NextCell(q.t3, s, kNoRef); });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "NextCell - seg: node not found");
  EXPECT_EQ(e->Line(), 440);
  // From t1's corner (0,0) towards (4,1) the edge leaves t1 through (2,0)-(2,2).
  EXPECT_EQ(q.grid.NextCell(q.t1, TGrdEdge(q.node[0], q.node[4]), kNoRef), q.t3);
}

// Assignment compiles, so misuse shows up at run time as an internal error and not as a copied
// grid.
TEST(TGrdGridChecks, AssignmentIsAGuardThatRaises) {
  TGrdGrid a;
  TGrdGrid b;
  const std::unique_ptr<Except> e = Raised([&] { a = b; });
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->Message(), "Should not be used !!!");
  EXPECT_EQ(e->Line(), 173);
}

}  // namespace
