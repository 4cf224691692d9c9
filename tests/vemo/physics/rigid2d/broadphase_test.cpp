/*
 * Checks rbBroadPhase both from outside, through the pairs it reports, and from inside, through
 * its sorted bound arrays. The fixture gives the broad phase a PairSet, and Create makes an Item
 * together with the proxy whose user data points to it, so the set can name pairs by serial.
 * Creating and destroying a proxy report their pairs at once, while moves are settled by Commit,
 * so a test must commit after MoveProxy before it looks at the pairs. The last test ties it all
 * together by comparing the set with a brute-force overlap search after each round of random
 * changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "Collision/rbBroadPhase.h"
#include "test_world.h"

namespace {

using rbtest::Box;

// What a proxy's user data points to: a serial number that is never reused.
struct Item {
  // Pairs are keyed by this and not by proxyId, because a proxy id can be used again after its
  // proxy is destroyed.
  int serial;
  uint16_t proxyId;
  rbAABB box;
};

typedef std::pair<int, int> SerialPair;

// The broad phase may report a pair in either order, so the smaller serial goes first: (7, 3) and
// (3, 7) both become (3, 7).
SerialPair Ordered(int a, int b) {
  return a < b ? SerialPair(a, b) : SerialPair(b, a);
}

// Keeps the set of live pairs as the callbacks report them, and fails on any
// report that does not fit that set.
class PairSet : public rbPairCallback {
 public:
  void* PairAdded(void* a, void* b) override {
    SerialPair p = Ordered(static_cast<Item*>(a)->serial, static_cast<Item*>(b)->serial);
    EXPECT_TRUE(pairs.insert(p).second) << "pair added twice: " << p.first << " " << p.second;
    ++adds;
    // The returned pointer is the pair's data; PairRemoved expects to get the same pointer back
    // when the pair ends.
    return this;
  }
  void PairRemoved(void* a, void* b, void* data) override {
    EXPECT_EQ(data, this);
    SerialPair p = Ordered(static_cast<Item*>(a)->serial, static_cast<Item*>(b)->serial);
    // erase returns how many entries went, so 0 means a removal was reported for a pair that was
    // never added or had already ended.
    EXPECT_EQ(pairs.erase(p), 1u) << "unknown pair removed: " << p.first << " " << p.second;
    ++removes;
  }
  std::set<SerialPair> pairs;
  int adds = 0;
  int removes = 0;
};

// Sorted bounds, back-pointing indices and stabbing counts.
void CheckStructure(const rbBroadPhase& bp) {
  int32_t boundCount = 2 * bp.m_proxyCount;
  for (int axis = 0; axis < 2; ++axis) {
    const rbBound* bounds = bp.m_bounds[axis];
    // Number of intervals open at this point of the axis. It is updated before the comparison, so
    // a lower bound counts its own proxy and an upper bound does not: a lone proxy has the counts
    // 1, 0.
    int open = 0;
    for (int32_t i = 0; i < boundCount; ++i) {
      if (i > 0) {
        ASSERT_LE(bounds[i - 1].value, bounds[i].value) << "axis " << axis << " index " << i;
      }
      // Each bound names its proxy and the proxy stores the index of that bound, so the two must
      // be updated together whenever bounds are shifted or swapped.
      const rbProxy& proxy = bp.m_proxyPool[bounds[i].proxyId];
      ASSERT_TRUE(proxy.IsValid());
      if (bounds[i].IsLower()) {
        ASSERT_EQ(proxy.lowerBounds[axis], i);
        ++open;
      } else {
        ASSERT_EQ(proxy.upperBounds[axis], i);
        --open;
      }
      ASSERT_EQ(bounds[i].stabbingCount, open) << "axis " << axis << " index " << i;
    }
    // Every lower bound must have met its upper bound by the end of the axis.
    ASSERT_EQ(open, 0);
  }
}

// Uses <= on both axes, so boxes that share just an edge or a corner count as overlapping, as they
// do in the broad phase.
bool FloatOverlap(const rbAABB& a, const rbAABB& b) {
  return a.minVertex.x <= b.maxVertex.x && b.minVertex.x <= a.maxVertex.x &&
         a.minVertex.y <= b.maxVertex.y && b.minVertex.y <= a.maxVertex.y;
}

struct BroadPhaseFixture : public ::testing::Test {
  void SetUp() override {
    bp.reset(new rbBroadPhase(Box(-100.0f, -100.0f, 100.0f, 100.0f), &callback));
    // The overflow flag is reached through free functions and not through bp, so it is cleared
    // here to keep one test's result out of the next.
    rbSetPairOverflow(false);
  }

  // The item must have its serial before CreateProxy runs, since the callback can fire inside that
  // call; proxyId is filled in afterwards. When no proxy is free the item still exists and its
  // proxyId is rb_nullProxy.
  Item* Create(const rbAABB& box) {
    items.emplace_back(new Item{nextSerial++, rb_nullProxy, box});
    Item* item = items.back().get();
    item->proxyId = bp->CreateProxy(box, item);
    return item;
  }

  bool HasPair(const Item* a, const Item* b) const {
    return callback.pairs.count(Ordered(a->serial, b->serial)) > 0;
  }

  PairSet callback;
  std::unique_ptr<rbBroadPhase> bp;
  // Holds the items by pointer so that their addresses, which the proxies keep as user data, stay
  // the same when the vector grows. Items are kept after their proxies are destroyed.
  std::vector<std::unique_ptr<Item>> items;
  int nextSerial = 0;
};

}  // namespace

TEST_F(BroadPhaseFixture, BoxQuantizesToEvenLowerAndOddUpperValues) {
  // 65535 steps over a world 200 units wide: 65535 / 200 = 327.675.
  EXPECT_FLOAT_EQ(bp->m_quantizationFactor.x, 327.675f);
  EXPECT_FLOAT_EQ(bp->m_quantizationFactor.y, 327.675f);

  uint16_t lower[2], upper[2];
  bp->ComputeBounds(lower, upper, Box(0.0f, -100.0f, 1.0f, 100.0f));
  // x = 0 lies 100 units from the left edge: 100 * 327.675 = 32767.5, cut to 32767 and made even,
  // 32766. x = 1 gives 101 * 327.675 = 33095.175, cut to 33095, which is already odd. A lower
  // value can therefore never equal an upper one.
  EXPECT_EQ(lower[0], 32766);
  EXPECT_EQ(upper[0], 33095);
  EXPECT_EQ(lower[1], 0);
  EXPECT_EQ(upper[1], 65535);

  // Parts outside the world box are clamped to its edge.
  bp->ComputeBounds(lower, upper, Box(-500.0f, 90.0f, -99.0f, 500.0f));
  EXPECT_EQ(lower[0], 0);
  EXPECT_EQ(upper[1], 65535);
}

TEST_F(BroadPhaseFixture, BoxThatOnlyTouchesTheWorldBorderIsOutOfRange) {
  // The range test is strict, so a shared edge is not enough; the box has to reach into the world,
  // as the one starting at x = 99 does.
  EXPECT_FALSE(bp->InRange(Box(100.0f, 0.0f, 101.0f, 1.0f)));
  EXPECT_FALSE(bp->InRange(Box(0.0f, -102.0f, 1.0f, -100.0f)));
  EXPECT_TRUE(bp->InRange(Box(99.0f, 0.0f, 101.0f, 1.0f)));
  EXPECT_TRUE(bp->InRange(Box(-1000.0f, -1000.0f, 1000.0f, 1000.0f)));
}

TEST_F(BroadPhaseFixture, BoxesSharingAnEdgeOverlap) {
  Item* a = Create(Box(0.0f, 0.0f, 1.0f, 1.0f));
  Item* b = Create(Box(1.0f, 0.0f, 2.0f, 1.0f));
  Item* c = Create(Box(0.0f, 1.0f, 1.0f, 2.0f));
  // The shared edge x = 1 quantizes to 33095 as a's upper value and to 33094 as b's lower value,
  // so the two intervals still overlap.
  EXPECT_TRUE(HasPair(a, b));
  EXPECT_TRUE(HasPair(a, c));
  EXPECT_TRUE(HasPair(b, c));  // corner to corner
}

TEST_F(BroadPhaseFixture, CreatingAndDestroyingReportThePairAtOnce) {
  Item* outer = Create(Box(-10.0f, -10.0f, 10.0f, 10.0f));
  Item* inner = Create(Box(-1.0f, -1.0f, 1.0f, 1.0f));
  EXPECT_TRUE(HasPair(outer, inner));
  EXPECT_EQ(callback.adds, 1);
  // No Commit was called, so the creation itself must have emptied the pair buffer.
  EXPECT_EQ(bp->m_pairManager.m_pairBufferCount, 0);

  bp->DestroyProxy(inner->proxyId);
  EXPECT_TRUE(callback.pairs.empty());
  EXPECT_EQ(callback.removes, 1);
  EXPECT_EQ(bp->m_proxyCount, 1);
  EXPECT_FALSE(bp->m_proxyPool[inner->proxyId].IsValid());

  bp->DestroyProxy(inner->proxyId);  // no longer in use: ignored
  EXPECT_EQ(bp->m_proxyCount, 1);
  CheckStructure(*bp);
}

TEST_F(BroadPhaseFixture, MovingFarAddsOnlyTheProxiesItComesToOverlap) {
  std::vector<Item*> row, above;
  for (int i = 0; i < 8; ++i) {
    // Boxes 2 wide at a spacing of 10, in two rows 20 apart, so none of them overlap each other
    // and each pair seen later involves the mover.
    row.push_back(Create(Box(i * 10.0f, 0.0f, i * 10.0f + 2.0f, 2.0f)));
    above.push_back(Create(Box(i * 10.0f, 20.0f, i * 10.0f + 2.0f, 22.0f)));
  }
  Item* mover = Create(Box(-50.0f, 0.0f, -49.0f, 1.0f));
  EXPECT_EQ(callback.adds, 0);

  // Across the whole row to sit on top of row[5] alone.
  bp->MoveProxy(mover->proxyId, Box(50.5f, 0.5f, 51.5f, 1.5f));
  bp->Commit();
  // The mover passes over row[0] to row[4] on the x axis, and those crossings must leave no pair
  // behind.
  EXPECT_EQ(callback.adds, 1);
  EXPECT_TRUE(HasPair(mover, row[5]));
  CheckStructure(*bp);

  // Straight up into above[5]: leaves row[5] behind.
  bp->MoveProxy(mover->proxyId, Box(50.5f, 20.5f, 51.5f, 21.5f));
  bp->Commit();
  EXPECT_TRUE(HasPair(mover, above[5]));
  EXPECT_FALSE(HasPair(mover, row[5]));
  EXPECT_EQ(callback.pairs.size(), 1u);

  // Back and forth before one commit: no net change, no report.
  int adds = callback.adds, removes = callback.removes;
  bp->MoveProxy(mover->proxyId, Box(-50.0f, 0.0f, -49.0f, 1.0f));
  bp->MoveProxy(mover->proxyId, Box(50.5f, 20.5f, 51.5f, 21.5f));
  bp->Commit();
  EXPECT_EQ(callback.adds, adds);
  EXPECT_EQ(callback.removes, removes);
  CheckStructure(*bp);
}

TEST_F(BroadPhaseFixture, MoveWithAnUnusedIdOrAnInvalidBoxIsIgnored) {
  Item* a = Create(Box(0.0f, 0.0f, 1.0f, 1.0f));
  Item* b = Create(Box(5.0f, 5.0f, 6.0f, 6.0f));
  // These two boxes coincide with b, and a has not moved there, so accepting either id for a's
  // proxy would show up as a pair.
  bp->MoveProxy(rb_nullProxy, Box(5.0f, 5.0f, 6.0f, 6.0f));
  bp->MoveProxy(300, Box(5.0f, 5.0f, 6.0f, 6.0f));  // free proxy
  // The first box has its minimum x of 5 above its maximum of 4, the second has a NaN edge; a must
  // keep its old bounds in both cases.
  bp->MoveProxy(a->proxyId, Box(5.0f, 5.0f, 4.0f, 6.0f));
  bp->MoveProxy(a->proxyId, Box(5.0f, 5.0f, NAN, 6.0f));
  bp->Commit();
  EXPECT_FALSE(HasPair(a, b));
  CheckStructure(*bp);
}

TEST_F(BroadPhaseFixture, QueryReturnsEachOverlappingProxyOnceAndAtMostMaxCount) {
  std::vector<Item*> inside;
  // The boxes span x from i to i + 3, so the query from 0.5 to 4.5 meets all five: the first ends
  // at 3 and the last starts at 4.
  for (int i = 0; i < 5; ++i) inside.push_back(Create(Box(i * 1.0f, 0.0f, i * 1.0f + 3.0f, 3.0f)));
  Create(Box(50.0f, 50.0f, 51.0f, 51.0f));
  Create(Box(0.0f, 50.0f, 5.0f, 51.0f));  // overlaps the query on x only

  void* found[16];
  int32_t count = bp->Query(Box(0.5f, 0.5f, 4.5f, 1.0f), found, 16);
  ASSERT_EQ(count, 5);
  // With the count already known to be 5, equality of the sets also rules out a proxy returned
  // twice.
  std::set<void*> unique(found, found + count);
  EXPECT_EQ(unique, std::set<void*>(inside.begin(), inside.end()));

  EXPECT_EQ(bp->Query(Box(0.5f, 0.5f, 4.5f, 1.0f), found, 2), 2);
  EXPECT_EQ(bp->Query(Box(0.5f, 0.5f, 4.5f, 1.0f), found, 0), 0);
}

TEST_F(BroadPhaseFixture, TimeStampWrapKeepsQueriesExact) {
  Item* a = Create(Box(0.0f, 0.0f, 1.0f, 1.0f));
  Item* b = Create(Box(3.0f, 0.0f, 4.0f, 1.0f));
  // Starts just below the 16-bit limit so that the eight queries in the loop carry the stamp past
  // it. A stamp left on a proxy from before the wrap must not be taken for a current one.
  bp->m_timeStamp = rb_maxUint16 - 1;
  void* found[4];
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(bp->Query(Box(0.5f, 0.5f, 3.5f, 0.7f), found, 4), 2);
    // Follows a query that hit both boxes, so a mark left over from it would make a show up here
    // as well.
    ASSERT_EQ(bp->Query(Box(3.2f, 0.5f, 3.5f, 0.7f), found, 4), 1);
    EXPECT_EQ(found[0], b);
  }
  // A small value proves that the stamp did wrap during the loop.
  EXPECT_LT(bp->m_timeStamp, 10);
  EXPECT_EQ(bp->Query(Box(0.2f, 0.2f, 0.3f, 0.3f), found, 4), 1);
  EXPECT_EQ(found[0], a);
}

TEST_F(BroadPhaseFixture, NoFreeProxyGivesTheNullProxy) {
  for (int i = 0; i < rb_maxProxies; ++i) {
    // Fills a grid of 32 columns, 6 units apart, with boxes 1 unit wide, so that no pairs arise: i
    // = 33 lands in the second column of the second row, at (-93, -93).
    float x = -99.0f + (i % 32) * 6.0f, y = -99.0f + (i / 32) * 6.0f;
    ASSERT_NE(Create(Box(x, y, x + 1.0f, y + 1.0f))->proxyId, rb_nullProxy);
  }
  EXPECT_EQ(Create(Box(0.0f, 0.0f, 1.0f, 1.0f))->proxyId, rb_nullProxy);
  EXPECT_EQ(bp->m_proxyCount, rb_maxProxies);
  CheckStructure(*bp);
}

// Random creations, destructions and moves; after every commit the reported
// pairs must be exactly the pairs whose quantized boxes overlap, and must
// include every pair whose float boxes overlap.
TEST_F(BroadPhaseFixture, RandomisedPairsMatchBruteForceOverlap) {
  // The fixed seed makes a failure repeatable.
  std::mt19937 rng(12345);
  // Reaches 10 units beyond the world on each side, so some boxes stick out over the border and
  // are clamped; those wholly outside are filtered out with InRange.
  std::uniform_real_distribution<float> pos(-110.0f, 110.0f);
  std::uniform_real_distribution<float> size(0.05f, 14.0f);
  std::uniform_real_distribution<float> jitter(-1.5f, 1.5f);
  std::uniform_int_distribution<int> percent(0, 99);

  auto randomBox = [&]() {
    float x = pos(rng), y = pos(rng);
    return Box(x, y, x + size(rng), y + size(rng));
  };

  std::vector<Item*> live;
  auto addOne = [&]() {
    rbAABB box = randomBox();
    while (!bp->InRange(box)) box = randomBox();
    Item* item = Create(box);
    ASSERT_NE(item->proxyId, rb_nullProxy);
    live.push_back(item);
  };

  struct Quantized {
    uint16_t lower[2], upper[2];
  };
  std::vector<Quantized> quantized;
  std::vector<SerialPair> expected;
  std::vector<size_t> order;
  // An ASSERT or FAIL in this lambda leaves only the lambda, which is why the main loop also
  // watches HasFatalFailure.
  auto check = [&]() {
    CheckStructure(*bp);
    quantized.resize(live.size());
    for (size_t i = 0; i < live.size(); ++i)
      bp->ComputeBounds(quantized[i].lower, quantized[i].upper, live[i]->box);
    // Brute force, but swept along x so that only pairs overlapping on x are
    // looked at (float overlap implies quantized overlap on each axis).
    order.resize(live.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return quantized[a].lower[0] < quantized[b].lower[0]; });
    expected.clear();
    for (size_t oi = 0; oi < order.size(); ++oi) {
      size_t i = order[oi];
      const Quantized& a = quantized[i];
      // The order is by lower x, so b starts no earlier than a and one comparison settles the x
      // axis. Once a box starts beyond a's upper value, all later ones do too and the scan can
      // stop.
      for (size_t oj = oi + 1; oj < order.size() && quantized[order[oj]].lower[0] <= a.upper[0];
           ++oj) {
        size_t j = order[oj];
        const Quantized& b = quantized[j];
        if (a.lower[1] <= b.upper[1] && b.lower[1] <= a.upper[1]) {
          expected.push_back(Ordered(live[i]->serial, live[j]->serial));
        } else if (FloatOverlap(live[i]->box, live[j]->box)) {
          FAIL() << "float boxes overlap without a pair";
        }
      }
    }
    // std::set iterates in ascending order, so the expected pairs need the same order for an
    // element-by-element comparison; the four-iterator std::equal also fails when the lengths
    // differ.
    std::sort(expected.begin(), expected.end());
    ASSERT_TRUE(
        std::equal(expected.begin(), expected.end(), callback.pairs.begin(), callback.pairs.end()));
  };

  for (int i = 0; i < 300; ++i) addOne();
  check();

  for (int round = 0; round < 3000 && !HasFatalFailure(); ++round) {
    int p = percent(rng);
    // The cap on live proxies matters because addOne asserts that each creation succeeds. At the
    // cap, a draw below 20 falls through to the destroying branch.
    if (p < 20 && live.size() < 480) {
      addOne();
    } else if (p < 40 && !live.empty()) {
      size_t k = static_cast<size_t>(rng() % live.size());
      // No commit follows a creation or a destruction, yet check still runs, so both have to leave
      // the pairs exact by themselves.
      bp->DestroyProxy(live[k]->proxyId);
      live.erase(live.begin() + static_cast<long>(k));
    } else {
      int moves = 1 + static_cast<int>(rng() % 12);
      for (int m = 0; m < moves && !live.empty(); ++m) {
        // One proxy can be drawn several times in a batch, which also tests repeated moves before
        // a single commit.
        Item* item = live[rng() % live.size()];
        rbAABB box;
        if (percent(rng) < 80) {
          // Frame-to-frame motion: a small shift, sometimes a change of size.
          float dx = jitter(rng), dy = jitter(rng);
          box = Box(item->box.minVertex.x + dx, item->box.minVertex.y + dy,
                    item->box.maxVertex.x + dx, item->box.maxVertex.y + dy);
          if (percent(rng) < 30) box.maxVertex = box.minVertex + rbVec2(size(rng), size(rng));
        } else {
          box = randomBox();
        }
        // Skipped before item->box changes, so that box stays equal to what the broad phase was
        // last given; check computes its expectation from it.
        if (!bp->InRange(box)) continue;
        item->box = box;
        bp->MoveProxy(item->proxyId, box);
      }
      bp->Commit();
    }
    check();
  }
  EXPECT_FALSE(rbGetPairOverflow());
  // Guards against a run that passes because hardly any pairs came and went.
  EXPECT_GT(callback.adds, 1000);
  EXPECT_GT(callback.removes, 1000);
}
