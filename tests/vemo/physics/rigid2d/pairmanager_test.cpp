/*
 * Drives the pair manager through its buffer of added and removed id pairs and checks what Commit
 * reports to a recording callback. Additions and removals only change the table and the buffer;
 * the callback hears the net result at the commit, and a pair becomes final once its addition is
 * accepted. The fixture fills in proxy user data by hand, so ids can be used without creating
 * proxies. The last test goes through a whole world instead. The overflow flag is shared by all
 * worlds and fixtures, so it has to be reset between uses.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Collision/rbBroadPhase.h"
#include "Collision/rbPairManager.h"
#include "test_world.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

namespace {

// Records every callback; proxy i carries the user data &tags[i].
class RecordingCallback : public rbPairCallback {
 public:
  // The returned pointer becomes the pair's user data, and null refuses the pair.
  void* PairAdded(void* a, void* b) override {
    events.push_back("add " + Name(a) + " " + Name(b));
    return refuse ? nullptr : &pairData;
  }
  void PairRemoved(void* a, void* b, void* data) override {
    // A trailing " ?" marks a removal whose user data is not what PairAdded returned, so a mix-up
    // fails the comparison of events.
    events.push_back("remove " + Name(a) + " " + Name(b) + (data == &pairData ? "" : " ?"));
  }
  // The tags' values are never read. The distance from the start of the array is the proxy id, so
  // &tags[7] gives "7".
  std::string Name(void* p) const { return std::to_string(static_cast<int*>(p) - tags); }

  int tags[rb_maxProxies] = {};
  int pairData = 0;
  bool refuse = false;
  std::vector<std::string> events;
};

struct LogRecorder : vemo::ILogListener {
  void OnLog(const std::string& text, int type) override {
    lines.push_back(std::to_string(type) + " " + text);
  }
  std::vector<std::string> lines;
};

struct PairFixture : public ::testing::Test {
  void SetUp() override {
    broadPhase.reset(new rbBroadPhase(rbtest::Box(-10.0f, -10.0f, 10.0f, 10.0f), &callback));
    for (int i = 0; i < rb_maxProxies; ++i) broadPhase->m_proxyPool[i].userData = &callback.tags[i];
    // The flag outlives the broad phase that raised it, so one left up by an earlier test would
    // spoil the checks here.
    rbSetPairOverflow(false);
  }
  rbPairManager& pm() { return broadPhase->m_pairManager; }

  // Declared before broadPhase and so destroyed after it, since the broad phase holds a pointer to
  // it.
  RecordingCallback callback;
  std::unique_ptr<rbBroadPhase> broadPhase;
};

}  // namespace

TEST(PairHash, KnownIdPairsLandInTheirSlots) {
  EXPECT_EQ(rbPairHash(0, 1), 1068090708u);
  struct Case {
    uint32_t id1, id2, slot;
  };
  const Case kCases[] = {{0, 1, 1364}, {3, 7, 3826}, {0, 0, 2723}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.id1 * 1000 + c.id2);
    // The mask keeps the low bits of the hash, which choose the slot.
    EXPECT_EQ(rbPairHash(c.id1, c.id2) & rb_tableMask, c.slot);
  }
}

TEST_F(PairFixture, BothIdOrdersFindTheSamePair) {
  pm().AddBufferedPair(7, 3);
  pm().AddBufferedPair(3, 7);
  EXPECT_EQ(pm().m_pairCount, 1);
  EXPECT_EQ(pm().m_pairBufferCount, 1);
  rbPair* pair = pm().Find(7, 3);
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair, pm().Find(3, 7));
  // Pairs are stored with the smaller id first, whichever order they were added in.
  EXPECT_EQ(pair->proxyId1, 3);
  EXPECT_EQ(pair->proxyId2, 7);

  pm().Commit();
  EXPECT_EQ(callback.events, std::vector<std::string>{"add 3 7"});
  EXPECT_TRUE(pair->IsFinal());
  EXPECT_EQ(pair->userData, &callback.pairData);
}

TEST_F(PairFixture, PairAddedAndRemovedBeforeTheCommitIsNeverReported) {
  pm().AddBufferedPair(1, 2);
  pm().RemoveBufferedPair(1, 2);
  pm().Commit();
  EXPECT_TRUE(callback.events.empty());
  EXPECT_EQ(pm().m_pairCount, 0);
  EXPECT_EQ(pm().Find(1, 2), nullptr);
}

TEST_F(PairFixture, FinalPairRemovedAndAddedAgainStaysFinalSilently) {
  pm().AddBufferedPair(1, 2);
  pm().Commit();
  callback.events.clear();

  pm().RemoveBufferedPair(2, 1);
  pm().AddBufferedPair(1, 2);
  pm().Commit();
  // The removal and the new addition cancel out before the commit, so the owner keeps its user
  // data and hears nothing.
  EXPECT_TRUE(callback.events.empty());
  rbPair* pair = pm().Find(1, 2);
  ASSERT_NE(pair, nullptr);
  EXPECT_TRUE(pair->IsFinal());
  EXPECT_EQ(pair->userData, &callback.pairData);

  pm().RemoveBufferedPair(1, 2);
  pm().Commit();
  EXPECT_EQ(callback.events, std::vector<std::string>{"remove 1 2"});
  EXPECT_EQ(pm().m_pairCount, 0);
}

TEST_F(PairFixture, BufferedPairMissingFromTheTableIsLoggedAndSkipped) {
  vemo_test::CTempHome home;
  LogRecorder log;
  vemo::CLog::GetSingletonPtr()->AddListener(&log);
  pm().AddBufferedPair(1, 2);
  // An entry without its pair: only a corrupted state gets here.
  pm().m_pairBuffer[pm().m_pairBufferCount].proxyId1 = 9;
  pm().m_pairBuffer[pm().m_pairBufferCount].proxyId2 = 10;
  // Raising the count makes Commit read the entry. The valid pair added after it shows that Commit
  // goes on past the bad one.
  ++pm().m_pairBufferCount;
  pm().AddBufferedPair(3, 4);
  pm().Commit();
  // The recorder is a local object, so it is taken off the log first, and the log is deleted while
  // the temporary home still exists.
  vemo::CLog::GetSingletonPtr()->RemoveListener(&log);
  delete vemo::CLog::GetSingletonPtr();

  const std::vector<std::string> expected = {
      "0 Crashing or ending up in a endless loop in Source/vemo/physics/rigid2d/Source/Collision/"
      "rbPairManager at line 309\n",
      "0 Reason: Find() returned NULL\n"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(callback.events, (std::vector<std::string>{"add 1 2", "add 3 4"}));
  EXPECT_EQ(pm().m_pairBufferCount, 0);
}

TEST_F(PairFixture, CommitWithAnEmptyBufferDoesNothing) {
  pm().Commit();
  pm().RemoveBufferedPair(4, 5);  // never existed
  pm().Commit();
  EXPECT_TRUE(callback.events.empty());
  EXPECT_EQ(pm().m_pairCount, 0);
}

TEST_F(PairFixture, PairBeyondTheTableRaisesTheOverflowFlagAndIsNotStored) {
  int added = 0;
  // First ids stay below 16, so the pair (500, 511) used afterwards cannot be among those that
  // fill the table.
  for (int a = 0; a < 16 && added < rb_maxPairs; ++a) {
    for (int b = a + 1; b < rb_maxProxies && added < rb_maxPairs; ++b, ++added)
      pm().AddBufferedPair(a, b);
  }
  pm().Commit();
  EXPECT_EQ(pm().m_pairCount, rb_maxPairs);
  EXPECT_EQ(callback.events.size(), static_cast<size_t>(rb_maxPairs));
  EXPECT_FALSE(rbGetPairOverflow());

  pm().AddBufferedPair(500, 511);
  EXPECT_TRUE(rbGetPairOverflow());
  EXPECT_EQ(pm().Find(500, 511), nullptr);
  EXPECT_EQ(pm().m_pairCount, rb_maxPairs);

  callback.events.clear();
  // Removing a pair that was never stored must be harmless, because its owner cannot tell that the
  // table was full.
  pm().RemoveBufferedPair(500, 511);
  pm().Commit();
  EXPECT_TRUE(callback.events.empty());

  // Freeing a pair makes room again, but the flag stays raised.
  pm().RemoveBufferedPair(0, 1);
  pm().Commit();
  pm().AddBufferedPair(500, 511);
  pm().Commit();
  EXPECT_NE(pm().Find(500, 511), nullptr);
  EXPECT_TRUE(rbGetPairOverflow());
}

TEST_F(PairFixture, RefusedPairIsLoggedAndStaysUnreported) {
  vemo_test::CTempHome home;
  LogRecorder log;
  vemo::CLog::GetSingletonPtr()->AddListener(&log);
  callback.refuse = true;
  pm().AddBufferedPair(1, 2);
  pm().Commit();
  vemo::CLog::GetSingletonPtr()->RemoveListener(&log);
  delete vemo::CLog::GetSingletonPtr();

  const std::vector<std::string> expected = {
      "0 Crashing in rbPairManager::Commit()Source/vemo/physics/rigid2d/Source/Collision/"
      "rbPairManager at line 350\n",
      "0 Reason: PairAdded returned NULL\n"};
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(callback.events, std::vector<std::string>{"add 1 2"});
  rbPair* pair = pm().Find(1, 2);
  ASSERT_NE(pair, nullptr);
  // The refused pair stays in the table without becoming final, which is why its later removal
  // goes unreported.
  EXPECT_FALSE(pair->IsFinal());

  // A refused pair that ends is freed without a removal report.
  callback.events.clear();
  pm().RemoveBufferedPair(1, 2);
  pm().Commit();
  EXPECT_TRUE(callback.events.empty());
  EXPECT_EQ(pm().m_pairCount, 0);
}

TEST(PairOverflow, FourThousandNinetySeventhPairOfAWorldRaisesTheFlagUntilTheNextWorld) {
  {
    auto world = rbtest::MakeWorld();
    EXPECT_FALSE(rbGetPairOverflow());
    // 91 overlapping circles make 91 * 90 / 2 = 4095 pairs.
    for (int i = 0; i < 91; ++i)
      rbtest::AddCircle(world.get(), rbVec2(0.01f * i, 0.0f), 1.0f, 1.0f);
    EXPECT_EQ(world->m_broadPhase->m_pairManager.m_pairCount, 4095);
    EXPECT_FALSE(rbGetPairOverflow());

    // This circle overlaps all 91 others, but the table has one slot left: 4095 + 1 = 4096. The
    // other 90 pairs are dropped and the flag goes up.
    rbBody* last = rbtest::AddCircle(world.get(), rbVec2(0.5f, 0.0f), 1.0f, 1.0f);
    EXPECT_TRUE(rbGetPairOverflow());
    EXPECT_EQ(world->m_broadPhase->m_pairManager.m_pairCount, rb_maxPairs);
    EXPECT_EQ(world->m_contactCount, rb_maxPairs);

    // The world goes on working: the body can still be destroyed.
    world->DestroyBody(last);
    // Destroying a body takes effect at this cleanup, which frees its single stored contact and
    // brings the count back to 4095.
    world->CleanBodyList();
    EXPECT_EQ(world->m_contactCount, 4095);
  }
  EXPECT_TRUE(rbGetPairOverflow());
  // Creating a world lowers the flag; destroying the previous one did not.
  auto next = rbtest::MakeWorld();
  EXPECT_FALSE(rbGetPairOverflow());
}
