// Boundary recovery, marking and removal of the outer cells.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "impl/tgrid.h"
#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

constexpr double kParallelTolerance = 1e-12;
constexpr double kSideTolerance = 1e-12;
constexpr double kSwapFlatTolerance = 1e-16;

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

TGrdGrid::SSegment::SSegment(const TGrdPoint& a, const TGrdPoint& b)
    : a(a), dx(b.x - a.x), dy(b.y - a.y), len(std::sqrt(dx * dx + dy * dy)) {}

namespace {

using SSegment = TGrdGrid::SSegment;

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
  return NextCellAlong(c, s, SSegment(PositionOf(s.node0), PositionOf(s.node1)), from);
}

TGrdTriRef TGrdGrid::NextCellAlong(TGrdTriRef c, const TGrdEdge& s, const SSegment& segment,
                                   TGrdTriRef from) const {
  const TGrdTri& t = cells[c];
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

// An entry of the index is a corner of a cell: 3 * slot + k for node k.
void TGrdGrid::BuildIndex(NodeIndex& index) const {
  index.first.assign(nodes.size(), kNoRef);
  index.last.assign(nodes.size(), kNoRef);
  index.next.resize(3 * static_cast<std::size_t>(cells.Slots()));
  index.prev.resize(3 * static_cast<std::size_t>(cells.Slots()));
  for (const TGrdTri& cell : cells) {
    const int c = cells.SlotOf(cell);
    for (int k = 0; k < 3; ++k) AddToIndex(index, cell.node[k], 3 * c + k);
  }
}

void TGrdGrid::AddToIndex(NodeIndex& index, TGrdNodeRef n, int entry) {
  const int last = index.last[At(n)];
  index.prev[At(entry)] = last;
  index.next[At(entry)] = kNoRef;
  if (last == kNoRef) {
    index.first[At(n)] = entry;
  } else {
    index.next[At(last)] = entry;
  }
  index.last[At(n)] = entry;
}

void TGrdGrid::RemoveFromIndex(NodeIndex& index, TGrdTriRef c) {
  // A cell is entered once under each of its nodes, by corner.
  for (int k = 0; k < 3; ++k) {
    const std::size_t n = At(cells[c].node[k]);
    const int entry = 3 * c + k;
    const int prev = index.prev[At(entry)];
    const int next = index.next[At(entry)];
    if (prev == kNoRef) {
      index.first[n] = next;
    } else {
      index.next[At(prev)] = next;
    }
    if (next == kNoRef) {
      index.last[n] = prev;
    } else {
      index.prev[At(next)] = prev;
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
  const int firstAround = index.first[At(s.node0)];
  for (int e = firstAround; e != kNoRef; e = index.next[At(e)]) {
    if (cells[e / 3].HasNode(s.node1)) return true;
  }

  // The walk tests the one segment against every cell edge it passes.
  const SSegment segment(PositionOf(s.node0), PositionOf(s.node1));
  TGrdTriRef cur = kNoRef;
  TGrdTriRef nxt = kNoRef;
  for (int e = firstAround; e != kNoRef; e = index.next[At(e)]) {
    nxt = NextCellAlong(e / 3, s, segment, kNoRef);
    if (nxt != kNoRef) {
      cur = e / 3;
      break;
    }
  }
  if (cur == kNoRef) {
    passed.clear();
    for (int e = firstAround; e != kNoRef; e = index.next[At(e)]) passed.push_back(e / 3);
    WriteRecoveryDumps(passed.data(), static_cast<int>(passed.size()));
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
      // The index is no part of what SwapPossible reads, so taking the pair
      // out of it leaves the swap as possible as it was just found to be.
      RemoveFromIndex(index, cur);
      RemoveFromIndex(index, nxt);
      SwapCells(cur, nxt, true);
      // The pair goes back corner by corner, cur before nxt at each k: under
      // the two nodes they share, that order decides which cell a later
      // edge's walk starts from, and with it the triangles that come out.
      for (int k = 0; k < 3; ++k) {
        AddToIndex(index, cells[cur].node[k], 3 * cur + k);
        AddToIndex(index, cells[nxt].node[k], 3 * nxt + k);
      }
      prevCur = cur;
      prevNxt = nxt;
      first = false;
      if (passed.empty()) {
        const TGrdTriRef r1 = NextCellAlong(cur, s, segment, kNoRef);
        const TGrdTriRef r2 = NextCellAlong(nxt, s, segment, kNoRef);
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
        const TGrdTriRef r = NextCellAlong(cur, s, segment, from);
        if (r == kNoRef) return true;
        nxt = r;
      }
    } else {
      passed.push_back(cur);
      const TGrdTriRef r = NextCellAlong(nxt, s, segment, cur);
      cur = nxt;
      if (r == kNoRef) return false;
      nxt = r;
    }
  }
}

namespace {

// The fill from the box corners: every cell at a corner lies outside; across
// each side the parity turns when `outlineParity`(a, b) says the outline runs
// an odd number of times between nodes a and b (a < b). False when the fill
// meets a cell from two sides with different parities or does not reach every
// cell; then the crossings are left half made. Every cell enters the queue
// once at most; the queue needs room for the live cells and one more, which
// takes the writes of cells met again.
template <class OutlineParity>
bool FillFromCorners(TGrdCells& cells, TGrdNodeRef firstCorner, TGrdTri** queue,
                     OutlineParity outlineParity) {
  std::size_t queued = 0;
  for (TGrdTri& cell : cells) {
    cell.crossings = -1;
    if (cell.node[0] >= firstCorner || cell.node[1] >= firstCorner || cell.node[2] >= firstCorner) {
      cell.crossings = 0;
      queue[queued++] = &cell;
    }
  }
  TGrdTri* const cellAt = cells.Data();
  bool clash = false;
  for (std::size_t i = 0; i < queued; ++i) {
    TGrdTri& cell = *queue[i];
    for (int k = 0; k < 3; ++k) {
      const TGrdNodeRef a = cell.node[k];
      const TGrdNodeRef b = cell.node[k == 2 ? 0 : k + 1];
      const int turn = outlineParity(std::min(a, b), std::max(a, b));
      const TGrdTriRef n = cell.neighbour[k];
      if (n == kNoRef) continue;
      // Without branches on what the fill finds, which no predictor guesses:
      // a cell met for the first time takes the parity and joins the queue.
      TGrdTri& next = cellAt[n];
      const int parity = cell.crossings ^ turn;
      const int had = next.crossings;
      // All ones for a cell met for the first time, else zero.
      const int fresh = -static_cast<int>(had < 0);
      next.crossings = (parity & fresh) | (had & ~fresh);
      queue[queued] = &next;
      queued += static_cast<std::size_t>(fresh & 1);
      clash |= (fresh == 0) & (had != parity);
    }
  }
  return !clash && queued == cells.size();
}

}  // namespace

bool TGrdGrid::MarkOuterCellsByFlood() {
  const std::size_t count = nodes.size();
  if (count > kFloodNodes || boundary.empty() || corner0 == kNoRef) return false;
  // How often the outline runs along the edge between two nodes: an edge run
  // twice parts nothing. Each pair of nodes is kept under its lower node, in
  // one of two places; the place after the last node's is never filled and
  // answers for every side that is no outline edge. Whether the fill met each
  // pair is kept beside it.
  const std::size_t places = 2 * count + 1;
  pairOther.assign(places, kNoRef);
  pairRuns.assign(places, 0);
  pairMet.assign(places, 0);
  int outlineEdges = 0;
  bool crowded = false;
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      const TGrdNodeRef hi = std::max(e.node0, e.node1);
      std::size_t place = 2 * At(std::min(e.node0, e.node1));
      if (pairOther[place] != hi && pairOther[place] != kNoRef) ++place;
      if (pairOther[place] != hi && pairOther[place] != kNoRef) {
        crowded = true;
        continue;
      }
      if (pairOther[place] == kNoRef) {
        pairOther[place] = hi;
        ++outlineEdges;
      }
      ++pairRuns[place];
    }
  }
  if (outlineEdges == 0) return false;
  floodCells.resize(cells.size() + 1);

  bool filled;
  int metEdges = 0;
  if (!crowded) {
    const TGrdNodeRef* const other = pairOther.data();
    const int* const runs = pairRuns.data();
    char* const met = pairMet.data();
    const std::size_t none = places - 1;
    filled =
        FillFromCorners(cells, corner0, floodCells.data(), [=](TGrdNodeRef lo, TGrdNodeRef hi) {
          const std::size_t first = 2 * At(lo);
          const std::size_t place = other[first] == hi       ? first
                                    : other[first + 1] == hi ? first + 1
                                                             : none;
          met[place] = 1;
          return runs[place] & 1;
        });
    for (std::size_t place = 0; place < none; ++place) metEdges += met[place];
  } else {
    // A node the outline passes through again and again: all pairs in a list.
    pairs.clear();
    for (const Loop& loop : boundary) {
      for (const TGrdEdge& e : loop) {
        const TGrdNodeRef lo = std::min(e.node0, e.node1);
        const TGrdNodeRef hi = std::max(e.node0, e.node1);
        auto at = std::find_if(pairs.begin(), pairs.end(),
                               [&](const SPair& pair) { return pair.lo == lo && pair.hi == hi; });
        if (at == pairs.end()) {
          pairs.push_back(SPair{lo, hi, 1, false});
        } else {
          ++at->runs;
        }
      }
    }
    outlineEdges = static_cast<int>(pairs.size());
    SPair* const begin = pairs.data();
    SPair* const end = begin + pairs.size();
    filled =
        FillFromCorners(cells, corner0, floodCells.data(), [=](TGrdNodeRef lo, TGrdNodeRef hi) {
          for (SPair* at = begin; at != end; ++at) {
            if (at->lo != lo || at->hi != hi) continue;
            at->met = true;
            return at->runs & 1;
          }
          return 0;
        });
    for (const SPair& pair : pairs) metEdges += pair.met ? 1 : 0;
  }
  if (!filled || metEdges != outlineEdges) return false;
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
  // The corners are the last four nodes, when there are any.
  const TGrdNodeRef firstCorner =
      corner0 == kNoRef ? static_cast<TGrdNodeRef>(nodes.size()) : corner0;
  for (const TGrdTri& cell : cells) {
    if (cell.outside) continue;
    if (cell.node[0] >= firstCorner || cell.node[1] >= firstCorner || cell.node[2] >= firstCorner) {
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
  // One pass: an outside cell leaves the list, and a cell that stays forgets
  // every neighbour that is gone or goes in this pass (a live cell marked
  // outside), the same as detaching each removed cell from its neighbours.
  const TGrdTri* const cellAt = cells.Data();
  for (TGrdTri& cell : cells) {
    if (cell.outside) {
      cells.Remove(cells.SlotOf(cell));
      continue;
    }
    for (TGrdTriRef& n : cell.neighbour) {
      if (n != kNoRef && (cellAt[n].removed || cellAt[n].outside)) n = kNoRef;
    }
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
