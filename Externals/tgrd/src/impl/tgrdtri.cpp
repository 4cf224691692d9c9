#include "impl/tgrdtri.h"

#include <cmath>

namespace {

constexpr double kWedgeTolerance = 1e-12;
constexpr double kFlatTolerance = 1e-12;

double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

}  // namespace

TGrdTri::TGrdTri() = default;

TGrdTriRef TGrdTri::StepTowards(const TGrdPoint& p) const {
  for (int k = 0; k < 3; ++k) {
    if (neighbour[k].IsNull()) continue;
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

bool TGrdTri::InCircle(const TGrdPoint& p) const {
  const double rx = node[0]->x - centreX;
  const double ry = node[0]->y - centreY;
  const double dx = p.x - centreX;
  const double dy = p.y - centreY;
  return rx * rx + ry * ry > dx * dx + dy * dy;
}

bool TGrdTri::MayJoinCavity(const TGrdTri* c, const TGrdPoint& p) const {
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
  const double s0 = Cross(e0.x - apex.x, e0.y - apex.y, qx, qy) / qlen;
  const double s1 = Cross(e1.x - apex.x, e1.y - apex.y, qx, qy) / qlen;
  return !(s1 > kWedgeTolerance && s0 < -kWedgeTolerance);
}

bool TGrdTri::ComputeCentre() {
  const double x0 = node[0]->x, y0 = node[0]->y;
  const double x1 = node[1]->x, y1 = node[1]->y;
  const double x2 = node[2]->x, y2 = node[2]->y;
  const double w = y2 * (x1 - x0) + y1 * (x0 - x2) + y0 * (x2 - x1);
  if (std::fabs(w) < kFlatTolerance) return true;
  const double s0 = x0 * x0 + y0 * y0;
  const double s1 = x1 * x1 + y1 * y1;
  const double s2 = x2 * x2 + y2 * y2;
  centreX = (s0 * (y1 - y2) + s1 * (y2 - y0) + s2 * (y0 - y1)) / (2.0 * w);
  centreY = (s0 * (x2 - x1) + s1 * (x0 - x2) + s2 * (x1 - x0)) / (2.0 * w);
  return false;
}

TGrdEdge TGrdTri::GetEdge(int k, TGrdTriRef self) const {
  TGrdEdge e(node[k], node[(k + 1) % 3]);
  e.left = self;
  e.right = neighbour[k];
  return e;
}

void TGrdTri::SetNeighbour(TGrdTriRef n) {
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

void TGrdTri::DetachFromNeighbours() {
  for (TGrdTriRef& n : neighbour) {
    if (n.IsNull()) continue;
    for (TGrdTriRef& back : n->neighbour) {
      if (back.Get() == this) back = TGrdTriRef();
    }
  }
}

void TGrdTri::ForgetNeighbour(TGrdTriRef d) {
  for (TGrdTriRef& n : neighbour) {
    if (n == d) n = TGrdTriRef();
  }
}

TGrdPoint TGrdTri::Centroid() const {
  TGrdPoint c;
  c.x = (node[0]->x + node[1]->x + node[2]->x) / 3.0;
  c.y = (node[0]->y + node[1]->y + node[2]->y) / 3.0;
  return c;
}

double TGrdTri::DoubleArea() const {
  const TGrdNode& a = *node[0];
  const TGrdNode& b = *node[1];
  const TGrdNode& c = *node[2];
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool TGrdTri::HasNode(TGrdNodeRef n) const {
  return node[0] == n || node[1] == n || node[2] == n;
}
