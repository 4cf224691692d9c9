// A vertex of the grid: an outline point (merged with any point within 1e-12)
// or one of the four corners of the enclosing box, which have no input index
// and never reach the output.
#pragma once

#include <cstddef>

#include "impl/tgrdstore.h"

class TGrdNode {
 public:
  static constexpr int kNoIndex = -1;

  TGrdNode(double x, double y, int index) : x(x), y(y), index(index) {}

  double x;
  double y;
  // The position in the input points of the point that made the node.
  int index;
  // The node's position in the node list: set when the grid makes the node and
  // numbered again by boundary recovery for its node-to-cell index.
  int slot = 0;

  // Nodes come from the storage kept between runs.
  static void* operator new(std::size_t size) { return tgrd_store::Take(size); }
  static void operator delete(void* p, std::size_t size) noexcept { tgrd_store::Give(p, size); }
};
