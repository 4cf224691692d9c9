#include "impl/triangulationdata.h"

#include "impl/tgrid.h"

void TriangulateLoops(CTriangulationData& data) {
  TGrdGrid grid;
  grid.ReadLoops(data.points, data.loopSizes);
  grid.Generate();
  if (grid.Failed()) return;
  for (const TGrdTri* cell : grid.cells) {
    data.triangles.push_back({cell->node[0]->index, cell->node[1]->index, cell->node[2]->index});
  }
}
