#include "impl/tgrid.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory_resource>

#include "impl/tgriderrors.h"

using namespace tgrd_errors;

namespace {

constexpr double kMergeTolerance = 1e-12;
// How far inside a cell a node must lie, relative to the size of the numbers
// of a side test, for a walk from anywhere to end in that cell: ten orders
// above their rounding, which leaves room for cells with very sharp angles.
constexpr double kClearlyInside = 1e-6;

// Orders positions so that two within 1e-12 in both x and y find each other.
struct PositionLess {
  bool operator()(const TGrdPoint& a, const TGrdPoint& b) const {
    if (std::fabs(a.x - b.x) > kMergeTolerance) return a.x + kMergeTolerance < b.x;
    return std::fabs(a.y - b.y) > kMergeTolerance && a.y + kMergeTolerance < b.y;
  }
};

// Whether two positions lie closer than the merge tolerance (or, when
// `orEqual`, at most that far apart). The distance is never below the larger
// of |dx| and |dy|, so most pairs are answered without computing it.
bool Close(double ax, double ay, double bx, double by, bool orEqual) {
  const double dx = ax - bx;
  const double dy = ay - by;
  if (std::fabs(dx) > kMergeTolerance || std::fabs(dy) > kMergeTolerance) return false;
  const double d = std::hypot(dx, dy);
  return orEqual ? d <= kMergeTolerance : d < kMergeTolerance;
}

// Whether merging within the tolerance comes down to equal positions: every
// coordinate is the value of a float, and zero or at least 2^-14 in size. Two
// different such values lie at least 2^-37 (about 7e-12) apart, so no two
// positions are within the tolerance in x or in y unless equal there, and the
// order of PositionLess is the plain order of x, then y.
bool MergesOnlyEqualPositions(const std::vector<TGrdPoint>& points) {
  constexpr double kSmallest = 1.0 / 16384.0;
  for (const TGrdPoint& p : points) {
    for (const double v : {p.x, p.y}) {
      const double size = std::fabs(v);
      if (!(size <= static_cast<double>(FLT_MAX))) return false;
      if (v != 0.0 && size < kSmallest) return false;
      if (static_cast<double>(static_cast<float>(v)) != v) return false;
    }
  }
  return true;
}

// The first of `bits` bits of a position's hash; -0 and +0 hash alike, as
// they compare equal.
std::size_t PositionHash(const TGrdPoint& p, int bits) {
  const double x = p.x + 0.0;
  const double y = p.y + 0.0;
  std::uint64_t bx = 0;
  std::uint64_t by = 0;
  std::memcpy(&bx, &x, sizeof bx);
  std::memcpy(&by, &y, sizeof by);
  const std::uint64_t h = (bx * 0x9E3779B97F4A7C15ull ^ by) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::size_t>(h >> (64 - bits));
}

std::size_t At(int i) {
  return static_cast<std::size_t>(i);
}

}  // namespace

TGrdGrid::TGrdGrid() = default;

TGrdGrid::~TGrdGrid() = default;

TGrdGrid& TGrdGrid::operator=(const TGrdGrid&) {
  RaiseInter("Should not be used !!!", kNotUsedLine);
}

TGrdNodeRef TGrdGrid::AddNode(double x, double y, int index) {
  nodes.emplace_back(x, y, index);
  return static_cast<TGrdNodeRef>(nodes.size() - 1);
}

TGrdTriRef TGrdGrid::AddCell(TGrdNodeRef n0, TGrdNodeRef n1, TGrdNodeRef n2) {
  const TGrdTriRef c = cells.Add();
  if (c == kNoRef) RaiseMem("allocation error: 'ptri = MGNEW TGrdTri'", kAllocCellLine);
  TGrdTri& cell = cells[c];
  cell.node[0] = n0;
  cell.node[1] = n1;
  cell.node[2] = n2;
  return c;
}

void TGrdGrid::SetNeighbour(TGrdTriRef n, TGrdTriRef made) {
  TGrdTri& cell = cells[n];
  const TGrdTri& other = cells[made];
  for (int k = 0; k < 3; ++k) {
    const TGrdNodeRef from = cell.node[k];
    const TGrdNodeRef to = cell.node[(k + 1) % 3];
    for (int j = 0; j < 3; ++j) {
      if (other.node[j] == to && other.node[(j + 1) % 3] == from) {
        cell.neighbour[k] = made;
        return;
      }
    }
  }
}

void TGrdGrid::ReadLoops(const std::vector<TGrdPoint>& points, const std::vector<int>& loopSizes) {
  // The map's entries live in a buffer on the stack, which holds an outline of
  // the largest size the game draws; bigger inputs go on in the heap.
  alignas(std::max_align_t) std::byte arenaBuffer[6144];
  std::pmr::monotonic_buffer_resource arena(arenaBuffer, sizeof arenaBuffer);
  std::pmr::map<TGrdPoint, TGrdNodeRef, PositionLess> byPosition(&arena);
  nodes.reserve(points.size() + 4);
  // Where merging comes down to equal positions (outlines of floats, as the
  // game sends them), a table by exact value finds the same nodes as the map.
  const bool exact = MergesOnlyEqualPositions(points);
  int bits = 4;
  while ((std::size_t{1} << bits) < 2 * points.size()) ++bits;
  TGrdVector<TGrdNodeRef> byValue(exact ? std::size_t{1} << bits : 0, kNoRef);
  auto nodeFor = [&](size_t i) {
    const TGrdPoint& p = points[i];
    if (exact) {
      const std::size_t mask = byValue.size() - 1;
      std::size_t at = PositionHash(p, bits);
      for (; byValue[at] != kNoRef; at = (at + 1) & mask) {
        const TGrdNodeRef n = byValue[at];
        if (nodes[At(n)].x == p.x && nodes[At(n)].y == p.y) return n;
      }
      // A new position goes into the free place its search ended at.
      const TGrdNodeRef n = AddNode(p.x, p.y, static_cast<int>(i));
      byValue[at] = n;
      return n;
    }
    auto found = byPosition.find(p);
    if (found != byPosition.end()) return found->second;
    TGrdNodeRef n = AddNode(p.x, p.y, static_cast<int>(i));
    byPosition.emplace(p, n);
    return n;
  };

  size_t start = 0;
  for (int size : loopSizes) {
    // Sizes that run past the points cannot be trusted, nor any loop after them.
    if (size < 0 || static_cast<size_t>(size) > points.size() - start) break;
    const size_t n = static_cast<size_t>(size);
    const size_t s = start;
    start += n;
    if (n == 0) continue;
    const TGrdPoint& first = points[s];
    const TGrdPoint& last = points[s + n - 1];
    if (!Close(last.x, last.y, first.x, first.y, false)) continue;

    boundary.emplace_back();
    Loop& loop = boundary.back();
    loop.reserve(n);
    const TGrdNodeRef firstNode = nodeFor(s);
    TGrdNodeRef prev = firstNode;
    for (size_t j = 1; j < n; ++j) {
      const TGrdPoint& p = points[s + j];
      if (Close(p.x, p.y, nodes[prev].x, nodes[prev].y, true)) continue;
      if (j == n - 1 && Close(p.x, p.y, nodes[firstNode].x, nodes[firstNode].y, true)) continue;
      const TGrdNodeRef cur = nodeFor(s + j);
      loop.emplace_back(prev, cur);
      prev = cur;
    }
    if (!Close(nodes[prev].x, nodes[prev].y, nodes[firstNode].x, nodes[firstNode].y, true)) {
      loop.emplace_back(prev, firstNode);
    }
  }
}

void TGrdGrid::Triangulate() {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool any = false;
  for (const TGrdNode& n : nodes) {
    if (!any) {
      xmin = xmax = n.x;
      ymin = ymax = n.y;
      any = true;
      continue;
    }
    xmin = std::min(xmin, n.x);
    xmax = std::max(xmax, n.x);
    ymin = std::min(ymin, n.y);
    ymax = std::max(ymax, n.y);
  }
  const std::size_t inputNodes = nodes.size();
  const double dx = (xmax - xmin) / 1.5;
  const double dy = (ymax - ymin) / 1.5;
  const double x0 = xmin - dx, x1 = xmax + dx, y0 = ymin - dy, y1 = ymax + dy;
  corner0 = AddNode(x0, y0, TGrdNode::kNoIndex);
  corner1 = AddNode(x1, y0, TGrdNode::kNoIndex);
  corner2 = AddNode(x1, y1, TGrdNode::kNoIndex);
  corner3 = AddNode(x0, y1, TGrdNode::kNoIndex);

  // Every insertion leaves two cells more, and a fan takes the slots its
  // cavity gave up first: room for all of them up front.
  if (!cells.Reserve(8 + 2 * inputNodes))
    RaiseMem("allocation error: 'ptri1 = MGNEW TGrdTri()'", kAllocBoxCell1Line);
  const TGrdTriRef a = cells.Add();
  if (a == kNoRef) RaiseMem("allocation error: 'ptri1 = MGNEW TGrdTri()'", kAllocBoxCell1Line);
  const TGrdTriRef b = cells.Add();
  if (b == kNoRef) RaiseMem("allocation error: 'ptri2 = MGNEW TGrdTri()'", kAllocBoxCell2Line);
  TGrdTri& cellA = cells[a];
  TGrdTri& cellB = cells[b];
  cellA.node[0] = corner0;
  cellA.node[1] = corner1;
  cellA.node[2] = corner2;
  cellB.node[0] = corner2;
  cellB.node[1] = corner3;
  cellB.node[2] = corner0;
  // A box of no height or width gives flat cells; the first insertion finds out.
  cellA.ComputeCentre(nodes.data());
  cellB.ComputeCentre(nodes.data());
  cellA.neighbour[2] = b;
  cellB.neighbour[2] = a;

  TGrdVector<char> inserted(inputNodes, 0);
  TGrdVector<TGrdNodeRef> order;
  order.reserve(inputNodes);
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      if (inserted[static_cast<std::size_t>(e.node1)]) continue;
      inserted[static_cast<std::size_t>(e.node1)] = 1;
      order.push_back(e.node1);
    }
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    nextNode = i + 1 < order.size() ? order[i + 1] : kNoRef;
    InsertNode(order[i]);
  }
  nextNode = kNoRef;
}

void TGrdGrid::InsertNode(TGrdNodeRef node) {
  const TGrdPoint p = PositionOf(node);
  if (cells.empty()) RaiseInter("Locate: no cell holds the node !!!", kLocateLine);

  // Located as the walk from the first cell of the list locates it.
  const TGrdNode* const at = nodes.data();
  TGrdTriRef c = LocateNear(p);
  if (c == kNoRef) {
    tgrd_cell::SSideTest sides[3];
    c = WalkTowards(cells.First(), p, sides);
    if (c == kNoRef) RaiseInter("Locate: no cell holds the node !!!", kLocateLine);
  }

  front.clear();
  ++searchSerial;
  FindCavity(c, front, p, kNoRef);
  // The located cell's circle does not hold P (floating-point error only): the
  // node stays out of the mesh and recovery fails on its edges.
  if (front.empty()) return;
  OrderFront(front);

  if (!cells.Reserve(front.size()))
    RaiseMem("allocation error: 'ptri = MGNEW TGrdTri'", kAllocCellLine);
  TGrdTriRef firstMade = kNoRef;
  TGrdTriRef prevMade = kNoRef;
  TGrdTriRef nearNext = kNoRef;
  bool towards = nextNode != kNoRef;
  const double qx = towards ? at[nextNode].x - p.x : 0.0;
  const double qy = towards ? at[nextNode].y - p.y : 0.0;
  for (const TGrdEdge& e : front) {
    const TGrdTriRef made = cells.Add();
    TGrdTri& n = cells[made];
    n.node[0] = e.node0;
    n.node[1] = e.node1;
    n.node[2] = node;
    n.neighbour[0] = e.right;
    if (n.ComputeCentre(at)) {
      cells.Remove(made);
      WriteCavityDumps(front);
      RaiseInter("Flat triangle !!!", kFlatLine);
    }
    if (e.right != kNoRef) {
      // The cell beyond the front has the front edge the other way round,
      // and the new node is none of its nodes, so that edge is the first of
      // its sides that the new cell has too.
      TGrdTri& beyond = cells[e.right];
      if (beyond.HasNode(node)) {
        SetNeighbour(e.right, made);
      } else {
        const int k = beyond.node[0] == e.node1 ? 0 : beyond.node[1] == e.node1 ? 1 : 2;
        if (beyond.node[k == 2 ? 0 : k + 1] == e.node0) {
          beyond.neighbour[k] = made;
        } else {
          SetNeighbour(e.right, made);
        }
      }
    }
    if (towards) {
      // The cell of the fan whose corner at the new node holds the direction
      // to the next node: the next walk starts there.
      const TGrdNode& a = at[e.node0];
      const TGrdNode& b = at[e.node1];
      if (tgrd_cell::Cross(a.x - p.x, a.y - p.y, qx, qy) >= 0.0 &&
          tgrd_cell::Cross(qx, qy, b.x - p.x, b.y - p.y) >= 0.0) {
        nearNext = made;
        towards = false;
      }
    }
    if (prevMade == kNoRef) {
      firstMade = made;
    } else {
      n.neighbour[2] = prevMade;
      cells[prevMade].neighbour[1] = made;
    }
    prevMade = made;
  }
  cells[firstMade].neighbour[2] = prevMade;
  cells[prevMade].neighbour[1] = firstMade;
  walkStart = nearNext != kNoRef ? nearNext : prevMade;
}

TGrdTriRef TGrdGrid::WalkTowards(TGrdTriRef start, const TGrdPoint& p,
                                 tgrd_cell::SSideTest* sides) const {
  // In a Delaunay mesh this walk never enters a cell twice; the bound only
  // catches a mesh that floating-point error has spoilt.
  const TGrdNode* const at = nodes.data();
  const size_t maxSteps = 2 * cells.size() + 8;
  TGrdTriRef c = start;
  TGrdTriRef from = kNoRef;
  for (size_t steps = 0;; ++steps) {
    const TGrdTriRef s = cells[c].StepTowards(at, p, from, sides);
    if (s == kNoRef) return c;
    if (steps >= maxSteps) return kNoRef;
    from = c;
    c = s;
  }
}

TGrdTriRef TGrdGrid::LocateNear(const TGrdPoint& p) const {
  if (walkStart == kNoRef || walkStart >= cells.Slots() || cells[walkStart].removed) return kNoRef;
  tgrd_cell::SSideTest sides[3];
  const TGrdTriRef c = WalkTowards(walkStart, p, sides);
  if (c == kNoRef) return kNoRef;
  // P lies inside the cell by far more than the rounding of the side tests,
  // so no other cell holds it and any walk that stops, stops here. Where P
  // lies on a side or near one, two cells may hold it, and the walk from the
  // first cell decides.
  for (const tgrd_cell::SSideTest& side : sides) {
    if (!(side.value > kClearlyInside * side.scale)) return kNoRef;
  }
  return c;
}

bool TGrdGrid::FindCavity(TGrdTriRef c, Front& edges, const TGrdPoint& p, TGrdTriRef from) {
  TGrdTri& cell = cells[c];
  if (cell.searchMark == searchSerial) {
    if (cell.searchJoined) RaiseInter("Cavity: cell met twice !!!", kCavityTwiceLine);
    return false;
  }
  cell.searchMark = searchSerial;
  cell.searchJoined = false;
  if (!cell.InCircle(nodes.data(), p)) return false;
  cell.searchJoined = true;
  GrowCavity(c, edges, p, from);
  return true;
}

void TGrdGrid::GrowCavity(TGrdTriRef c, Front& edges, const TGrdPoint& p, TGrdTriRef from) {
  const TGrdNode* const at = nodes.data();
  TGrdTri* const cellAt = cells.Data();
  TGrdTri& cell = cellAt[c];
  for (int k = 0; k < 3; ++k) {
    // A cell of the cavity taken out already counts as no cell: its
    // neighbours are not detached from it one by one, since the fan links
    // every cell beyond the front anew.
    TGrdTriRef n = cell.neighbour[k];
    if (n != kNoRef && cellAt[n].removed) n = kNoRef;
    if (n != kNoRef && n == from) continue;
    bool inCavity = false;
    if (n != kNoRef && !cellAt[n].outside) {
      TGrdTri& next = cellAt[n];
      if (next.searchMark == searchSerial) {
        // A cell of the cavity met again along another path: the cavity is no
        // tree, and re-filling it would lose a node or a link.
        if (next.searchJoined) RaiseInter("Cavity: cell met twice !!!", kCavityTwiceLine);
      } else {
        // A cell turned down once is kept out for good: a front edge already
        // refers to it. Whether it joins does not depend on which of the two
        // tests comes first, and the circle's is the cheaper.
        next.searchMark = searchSerial;
        next.searchJoined = false;
        if (next.InCircle(at, p) && next.MayJoinCavity(at, c, p)) {
          next.searchJoined = true;
          GrowCavity(n, edges, p, c);
          inCavity = true;
        }
      }
    }
    if (!inCavity) {
      TGrdEdge e(cell.node[k], cell.node[k == 2 ? 0 : k + 1]);
      e.right = n;
      edges.push_back(e);
    }
  }
  cells.Remove(c);
}

void TGrdGrid::OrderFront(Front& edges) {
  // The chain grows backwards from the last edge: before each placed edge
  // comes the first unplaced one, in the order the search gave them, that
  // ends where it begins. Usually no two edges but the last end at one node,
  // and the one that ends there is found by node; else by looking through
  // the unplaced ones in that order.
  const std::size_t n = edges.size();
  if (endingAt.size() < nodes.size()) endingAt.assign(nodes.size(), -1);
  int* const endAt = endingAt.data();
  bool single = true;
  // Whether the search gave the edges in chain order already.
  bool inOrder = edges[n - 1].node1 == edges[0].node0;
  for (std::size_t e = 0; e + 1 < n; ++e) {
    int& head = endAt[edges[e].node1];
    single = single && head < 0;
    inOrder = inOrder && edges[e].node1 == edges[e + 1].node0;
    head = static_cast<int>(e);
  }
  if (single && inOrder) {
    for (std::size_t e = 0; e + 1 < n; ++e) endAt[edges[e].node1] = -1;
    return;
  }
  chain.resize(n);
  chain[n - 1] = edges[n - 1];
  bool closed = true;
  if (single) {
    for (std::size_t slot = n - 1; slot > 0 && closed; --slot) {
      int& head = endAt[chain[slot].node0];
      closed = head >= 0;
      if (closed) chain[slot - 1] = edges[static_cast<std::size_t>(head)];
      head = -1;
    }
  }
  // A closed chain has used up every edge, and with it every mark.
  if (!single || !closed) {
    for (std::size_t e = 0; e + 1 < n; ++e) endAt[edges[e].node1] = -1;
  }
  if (!single) {
    placed.assign(n, 0);
    for (std::size_t slot = n - 1; slot > 0 && closed; --slot) {
      const TGrdNodeRef start = chain[slot].node0;
      std::size_t e = 0;
      while (e < n - 1 && (placed[e] || edges[e].node1 != start)) ++e;
      closed = e < n - 1;
      if (!closed) break;
      placed[e] = 1;
      chain[slot - 1] = edges[e];
    }
  }
  if (!closed || chain.front().node0 != chain.back().node1) {
    RaiseInter("Cavity: front is not a closed chain !!!", kFrontChainLine);
  }
  edges.swap(chain);
}

void TGrdGrid::Generate() {
  failed = false;
  try {
    Triangulate();
    RecoverBoundary();
    if (failed) return;
    MarkOuterCells();
    CheckInnerCells();
  } catch (Except* e) {
    delete e;
    failed = true;
    return;
  }
  RemoveOuterCells();
}
