// The grid triangulator: turns closed point loops into a triangle mesh of the
// region they enclose. One run goes ReadLoops, then Generate: a mesh of an
// enlarged bounding box, every boundary node inserted by cavity
// re-triangulation, the boundary edges forced in by diagonal swaps, and the
// cells outside the outline (even-odd rule) removed with the box corners.
//
// Nodes and cells live in arrays and name each other by slot (tgrdref.h); the
// cell list runs through the cells (tgrdcells.h) and gives the order the
// triangles come out in.
//
// What a caller must not get wrong:
// - A grid is used for one run and then destroyed; it cannot be copied.
// - Generate never throws the grid's errors: it catches them and reports the
//   run as failed through Failed(), which the caller must test before reading
//   cells. The other operations raise `Except` objects by pointer; a caller of
//   them catches `Except*` and deletes it.
// - A failed run leaves a partial mesh that is good for nothing but deleting.
// - When a node insertion makes a flat cell or recovery cannot start along an
//   outline edge, plot files are written into the dump folder (see tgrd.h).
#pragma once

#include <cstdio>
#include <vector>

#include "impl/tgrdcells.h"
#include "impl/tgrdedge.h"
#include "impl/tgrdnode.h"
#include "impl/tgrdpoint.h"
#include "impl/tgrdref.h"
#include "impl/tgrdtri.h"

class TGrdGrid {
 public:
  using Loop = TGrdVector<TGrdEdge>;

  TGrdGrid();
  ~TGrdGrid();
  TGrdGrid(const TGrdGrid&) = delete;
  // A grid cannot be copied; assignment is kept only to raise an internal
  // error if someone calls it anyway.
  TGrdGrid& operator=(const TGrdGrid&);

  // Loop i takes the next loopSizes[i] points; an unclosed loop is skipped.
  void ReadLoops(const std::vector<TGrdPoint>& points, const std::vector<int>& loopSizes);
  void Generate();
  bool Failed() const { return failed; }

  // The steps of Generate, open to tests and diagnostic code.
  void Triangulate();
  void InsertNode(TGrdNodeRef p);
  // The cavity front: edges in the order the search turns them down, then,
  // once ordered, one closed chain.
  using Front = TGrdVector<TGrdEdge>;
  // Searches the cavity from c (reached from the cell `from`, null at the
  // start): true when c joined it. Every cell of the cavity is taken out of
  // the mesh and the front edges are appended.
  bool FindCavity(TGrdTriRef c, Front& front, const TGrdPoint& p, TGrdTriRef from);
  void RecoverBoundary();
  void MarkOuterCells();
  // Raises when a cell kept inside still uses a box corner (the outline crosses
  // itself) or is not counter-clockwise (rounding): such a run must fail.
  void CheckInnerCells() const;
  void RemoveOuterCells();
  bool SwapPossible(TGrdTriRef t1, TGrdTriRef t2) const;
  void SwapCells(TGrdTriRef t1, TGrdTriRef t2, bool update);
  // The cell after t along the outline edge s, crossing one of t's sides; null
  // when there is none. From null means t is a cell around s's start node.
  TGrdTriRef NextCell(TGrdTriRef t, const TGrdEdge& s, TGrdTriRef from) const;
  // An outline edge's segment from a to b with its direction and length, which
  // a walk along the edge tests against many cell edges.
  struct SSegment {
    SSegment(const TGrdPoint& a, const TGrdPoint& b);
    TGrdPoint a;
    double dx;
    double dy;
    double len;
  };

  // A cell of the given nodes at the end of the list, with no neighbours and
  // no centre, for building meshes by hand (raises when there is no room).
  TGrdTriRef AddCell(TGrdNodeRef n0, TGrdNodeRef n1, TGrdNodeRef n2);
  TGrdPoint PositionOf(TGrdNodeRef n) const { return TGrdPoint{nodes[n].x, nodes[n].y}; }
  double DoubleArea(TGrdTriRef c) const { return cells[c].DoubleArea(nodes.data()); }
  TGrdPoint Centroid(TGrdTriRef c) const { return cells[c].Centroid(nodes.data()); }

  // Diagnostics.
  void WriteTecplot(std::FILE* stream) const;
  void CheckCells() const;
  bool CheckNeighbourPair(TGrdTriRef x, TGrdTriRef y) const;
  bool IsOutside(const TGrdPoint& p) const;

  // Input nodes in creation order, then the four box corners while they exist.
  TGrdVector<TGrdNode> nodes;
  TGrdCells cells;
  // One loop of edges per accepted input loop, in input order.
  TGrdVector<Loop> boundary;
  TGrdNodeRef corner0 = kNoRef;
  TGrdNodeRef corner1 = kNoRef;
  TGrdNodeRef corner2 = kNoRef;
  TGrdNodeRef corner3 = kNoRef;

 private:
  // Per node, the cells that use it, oldest entry first: a list through the
  // cells' corners, entry 3 * slot + k standing for node k of the cell.
  struct NodeIndex {
    TGrdVector<int> first;
    TGrdVector<int> last;
    TGrdVector<int> next;
    TGrdVector<int> prev;
  };
  void BuildIndex(NodeIndex& index) const;
  static void AddToIndex(NodeIndex& index, TGrdNodeRef n, int entry);
  void RemoveFromIndex(NodeIndex& index, TGrdTriRef c);

  // FindCavity from a cell c that has joined the cavity.
  void GrowCavity(TGrdTriRef c, Front& front, const TGrdPoint& p, TGrdTriRef from);
  TGrdNodeRef AddNode(double x, double y, int index);
  // Links the first side of cell n that cell made has in reverse to made.
  void SetNeighbour(TGrdTriRef n, TGrdTriRef made);
  // Orders the front into one closed chain, from its last edge backwards.
  void OrderFront(Front& front);
  void WriteCavityDumps(const Front& front) const;
  void WriteRecoveryDumps(const TGrdTriRef* cellsAroundStart, int count) const;
  // MarkOuterCells by a flood fill from the box corners; false (and the marks
  // to be made otherwise) when some outline edge is no edge of the mesh or the
  // fill meets a cell from both sides.
  bool MarkOuterCellsByFlood();
  // Node counts up to which the fill is tried.
  static constexpr std::size_t kFloodNodes = 132;
  TGrdVector<TGrdTri*> floodCells;
  // The fill's outline edges: per node, two places for the higher nodes it
  // shares an outline edge with, how often the outline runs there and
  // whether the fill met the edge; and a list of them all for an outline that
  // meets some node more often than that.
  TGrdVector<TGrdNodeRef> pairOther;
  TGrdVector<int> pairRuns;
  TGrdVector<char> pairMet;
  struct SPair {
    TGrdNodeRef lo;
    TGrdNodeRef hi;
    int runs;
    bool met;
  };
  TGrdVector<SPair> pairs;
  // Forces one outline edge into the mesh; false when its walk ran out of cells.
  bool RecoverEdge(const TGrdEdge& s, NodeIndex& index);
  // NextCell with the segment of s worked out once for the whole walk.
  TGrdTriRef NextCellAlong(TGrdTriRef t, const TGrdEdge& s, const SSegment& segment,
                           TGrdTriRef from) const;

  // The cell the walk from the first cell of the list would reach for P,
  // found by a shorter walk where that cell is certain; kNoRef where it is not.
  TGrdTriRef LocateNear(const TGrdPoint& p) const;
  // The cell the walk towards P from `start` stops in, with its three side
  // tests in `sides`; kNoRef when it takes more steps than a sound mesh allows.
  TGrdTriRef WalkTowards(TGrdTriRef start, const TGrdPoint& p, tgrd_cell::SSideTest* sides) const;

  bool failed = false;
  unsigned searchSerial = 0;
  // Where the next walk starts: the cell of the previous insertion's fan
  // that faces the node inserted next (else the last cell it made), so near
  // that node, since the outline's nodes are inserted in outline order.
  TGrdTriRef walkStart = kNoRef;
  // The node Triangulate inserts after the one under way; kNoRef for none.
  TGrdNodeRef nextNode = kNoRef;
  // The front of the insertion under way and the ordering's room, kept so
  // that insertions after the first allocate nothing for them.
  Front front;
  Front chain;
  // Per node slot the front edge ending there (-1 between insertions), and
  // per front edge whether the chain holds it yet.
  TGrdVector<int> endingAt;
  TGrdVector<char> placed;
  // The cells a recovery walk has passed and not yet swapped, the latest last.
  TGrdVector<TGrdTriRef> passed;
};

// Whether the segment a-b crosses the cell edge e0-e1 strictly between a and b.
bool SegmentCrossesEdge(const TGrdPoint& a, const TGrdPoint& b, const TGrdPoint& e0,
                        const TGrdPoint& e1);
