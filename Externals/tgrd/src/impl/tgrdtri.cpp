/*
 * Unlinks a cell from a neighbour and derives its centroid and area from node positions looked up
 * by slot.
 */
#include "impl/tgrdtri.h"

void TGrdTri::ForgetNeighbour(TGrdTriRef d) {
  for (TGrdTriRef& n : neighbour) {
    if (n == d) n = kNoRef;
  }
}

TGrdPoint TGrdTri::Centroid(const TGrdNode* nodes) const {
  const TGrdNode& a = nodes[node[0]];
  const TGrdNode& b = nodes[node[1]];
  const TGrdNode& c = nodes[node[2]];
  TGrdPoint p;
  p.x = (a.x + b.x + c.x) / 3.0;
  p.y = (a.y + b.y + c.y) / 3.0;
  return p;
}

double TGrdTri::DoubleArea(const TGrdNode* nodes) const {
  const TGrdNode& a = nodes[node[0]];
  const TGrdNode& b = nodes[node[1]];
  const TGrdNode& c = nodes[node[2]];
  // Nodes (0,0), (2,0), (0,1) give 2 * 1 - 0 * 0 = 2.
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}
