#include "impl/tgrdtri.h"

TGrdTri::TGrdTri() = default;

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
