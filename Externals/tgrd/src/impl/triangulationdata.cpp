/*
 * Feeds the record's loops to a fresh grid and, unless the run failed, appends each cell's corners
 * as indices into the record's points.
 */
#include "impl/triangulationdata.h"

#include "impl/tgrid.h"

void TriangulateLoops(CTriangulationData& data) {
  TGrdGrid grid;
  grid.ReadLoops(data.points, data.loopSizes);
  grid.Generate();
  if (grid.Failed()) return;
  data.triangles.reserve(data.triangles.size() + grid.cells.size());
  const TGrdNode* nodes = grid.nodes.data();
  for (const TGrdTri& cell : grid.cells) {
    data.triangles.push_back(
        {nodes[cell.node[0]].index, nodes[cell.node[1]].index, nodes[cell.node[2]].index});
  }
}
