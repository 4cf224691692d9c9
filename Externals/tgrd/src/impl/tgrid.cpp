#include "impl/tgrid.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <map>
#include <memory>
#include <memory_resource>
#include <new>

#include "impl/tgriderrors.h"

// Cells come from a non-throwing new, so that a cell that cannot be made is
// reported as the grid's own memory error.
#define MGNEW new (std::nothrow)

using namespace tgrd_errors;

namespace {

constexpr double kMergeTolerance = 1e-12;

// Orders positions so that two within 1e-12 in both x and y find each other.
struct PositionLess {
  bool operator()(const TGrdPoint& a, const TGrdPoint& b) const {
    if (std::fabs(a.x - b.x) > kMergeTolerance) return a.x + kMergeTolerance < b.x;
    return std::fabs(a.y - b.y) > kMergeTolerance && a.y + kMergeTolerance < b.y;
  }
};

double Distance(double ax, double ay, double bx, double by) {
  return std::hypot(ax - bx, ay - by);
}

TGrdPoint PositionOf(const TGrdNode& n) {
  return TGrdPoint{n.x, n.y};
}

}  // namespace

TGrdGrid::TGrdGrid() = default;

TGrdGrid::~TGrdGrid() {
  for (TGrdTri* cell : cells) delete cell;
  for (TGrdTri* cell : spareCells) delete cell;
  for (TGrdNode* node : nodes) delete node;
}

TGrdGrid& TGrdGrid::operator=(const TGrdGrid&) {
  RaiseInter("Should not be used !!!", kNotUsedLine);
}

TGrdNodeRef TGrdGrid::AddNode(double x, double y, int index) {
  auto node = std::make_unique<TGrdNode>(x, y, index);
  node->slot = static_cast<int>(nodes.size());
  nodes.push_back(node.get());
  node.release();
  return RefOf(std::prev(nodes.end()));
}

TGrdTri* TGrdGrid::TakeCell() {
  if (spareCells.empty()) return MGNEW TGrdTri;
  TGrdTri* cell = spareCells.front();
  *cell = TGrdTri();
  return cell;
}

TGrdTriRef TGrdGrid::AddCell(TGrdTri* cell) {
  if (!spareCells.empty() && spareCells.front() == cell) {
    cells.splice(cells.end(), spareCells, spareCells.begin());
  } else {
    std::unique_ptr<TGrdTri> owned(cell);
    cells.push_back(cell);
    owned.release();
  }
  return RefOf(std::prev(cells.end()));
}

void TGrdGrid::DropCell(TGrdTri* cell) {
  // A spare stays where it is; only a new cell is freed.
  if (spareCells.empty() || spareCells.front() != cell) delete cell;
}

void TGrdGrid::DeleteCell(TGrdTriRef c) {
  spareCells.splice(spareCells.begin(), cells, c.GetPosition());
}

void TGrdGrid::ReadLoops(const std::vector<TGrdPoint>& points, const std::vector<int>& loopSizes) {
  // The map's entries live in a buffer on the stack, which holds an outline of
  // the largest size the game draws; bigger inputs go on in the heap.
  alignas(std::max_align_t) std::byte arenaBuffer[6144];
  std::pmr::monotonic_buffer_resource arena(arenaBuffer, sizeof arenaBuffer);
  std::pmr::map<TGrdPoint, TGrdNodeRef, PositionLess> byPosition(&arena);
  auto nodeFor = [&](size_t i) {
    const TGrdPoint& p = points[i];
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
    if (!(Distance(last.x, last.y, first.x, first.y) < kMergeTolerance)) continue;

    boundary.emplace_back();
    Loop& loop = boundary.back();
    const TGrdNodeRef firstNode = nodeFor(s);
    TGrdNodeRef prev = firstNode;
    for (size_t j = 1; j < n; ++j) {
      const TGrdPoint& p = points[s + j];
      if (Distance(p.x, p.y, prev->x, prev->y) <= kMergeTolerance) continue;
      if (j == n - 1 && Distance(p.x, p.y, firstNode->x, firstNode->y) <= kMergeTolerance) continue;
      const TGrdNodeRef cur = nodeFor(s + j);
      loop.emplace_back(prev, cur);
      prev = cur;
    }
    if (Distance(prev->x, prev->y, firstNode->x, firstNode->y) > kMergeTolerance) {
      loop.emplace_back(prev, firstNode);
    }
  }
}

void TGrdGrid::Triangulate() {
  double xmin = 0.0, xmax = 0.0, ymin = 0.0, ymax = 0.0;
  bool any = false;
  for (const TGrdNode* n : nodes) {
    if (!any) {
      xmin = xmax = n->x;
      ymin = ymax = n->y;
      any = true;
      continue;
    }
    xmin = std::min(xmin, n->x);
    xmax = std::max(xmax, n->x);
    ymin = std::min(ymin, n->y);
    ymax = std::max(ymax, n->y);
  }
  const double dx = (xmax - xmin) / 1.5;
  const double dy = (ymax - ymin) / 1.5;
  const double x0 = xmin - dx, x1 = xmax + dx, y0 = ymin - dy, y1 = ymax + dy;
  corner0 = AddNode(x0, y0, TGrdNode::kNoIndex);
  corner1 = AddNode(x1, y0, TGrdNode::kNoIndex);
  corner2 = AddNode(x1, y1, TGrdNode::kNoIndex);
  corner3 = AddNode(x0, y1, TGrdNode::kNoIndex);

  std::unique_ptr<TGrdTri> a(MGNEW TGrdTri());
  if (!a) RaiseMem("allocation error: 'ptri1 = MGNEW TGrdTri()'", kAllocBoxCell1Line);
  std::unique_ptr<TGrdTri> b(MGNEW TGrdTri());
  if (!b) RaiseMem("allocation error: 'ptri2 = MGNEW TGrdTri()'", kAllocBoxCell2Line);
  a->node[0] = corner0;
  a->node[1] = corner1;
  a->node[2] = corner2;
  b->node[0] = corner2;
  b->node[1] = corner3;
  b->node[2] = corner0;
  // A box of no height or width gives flat cells; the first insertion finds out.
  a->ComputeCentre();
  b->ComputeCentre();
  const TGrdTriRef aRef = AddCell(a.release());
  const TGrdTriRef bRef = AddCell(b.release());
  aRef->neighbour[2] = bRef;
  bRef->neighbour[2] = aRef;

  // By creation slot: no node has been removed yet, so the slots are exact.
  TGrdVector<bool> inserted(nodes.size(), false);
  for (const Loop& loop : boundary) {
    for (const TGrdEdge& e : loop) {
      if (inserted[e.node1->slot]) continue;
      inserted[e.node1->slot] = true;
      InsertNode(e.node1);
    }
  }
}

void TGrdGrid::InsertNode(TGrdNodeRef node) {
  const TGrdPoint p = PositionOf(*node);
  if (cells.empty()) RaiseInter("Locate: no cell holds the node !!!", kLocateLine);

  // In a Delaunay mesh this walk never enters a cell twice; the bound only
  // catches a mesh that floating-point error has spoilt.
  TGrdTriRef c = RefOf(cells.begin());
  const size_t maxSteps = 2 * cells.size() + 8;
  const TGrdTri* from = nullptr;
  for (size_t steps = 0;; ++steps) {
    const TGrdTriRef s = c->StepTowards(p, from);
    if (s.IsNull()) break;
    if (steps >= maxSteps) RaiseInter("Locate: no cell holds the node !!!", kLocateLine);
    from = c.Get();
    c = s;
  }

  front.clear();
  ++searchSerial;
  FindCavity(c, front, p, TGrdTriRef());
  // The located cell's circle does not hold P (floating-point error only): the
  // node stays out of the mesh and recovery fails on its edges.
  if (front.empty()) return;
  OrderFront(front);

  TGrdTriRef firstMade;
  TGrdTriRef prevMade;
  for (const TGrdEdge& e : front) {
    TGrdTri* n = TakeCell();
    if (!n) RaiseMem("allocation error: 'ptri = MGNEW TGrdTri'", kAllocCellLine);
    n->node[0] = e.node0;
    n->node[1] = e.node1;
    n->node[2] = node;
    n->neighbour[0] = e.right;
    if (n->ComputeCentre()) {
      DropCell(n);
      WriteCavityDumps(front);
      RaiseInter("Flat triangle !!!", kFlatLine);
    }
    const TGrdTriRef made = AddCell(n);
    if (!e.right.IsNull()) e.right->SetNeighbour(made);
    if (prevMade.IsNull()) {
      firstMade = made;
    } else {
      made->neighbour[2] = prevMade;
      prevMade->neighbour[1] = made;
    }
    prevMade = made;
  }
  firstMade->neighbour[2] = prevMade;
  prevMade->neighbour[1] = firstMade;
}

bool TGrdGrid::FindCavity(TGrdTriRef c, Front& front, const TGrdPoint& p,
                          TGrdTriRef from) {
  TGrdTri& cell = *c;
  if (cell.searchMark == searchSerial) {
    if (cell.searchJoined) RaiseInter("Cavity: cell met twice !!!", kCavityTwiceLine);
    return false;
  }
  cell.searchMark = searchSerial;
  cell.searchJoined = false;
  if (!cell.InCircle(p)) return false;
  cell.searchJoined = true;

  for (int k = 0; k < 3; ++k) {
    const TGrdTriRef n = cell.neighbour[k];
    if (!n.IsNull() && !from.IsNull() && n == from) continue;
    TGrdEdge e = cell.GetEdge(k, c);
    bool inCavity = false;
    if (!n.IsNull() && !n->outside) {
      if (n->searchMark == searchSerial) {
        // A cell of the cavity met again along another path: the cavity is no
        // tree, and re-filling it would lose a node or a link.
        if (n->searchJoined) RaiseInter("Cavity: cell met twice !!!", kCavityTwiceLine);
      } else if (!n->MayJoinCavity(&cell, p)) {
        // Turned down once, kept out for good: a front edge already refers to it.
        n->searchMark = searchSerial;
        n->searchJoined = false;
      } else {
        inCavity = FindCavity(n, front, p, c);
      }
    }
    if (!inCavity) {
      e.left = TGrdTriRef();
      front.push_back(e);
    }
  }
  cell.DetachFromNeighbours();
  DeleteCell(c);
  return true;
}

void TGrdGrid::OrderFront(Front& edges) {
  // The chain grows backwards from the last edge: before each placed edge
  // comes the first unplaced one, in the order the search gave them, that
  // ends where it begins. Per node, the edges ending there wait in that order.
  const int n = static_cast<int>(edges.size());
  // The heads stay -1 between insertions; only those of this front are set.
  if (endingAt.size() < nodes.size()) endingAt.resize(nodes.size(), -1);
  laterEnding.resize(static_cast<std::size_t>(n));
  auto at = [](int i) { return static_cast<std::size_t>(i); };
  for (int i = n - 2; i >= 0; --i) {
    int& head = endingAt[at(edges[at(i)].node1->slot)];
    laterEnding[at(i)] = head;
    head = i;
  }
  chain.assign(at(n), edges.back());
  for (int slot = n - 1; slot > 0; --slot) {
    int& head = endingAt[at(chain[at(slot)].node0->slot)];
    const int e = head;
    if (e < 0) RaiseInter("Cavity: front is not a closed chain !!!", kFrontChainLine);
    head = laterEnding[at(e)];
    chain[at(slot - 1)] = edges[at(e)];
  }
  for (const TGrdEdge& e : edges) endingAt[at(e.node1->slot)] = -1;
  if (chain.front().node0 != chain.back().node1) {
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
