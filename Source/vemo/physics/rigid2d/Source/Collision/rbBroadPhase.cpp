/*
 * Finds which boxes overlap by keeping each axis's quantized bounds sorted and reacting only where
 * a bound passes another. Creation and removal run QueryAxis once per axis, and the marks it
 * leaves under the current time stamp single out the proxies hit on both axes. A move skips the
 * query and slides bounds one neighbour at a time, testing for a pair at crossings of a lower with
 * an upper bound. Both ways feed the pair manager's buffer, which Commit settles. The bound arrays
 * and the indexes held in the proxies mirror each other, so whatever shifts a bound must update
 * both, along with the stabbing counts.
 */
#include "Collision/rbBroadPhase.h"

#include <cstring>

namespace {

// Index of `value` in the sorted bounds, or the index where it would go.
int32_t BinarySearch(const rbBound* bounds, int32_t count, uint16_t value) {
  // Bounds may share a value, and a match returns whichever equal entry is probed first, not
  // necessarily the first of the run. That does no harm to the order, since equal values have the
  // same parity and are therefore all lower or all upper bounds.
  int32_t low = 0;
  int32_t high = count - 1;
  while (low <= high) {
    int32_t mid = (low + high) >> 1;
    if (bounds[mid].value > value) {
      high = mid - 1;
    } else if (bounds[mid].value < value) {
      low = mid + 1;
    } else {
      return mid;
    }
  }
  return low;
}

// factor * offset truncated toward zero, kept within 16 bits (and never cast
// from a value out of int range: a degenerate world box gives inf or NaN).
uint16_t Quantize(float factor, float offset) {
  float q = factor * offset;
  // The negated comparison also catches NaN, which a plain q <= 0 test would let through to the
  // cast.
  if (!(q > 0.0f)) return 0;
  if (q >= static_cast<float>(rb_maxUint16)) return rb_maxUint16;
  return static_cast<uint16_t>(static_cast<int32_t>(q));
}

void SwapBounds(rbBound* a, rbBound* b) {
  rbBound t = *a;
  *a = *b;
  *b = t;
}

}  // namespace

rbBroadPhase::rbBroadPhase(const rbAABB& worldAABB, rbPairCallback* callback) {
  m_pairManager.Initialize(this, callback);

  // The factor stretches the world box over the 16-bit range: with a width of 100 it is 655.35 per
  // unit, so an offset of 50 gives 32767, stored as 32766 for a lower bound and 32767 for an upper
  // one.
  m_worldAABB = worldAABB;
  rbVec2 d = worldAABB.maxVertex - worldAABB.minVertex;
  m_quantizationFactor.x = static_cast<float>(rb_maxUint16) / d.x;
  m_quantizationFactor.y = static_cast<float>(rb_maxUint16) / d.y;

  std::memset(m_bounds, 0, sizeof(m_bounds));
  std::memset(m_queryResults, 0, sizeof(m_queryResults));
  for (int32_t i = 0; i < rb_maxProxies; ++i) {
    rbProxy& proxy = m_proxyPool[i];
    // Free proxies form a linked list whose link occupies lowerBounds[0], which is why that field
    // alone is not set to rb_invalid here.
    proxy.SetNext(static_cast<uint16_t>(i + 1));
    proxy.lowerBounds[1] = rb_invalid;
    proxy.upperBounds[0] = rb_invalid;
    proxy.upperBounds[1] = rb_invalid;
    proxy.timeStamp = 0;
    proxy.overlapCount = rb_invalid;
    proxy.userData = nullptr;
  }
  // The loop linked the last proxy to an index past the pool, so the list has to be ended by hand.
  m_proxyPool[rb_maxProxies - 1].SetNext(rb_nullProxy);
  m_freeProxy = 0;

  m_proxyCount = 0;
  m_queryResultCount = 0;
  // Starts above the proxies' stamp of 0, so that the first query sees each of them as not yet
  // hit.
  m_timeStamp = 1;
}

rbBroadPhase::~rbBroadPhase() {}

bool rbBroadPhase::InRange(const rbAABB& aabb) const {
  // Per axis, d is the larger of the gaps on the two sides, negative only if the boxes overlap
  // there. The larger component must be negative too, so one separated axis is enough to fail.
  rbVec2 d = rbMax(aabb.minVertex - m_worldAABB.maxVertex, m_worldAABB.minVertex - aabb.maxVertex);
  return rbMax(d.x, d.y) < 0.0f;
}

rbProxy* rbBroadPhase::GetProxy(int32_t proxyId) {
  if (proxyId < 0 || proxyId >= rb_maxProxies || !m_proxyPool[proxyId].IsValid()) return nullptr;
  return m_proxyPool + proxyId;
}

void rbBroadPhase::ComputeBounds(uint16_t* lowerValues, uint16_t* upperValues,
                                 const rbAABB& aabb) const {
  rbVec2 minVertex = rbClamp(aabb.minVertex, m_worldAABB.minVertex, m_worldAABB.maxVertex);
  rbVec2 maxVertex = rbClamp(aabb.maxVertex, m_worldAABB.minVertex, m_worldAABB.maxVertex);

  // Lower bounds even, upper bounds odd: a lower bound sorts before an upper
  // bound of the same coordinate, so boxes sharing an edge overlap.
  lowerValues[0] =
      Quantize(m_quantizationFactor.x, minVertex.x - m_worldAABB.minVertex.x) & (rb_maxUint16 - 1);
  upperValues[0] = Quantize(m_quantizationFactor.x, maxVertex.x - m_worldAABB.minVertex.x) | 1;
  lowerValues[1] =
      Quantize(m_quantizationFactor.y, minVertex.y - m_worldAABB.minVertex.y) & (rb_maxUint16 - 1);
  upperValues[1] = Quantize(m_quantizationFactor.y, maxVertex.y - m_worldAABB.minVertex.y) | 1;
}

void rbBroadPhase::IncrementTimeStamp() {
  // Stamps are compared by size, so after a plain wrap to 0 old stamps would look current.
  // Clearing them all and restarting at 1 keeps each stored stamp below the new one.
  if (m_timeStamp == rb_maxUint16) {
    for (int32_t i = 0; i < rb_maxProxies; ++i) m_proxyPool[i].timeStamp = 0;
    m_timeStamp = 1;
  } else {
    ++m_timeStamp;
  }
}

void rbBroadPhase::IncrementOverlapCount(int32_t proxyId) {
  rbProxy& proxy = m_proxyPool[proxyId];
  // QueryAxis reports a proxy at most once per axis, so a first hit under this stamp means one
  // axis overlaps and a second hit means both do. Only then does the proxy join the results. This
  // holds only if the stamp advances after each pair of axis queries.
  if (proxy.timeStamp < m_timeStamp) {
    proxy.timeStamp = m_timeStamp;
    proxy.overlapCount = 1;
  } else {
    proxy.overlapCount = 2;
    if (m_queryResultCount < rb_maxProxies) {
      m_queryResults[m_queryResultCount] = static_cast<uint16_t>(proxyId);
      ++m_queryResultCount;
    }
  }
}

void rbBroadPhase::QueryAxis(int32_t* lowerQueryOut, int32_t* upperQueryOut, uint16_t lowerValue,
                             uint16_t upperValue, const rbBound* bounds, int32_t boundCount,
                             int32_t axis) {
  // Example with A 10-51, B 20-31 and C 40-61, sorted as 10, 20, 31, 40, 51, 61: the query 34-45
  // gets indexes 3 and 4. C starts inside. The count after index 2 is 1, so the walk back passes
  // B, which ends at index 2, and stops once it has found A, which ends at index 4.
  int32_t lowerQuery = BinarySearch(bounds, boundCount, lowerValue);
  int32_t upperQuery = BinarySearch(bounds, boundCount, upperValue);

  // Intervals that start inside the query range.
  for (int32_t j = lowerQuery; j < upperQuery; ++j) {
    if (bounds[j].IsLower()) IncrementOverlapCount(bounds[j].proxyId);
  }

  // Intervals that start below the range and are still open at its start:
  // the stabbing count says how many there are to find.
  if (lowerQuery > 0) {
    int32_t i = lowerQuery - 1;
    int32_t s = bounds[i].stabbingCount;
    while (s > 0 && i >= 0) {
      if (bounds[i].IsLower()) {
        const rbProxy& proxy = m_proxyPool[bounds[i].proxyId];
        // Compares array indexes, not values, so the proxies' upperBounds must already match the
        // array being searched.
        if (lowerQuery <= proxy.upperBounds[axis]) {
          IncrementOverlapCount(bounds[i].proxyId);
          --s;
        }
      }
      --i;
    }
  }

  *lowerQueryOut = lowerQuery;
  *upperQueryOut = upperQuery;
}

uint16_t rbBroadPhase::CreateProxy(const rbAABB& aabb, void* userData) {
  // Both failures are caught before the free list is touched, so a refused box leaves the state
  // unchanged.
  if (m_freeProxy == rb_nullProxy || !aabb.IsValid()) return rb_nullProxy;

  uint16_t proxyId = m_freeProxy;
  rbProxy& proxy = m_proxyPool[proxyId];
  m_freeProxy = proxy.GetNext();
  // Any value other than rb_invalid marks the proxy as in use.
  proxy.overlapCount = 0;
  proxy.userData = userData;

  int32_t boundCount = 2 * m_proxyCount;

  uint16_t lowerValues[2], upperValues[2];
  ComputeBounds(lowerValues, upperValues, aabb);

  for (int32_t axis = 0; axis < 2; ++axis) {
    rbBound* bounds = m_bounds[axis];
    int32_t lowerIndex, upperIndex;
    // Runs before the new bounds go in, so the proxy cannot find itself.
    QueryAxis(&lowerIndex, &upperIndex, lowerValues[axis], upperValues[axis], bounds, boundCount,
              axis);

    // The tail moves by two places and must go first, or the middle part, moving by one, would
    // overwrite its first entry. With 4 bounds and indexes 1 and 3, entry 3 goes to 5, entries 1-2
    // go to 2-3, and the new bounds land at 1 and 4.
    std::memmove(bounds + upperIndex + 2, bounds + upperIndex,
                 (boundCount - upperIndex) * sizeof(rbBound));
    std::memmove(bounds + lowerIndex + 1, bounds + lowerIndex,
                 (upperIndex - lowerIndex) * sizeof(rbBound));
    ++upperIndex;

    bounds[lowerIndex].value = lowerValues[axis];
    bounds[lowerIndex].proxyId = proxyId;
    bounds[upperIndex].value = upperValues[axis];
    bounds[upperIndex].proxyId = proxyId;

    // Each new bound first takes the count of its predecessor, that is, the intervals open there
    // without the new one. The loop then adds the new interval to every bound from its lower up
    // to, but not including, its upper.
    bounds[lowerIndex].stabbingCount = lowerIndex == 0 ? 0 : bounds[lowerIndex - 1].stabbingCount;
    bounds[upperIndex].stabbingCount = bounds[upperIndex - 1].stabbingCount;
    for (int32_t index = lowerIndex; index < upperIndex; ++index) ++bounds[index].stabbingCount;

    // Everything from the insertion point on has shifted, so the owners' stored indexes are
    // rewritten. This also sets the new proxy's own indexes.
    for (int32_t index = lowerIndex; index < boundCount + 2; ++index) {
      rbProxy& p = m_proxyPool[bounds[index].proxyId];
      if (bounds[index].IsLower()) {
        p.lowerBounds[axis] = static_cast<uint16_t>(index);
      } else {
        p.upperBounds[axis] = static_cast<uint16_t>(index);
      }
    }
  }

  ++m_proxyCount;

  // The results fill only during the second axis pass, as a proxy needs a hit on each axis, so
  // they are read after the loop.
  for (int32_t i = 0; i < m_queryResultCount; ++i)
    m_pairManager.AddBufferedPair(proxyId, m_queryResults[i]);

  m_pairManager.Commit();
  m_queryResultCount = 0;
  IncrementTimeStamp();
  return proxyId;
}

void rbBroadPhase::DestroyProxy(int32_t proxyId) {
  if (proxyId < 0 || proxyId >= rb_maxProxies) return;
  rbProxy& proxy = m_proxyPool[proxyId];
  if (!proxy.IsValid()) return;

  int32_t boundCount = 2 * m_proxyCount;

  for (int32_t axis = 0; axis < 2; ++axis) {
    rbBound* bounds = m_bounds[axis];
    int32_t lowerIndex = proxy.lowerBounds[axis];
    int32_t upperIndex = proxy.upperBounds[axis];
    uint16_t lowerValue = bounds[lowerIndex].value;
    uint16_t upperValue = bounds[upperIndex].value;

    // Closes both gaps: entries between the two bounds move down by one, those above the upper
    // bound by two. With 6 bounds and indexes 1 and 4, entries 2-3 go to 1-2 and entry 5 goes to
    // 3.
    std::memmove(bounds + lowerIndex, bounds + lowerIndex + 1,
                 (upperIndex - lowerIndex - 1) * sizeof(rbBound));
    std::memmove(bounds + upperIndex - 1, bounds + upperIndex + 1,
                 (boundCount - upperIndex - 1) * sizeof(rbBound));

    for (int32_t index = lowerIndex; index < boundCount - 2; ++index) {
      rbProxy& p = m_proxyPool[bounds[index].proxyId];
      if (bounds[index].IsLower()) {
        p.lowerBounds[axis] = static_cast<uint16_t>(index);
      } else {
        p.upperBounds[axis] = static_cast<uint16_t>(index);
      }
    }

    // The bounds that lay inside the removed interval now sit at lowerIndex to upperIndex - 2, and
    // each had counted it as open.
    for (int32_t index = lowerIndex; index < upperIndex - 1; ++index) --bounds[index].stabbingCount;

    int32_t ignored1, ignored2;
    // Searches the old interval again, now without the proxy itself, to find the partners whose
    // pairs must go. The stored indexes and stabbing counts must be repaired first, because the
    // walk back relies on both.
    QueryAxis(&ignored1, &ignored2, lowerValue, upperValue, bounds, boundCount - 2, axis);
  }

  for (int32_t i = 0; i < m_queryResultCount; ++i)
    m_pairManager.RemoveBufferedPair(proxyId, m_queryResults[i]);

  m_pairManager.Commit();
  m_queryResultCount = 0;
  IncrementTimeStamp();

  // The record is cleared only after the commit, so it still holds its user data while the pairs
  // are being removed.
  proxy.userData = nullptr;
  proxy.overlapCount = rb_invalid;
  proxy.lowerBounds[0] = rb_invalid;
  proxy.lowerBounds[1] = rb_invalid;
  proxy.upperBounds[0] = rb_invalid;
  proxy.upperBounds[1] = rb_invalid;

  // Must follow the clearing of lowerBounds[0], which doubles as the list link.
  proxy.SetNext(m_freeProxy);
  m_freeProxy = static_cast<uint16_t>(proxyId);
  --m_proxyCount;
}

bool rbBroadPhase::TestOverlap(const BoundValues& b, const rbProxy* p) const {
  for (int32_t axis = 0; axis < 2; ++axis) {
    const rbBound* bounds = m_bounds[axis];
    // Strict comparisons suffice, because an even lower value can never equal an odd upper one.
    // Taking the moving box as values lets MoveProxy test its old or new place on both axes while
    // the arrays are only partly updated.
    if (b.lowerValues[axis] > bounds[p->upperBounds[axis]].value) return false;
    if (b.upperValues[axis] < bounds[p->lowerBounds[axis]].value) return false;
  }
  return true;
}

bool rbBroadPhase::TestOverlap(const rbProxy* p1, const rbProxy* p2) const {
  for (int32_t axis = 0; axis < 2; ++axis) {
    const rbBound* bounds = m_bounds[axis];
    if (bounds[p1->lowerBounds[axis]].value > bounds[p2->upperBounds[axis]].value) return false;
    if (bounds[p1->upperBounds[axis]].value < bounds[p2->lowerBounds[axis]].value) return false;
  }
  return true;
}

void rbBroadPhase::MoveProxy(int32_t proxyId, const rbAABB& aabb) {
  if (proxyId < 0 || proxyId >= rb_maxProxies || !aabb.IsValid()) return;
  rbProxy& proxy = m_proxyPool[proxyId];
  if (!proxy.IsValid()) return;

  int32_t boundCount = 2 * m_proxyCount;

  BoundValues newValues;
  ComputeBounds(newValues.lowerValues, newValues.upperValues, aabb);

  // The old values must be saved for both axes before the first slide overwrites them, since
  // removals are judged by where the box was.
  BoundValues oldValues;
  for (int32_t axis = 0; axis < 2; ++axis) {
    oldValues.lowerValues[axis] = m_bounds[axis][proxy.lowerBounds[axis]].value;
    oldValues.upperValues[axis] = m_bounds[axis][proxy.upperBounds[axis]].value;
  }

  for (int32_t axis = 0; axis < 2; ++axis) {
    rbBound* bounds = m_bounds[axis];

    int32_t lowerIndex = proxy.lowerBounds[axis];
    int32_t upperIndex = proxy.upperBounds[axis];
    uint16_t lowerValue = newValues.lowerValues[axis];
    uint16_t upperValue = newValues.upperValues[axis];

    int32_t deltaLower = lowerValue - bounds[lowerIndex].value;
    int32_t deltaUpper = upperValue - bounds[upperIndex].value;

    // The new values are written in place before any slide, so the array is out of order until the
    // loops below have carried both bounds to their places.
    bounds[lowerIndex].value = lowerValue;
    bounds[upperIndex].value = upperValue;

    // Growing first: the lower bound moves down, the upper bound moves up.
    if (deltaLower < 0) {
      // Growing goes first so that the proxy's own bounds never block each other. Moving 10-21 to
      // 50-61 with the lower bound first would stop it at its own upper bound, already valued 61
      // but not yet moved, and leave it below a neighbour at 30.
      int32_t index = lowerIndex;
      while (index > 0 && lowerValue < bounds[index - 1].value) {
        rbBound* bound = bounds + index;
        rbBound* prevBound = bound - 1;
        int32_t prevProxyId = prevBound->proxyId;
        rbProxy* prevProxy = m_proxyPool + prevProxyId;

        ++prevBound->stabbingCount;
        if (prevBound->IsUpper()) {
          // Only passing an upper bound can start an overlap here. Testing the new values on both
          // axes filters out boxes that are still apart on the other axis. A diagonal move may
          // buffer the same pair once per axis.
          if (TestOverlap(newValues, prevProxy))
            m_pairManager.AddBufferedPair(proxyId, prevProxyId);
          ++prevProxy->upperBounds[axis];
          ++bound->stabbingCount;
        } else {
          ++prevProxy->lowerBounds[axis];
          --bound->stabbingCount;
        }
        --proxy.lowerBounds[axis];
        SwapBounds(bound, prevBound);
        --index;
      }
    }

    if (deltaUpper > 0) {
      int32_t index = upperIndex;
      while (index < boundCount - 1 && bounds[index + 1].value <= upperValue) {
        rbBound* bound = bounds + index;
        rbBound* nextBound = bound + 1;
        int32_t nextProxyId = nextBound->proxyId;
        rbProxy* nextProxy = m_proxyPool + nextProxyId;

        ++nextBound->stabbingCount;
        if (nextBound->IsLower()) {
          if (TestOverlap(newValues, nextProxy))
            m_pairManager.AddBufferedPair(proxyId, nextProxyId);
          --nextProxy->lowerBounds[axis];
          ++bound->stabbingCount;
        } else {
          --nextProxy->upperBounds[axis];
          --bound->stabbingCount;
        }
        ++proxy.upperBounds[axis];
        SwapBounds(bound, nextBound);
        ++index;
      }
    }

    // Then shrinking: the lower bound moves up, the upper bound moves down.
    if (deltaLower > 0) {
      int32_t index = lowerIndex;
      while (index < boundCount - 1 && bounds[index + 1].value <= lowerValue) {
        rbBound* bound = bounds + index;
        rbBound* nextBound = bound + 1;
        int32_t nextProxyId = nextBound->proxyId;
        rbProxy* nextProxy = m_proxyPool + nextProxyId;

        --nextBound->stabbingCount;
        if (nextBound->IsUpper()) {
          // Only a pair that overlapped at the old place is removed. When 10-21 jumps to 50-61
          // over a box at 30-41, the new values fail the test while growing and the old ones fail
          // it here, so the pair is neither added nor removed.
          if (TestOverlap(oldValues, nextProxy))
            m_pairManager.RemoveBufferedPair(proxyId, nextProxyId);
          --nextProxy->upperBounds[axis];
          --bound->stabbingCount;
        } else {
          --nextProxy->lowerBounds[axis];
          // Having passed another lower bound, this one now starts inside that interval and counts
          // it as open, while the passed bound no longer counts ours.
          ++bound->stabbingCount;
        }
        ++proxy.lowerBounds[axis];
        SwapBounds(bound, nextBound);
        ++index;
      }
    }

    if (deltaUpper < 0) {
      int32_t index = upperIndex;
      while (index > 0 && upperValue < bounds[index - 1].value) {
        rbBound* bound = bounds + index;
        rbBound* prevBound = bound - 1;
        int32_t prevProxyId = prevBound->proxyId;
        rbProxy* prevProxy = m_proxyPool + prevProxyId;

        --prevBound->stabbingCount;
        // Mirror of the loop above: the upper bound dropping below another's lower bound is what
        // ends an overlap.
        if (prevBound->IsLower()) {
          if (TestOverlap(oldValues, prevProxy))
            m_pairManager.RemoveBufferedPair(proxyId, prevProxyId);
          ++prevProxy->lowerBounds[axis];
          --bound->stabbingCount;
        } else {
          ++prevProxy->upperBounds[axis];
          ++bound->stabbingCount;
        }
        --proxy.upperBounds[axis];
        SwapBounds(bound, prevBound);
        --index;
      }
    }
  }
}

void rbBroadPhase::Commit() {
  m_pairManager.Commit();
}

int32_t rbBroadPhase::Query(const rbAABB& aabb, void** userData, int32_t maxCount) {
  uint16_t lowerValues[2], upperValues[2];
  ComputeBounds(lowerValues, upperValues, aabb);

  int32_t lowerIndex, upperIndex;
  // The index outputs are not used here; the calls matter for the hits they record. Both axes must
  // run under one time stamp for the second hit to register.
  QueryAxis(&lowerIndex, &upperIndex, lowerValues[0], upperValues[0], m_bounds[0], 2 * m_proxyCount,
            0);
  QueryAxis(&lowerIndex, &upperIndex, lowerValues[1], upperValues[1], m_bounds[1], 2 * m_proxyCount,
            1);

  int32_t count = 0;
  for (int32_t i = 0; i < m_queryResultCount && count < maxCount; ++i, ++count) {
    userData[i] = m_proxyPool[m_queryResults[i]].userData;
  }

  // Hits beyond maxCount are dropped, and the stamp advances, so nothing carries over into the
  // next query.
  m_queryResultCount = 0;
  IncrementTimeStamp();
  return count;
}
