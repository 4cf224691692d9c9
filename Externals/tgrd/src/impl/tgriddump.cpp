// Diagnostic plot files (Tecplot ASCII point format) and consistency checks.

#include <map>

#include "impl/dumpfolder.h"
#include "impl/tgrid.h"
#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

void WriteTrianglesZoneHeader(std::FILE* out, long nodeCount, long cellCount) {
  std::fprintf(out, "ZONE T=\"TRIANGLES\", ");
  std::fprintf(out, "N=%2ld, ", nodeCount);
  std::fprintf(out, "E=%2ld, F=FEPOINT, ET=QUADRILATERAL C=BLACK\n ", cellCount);
}

bool RefersTo(const TGrdTri& cell, TGrdTriRef other) {
  for (const TGrdTriRef& slot : cell.neighbour) {
    if (slot == other) return true;
  }
  return false;
}

}  // namespace

void TGrdGrid::WriteTecplot(std::FILE* out) const {
  std::fprintf(out, "TITLE = \"surface\"\n");
  std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
  WriteTrianglesZoneHeader(out, static_cast<long>(nodes.size()), static_cast<long>(cells.size()));
  std::map<const TGrdNode*, long> numberOf;
  long number = 0;
  for (const TGrdNode* n : nodes) {
    numberOf[n] = ++number;
    std::fprintf(out, "%20.10lg %20.10lg\n", n->x, n->y);
  }
  for (const TGrdTri* cell : cells) {
    const long n0 = numberOf[cell->node[0].Get()];
    const long n1 = numberOf[cell->node[1].Get()];
    const long n2 = numberOf[cell->node[2].Get()];
    std::fprintf(out, "%9ld %9ld %9ld %9ld\n", n0, n1, n2, n2);
  }
}

void TGrdGrid::WriteCavityDumps(const Front& front) const {
  if (std::FILE* out = OpenDumpFile("cavity.plt")) {
    WriteTecplot(out);
    std::fclose(out);
  }
  if (std::FILE* out = OpenDumpFile("cavity_front.plt")) {
    std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
    std::fprintf(out, "ZONE I=%d F=POINT\n", static_cast<int>(front.size()) + 1);
    if (!front.empty()) {
      std::fprintf(out, "%lg %lg\n", front.front().node0->x, front.front().node0->y);
      for (const TGrdEdge& e : front) std::fprintf(out, "%lg %lg\n", e.node1->x, e.node1->y);
    }
    std::fclose(out);
  }
}

void TGrdGrid::WriteRecoveryDumps(const TGrdVector<TGrdTriRef>& cellsAroundStart) const {
  if (std::FILE* out = OpenDumpFile("lstcell.plt")) {
    for (const TGrdTriRef& c : cellsAroundStart) {
      std::fprintf(out, "VARIABLES = \"X\", \"Y\"\n");
      WriteTrianglesZoneHeader(out, 3, 1);
      std::fprintf(out, "%lg %lg\n%lg %lg\n%lg %lg\n", c->node[0]->x, c->node[0]->y, c->node[1]->x,
                   c->node[1]->y, c->node[2]->x, c->node[2]->y);
      std::fprintf(out, "1 2 3 3\n");
    }
    std::fclose(out);
  }
  if (std::FILE* out = OpenDumpFile("recovery.plt")) {
    WriteTecplot(out);
    std::fclose(out);
  }
}

void TGrdGrid::CheckCells() const {
  for (auto it = cells.begin(); it != cells.end(); ++it) {
    const TGrdTri& cell = **it;
    for (const TGrdTriRef& n : cell.neighbour) {
      if (n.IsNull()) continue;
      bool back = false;
      for (const TGrdTriRef& slot : n->neighbour) {
        if (slot.Get() == &cell) back = true;
      }
      if (!back) RaiseInter("Cells pointers are not consistent !", kCellsInconsistentLine);
    }
  }
}

bool TGrdGrid::CheckNeighbourPair(TGrdTriRef x, TGrdTriRef y) const {
  // A null side has no cell, so it cannot name the other as its neighbour.
  if (x.IsNull() || y.IsNull() || !RefersTo(*x, y) || !RefersTo(*y, x)) {
    RaiseInter("Not neighbours found", kNotNeighboursLine);
  }
  return true;
}
