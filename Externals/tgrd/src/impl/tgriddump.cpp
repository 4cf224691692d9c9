// Diagnostic plot files (Tecplot ASCII point format) and consistency checks.

#include "impl/dumpfolder.h"
#include "impl/tgrid.h"
#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

// The zone is declared as quadrilaterals, so a caller must give four node numbers per cell and
// repeat a triangle's last one. The counts must match the node and cell lines written after the
// header.
void WriteTrianglesZoneHeader(std::FILE* out, long nodeCount, long cellCount) {
  std::fprintf(out, "ZONE T=\"TRIANGLES\", ");
  std::fprintf(out, "N=%2ld, ", nodeCount);
  std::fprintf(out, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", cellCount);
}

// Looks in one direction only; a mutual link takes a second call with the two cells exchanged.
bool RefersTo(const TGrdTri& cell, TGrdTriRef other) {
  for (const TGrdTriRef slot : cell.neighbour) {
    if (slot == other) return true;
  }
  return false;
}

}  // namespace

void TGrdGrid::WriteTecplot(std::FILE* out) const {
  std::fprintf(out, "TITLE = \"surface\"\n");
  std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
  WriteTrianglesZoneHeader(out, static_cast<long>(nodes.size()), static_cast<long>(cells.size()));
  // Nodes are numbered from 1 in list order, which is their slot order.
  for (const TGrdNode& n : nodes) std::fprintf(out, "%20.10lg %20.10lg\n", n.x, n.y);
  for (const TGrdTri& cell : cells) {
    // Slots count from 0 and the file's node numbers from 1, so a cell of nodes 0, 4 and 7 is
    // written as 1 5 8 8.
    const long n0 = cell.node[0] + 1L;
    const long n1 = cell.node[1] + 1L;
    const long n2 = cell.node[2] + 1L;
    std::fprintf(out, "%9ld %9ld %9ld %9ld\n", n0, n1, n2, n2);
  }
}

// The front has to be ordered into a chain already: only the first edge gives its start node, and
// each edge then adds its end node. A closed front of 3 edges gives 4 points, the last repeating
// the first. Each file is written on its own, so one that cannot be opened does not stop the
// other.
void TGrdGrid::WriteCavityDumps(const Front& front) const {
  if (std::FILE* out = OpenDumpFile("cavity.plt")) {
    WriteTecplot(out);
    std::fclose(out);
  }
  if (std::FILE* out = OpenDumpFile("cavity_front.plt")) {
    std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(out, "ZONE I=%d F=POINT\n", static_cast<int>(front.size()) + 1);
    if (!front.empty()) {
      const TGrdNode& start = nodes[static_cast<std::size_t>(front.front().node0)];
      std::fprintf(out, "%lg %lg\n", start.x, start.y);
      for (const TGrdEdge& e : front) {
        const TGrdNode& n = nodes[static_cast<std::size_t>(e.node1)];
        std::fprintf(out, "%lg %lg\n", n.x, n.y);
      }
    }
    std::fclose(out);
  }
}

void TGrdGrid::WriteRecoveryDumps(const TGrdTriRef* cellsAroundStart, int count) const {
  if (std::FILE* out = OpenDumpFile("lstcell.plt")) {
    // Each cell gets a zone of its own with its own three points, so its node numbers are 1 to 3
    // whatever its slots in the mesh.
    for (int i = 0; i < count; ++i) {
      const TGrdTri& c = cells[cellsAroundStart[i]];
      const TGrdPoint p0 = PositionOf(c.node[0]);
      const TGrdPoint p1 = PositionOf(c.node[1]);
      const TGrdPoint p2 = PositionOf(c.node[2]);
      std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
      WriteTrianglesZoneHeader(out, 3, 1);
      std::fprintf(out, "%lg %lg\n%lg %lg\n%lg %lg\n", p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
      std::fprintf(out, "1 2 3 3\n");
    }
    std::fclose(out);
  }
  if (std::FILE* out = OpenDumpFile("recovery.plt")) {
    WriteTecplot(out);
    std::fclose(out);
  }
}

// Tests only that neighbour links are mutual, not that the two cells share an edge. A side without
// a neighbour is allowed, and the first one-way link raises.
void TGrdGrid::CheckCells() const {
  for (const TGrdTri& cell : cells) {
    const TGrdTriRef self = cells.SlotOf(cell);
    for (const TGrdTriRef n : cell.neighbour) {
      if (n == kNoRef) continue;
      bool back = false;
      for (const TGrdTriRef slot : cells[n].neighbour) {
        if (slot == self) back = true;
      }
      if (!back) RaiseInter("Cells pointers are not consistent !", kCellsInconsistentLine);
    }
  }
}

// The result is never false: a pair that is not linked both ways raises instead.
bool TGrdGrid::CheckNeighbourPair(TGrdTriRef x, TGrdTriRef y) const {
  // A null side has no cell, so it cannot name the other as its neighbour.
  if (x == kNoRef || y == kNoRef || !RefersTo(cells[x], y) || !RefersTo(cells[y], x)) {
    RaiseInter("Not neighbours found", kNotNeighboursLine);
  }
  return true;
}
