// Boundary recovery, marking and removal of the outer cells.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

#include "impl/tgrid.h"
#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

constexpr double kParallelTolerance = 1e-12;
constexpr double kSideTolerance = 1e-12;
constexpr double kSwapFlatTolerance = 1e-16;

TGrdPoint PositionOf(const TGrdNodeRef& n) {
  return TGrdPoint{n->x, n->y};
}

double Cross(double ax, double ay, double bx, double by) {
  return ax * by - ay * bx;
}

// The shared edge (a, b) of two cells in t1's orientation: t1.node[i] = a,
// t1.node[i + 1] = b, t2.node[j] = b, t2.node[j + 1] = a.
bool FindSharedEdge(const TGrdTri& t1, const TGrdTri& t2, int& i, int& j) {
  for (i = 0; i < 3; ++i) {
    for (j = 0; j < 3; ++j) {
      if (t1.node[i] == t2.node[(j + 1) % 3] && t1.node[(i + 1) % 3] == t2.node[j]) return true;
    }
  }
  return false;
}

double DoubleArea(const TGrdNode& n0, const TGrdNode& n1, const TGrdNode& n2) {
  return (n1.x - n0.x) * (n2.y - n0.y) - (n1.y - n0.y) * (n2.x - n0.x);
}

void ReplaceFirstSlot(TGrdTri& cell, const TGrdTri* old, TGrdTriRef replacement) {
  for (TGrdTriRef& slot : cell.neighbour) {
    if (slot.Get() == old) {
      slot = replacement;
      return;
    }
  }
}

// Turns the diagonal of the quadrilateral of t1 = (a, b, c) and t2 = (b, a, d)
// into (c, d): t1 becomes (d, c, a) and t2 (c, d, b). r1 and r2 are the
// references of the two cells (for copies, of the cells they copy).
bool SwapCore(TGrdTri& t1, TGrdTri& t2, TGrdTriRef r1, TGrdTriRef r2, bool update) {
  int i = 0, j = 0;
  if (!FindSharedEdge(t1, t2, i, j)) return false;
  const TGrdNodeRef a = t1.node[i];
  const TGrdNodeRef b = t1.node[(i + 1) % 3];
  const TGrdNodeRef c = t1.node[(i + 2) % 3];
  const TGrdNodeRef d = t2.node[(j + 2) % 3];
  const TGrdTriRef acrossCA = t1.neighbour[(i + 2) % 3];
  const TGrdTriRef acrossBC = t1.neighbour[(i + 1) % 3];
  const TGrdTriRef acrossAD = t2.neighbour[(j + 1) % 3];
  const TGrdTriRef acrossDB = t2.neighbour[(j + 2) % 3];

  t1.node[0] = d;
  t1.node[1] = c;
  t1.node[2] = a;
  t1.neighbour[0] = r2;
  t1.neighbour[1] = acrossCA;
  t1.neighbour[2] = acrossAD;
  t2.node[0] = c;
  t2.node[1] = d;
  t2.node[2] = b;
  t2.neighbour[0] = r1;
  t2.neighbour[1] = acrossDB;
  t2.neighbour[2] = acrossBC;

  if (update) {
    if (!acrossAD.IsNull()) ReplaceFirstSlot(*acrossAD, r2.Get(), r1);
    if (!acrossBC.IsNull()) ReplaceFirstSlot(*acrossBC, r1.Get(), r2);
  }
  return true;
}

void AddToIndex(TGrdGrid::NodeIndex& index, TGrdTriRef cell) {
  for (const TGrdNodeRef& n : cell->node) index[n->slot].push_back(cell);
}

// A swapped pair goes back corner by corner, t1 before t2 at each k: under the
// two nodes they share, that order decides which cell a later edge's walk
// starts from, and with it the triangles that come out.
void AddSwappedPairToIndex(TGrdGrid::NodeIndex& index, TGrdTriRef t1, TGrdTriRef t2) {
  for (int k = 0; k < 3; ++k) {
    index[t1->node[k]->slot].push_back(t1);
    index[t2->node[k]->slot].push_back(t2);
  }
}

void RemoveFromIndex(TGrdGrid::NodeIndex& index, TGrdTriRef cell) {
  const TGrdTri* target = cell.Get();
  for (const TGrdNodeRef& n : cell->node) {
    TGrdVector<TGrdTriRef>& list = index[n->slot];
    // A plain scan over the entries: every swap of a walk removes six, and the
    // corners' lists are long.
    const size_t size = list.size();
    TGrdTriRef* entries = list.data();
    for (size_t i = 0; i < size; ++i) {
      if (entries[i].Get() == target) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
}

bool CrossesRay(const TGrdNode& a, const TGrdNode& b, double px, double py) {
  if (!((b.y <= py && py < a.y) || (a.y <= py && py < b.y))) return false;
  return a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y) > px;
}

}  // namespace

bool SegmentCrossesEdge(const TGrdPoint& a, const TGrdPoint& b, const TGrdPoint& e0,
                        const TGrdPoint& e1) {
  const double dx = b.x - a.x;
  const double dy = b.y - a.y;
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len == 0.0) return false;
  const double w0 = Cross(dx, dy, e0.x - a.x, e0.y - a.y) / len;
  const double w1 = Cross(dx, dy, e1.x - a.x, e1.y - a.y) / len;
  if (std::fabs(w1 - w0) < kParallelTolerance) return false;
  const double t0 = (dx * (e0.x - a.x) + dy * (e0.y - a.y)) / len;
  const double t1 = (dx * (e1.x - a.x) + dy * (e1.y - a.y)) / len;
  const double t = t0 - w0 * (t1 - t0) / (w1 - w0);
  return t > 0.0 && t < len && w0 * w1 < kSideTolerance;
}

TGrdTriRef NextCell(const TGrdTri& t, const TGrdEdge& s, TGrdTriRef from) {
  const TGrdPoint a = PositionOf(s.node0);
  const TGrdPoint b = PositionOf(s.node1);
  if (from.IsNull()) {
    int k = 0;
    while (k < 3 && t.node[k] != s.node0) ++k;
    if (k == 3) RaiseInter("NextCell - seg: node not found", kNextCellLine);
    const int side = (k + 1) % 3;
    const TGrdNodeRef& e0 = t.node[side];
    const TGrdNodeRef& e1 = t.node[(side + 1) % 3];
    if (e0 == s.node1 || e1 == s.node1) return TGrdTriRef();
    if (SegmentCrossesEdge(a, b, PositionOf(e0), PositionOf(e1))) return t.neighbour[side];
    return TGrdTriRef();
  }
  for (int k = 0; k < 3; ++k) {
    if (t.neighbour[k] == from) continue;
    if (SegmentCrossesEdge(a, b, PositionOf(t.node[k]), PositionOf(t.node[(k + 1) % 3]))) {
      return t.neighbour[k];
    }
  }
  return TGrdTriRef();
}

bool TGrdGrid::SwapPossible(TGrdTriRef t1, TGrdTriRef t2) const {
  int i = 0, j = 0;
  if (!FindSharedEdge(*t1, *t2, i, j)) return false;
  // The areas the cells would have after the swap, (d, c, a) and (c, d, b),
  // taken from the nodes in that order: the same figures as swapping copies,
  // without copying two cells for every step of a walk.
  const TGrdNode& a = *t1->node[i];
  const TGrdNode& b = *t1->node[(i + 1) % 3];
  const TGrdNode& c = *t1->node[(i + 2) % 3];
  const TGrdNode& d = *t2->node[(j + 2) % 3];
  const double a1 = DoubleArea(d, c, a);
  const double a2 = DoubleArea(c, d, b);
  if (std::fabs(a1) < kSwapFlatTolerance || std::fabs(a2) < kSwapFlatTolerance) return false;
  if (a1 < 0.0) return false;
  return !(a2 < 0.0);
}

void TGrdGrid::SwapCells(TGrdTriRef t1, TGrdTriRef t2, bool update) {
  SwapCore(*t1, *t2, t1, t2, update);
}

void TGrdGrid::RecoverBoundary() {
  int slot = 0;
  for (TGrdNode* node : nodes) node->slot = slot++;
  NodeIndex index(nodes.size());
  // Room for every cell at a node and a few swaps more: one allocation a node.
  TGrdVector<int> cellsAtNode(nodes.size(), 0);
  for (const TGrdTri* cell : cells) {
    for (const TGrdNodeRef& n : cell->node) ++cellsAtNode[n->slot];
  }
  for (size_t i = 0; i < index.size(); ++i) index[i].reserve(cellsAtNode[i] + 8);
  for (auto it = cells.begin(); it != cells.end(); ++it) AddToIndex(index, RefOf(it));
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& s : loop) {
      if (!RecoverEdge(s, index)) {
        failed = true;
        return;
      }
    }
  }
}

bool TGrdGrid::RecoverEdge(const TGrdEdge& s, NodeIndex& index) {
  // Read only before the walk: its swaps change the index under it.
  const TGrdVector<TGrdTriRef>& around = index[s.node0->slot];
  for (const TGrdTriRef& c : around) {
    if (c->HasNode(s.node1)) return true;
  }

  TGrdTriRef cur;
  TGrdTriRef nxt;
  for (const TGrdTriRef& c : around) {
    nxt = NextCell(*c, s, TGrdTriRef());
    if (!nxt.IsNull()) {
      cur = c;
      break;
    }
  }
  if (cur.IsNull()) {
    WriteRecoveryDumps(around);
    RaiseInter("Recovery problem !!!", kRecoveryLine);
  }

  // Cells passed and not yet swapped, the latest on top.
  TGrdVector<TGrdTriRef> passed;
  TGrdTriRef prevCur;
  TGrdTriRef prevNxt;
  bool first = true;
  // A self-crossing outline can make the walk swap in circles; the bound lies
  // far above what any simple outline of this size needs.
  const size_t maxSteps = 64 + 16 * cells.size();
  for (size_t step = 0;; ++step) {
    if (step >= maxSteps) RaiseInter("Recovery: too many swaps !!!", kTooManySwapsLine);
    const bool samePair = !first && cur == prevCur && nxt == prevNxt;
    if (!samePair && SwapPossible(cur, nxt)) {
      RemoveFromIndex(index, cur);
      RemoveFromIndex(index, nxt);
      if (!SwapPossible(cur, nxt))
        RaiseInter("Recovery: Swap not possible !!!", kSwapNotPossibleLine);
      SwapCells(cur, nxt, true);
      AddSwappedPairToIndex(index, cur, nxt);
      prevCur = cur;
      prevNxt = nxt;
      first = false;
      if (passed.empty()) {
        const TGrdTriRef r1 = NextCell(*cur, s, TGrdTriRef());
        const TGrdTriRef r2 = NextCell(*nxt, s, TGrdTriRef());
        if (!r2.IsNull()) {
          cur = nxt;
          nxt = r2;
        } else if (!r1.IsNull()) {
          nxt = r1;
        } else {
          return true;
        }
      } else {
        cur = passed.back();
        passed.pop_back();
        const TGrdTriRef from = passed.empty() ? TGrdTriRef() : passed.back();
        const TGrdTriRef r = NextCell(*cur, s, from);
        if (r.IsNull()) return true;
        nxt = r;
      }
    } else {
      passed.push_back(cur);
      const TGrdTriRef r = NextCell(*nxt, s, cur);
      cur = nxt;
      if (r.IsNull()) return false;
      nxt = r;
    }
  }
}

namespace {
// How often the outline runs along the edge between two nodes, by their
// slots; all zero between runs.
thread_local std::vector<int> t_runsBetween;
}  // namespace

bool TGrdGrid::MarkOuterCellsByFlood() {
  // How often the outline runs along the edge between two nodes, by their
  // slots, in a table for the node counts the game makes: an edge run twice
  // parts nothing. The table's entry goes negative once the fill met the edge.
  const std::size_t count = nodes.size();
  if (count > kFloodNodes || boundary.empty() || corner0.IsNull()) return false;
  // The table stays zero between runs; only the outline's entries are set.
  std::vector<int>& runsBetween = t_runsBetween;
  if (runsBetween.size() < kFloodNodes * kFloodNodes)
    runsBetween.assign(kFloodNodes * kFloodNodes, 0);
  struct Reset {
    std::vector<int>& table;
    const TGrdList<Loop>& loops;
    std::size_t count;
    ~Reset() {
      for (const Loop& loop : loops)
        for (const TGrdEdge& e : loop) {
          const std::size_t a = static_cast<std::size_t>(e.node0->slot);
          const std::size_t b = static_cast<std::size_t>(e.node1->slot);
          table[std::min(a, b) * count + std::max(a, b)] = 0;
        }
    }
  } reset{runsBetween, boundary, count};
  int outlineEdges = 0;
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      const std::size_t a = static_cast<std::size_t>(e.node0->slot);
      const std::size_t b = static_cast<std::size_t>(e.node1->slot);
      if (runsBetween[std::min(a, b) * count + std::max(a, b)]++ == 0) ++outlineEdges;
    }
  }
  if (outlineEdges == 0) return false;

  // From the cells at the box corners, which lie outside, across every side:
  // a side of the outline turns outside into inside and back.
  TGrdVector<TGrdTri*>& reached = floodCells;
  reached.clear();
  const int firstCorner = corner0->slot;
  for (TGrdTri* cell : cells) {
    cell->crossings = -1;
    if (cell->node[0]->slot >= firstCorner || cell->node[1]->slot >= firstCorner ||
        cell->node[2]->slot >= firstCorner) {
      cell->crossings = 0;
      reached.push_back(cell);
    }
  }
  int metEdges = 0;
  for (std::size_t i = 0; i < reached.size(); ++i) {
    TGrdTri& cell = *reached[i];
    for (int k = 0; k < 3; ++k) {
      const std::size_t a = static_cast<std::size_t>(cell.node[k]->slot);
      const std::size_t b = static_cast<std::size_t>(cell.node[(k + 1) % 3]->slot);
      int& runs = runsBetween[std::min(a, b) * count + std::max(a, b)];
      if (runs > 0) {
        runs = -runs;
        ++metEdges;
      }
      if (cell.neighbour[k].IsNull()) continue;
      TGrdTri& next = *cell.neighbour[k];
      const int parity = cell.crossings ^ (-runs & 1);
      if (next.crossings < 0) {
        next.crossings = parity;
        reached.push_back(&next);
      } else if (next.crossings != parity) {
        return false;
      }
    }
  }
  if (reached.size() != cells.size() || metEdges != outlineEdges) return false;
  for (TGrdTri* cell : cells) cell->outside = cell->crossings == 0;
  return true;
}

void TGrdGrid::MarkOuterCells() {
  // When every edge of the outline is an edge of the mesh, the cells are
  // marked by a flood fill from the box; its parities are those of the
  // crossing counts. An outline that crosses itself leaves some edge out, and
  // then each cell counts the edges its ray crosses.
  if (MarkOuterCellsByFlood()) return;
  // The cells by centroid height, so that each edge tests only the cells level
  // with it. Cells of equal height keep no particular order: only counts result.
  struct Level {
    double y;
    double x;
    TGrdTri* cell;
  };
  TGrdVector<Level> byHeight;
  byHeight.reserve(cells.size());
  for (TGrdTri* cell : cells) {
    cell->crossings = 0;
    const TGrdPoint c = cell->Centroid();
    byHeight.push_back({c.y, c.x, cell});
  }
  std::sort(byHeight.begin(), byHeight.end(),
            [](const Level& a, const Level& b) { return a.y < b.y; });
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      const TGrdNode& a = *e.node0;
      const TGrdNode& b = *e.node1;
      const auto begin = std::lower_bound(byHeight.begin(), byHeight.end(), std::min(a.y, b.y),
                                          [](const Level& l, double y) { return l.y < y; });
      const auto end = std::upper_bound(begin, byHeight.end(), std::max(a.y, b.y),
                                        [](double y, const Level& l) { return y < l.y; });
      for (auto it = begin; it != end; ++it) {
        // The ray from the centroid towards +x crosses the edge.
        if (CrossesRay(a, b, it->x, it->y)) ++it->cell->crossings;
      }
    }
  }
  for (TGrdTri* cell : cells) cell->outside = cell->crossings % 2 == 0;
}

void TGrdGrid::CheckInnerCells() const {
  for (const TGrdTri* cell : cells) {
    if (cell->outside) continue;
    if (cell->HasNode(corner0) || cell->HasNode(corner1) || cell->HasNode(corner2) ||
        cell->HasNode(corner3)) {
      RaiseInter("Inner cell uses a box corner !!!", kCornerInsideLine);
    }
    // Rounding on outlines that mix huge and tiny coordinates can leave a cell
    // flat or turned over; the caller builds solid shapes from these.
    if (!(cell->DoubleArea() > 0.0)) {
      RaiseInter("Inner cell is not counter-clockwise !!!", kInnerWindingLine);
    }
  }
}

void TGrdGrid::RemoveOuterCells() {
  for (auto it = cells.begin(); it != cells.end();) {
    TGrdTri* cell = *it;
    const auto next = std::next(it);
    if (cell->outside) {
      cell->DetachFromNeighbours();
      DeleteCell(RefOf(it));
    }
    it = next;
  }
  for (TGrdNodeRef* corner : {&corner0, &corner1, &corner2, &corner3}) {
    if (corner->IsNull()) continue;
    TGrdNode* node = corner->Get();
    nodes.erase(corner->GetPosition());
    delete node;
    *corner = TGrdNodeRef();
  }
}

bool TGrdGrid::IsOutside(const TGrdPoint& p) const {
  if (boundary.empty()) return true;
  int count = 0;
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      if (CrossesRay(*e.node0, *e.node1, p.x, p.y)) ++count;
    }
  }
  return count % 2 == 0;
}
