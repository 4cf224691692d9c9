/*
 * Runs scoped timers over a clock that moves only when a test advances it, so times can be
 * compared exactly. Scopes report to the globally installed handler, which files a call in two
 * views: a tree keyed by where the scope was opened, and a flat list keyed by name. The tests read
 * both views back. A handler has to be installed before a scope opens and removed before it is
 * itself destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vemo/utils/profiler/profilehandler.h"
#include "vemo/utils/profiler/profilescope.h"
#include "vemo/utils/timer/fakeclock.h"

namespace {

using Entry = vemo::CProfileHandler::SEntry;

// A handler installed over a fake clock for one test.
class Profiler : public ::testing::Test {
 protected:
  void SetUp() override {
    // The starting value of 1000 drops out of the results, since totals are differences between
    // two clock readings.
    m_clock = vemo::testing::InstallFakeClock(1000);
    vemo::SetProfileHandler(&m_handler);
  }
  // Clears the global pointer while m_handler still exists; otherwise a later scope would report
  // to a destroyed handler.
  void TearDown() override { vemo::SetProfileHandler(nullptr); }

  std::vector<std::string> FlatNames() const {
    std::vector<std::string> names;
    for (const Entry* e : m_handler.GetFlatList()) names.push_back(e->name);
    return names;
  }

  vemo::testing::CFakeClock* m_clock = nullptr;
  vemo::CProfileHandler m_handler;
};

}  // namespace

TEST_F(Profiler, NestedScopesBuildTheCallTreeAndTheFlatList) {
  {
    vemo::CProfileScope a("A");
    m_clock->Advance(5);
    {
      vemo::CProfileScope b("B");
      m_clock->Advance(3);
    }
    m_clock->Advance(2);
  }
  ASSERT_EQ(m_handler.GetCallTreeRoots().size(), 1u);
  const Entry* a = m_handler.GetCallTreeRoots().front();
  ASSERT_EQ(a->children.size(), 1u);
  const Entry* b = a->children.front();
  EXPECT_EQ(a->name, "A");
  EXPECT_EQ(b->name, "B");
  EXPECT_EQ(b->parent, a);
  EXPECT_EQ(a->calls, 1u);
  EXPECT_EQ(b->calls, 1u);
  // 5 + 3 + 2 ticks passed while A was open; the 3 spent inside B also count as A's nested time.
  EXPECT_EQ(a->total, 10u);
  EXPECT_EQ(a->nested, 3u);
  EXPECT_EQ(b->total, 3u);
  EXPECT_EQ(b->nested, 0u);
  EXPECT_EQ(FlatNames(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(m_handler.GetFlatList().front()->nested, 3u);
}

TEST_F(Profiler, OneNameInTwoPlacesIsTwoTreeEntriesAndOneFlatEntry) {
  {
    vemo::CProfileScope a("A");
    // Locals are destroyed in reverse order, so B closes before A and becomes its child.
    vemo::CProfileScope b("B");
    m_clock->Advance(4);
  }
  {
    vemo::CProfileScope b("B");
    m_clock->Advance(1);
  }
  ASSERT_EQ(m_handler.GetCallTreeRoots().size(), 2u);
  EXPECT_EQ(m_handler.GetCallTreeRoots().back()->name, "B");
  EXPECT_EQ(m_handler.GetCallTreeRoots().front()->children.front()->name, "B");
  ASSERT_EQ(FlatNames(), (std::vector<std::string>{"A", "B"}));
  const Entry* flatB = m_handler.GetFlatList().back();
  EXPECT_EQ(flatB->calls, 2u);
  // 4 ticks under A plus 1 at the top level.
  EXPECT_EQ(flatB->total, 5u);
}

TEST_F(Profiler, UnnamedScopeTakesTheLastNameAndLeaveWithNothingOpenIsHarmless) {
  m_handler.Leave(nullptr, 0, 7);
  EXPECT_TRUE(m_handler.GetCallTreeRoots().empty());
  { vemo::CProfileScope named("Draw", 3); }
  { vemo::CProfileScope unnamed; }
  ASSERT_EQ(FlatNames(), (std::vector<std::string>{"Draw"}));
  EXPECT_EQ(m_handler.GetFlatList().front()->calls, 2u);
}

TEST_F(Profiler, RecursionCountsCallsAndKeepsTheOuterTime) {
  {
    vemo::CProfileScope outer("R");
    m_clock->Advance(2);
    {
      vemo::CProfileScope inner("R");
      m_clock->Advance(3);
    }
  }
  {
    vemo::CProfileScope after("C");
    m_clock->Advance(1);
  }
  const Entry* flatR = m_handler.GetFlatList().front();
  EXPECT_EQ(flatR->calls, 2u);
  // The outer scope lasts 2 + 3 ticks and already contains the inner 3. Adding both would give 8.
  EXPECT_EQ(flatR->total, 5u);
  // The flat list is back at the top: C was entered with nothing open.
  EXPECT_EQ(m_handler.GetFlatList().back()->parent, nullptr);
  EXPECT_EQ(m_handler.GetCallTreeRoots().back()->name, "C");
  EXPECT_EQ(m_handler.GetCallTreeRoots().back()->parent, nullptr);
}

TEST_F(Profiler, PoolGrowsAndEntriesKeepTheirPlace) {
  const Entry* first = nullptr;
  for (int i = 0; i < 450; ++i) {
    // The name is built from a temporary string, yet the entry must still read S0 after the loop.
    vemo::CProfileScope scope("S" + std::to_string(i));
    // Read while the scope is still open, so an entry must be listed on entering, not on leaving.
    if (i == 0) first = m_handler.GetFlatList().front();
  }
  EXPECT_EQ(m_handler.GetFlatList().size(), 450u);
  // Growth must not move existing entries, because parent, children and the lists refer to them by
  // plain pointer.
  EXPECT_EQ(m_handler.GetFlatList().front(), first);
  EXPECT_EQ(first->name, "S0");
}

TEST(ProfileScope, WithoutAHandlerNothingIsRecorded) {
  vemo::CProfileHandler handler;
  { vemo::CProfileScope scope("A"); }
  EXPECT_TRUE(handler.GetFlatList().empty());
  // A handler installed while a scope is open gets no unmatched Leave.
  {
    // Whether a scope reports is settled when it opens; asking for the handler again on closing
    // would find the new one.
    vemo::CProfileScope open("B");
    vemo::SetProfileHandler(&handler);
  }
  EXPECT_TRUE(handler.GetFlatList().empty());
  // The handler is a local, so the global pointer must be cleared before it goes out of scope.
  vemo::SetProfileHandler(nullptr);
  EXPECT_EQ(vemo::GetProfileHandler(), nullptr);
}
