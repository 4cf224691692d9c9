// A vertex of the grid: an outline point (merged with any point within 1e-12)
// or one of the four corners of the enclosing box, which have no input index
// and never reach the output. Nodes live in the grid's node array; their slot
// there is the link that cells and edges hold.
#pragma once

class TGrdNode {
 public:
  static constexpr int kNoIndex = -1;

  TGrdNode(double x, double y, int index) : x(x), y(y), index(index) {}

  double x;
  double y;
  // The position in the input points of the point that made the node.
  int index;
};
