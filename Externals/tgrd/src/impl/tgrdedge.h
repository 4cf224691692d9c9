// A directed edge between two nodes. Boundary edges (the outline) have no
// cells; a cavity front edge has no left cell (that cell is being removed) and
// as right the cell beyond the front, null at the border of the mesh.
#pragma once

#include "impl/tgrdref.h"

class TGrdEdge {
 public:
  TGrdEdge() = default;
  TGrdEdge(TGrdNodeRef node0, TGrdNodeRef node1) : node0(node0), node1(node1) {}

  TGrdNodeRef node0 = kNoRef;
  TGrdNodeRef node1 = kNoRef;
  TGrdTriRef left = kNoRef;
  TGrdTriRef right = kNoRef;
};
