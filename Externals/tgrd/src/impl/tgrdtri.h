// A cell of the grid: a triangle of three nodes in counter-clockwise order and
// the cells across its three edges (neighbour k lies across node k to node
// k + 1). Cells live in the grid's cell array (TGrdCells) and name nodes and
// each other by slot; a cell being removed must first be detached so that no
// neighbour keeps a link to it. The geometric operations read node positions
// from the grid's node array, passed in as `nodes`.
#pragma once

#include <cmath>

#include "impl/tgrdedge.h"
#include "impl/tgrdnode.h"
#include "impl/tgrdpoint.h"
#include "impl/tgrdref.h"

namespace tgrd_cell {
struct SSideTest;
}  // namespace tgrd_cell

class TGrdTri {
 public:
  // The neighbour across the first side (0, 1, 2) that has P strictly beyond
  // it, or null when none has: the walk towards P stops in this cell. The side
  // shared with `from`, the cell the walk came from, is not stepped across,
  // since the test there is the exact negation of the one that crossed it (P
  // lies on this side of it), so the answer is the same. The side tests made
  // go to sides[k]; when the walk stops here, all three are there.
  TGrdTriRef StepTowards(const TGrdNode* nodes, const TGrdPoint& p, TGrdTriRef from,
                         tgrd_cell::SSideTest* sides) const;
  // Whether P lies strictly inside the stored circumcircle.
  bool InCircle(const TGrdNode* nodes, const TGrdPoint& p) const;
  // This cell is a neighbour of the cavity cell c: false when P lies strictly
  // inside the angle vertically opposite this cell's apex away from c, so that
  // the cavity stays star-shaped as seen from P.
  bool MayJoinCavity(const TGrdNode* nodes, TGrdTriRef c, const TGrdPoint& p) const;
  // Stores the circumcentre; true (and nothing stored) when the cell is flat.
  bool ComputeCentre(const TGrdNode* nodes);
  // Side k as an edge with this cell (self) on its left.
  TGrdEdge GetEdge(int k, TGrdTriRef self) const;
  // Clears this cell's slots that refer to d.
  void ForgetNeighbour(TGrdTriRef d);
  TGrdPoint Centroid(const TGrdNode* nodes) const;
  // Twice the signed area: positive for counter-clockwise nodes.
  double DoubleArea(const TGrdNode* nodes) const;
  bool HasNode(TGrdNodeRef n) const { return node[0] == n || node[1] == n || node[2] == n; }

  TGrdNodeRef node[3] = {kNoRef, kNoRef, kNoRef};
  TGrdTriRef neighbour[3] = {kNoRef, kNoRef, kNoRef};
  double centreX = 0.0;
  double centreY = 0.0;
  int crossings = 0;
  // Marks of the cavity search of one insertion: the insertion's serial
  // number, and whether the cell joined the cavity (else it was turned down).
  // They keep the search from entering a cell twice when floating-point error
  // makes the cavity anything but a tree of cells.
  unsigned searchMark = 0;
  bool searchJoined = false;
  bool outside = false;
  // Set when the cell has left the mesh (until its slot takes a new cell).
  bool removed = false;
  // The cells before and after this one in the grid's cell list.
  TGrdTriRef prev = kNoRef;
  TGrdTriRef next = kNoRef;
};

// The operations of the point insertion, which runs them for every cell it
// meets, are defined here so that they inline into it.
namespace tgrd_cell {

constexpr double kWedgeTolerance = 1e-12;
constexpr double kFlatTolerance = 1e-12;

inline double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// The side test of the walk for the side from a to b, n · (P − M) with the
// side's normal n and midpoint M (negative when P lies strictly beyond the
// side), and the size of the numbers it is made of.
struct SSideTest {
  double value;
  double scale;
};
inline SSideTest SideTest(const TGrdNode& a, const TGrdNode& b, const TGrdPoint& p) {
  const double nx = -(b.y - a.y);
  const double ny = b.x - a.x;
  const double mx = (a.x + b.x) / 2.0;
  const double my = (a.y + b.y) / 2.0;
  return {nx * (p.x - mx) + ny * (p.y - my),
          (std::fabs(nx) + std::fabs(ny)) *
              (std::fabs(p.x) + std::fabs(p.y) + std::fabs(mx) + std::fabs(my))};
}

}  // namespace tgrd_cell

inline TGrdTriRef TGrdTri::StepTowards(const TGrdNode* nodes, const TGrdPoint& p, TGrdTriRef from,
                                       tgrd_cell::SSideTest* sides) const {
  for (int k = 0; k < 3; ++k) {
    sides[k] = tgrd_cell::SideTest(nodes[node[k]], nodes[node[k == 2 ? 0 : k + 1]], p);
    if (neighbour[k] == kNoRef || neighbour[k] == from) continue;
    if (sides[k].value < 0.0) return neighbour[k];
  }
  return kNoRef;
}

inline bool TGrdTri::InCircle(const TGrdNode* nodes, const TGrdPoint& p) const {
  const TGrdNode& n0 = nodes[node[0]];
  const double rx = n0.x - centreX;
  const double ry = n0.y - centreY;
  const double dx = p.x - centreX;
  const double dy = p.y - centreY;
  return rx * rx + ry * ry > dx * dx + dy * dy;
}

inline bool TGrdTri::MayJoinCavity(const TGrdNode* nodes, TGrdTriRef c, const TGrdPoint& p) const {
  int k = 0;
  while (k < 3 && neighbour[k] != c) ++k;
  // Not a neighbour of c: the links are broken, so keep the cell out of the
  // cavity rather than guess.
  if (k == 3) return false;
  const TGrdNode& e0 = nodes[node[k]];
  const TGrdNode& e1 = nodes[node[k == 2 ? 0 : k + 1]];
  const TGrdNode& apex = nodes[node[k == 0 ? 2 : k - 1]];
  const double qx = p.x - apex.x;
  const double qy = p.y - apex.y;
  const double q2 = qx * qx + qy * qy;
  // P at the apex itself: no angle to be inside of.
  if (q2 == 0.0) return true;
  // The distances of e1 and e0 from the line through the apex and P: P lies
  // inside the angle when e1 is farther than the tolerance on one side and e0
  // on the other. Dividing by the length keeps a sign, so a cross product of
  // the wrong sign answers without the division.
  const double c1 = tgrd_cell::Cross(e1.x - apex.x, e1.y - apex.y, qx, qy);
  if (!(c1 > 0.0)) return true;
  const double c0 = tgrd_cell::Cross(e0.x - apex.x, e0.y - apex.y, qx, qy);
  if (!(c0 < 0.0)) return true;
  const double qlen = std::sqrt(q2);
  const double s0 = c0 / qlen;
  const double s1 = c1 / qlen;
  return !(s1 > tgrd_cell::kWedgeTolerance && s0 < -tgrd_cell::kWedgeTolerance);
}

inline bool TGrdTri::ComputeCentre(const TGrdNode* nodes) {
  const TGrdNode& n0 = nodes[node[0]];
  const TGrdNode& n1 = nodes[node[1]];
  const TGrdNode& n2 = nodes[node[2]];
  const double x0 = n0.x, y0 = n0.y;
  const double x1 = n1.x, y1 = n1.y;
  const double x2 = n2.x, y2 = n2.y;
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
