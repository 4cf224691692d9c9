// The grid triangulator: turns closed point loops into a triangle mesh of the
// region they enclose. One run goes ReadLoops, then Generate: a mesh of an
// enlarged bounding box, every boundary node inserted by cavity
// re-triangulation, the boundary edges forced in by diagonal swaps, and the
// cells outside the outline (even-odd rule) removed with the box corners.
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
#include <list>
#include <vector>

#include "impl/tgrdedge.h"
#include "impl/tgrdnode.h"
#include "impl/tgrdpoint.h"
#include "impl/tgrdref.h"
#include "impl/tgrdtri.h"

class TGrdGrid {
 public:
  using Loop = TGrdList<TGrdEdge>;
  // Per node (by its slot), the cells that use it, oldest entry first.
  using NodeIndex = TGrdVector<TGrdVector<TGrdTriRef>>;

  TGrdGrid();
  ~TGrdGrid();
  TGrdGrid(const TGrdGrid&) = delete;
  // A grid owns raw cells and nodes and cannot be copied; assignment is kept
  // only to raise an internal error if someone calls it anyway.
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
  bool FindCavity(TGrdTriRef c, Front& front, const TGrdPoint& p, TGrdTriRef from);
  void RecoverBoundary();
  void MarkOuterCells();
  // Raises when a cell kept inside still uses a box corner (the outline crosses
  // itself) or is not counter-clockwise (rounding): such a run must fail.
  void CheckInnerCells() const;
  void RemoveOuterCells();
  bool SwapPossible(TGrdTriRef t1, TGrdTriRef t2) const;
  void SwapCells(TGrdTriRef t1, TGrdTriRef t2, bool update);

  // Diagnostics.
  void WriteTecplot(std::FILE* stream) const;
  void CheckCells() const;
  bool CheckNeighbourPair(TGrdTriRef x, TGrdTriRef y) const;
  bool IsOutside(const TGrdPoint& p) const;

  // References to the list element at a position, for walking the lists.
  static TGrdNodeRef RefOf(TGrdList<TGrdNode*>::iterator it) { return TGrdNodeRef(it); }
  static TGrdTriRef RefOf(TGrdList<TGrdTri*>::iterator it) { return TGrdTriRef(it); }

  // Input nodes in creation order, then the four box corners while they exist.
  TGrdList<TGrdNode*> nodes;
  // A new cell goes to the end; a cell keeps its place until it is deleted.
  TGrdList<TGrdTri*> cells;
  // One loop of edges per accepted input loop, in input order.
  TGrdList<Loop> boundary;
  TGrdNodeRef corner0;
  TGrdNodeRef corner1;
  TGrdNodeRef corner2;
  TGrdNodeRef corner3;

 private:
  TGrdNodeRef AddNode(double x, double y, int index);
  // A blank cell to be filled and then added with AddCell: the latest spare
  // when there is one, else a new one (null when none can be had). A cell
  // taken and not added goes back with DropCell.
  TGrdTri* TakeCell();
  TGrdTriRef AddCell(TGrdTri* cell);
  void DropCell(TGrdTri* cell);
  // Takes c out of the mesh into the spares, list element and all.
  void DeleteCell(TGrdTriRef c);
  // Orders the front into one closed chain, from its last edge backwards.
  void OrderFront(Front& front);
  void WriteCavityDumps(const Front& front) const;
  void WriteRecoveryDumps(const TGrdVector<TGrdTriRef>& cellsAroundStart) const;
  // MarkOuterCells by a flood fill from the box corners; false (and the marks
  // to be made otherwise) when some outline edge is no edge of the mesh or the
  // fill meets a cell from both sides.
  bool MarkOuterCellsByFlood();
  // Node counts up to which the fill keeps its table of outline edges.
  static constexpr std::size_t kFloodNodes = 132;
  TGrdVector<TGrdTri*> floodCells;
  // Forces one outline edge into the mesh; false when its walk ran out of cells.
  bool RecoverEdge(const TGrdEdge& s, NodeIndex& index);

  bool failed = false;
  unsigned searchSerial = 0;
  // The front of the insertion under way and the ordering's room, kept so
  // that insertions after the first allocate nothing for them.
  Front front;
  Front chain;
  // Per node slot the first front edge ending there, and per edge the next.
  TGrdVector<int> endingAt;
  TGrdVector<int> laterEnding;
  // Cells taken out of the mesh, each still in its list element: every
  // insertion removes a cavity and makes a fan of about as many cells, and
  // these spare both allocations of a cell. Freed with the grid.
  TGrdList<TGrdTri*> spareCells;
};

// The cell after t along the outline edge s, crossing one of t's sides; null
// when there is none. From null means t is a cell around s's start node.
TGrdTriRef NextCell(const TGrdTri& t, const TGrdEdge& s, TGrdTriRef from);
// Whether the segment a-b crosses the cell edge e0-e1 strictly between a and b.
bool SegmentCrossesEdge(const TGrdPoint& a, const TGrdPoint& b, const TGrdPoint& e0,
                        const TGrdPoint& e1);
