// A cell of the grid: a triangle of three nodes in counter-clockwise order and
// the cells across its three edges (neighbour k lies across node k to node
// k + 1). The grid's cell list owns every cell; cells point at each other only
// through references, and a cell being deleted must first be detached so that
// no neighbour keeps a reference to it.
#pragma once

#include <cmath>

#include "impl/tgrdedge.h"
#include "impl/tgrdnode.h"
#include "impl/tgrdpoint.h"
#include "impl/tgrdref.h"
#include "impl/tgrdstore.h"

class TGrdTri {
 public:
  TGrdTri();

  // The neighbour across the first side (0, 1, 2) that has P strictly beyond
  // it, or null when none has: the walk towards P stops in this cell.
  TGrdTriRef StepTowards(const TGrdPoint& p) const;
  // The same for a walk that came from the neighbour `from`: the side shared
  // with it is not tested, since the test there is the exact negation of the
  // one that crossed it (P lies on this side of it), so the answer is the same.
  TGrdTriRef StepTowards(const TGrdPoint& p, const TGrdTri* from) const;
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

  // Cells come from the storage kept between runs.
  static void* operator new(std::size_t size) { return tgrd_store::Take(size); }
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return tgrd_store::TakeNoThrow(size);
  }
  static void operator delete(void* p, std::size_t size) noexcept { tgrd_store::Give(p, size); }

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

// The operations of the point insertion, which runs them for every cell it
// meets, are defined here so that they inline into it.
namespace tgrd_cell {

constexpr double kWedgeTolerance = 1e-12;
constexpr double kFlatTolerance = 1e-12;

inline double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

}  // namespace tgrd_cell

inline TGrdTriRef TGrdTri::StepTowards(const TGrdPoint& p) const {
  return StepTowards(p, nullptr);
}

inline TGrdTriRef TGrdTri::StepTowards(const TGrdPoint& p, const TGrdTri* from) const {
  for (int k = 0; k < 3; ++k) {
    if (neighbour[k].IsNull() || neighbour[k].Get() == from) continue;
    const TGrdNode& a = *node[k];
    const TGrdNode& b = *node[(k + 1) % 3];
    const double nx = -(b.y - a.y);
    const double ny = b.x - a.x;
    const double mx = (a.x + b.x) / 2.0;
    const double my = (a.y + b.y) / 2.0;
    if (nx * (p.x - mx) + ny * (p.y - my) < 0.0) return neighbour[k];
  }
  return TGrdTriRef();
}

inline bool TGrdTri::InCircle(const TGrdPoint& p) const {
  const double rx = node[0]->x - centreX;
  const double ry = node[0]->y - centreY;
  const double dx = p.x - centreX;
  const double dy = p.y - centreY;
  return rx * rx + ry * ry > dx * dx + dy * dy;
}

inline bool TGrdTri::MayJoinCavity(const TGrdTri* c, const TGrdPoint& p) const {
  int k = 0;
  while (k < 3 && neighbour[k].Get() != c) ++k;
  // Not a neighbour of c: the links are broken, so keep the cell out of the
  // cavity rather than guess.
  if (k == 3) return false;
  const TGrdNode& e0 = *node[k];
  const TGrdNode& e1 = *node[(k + 1) % 3];
  const TGrdNode& apex = *node[(k + 2) % 3];
  const double qx = p.x - apex.x;
  const double qy = p.y - apex.y;
  const double qlen = std::sqrt(qx * qx + qy * qy);
  // P at the apex itself: no angle to be inside of.
  if (qlen == 0.0) return true;
  const double s0 = tgrd_cell::Cross(e0.x - apex.x, e0.y - apex.y, qx, qy) / qlen;
  const double s1 = tgrd_cell::Cross(e1.x - apex.x, e1.y - apex.y, qx, qy) / qlen;
  return !(s1 > tgrd_cell::kWedgeTolerance && s0 < -tgrd_cell::kWedgeTolerance);
}

inline bool TGrdTri::ComputeCentre() {
  const double x0 = node[0]->x, y0 = node[0]->y;
  const double x1 = node[1]->x, y1 = node[1]->y;
  const double x2 = node[2]->x, y2 = node[2]->y;
  const double w = y2 * (x1 - x0) + y1 * (x0 - x2) + y0 * (x2 - x1);
  if (std::fabs(w) < tgrd_cell::kFlatTolerance) return true;
  const double s0 = x0 * x0 + y0 * y0;
  const double s1 = x1 * x1 + y1 * y1;
  const double s2 = x2 * x2 + y2 * y2;
  centreX = (s0 * (y1 - y2) + s1 * (y2 - y0) + s2 * (y0 - y1)) / (2.0 * w);
  centreY = (s0 * (x2 - x1) + s1 * (x0 - x2) + s2 * (x1 - x0)) / (2.0 * w);
  return false;
}

inline TGrdEdge TGrdTri::GetEdge(int k, TGrdTriRef self) const {
  TGrdEdge e(node[k], node[(k + 1) % 3]);
  e.left = self;
  e.right = neighbour[k];
  return e;
}

inline void TGrdTri::SetNeighbour(TGrdTriRef n) {
  for (int k = 0; k < 3; ++k) {
    const TGrdNodeRef& from = node[k];
    const TGrdNodeRef& to = node[(k + 1) % 3];
    for (int j = 0; j < 3; ++j) {
      if (n->node[j] == to && n->node[(j + 1) % 3] == from) {
        neighbour[k] = n;
        return;
      }
    }
  }
}

inline void TGrdTri::DetachFromNeighbours() {
  for (TGrdTriRef& n : neighbour) {
    if (n.IsNull()) continue;
    for (TGrdTriRef& back : n->neighbour) {
      if (back.Get() == this) back = TGrdTriRef();
    }
  }
}
