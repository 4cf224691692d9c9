// A cell of the grid: a triangle of three nodes in counter-clockwise order and
// the cells across its three edges (neighbour k lies across node k to node
// k + 1). The grid's cell list owns every cell; cells point at each other only
// through references, and a cell being deleted must first be detached so that
// no neighbour keeps a reference to it.
#pragma once

#include "impl/tgrdedge.h"
#include "impl/tgrdnode.h"
#include "impl/tgrdpoint.h"
#include "impl/tgrdref.h"

class TGrdTri {
 public:
  TGrdTri();

  // The neighbour across the first side (0, 1, 2) that has P strictly beyond
  // it, or null when none has: the walk towards P stops in this cell.
  TGrdTriRef StepTowards(const TGrdPoint& p) const;
  // Whether P lies strictly inside the stored circumcircle.
  bool InCircle(const TGrdPoint& p) const;
  // This cell is a neighbour of the cavity cell c: false when P lies strictly
  // inside the angle vertically opposite this cell's apex away from c, so that
  // the cavity stays star-shaped as seen from P.
  bool MayJoinCavity(const TGrdTri* c, const TGrdPoint& p) const;
  // Stores the circumcentre; true (and nothing stored) when the cell is flat.
  bool ComputeCentre();
  // Side k as an edge with this cell (self) on its left.
  TGrdEdge GetEdge(int k, TGrdTriRef self) const;
  // Links the first side of this cell that n has in reverse to n.
  void SetNeighbour(TGrdTriRef n);
  // Clears every slot of every neighbour that refers to this cell.
  void DetachFromNeighbours();
  // Clears this cell's slots that refer to d.
  void ForgetNeighbour(TGrdTriRef d);
  TGrdPoint Centroid() const;
  // Twice the signed area: positive for counter-clockwise nodes.
  double DoubleArea() const;
  bool HasNode(TGrdNodeRef n) const;

  TGrdNodeRef node[3];
  TGrdTriRef neighbour[3];
  bool outside = false;
  double centreX = 0.0;
  double centreY = 0.0;
  int crossings = 0;

  // Marks of the cavity search of one insertion: the insertion's serial
  // number, and whether the cell joined the cavity (else it was turned down).
  // They keep the search from entering a cell twice when floating-point error
  // makes the cavity anything but a tree of cells.
  unsigned searchMark = 0;
  bool searchJoined = false;
};
