// The collision pair table, the filter built on it, and two physics tasks
// alive at once sharing it.
#include <gtest/gtest.h>

#include <string>

#include "Collision/Shapes/rbShape.h"
#include "physicstesting.h"
#include "tazzle_full/level/ccollisionpairtable.h"

namespace tazzle_test {
namespace {

using tazzle::CCollisionPairTable;

// Fake body handles: the table only compares them.
const rbBody* const A = reinterpret_cast<const rbBody*>(0x1000);
// The addresses rise from A to C, so a call with (B, A) hands over a pair in descending order,
// which must find the same entry as (A, B).
const rbBody* const B = reinterpret_cast<const rbBody*>(0x2000);
const rbBody* const C = reinterpret_cast<const rbBody*>(0x3000);

// The steps run on one table without a reset between them, so each expected counter depends on the
// steps before it.
TEST(CollisionPairTable, CountersBlockAndFreePairsIndependentlyOfTheirOrder) {
  // Each step: an operation on the pair and the counter it leaves.
  struct Step {
    const char* operation;
    int counter;
    bool collide;
  };
  // Traced: two blocks in either order give 2, two unblocks give 0, and a further unblock stays at
  // 0 instead of going negative. After two more blocks "allow" drops the 2 to 0 in one go.
  // "release" takes back one block and does nothing at 0.
  const Step steps[] = {
      {"block", 1, false},           {"block-reversed", 2, false}, {"unblock", 1, false},
      {"unblock-reversed", 0, true}, {"unblock", 0, true},         {"block", 1, false},
      {"block", 2, false},           {"allow", 0, true},           {"release", 0, true},
      {"disallow", 1, false},        {"release", 0, true},
  };
  // The table is shared by the whole program, so entries left by earlier tests have to go first.
  CCollisionPairTable& table = CCollisionPairTable::Get();
  table.Clear();
  EXPECT_TRUE(table.ShouldCollide(A, B));
  EXPECT_FALSE(table.HasEntry(A, B)) << "asking makes no entry";
  // Making the record does not block the pair: the first step, a single block, still leaves the
  // counter at 1.
  tazzle::CNoCollisionPair record(const_cast<rbBody*>(A), const_cast<rbBody*>(B));
  for (const Step& s : steps) {
    SCOPED_TRACE(s.operation);
    const std::string op = s.operation;
    if (op == "block") table.Block(A, B);
    if (op == "block-reversed") table.Block(B, A);
    if (op == "unblock") table.Unblock(A, B);
    if (op == "unblock-reversed") table.Unblock(B, A);
    if (op == "allow") table.SetAllowed(B, A, true);
    if (op == "disallow") table.SetAllowed(A, B, false);
    if (op == "release") record.Release();
    EXPECT_EQ(table.GetCounter(A, B), s.counter);
    EXPECT_EQ(table.GetCounter(B, A), s.counter);
    EXPECT_EQ(table.ShouldCollide(A, B), s.collide);
    EXPECT_EQ(table.ShouldCollide(B, A), s.collide);
  }
  // Both orders of the pair were used throughout, so a size of 1 also shows that they share one
  // entry.
  EXPECT_EQ(table.GetSize(), 1u) << "an entry at 0 stays";
}

// Before the removal there are four entries: A-B at 2, A-C at 1, B-C at 1 and C-C at 0. The two
// naming A go, on whichever side it was passed.
TEST(CollisionPairTable, RemovingABodyErasesEveryEntryNamingItWhateverTheCounters) {
  CCollisionPairTable& table = CCollisionPairTable::Get();
  table.Clear();
  table.Block(A, B);
  table.Block(A, B);
  table.Block(C, A);
  table.Block(B, C);
  // Unblocking a pair that is not in the table makes an entry at 0, even for a body paired with
  // itself.
  table.Unblock(C, C);
  table.RemoveBody(A);
  EXPECT_FALSE(table.HasEntry(A, B));
  EXPECT_FALSE(table.HasEntry(A, C));
  EXPECT_TRUE(table.HasEntry(B, C));
  EXPECT_TRUE(table.HasEntry(C, C));
  EXPECT_EQ(table.GetSize(), 2u);
  table.Clear();
  EXPECT_EQ(table.GetSize(), 0u);
}

// The counter is a signed 16-bit number, so 32767 is the highest number of blocks that still
// blocks.
TEST(CollisionPairTable, CounterWrapsOnlyAfter32768Blocks) {
  CCollisionPairTable& table = CCollisionPairTable::Get();
  table.Clear();
  for (int i = 0; i < 32767; ++i) table.Block(A, B);
  EXPECT_EQ(table.GetCounter(A, B), 32767);
  EXPECT_FALSE(table.ShouldCollide(A, B));
  // One more block wraps to -32768. Only a counter above 0 blocks, so the pair collides again.
  table.Block(A, B);
  EXPECT_EQ(table.GetCounter(A, B), -32768);
  EXPECT_TRUE(table.ShouldCollide(A, B));
  // A negative counter is brought up to 0, not lowered further.
  table.Unblock(A, B);
  EXPECT_EQ(table.GetCounter(A, B), 0);
}

class PairFilter : public PhysicsFixture {};

TEST_F(PairFilter, BlockedPairStopsCollidingAtOnce) {
  // Positive y is down. The floor's top is at 5 - 0.5 = 4.5, so a box 1 high rests with its centre
  // at 4.5 - 0.5 = 4.
  rbBody* floor = Box(0.0f, 5.0f, 20.0f, 1.0f, true);
  rbBody* box = Box(0.0f, 0.0f, 1.0f, 1.0f);
  for (int i = 0; i < 120; ++i) task->Update(0.016f);
  EXPECT_NEAR(box->m_position.y, 4.0f, 0.1f) << "resting on the floor";

  // The two are already touching here, so the block has to end a standing contact and not just
  // prevent new ones.
  task->SetCollisionBetween(box, floor, false);
  for (int i = 0; i < 30; ++i) task->Update(0.016f);
  EXPECT_GT(box->m_position.y, 5.0f) << "falls through at once";
}

TEST_F(PairFilter, GroupsAndCategoryBitsDecideWhenThePairTableAllows) {
  rbBody* a = Box(0.0f, 0.0f, 1.0f, 1.0f);
  rbBody* b = Box(3.0f, 0.0f, 1.0f, 1.0f);
  rbShape* s1 = a->m_shapeList;
  rbShape* s2 = b->m_shapeList;
  struct Case {
    int16_t group1, group2;
    uint16_t category1, mask1, category2, mask2;
    bool collide;
  };
  // An equal group other than 0 decides alone: 2 collides even with empty masks, -2 does not even
  // with full ones. Otherwise each shape's mask must contain the other's category: 0xFFFE lacks
  // bit 1 and 0xFFFD lacks bit 2, and one refusal is enough.
  const Case cases[] = {
      {0, 0, 1, 0xFFFF, 1, 0xFFFF, true},    {2, 2, 1, 0, 1, 0, true},
      {-2, -2, 1, 0xFFFF, 1, 0xFFFF, false}, {2, 3, 1, 0xFFFF, 1, 0xFFFF, true},
      {0, 0, 1, 0xFFFE, 1, 0xFFFF, false},   {0, 0, 2, 0xFFFF, 1, 0xFFFD, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.group1) + "/" + std::to_string(c.group2));
    s1->m_groupIndex = c.group1;
    s2->m_groupIndex = c.group2;
    s1->m_categoryBits = c.category1;
    s1->m_maskBits = c.mask1;
    s2->m_categoryBits = c.category2;
    s2->m_maskBits = c.mask2;
    EXPECT_EQ(Impl()->ShouldCollide(s1, s2), c.collide);
  }
  // Group 2 on both shapes would make them collide, so the refusal can only come from the table.
  s1->m_groupIndex = s2->m_groupIndex = 2;
  task->SetCollisionBetween(a, b, false);
  EXPECT_FALSE(Impl()->ShouldCollide(s1, s2)) << "the table comes first";
}

TEST_F(PairFilter, ClearingOneTaskKeepsTheBlockedPairsOfAnotherLiveTask) {
  // The table is the program's one: what the tests above left in it goes first.
  CCollisionPairTable::Get().Clear();
  rbBody* a = Box(0.0f, 0.0f, 1.0f, 1.0f);
  rbBody* b = Box(3.0f, 0.0f, 1.0f, 1.0f);
  task->SetCollisionBetween(a, b, false);

  {
    // A second task with its own world but the same table. Its pair and editor mode must not leak
    // into the fixture's task.
    tazzle::CPhysicsTask thumbnail;
    rbBody* c = thumbnail.AddBox({0.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, {}, false, false,
                                 BoxOutline(1.0f, 1.0f));
    rbBody* d = thumbnail.AddBox({3.0f, 0.0f}, 0.0f, {1.0f, 1.0f}, 0, {}, false, false,
                                 BoxOutline(1.0f, 1.0f));
    thumbnail.SetCollisionBetween(c, d, false);
    thumbnail.SetEditorMode(true);
    EXPECT_EQ(CCollisionPairTable::Get().GetSize(), 2u);
    thumbnail.ClearLevel();
    EXPECT_EQ(CCollisionPairTable::Get().GetSize(), 1u) << "only its own pair went";
  }
  EXPECT_FALSE(CCollisionPairTable::Get().ShouldCollide(a, b));
  EXPECT_FALSE(task->IsEditorMode()) << "the other task's editor mode is its own";
  // The remaining pair belongs to this task, so clearing its level empties the table.
  task->ClearLevel();
  EXPECT_EQ(CCollisionPairTable::Get().GetSize(), 0u);
}

}  // namespace
}  // namespace tazzle_test
