// Boundary recovery, marking and removal of the outer cells.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "impl/tgrid.h"
#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

constexpr double kParallelTolerance = 1e-12;
constexpr double kSideTolerance = 1e-12;
constexpr double kSwapFlatTolerance = 1e-16;
// Room each node's index entries get beyond the cells at it when recovery starts.
constexpr int kIndexSlack = 8;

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

double TwiceArea(const TGrdNode& n0, const TGrdNode& n1, const TGrdNode& n2) {
  return (n1.x - n0.x) * (n2.y - n0.y) - (n1.y - n0.y) * (n2.x - n0.x);
}

void ReplaceFirstSlot(TGrdTri& cell, TGrdTriRef old, TGrdTriRef replacement) {
  for (TGrdTriRef& slot : cell.neighbour) {
    if (slot == old) {
      slot = replacement;
      return;
    }
  }
}

bool CrossesRay(const TGrdNode& a, const TGrdNode& b, double px, double py) {
  if (!((b.y <= py && py < a.y) || (a.y <= py && py < b.y))) return false;
  return a.x + (b.x - a.x) * (py - a.y) / (b.y - a.y) > px;
}

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

namespace {

// The segment a-b of SegmentCrossesEdge with its direction and length, which
// a walk along one outline edge tests against many cell edges.
struct SSegment {
  SSegment(const TGrdPoint& a, const TGrdPoint& b)
      : a(a), dx(b.x - a.x), dy(b.y - a.y), len(std::sqrt(dx * dx + dy * dy)) {}
  TGrdPoint a;
  double dx;
  double dy;
  double len;
};

bool Crosses(const SSegment& s, const TGrdPoint& e0, const TGrdPoint& e1) {
  if (s.len == 0.0) return false;
  const TGrdPoint& a = s.a;
  const double w0 = Cross(s.dx, s.dy, e0.x - a.x, e0.y - a.y) / s.len;
  const double w1 = Cross(s.dx, s.dy, e1.x - a.x, e1.y - a.y) / s.len;
  if (std::fabs(w1 - w0) < kParallelTolerance) return false;
  // Both ends of the edge on one side of the line: most edges a walk tests
  // end here, before the crossing point is worked out.
  if (!(w0 * w1 < kSideTolerance)) return false;
  const double t0 = (s.dx * (e0.x - a.x) + s.dy * (e0.y - a.y)) / s.len;
  const double t1 = (s.dx * (e1.x - a.x) + s.dy * (e1.y - a.y)) / s.len;
  const double t = t0 - w0 * (t1 - t0) / (w1 - w0);
  return t > 0.0 && t < s.len;
}

}  // namespace

bool SegmentCrossesEdge(const TGrdPoint& a, const TGrdPoint& b, const TGrdPoint& e0,
                        const TGrdPoint& e1) {
  return Crosses(SSegment(a, b), e0, e1);
}

TGrdTriRef TGrdGrid::NextCell(TGrdTriRef c, const TGrdEdge& s, TGrdTriRef from) const {
  const TGrdTri& t = cells[c];
  const SSegment segment(PositionOf(s.node0), PositionOf(s.node1));
  if (from == kNoRef) {
    int k = 0;
    while (k < 3 && t.node[k] != s.node0) ++k;
    if (k == 3) RaiseInter("NextCell - seg: node not found", kNextCellLine);
    const int side = (k + 1) % 3;
    const TGrdNodeRef e0 = t.node[side];
    const TGrdNodeRef e1 = t.node[(side + 1) % 3];
    if (e0 == s.node1 || e1 == s.node1) return kNoRef;
    if (Crosses(segment, PositionOf(e0), PositionOf(e1))) return t.neighbour[side];
    return kNoRef;
  }
  for (int k = 0; k < 3; ++k) {
    if (t.neighbour[k] == from) continue;
    if (Crosses(segment, PositionOf(t.node[k]), PositionOf(t.node[(k + 1) % 3]))) {
      return t.neighbour[k];
    }
  }
  return kNoRef;
}

bool TGrdGrid::SwapPossible(TGrdTriRef r1, TGrdTriRef r2) const {
  const TGrdTri& t1 = cells[r1];
  const TGrdTri& t2 = cells[r2];
  int i = 0, j = 0;
  if (!FindSharedEdge(t1, t2, i, j)) return false;
  // The areas the cells would have after the swap, (d, c, a) and (c, d, b),
  // taken from the nodes in that order: the same figures as swapping copies,
  // without copying two cells for every step of a walk.
  const TGrdNode& a = nodes[At(t1.node[i])];
  const TGrdNode& b = nodes[At(t1.node[(i + 1) % 3])];
  const TGrdNode& c = nodes[At(t1.node[(i + 2) % 3])];
  const TGrdNode& d = nodes[At(t2.node[(j + 2) % 3])];
  const double a1 = TwiceArea(d, c, a);
  const double a2 = TwiceArea(c, d, b);
  if (std::fabs(a1) < kSwapFlatTolerance || std::fabs(a2) < kSwapFlatTolerance) return false;
  if (a1 < 0.0) return false;
  return !(a2 < 0.0);
}

// Turns the diagonal of the quadrilateral of t1 = (a, b, c) and t2 = (b, a, d)
// into (c, d): t1 becomes (d, c, a) and t2 (c, d, b).
void TGrdGrid::SwapCells(TGrdTriRef r1, TGrdTriRef r2, bool update) {
  TGrdTri& t1 = cells[r1];
  TGrdTri& t2 = cells[r2];
  int i = 0, j = 0;
  if (!FindSharedEdge(t1, t2, i, j)) return;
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
    if (acrossAD != kNoRef) ReplaceFirstSlot(cells[acrossAD], r2, r1);
    if (acrossBC != kNoRef) ReplaceFirstSlot(cells[acrossBC], r1, r2);
  }
}

void TGrdGrid::BuildIndex(NodeIndex& index) const {
  const std::size_t count = nodes.size();
  index.start.assign(count + 1, 0);
  index.count.assign(count, 0);
  for (const TGrdTri& cell : cells) {
    for (const TGrdNodeRef n : cell.node) ++index.start[At(n) + 1];
  }
  for (std::size_t n = 0; n < count; ++n) index.start[n + 1] += index.start[n] + kIndexSlack;
  index.at.resize(At(index.start[count]));
  for (const TGrdTri& cell : cells) {
    const TGrdTriRef c = cells.SlotOf(cell);
    for (const TGrdNodeRef n : cell.node) index.at[At(index.start[At(n)] + index.count[At(n)]++)] = c;
  }
}

void TGrdGrid::WidenIndex(NodeIndex& index) {
  const std::size_t count = nodes.size();
  TGrdVector<int> start(count + 1, 0);
  for (std::size_t n = 0; n < count; ++n)
    start[n + 1] = start[n] + 2 * index.count[n] + kIndexSlack;
  TGrdVector<TGrdTriRef> at(At(start[count]));
  for (std::size_t n = 0; n < count; ++n) {
    std::memcpy(at.data() + start[n], index.at.data() + index.start[n],
                At(index.count[n]) * sizeof(TGrdTriRef));
  }
  index.start.swap(start);
  index.at.swap(at);
}

void TGrdGrid::AddToIndex(NodeIndex& index, TGrdNodeRef n, TGrdTriRef c) {
  if (index.start[At(n)] + index.count[At(n)] == index.start[At(n) + 1]) WidenIndex(index);
  index.at[At(index.start[At(n)] + index.count[At(n)]++)] = c;
}

void TGrdGrid::RemoveFromIndex(NodeIndex& index, TGrdTriRef c) {
  for (const TGrdNodeRef n : cells[c].node) {
    // A plain scan over the entries: every swap of a walk removes six, and the
    // corners' lists are long.
    TGrdTriRef* entries = index.at.data() + index.start[At(n)];
    const int size = index.count[At(n)];
    for (int i = 0; i < size; ++i) {
      if (entries[i] == c) {
        for (int j = i + 1; j < size; ++j) entries[j - 1] = entries[j];
        --index.count[At(n)];
        break;
      }
    }
  }
}

void TGrdGrid::RecoverBoundary() {
  NodeIndex index;
  BuildIndex(index);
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
  const TGrdTriRef* around = index.at.data() + index.start[At(s.node0)];
  const int aroundCount = index.count[At(s.node0)];
  for (int i = 0; i < aroundCount; ++i) {
    if (cells[around[i]].HasNode(s.node1)) return true;
  }

  TGrdTriRef cur = kNoRef;
  TGrdTriRef nxt = kNoRef;
  for (int i = 0; i < aroundCount; ++i) {
    nxt = NextCell(around[i], s, kNoRef);
    if (nxt != kNoRef) {
      cur = around[i];
      break;
    }
  }
  if (cur == kNoRef) {
    WriteRecoveryDumps(around, aroundCount);
    RaiseInter("Recovery problem !!!", kRecoveryLine);
  }

  passed.clear();
  TGrdTriRef prevCur = kNoRef;
  TGrdTriRef prevNxt = kNoRef;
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
      // The pair goes back corner by corner, cur before nxt at each k: under
      // the two nodes they share, that order decides which cell a later
      // edge's walk starts from, and with it the triangles that come out.
      for (int k = 0; k < 3; ++k) {
        AddToIndex(index, cells[cur].node[k], cur);
        AddToIndex(index, cells[nxt].node[k], nxt);
      }
      prevCur = cur;
      prevNxt = nxt;
      first = false;
      if (passed.empty()) {
        const TGrdTriRef r1 = NextCell(cur, s, kNoRef);
        const TGrdTriRef r2 = NextCell(nxt, s, kNoRef);
        if (r2 != kNoRef) {
          cur = nxt;
          nxt = r2;
        } else if (r1 != kNoRef) {
          nxt = r1;
        } else {
          return true;
        }
      } else {
        cur = passed.back();
        passed.pop_back();
        const TGrdTriRef from = passed.empty() ? kNoRef : passed.back();
        const TGrdTriRef r = NextCell(cur, s, from);
        if (r == kNoRef) return true;
        nxt = r;
      }
    } else {
      passed.push_back(cur);
      const TGrdTriRef r = NextCell(nxt, s, cur);
      cur = nxt;
      if (r == kNoRef) return false;
      nxt = r;
    }
  }
}

bool TGrdGrid::MarkOuterCellsByFlood() {
  const std::size_t count = nodes.size();
  if (count > kFloodNodes || boundary.empty() || corner0 == kNoRef) return false;
  // How often the outline runs along the edge between two nodes: an edge run
  // twice parts nothing. Each pair of nodes is kept under its lower node; a
  // node has a few of them at most. An entry goes negative once the fill met
  // its edge.
  std::size_t edges = 0;
  for (const Loop& loop : boundary) edges += loop.size();
  pairStart.assign(count + 1, 0);
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) ++pairStart[At(std::min(e.node0, e.node1)) + 1];
  }
  for (std::size_t n = 0; n < count; ++n) pairStart[n + 1] += pairStart[n];
  pairCount.assign(count, 0);
  pairs.resize(edges);
  int outlineEdges = 0;
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      const std::size_t lo = At(std::min(e.node0, e.node1));
      const TGrdNodeRef hi = std::max(e.node0, e.node1);
      SPair* begin = pairs.data() + pairStart[lo];
      SPair* end = begin + pairCount[lo];
      SPair* at = begin;
      while (at != end && at->other != hi) ++at;
      if (at == end) {
        *at = SPair{hi, 0};
        ++pairCount[lo];
        ++outlineEdges;
      }
      ++at->runs;
    }
  }
  if (outlineEdges == 0) return false;

  // From the cells at the box corners, which lie outside, across every side:
  // a side of the outline turns outside into inside and back. Every cell
  // enters the queue once at most.
  floodCells.resize(cells.size());
  TGrdTri** const queue = floodCells.data();
  std::size_t queued = 0;
  const int firstCorner = corner0;
  for (TGrdTri& cell : cells) {
    cell.crossings = -1;
    if (cell.node[0] >= firstCorner || cell.node[1] >= firstCorner ||
        cell.node[2] >= firstCorner) {
      cell.crossings = 0;
      queue[queued++] = &cell;
    }
  }
  const int* const startOf = pairStart.data();
  const int* const countOf = pairCount.data();
  SPair* const pairAt = pairs.data();
  TGrdTri* const cellAt = cells.Data();
  int metEdges = 0;
  for (std::size_t i = 0; i < queued; ++i) {
    TGrdTri& cell = *queue[i];
    for (int k = 0; k < 3; ++k) {
      const TGrdNodeRef a = cell.node[k];
      const TGrdNodeRef b = cell.node[k == 2 ? 0 : k + 1];
      const TGrdNodeRef lo = std::min(a, b);
      const TGrdNodeRef hi = std::max(a, b);
      int runs = 0;
      SPair* at = pairAt + startOf[lo];
      SPair* const end = at + countOf[lo];
      for (; at != end; ++at) {
        if (at->other != hi) continue;
        if (at->runs > 0) {
          at->runs = -at->runs;
          ++metEdges;
        }
        runs = at->runs;
        break;
      }
      const TGrdTriRef n = cell.neighbour[k];
      if (n == kNoRef) continue;
      TGrdTri& next = cellAt[n];
      const int parity = cell.crossings ^ (-runs & 1);
      if (next.crossings < 0) {
        next.crossings = parity;
        queue[queued++] = &next;
      } else if (next.crossings != parity) {
        return false;
      }
    }
  }
  if (queued != cells.size() || metEdges != outlineEdges) return false;
  for (TGrdTri& cell : cells) cell.outside = cell.crossings == 0;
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
  for (TGrdTri& cell : cells) {
    cell.crossings = 0;
    const TGrdPoint c = cell.Centroid(nodes.data());
    byHeight.push_back({c.y, c.x, &cell});
  }
  std::sort(byHeight.begin(), byHeight.end(),
            [](const Level& a, const Level& b) { return a.y < b.y; });
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      const TGrdNode& a = nodes[At(e.node0)];
      const TGrdNode& b = nodes[At(e.node1)];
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
  for (TGrdTri& cell : cells) cell.outside = cell.crossings % 2 == 0;
}

void TGrdGrid::CheckInnerCells() const {
  for (const TGrdTri& cell : cells) {
    if (cell.outside) continue;
    if (cell.HasNode(corner0) || cell.HasNode(corner1) || cell.HasNode(corner2) ||
        cell.HasNode(corner3)) {
      RaiseInter("Inner cell uses a box corner !!!", kCornerInsideLine);
    }
    // Rounding on outlines that mix huge and tiny coordinates can leave a cell
    // flat or turned over; the caller builds solid shapes from these.
    if (!(cell.DoubleArea(nodes.data()) > 0.0)) {
      RaiseInter("Inner cell is not counter-clockwise !!!", kInnerWindingLine);
    }
  }
}

void TGrdGrid::RemoveOuterCells() {
  for (TGrdTri& cell : cells) {
    if (!cell.outside) continue;
    const TGrdTriRef c = cells.SlotOf(cell);
    DetachFromNeighbours(c);
    cells.Remove(c);
  }
  // The corners are the last four nodes, made together by Triangulate.
  if (corner0 != kNoRef) nodes.erase(nodes.begin() + corner0, nodes.end());
  corner0 = corner1 = corner2 = corner3 = kNoRef;
}

bool TGrdGrid::IsOutside(const TGrdPoint& p) const {
  if (boundary.empty()) return true;
  int count = 0;
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      if (CrossesRay(nodes[At(e.node0)], nodes[At(e.node1)], p.x, p.y)) ++count;
    }
  }
  return count % 2 == 0;
}
