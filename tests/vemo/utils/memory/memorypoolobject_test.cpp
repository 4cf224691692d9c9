#include "vemo/utils/memory/memorypoolobject.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

struct CSmall : vemo::CMemoryPoolObject<CSmall, 4> {
  int value = 0;
};

// Bigger than the pooled type: must be served by the general heap.
struct CLarger : CSmall {
  double extra[8] = {};
};

struct CThreaded : vemo::CMemoryPoolObject<CThreaded, 64> {
  long payload[3] = {};
};

using SmallPool = vemo::CMemoryPoolObject<CSmall, 4>;

// The small pool keeps its blocks and its count of releases between tests.
// Each test starts with no pool at all, so the first object makes a fresh one
// whose clean-up pass runs after exactly four releases, and leaves none behind.
class MemoryPool : public ::testing::Test {
 protected:
  void SetUp() override {
    SmallPool::DestroyPool();
    ASSERT_EQ(SmallPool::GetBlockCount(), 0) << "an earlier test left small objects alive";
  }
  void TearDown() override { SmallPool::DestroyPool(); }
};

}  // namespace

TEST_F(MemoryPool, HandsOutTheLastSlotOfABlockFirstAndDownwards) {
  CSmall* first = new CSmall;
  CSmall* second = new CSmall;
  EXPECT_GT(reinterpret_cast<char*>(first), reinterpret_cast<char*>(second));
  EXPECT_EQ(SmallPool::GetBlockCount(), 1);
  EXPECT_EQ(SmallPool::GetLiveCount(), 2u);
  delete first;
  delete second;
  EXPECT_EQ(SmallPool::GetLiveCount(), 0u);
}

TEST_F(MemoryPool, OneMoreObjectThanABlockHoldsStartsASecondBlockThatCleanUpLeavesAlone) {
  std::vector<CSmall*> made;
  for (int i = 0; i < 5; ++i) made.push_back(new CSmall);
  EXPECT_EQ(SmallPool::GetBlockCount(), 2);
  EXPECT_EQ(SmallPool::GetLiveCount(), 5u);
  // Released in the order of making: the fifth release runs the clean-up pass,
  // which frees the emptied first block.
  for (CSmall* object : made) delete object;
  EXPECT_EQ(SmallPool::GetBlockCount(), 1);
  EXPECT_EQ(SmallPool::GetLiveCount(), 0u);
}

TEST_F(MemoryPool, FreedSlotsAreReusedBeforeANewBlockIsMade) {
  std::vector<CSmall*> made;
  for (int i = 0; i < 4; ++i) made.push_back(new CSmall);
  delete made[1];
  CSmall* again = new CSmall;
  EXPECT_EQ(again, made[1]);
  EXPECT_EQ(SmallPool::GetBlockCount(), 1);
  made[1] = again;
  for (CSmall* object : made) delete object;
}

TEST_F(MemoryPool, LargerDerivedObjectsGoToTheHeapAndBack) {
  CSmall* larger = new CLarger;
  EXPECT_EQ(SmallPool::GetLiveCount(), 0u);
  larger->value = 7;
  delete larger;  // through the base's virtual destructor
  EXPECT_EQ(SmallPool::GetLiveCount(), 0u);
}

TEST_F(MemoryPool, ManyBlocksWorthOfObjectsSurviveShuffledRelease) {
  std::vector<CSmall*> made;
  for (int i = 0; i < 103; ++i) {
    made.push_back(new CSmall);
    made.back()->value = i;
  }
  for (int i = 0; i < 103; ++i) EXPECT_EQ(made[i]->value, i);
  // Every other one first, then the rest from the back.
  for (std::size_t i = 0; i < made.size(); i += 2) delete made[i];
  for (std::size_t i = made.size(); i-- > 0;)
    if (i % 2 == 1) delete made[i];
  EXPECT_EQ(SmallPool::GetLiveCount(), 0u);
  EXPECT_LE(SmallPool::GetBlockCount(), 26);
}

TEST_F(MemoryPool, ConcurrentMakingAndReleasingIsSafe) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([] {
      std::vector<CThreaded*> mine;
      for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 100; ++i) mine.push_back(new CThreaded);
        for (CThreaded* object : mine) delete object;
        mine.clear();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ((vemo::CMemoryPoolObject<CThreaded, 64>::GetLiveCount()), 0u);
}

#if defined(VEMO_ADDRESS_SANITIZER)
TEST_F(MemoryPool, UseOfAReleasedObjectIsReportedBySanitizer) {
  EXPECT_DEATH(
      {
        CSmall* object = new CSmall;
        // Keep the block alive with a second object so the slot stays pooled.
        CSmall* keeper = new CSmall;
        delete object;
        volatile int read = object->value;
        (void)read;
        delete keeper;
      },
      "use-after-poison");
}
#endif
