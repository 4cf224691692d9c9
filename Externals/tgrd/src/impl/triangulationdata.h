// The driver's record: closed point loops in, index triples out. The loops lie
// one after another in points, loopSizes giving the number of points of each;
// every triple holds indices into points. TriangulateLoops appends the
// triangles of the region the loops enclose (even-odd rule), or nothing when
// the run fails. Single-threaded, like the rest of the triangulator.
#pragma once

#include <array>
#include <vector>

#include "impl/tgrdpoint.h"

struct CTriangulationData {
  std::vector<TGrdPoint> points;
  std::vector<int> loopSizes;
  std::vector<std::array<int, 3>> triangles;
};

void TriangulateLoops(CTriangulationData& data);
