/*
 * Checks the memory and vector helpers of the physics code. rbBlockAllocator rounds requests up to
 * size classes, cuts their blocks from chunks and reuses freed ones; rbStackAllocator hands out a
 * buffer in last-in, first-out order. Both turn to the heap for what they cannot hold. Tests that
 * make the stack allocator log run in StackLogFixture, which gives the log a temporary home and
 * deletes it afterwards. The Math tests cover normalizing, 2x2 matrices and box validity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Common/rbBlockAllocator.h"
#include "Common/rbMath.h"
#include "Common/rbStackAllocator.h"
#include "vemo/io/temphome.h"
#include "vemo/utils/log/log.h"

TEST(BlockAllocator, RequestSizesMapToTheSmallestClassThatHoldsThem) {
  struct Case {
    int32_t request;
    int32_t blockSize;
  };
  // The pairs sit on class borders: a request equal to a block size stays in that class, and one
  // byte more moves to the next, as 96 and 97 show.
  const Case kCases[] = {{1, 16},   {16, 16},   {17, 32},   {96, 96},
                         {97, 128}, {321, 384}, {639, 640}, {640, 640}};
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.request);
    EXPECT_EQ(rbBlockAllocator::GetClassBlockSize(c.request), c.blockSize);
  }
}

TEST(BlockAllocator, FortyThreeBlocksOf96BytesUseTwoChunks) {
  rbBlockAllocator allocator;
  std::vector<void*> blocks;
  // A chunk of 4096 bytes holds 42 blocks of 96 with 64 bytes left over, so the next request opens
  // a second chunk.
  for (int i = 0; i < 42; ++i) blocks.push_back(allocator.Allocate(96));
  EXPECT_EQ(allocator.GetChunkCount(), 1);
  blocks.push_back(allocator.Allocate(96));
  EXPECT_EQ(allocator.GetChunkCount(), 2);
  // Blocks of one chunk follow each other at the block size.
  EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]), 96);
  for (void* p : blocks) allocator.Free(p, 96);
}

TEST(BlockAllocator, FreedBlockIsHandedOutAgainForTheSameClass) {
  rbBlockAllocator allocator;
  void* a = allocator.Allocate(100);
  void* b = allocator.Allocate(100);
  allocator.Free(a, 100);
  EXPECT_EQ(allocator.Allocate(120), a);  // 100 and 120 share the 128-byte class
  // b is still in use, so the allocator must not hand it out again.
  EXPECT_NE(allocator.Allocate(100), b);
  EXPECT_EQ(allocator.GetChunkCount(), 1);
}

TEST(BlockAllocator, ZeroSizeAllocatesNothing) {
  rbBlockAllocator allocator;
  EXPECT_EQ(allocator.Allocate(0), nullptr);
  allocator.Free(nullptr, 0);
  EXPECT_EQ(allocator.GetChunkCount(), 0);
}

TEST(BlockAllocator, ChunkArrayGrowsBy128RecordsAndKeepsTheOldOnes) {
  rbBlockAllocator allocator;
  const int perChunk = 4096 / 640;  // 6
  void* first = allocator.Allocate(640);
  // Starts at 1 because first is already taken. 128 * 6 = 768 blocks fill exactly 128 chunks, so
  // the chunk array is full but has not grown yet.
  for (int i = 1; i < 128 * perChunk; ++i) allocator.Allocate(640);
  EXPECT_EQ(allocator.GetChunkCount(), 128);
  EXPECT_EQ(allocator.GetChunkSpace(), 128);

  // Block 769 needs chunk 129, for which the array of records has to grow. The old records must
  // survive the move, otherwise the chunks behind them would be lost.
  void* next = allocator.Allocate(640);
  EXPECT_EQ(allocator.GetChunkCount(), 129);
  EXPECT_EQ(allocator.GetChunkSpace(), 256);
  EXPECT_EQ(allocator.GetChunks()[0].blocks, first);
  EXPECT_EQ(allocator.GetChunks()[128].blocks, next);
  for (int i = 0; i < 129; ++i) EXPECT_EQ(allocator.GetChunks()[i].blockSize, 640);
}

TEST(BlockAllocator, RequestAboveTheLargestClassComesFromTheHeap) {
  rbBlockAllocator allocator;
  void* p = allocator.Allocate(641);
  ASSERT_NE(p, nullptr);
  // Index 640 is the last byte of the 641 requested.
  static_cast<char*>(p)[640] = 1;  // the whole request is usable
  EXPECT_EQ(allocator.GetChunkCount(), 0);
  allocator.Free(p, 641);  // back to the heap: ASan reports a mismatch or leak
}

TEST(BlockAllocator, ClearReleasesEveryChunk) {
  rbBlockAllocator allocator;
  // At 64 blocks to a chunk this takes two chunks. None of the blocks is freed singly; Clear
  // releases them together.
  for (int i = 0; i < 100; ++i) allocator.Allocate(64);
  EXPECT_GT(allocator.GetChunkCount(), 0);
  allocator.Clear();
  EXPECT_EQ(allocator.GetChunkCount(), 0);
  EXPECT_NE(allocator.Allocate(64), nullptr);
}

TEST(StackAllocator, RequestPastTheBufferComesFromTheHeapAndTheIndexIsKept) {
  std::unique_ptr<rbStackAllocator> stack(new rbStackAllocator);
  char* a = static_cast<char*>(stack->Allocate(100000));
  EXPECT_EQ(stack->GetIndex(), 100000);

  // 100000 + 5000 is more than the 102400 bytes of the buffer. The index stays where it was, but
  // the heap block still counts in GetAllocation.
  char* b = static_cast<char*>(stack->Allocate(5000));
  EXPECT_TRUE(b < a || b >= a + 102400);  // not inside the buffer
  EXPECT_EQ(stack->GetIndex(), 100000);
  EXPECT_EQ(stack->GetAllocation(), 105000);
  EXPECT_EQ(stack->GetMaxAllocation(), 105000);
  b[4999] = 1;

  stack->Free(b);
  // Freeing the heap block must not lower the index: the next request starts right behind a, at
  // 100000, and not inside it.
  char* c = static_cast<char*>(stack->Allocate(16));
  EXPECT_EQ(c, a + 100000);
  stack->Free(c);
  stack->Free(a);
  EXPECT_EQ(stack->GetIndex(), 0);
  EXPECT_EQ(stack->GetAllocation(), 0);
  // The maximum is a high-water mark and does not fall when blocks are released.
  EXPECT_EQ(stack->GetMaxAllocation(), 105000);
}

// The allocator logs what it refuses or works around; the log writes into a
// temporary home.
struct StackLogFixture : public ::testing::Test {
  // TearDown runs before the member home is destroyed, so the log is gone before its folder is
  // removed. The check keeps GetSingletonPtr from being called when no log was made.
  void TearDown() override {
    if (vemo::CLog::HasInstance()) delete vemo::CLog::GetSingletonPtr();
  }
  vemo_test::CTempHome home;
};

TEST_F(StackLogFixture, AllocationsBeyondThirtyTwoComeFromTheHeapAndAreReleasedInOrder) {
  std::unique_ptr<rbStackAllocator> stack(new rbStackAllocator);
  std::vector<char*> blocks;
  // Only 34 * 8 = 272 bytes are asked for, so it is the limit of 32 entries and not the buffer
  // that sends the last two blocks to the heap.
  for (int i = 0; i < 34; ++i) blocks.push_back(static_cast<char*>(stack->Allocate(8)));
  EXPECT_EQ(stack->GetEntryCount(), 32);
  EXPECT_EQ(stack->GetIndex(), 32 * 8);
  blocks[33][7] = 1;
  // Backwards, as a stack requires; the two heap blocks without an entry are therefore released
  // first.
  for (int i = 33; i >= 0; --i) stack->Free(blocks[i]);
  EXPECT_EQ(stack->GetEntryCount(), 0);
  EXPECT_EQ(stack->GetIndex(), 0);
}

TEST_F(StackLogFixture, ReleaseOutOfOrderIsIgnored) {
  std::unique_ptr<rbStackAllocator> stack(new rbStackAllocator);
  void* a = stack->Allocate(16);
  void* b = stack->Allocate(16);
  // b lies on top of a, so this call changes nothing and both entries stay. Once b is gone, the
  // same call for a succeeds.
  stack->Free(a);
  EXPECT_EQ(stack->GetEntryCount(), 2);
  stack->Free(b);
  stack->Free(a);
  EXPECT_EQ(stack->GetEntryCount(), 0);
  stack->Free(a);  // nothing outstanding: ignored
  EXPECT_EQ(stack->GetIndex(), 0);
}

// Debug lines of the allocator, counted by their text.
class CLineCounter : public vemo::ILogListener {
 public:
  // The listener is tied to the life of the object. A counter local to a test body goes before
  // TearDown deletes the log, so RemoveListener still finds the same one.
  CLineCounter() { vemo::CLog::GetSingletonPtr()->AddListener(this); }
  ~CLineCounter() override { vemo::CLog::GetSingletonPtr()->RemoveListener(this); }
  void OnLog(const std::string& text, int) override {
    if (text.find("rbStackAllocator:") != std::string::npos) lines.push_back(text);
  }
  std::vector<std::string> lines;
};

// A world of many bodies takes the heap at every step; each kind of misuse
// writes its line once over a thousand steps, and the heap blocks are still
// counted and released.
TEST_F(StackLogFixture, MisuseAtEveryStepWritesEachLineOnce) {
  CLineCounter counter;
  std::unique_ptr<rbStackAllocator> stack(new rbStackAllocator);
  constexpr int kSteps = 1000;
  for (int step = 0; step < kSteps; ++step) {
    std::vector<void*> blocks;
    // 40 - 32 = 8 blocks take the heap in each step, which gives the total of 8000 checked below.
    for (int i = 0; i < 40; ++i) blocks.push_back(stack->Allocate(64));
    for (int i = 39; i >= 0; --i) stack->Free(blocks[i]);
    void* a = stack->Allocate(8);
    void* b = stack->Allocate(8);
    stack->Free(a);  // out of order
    stack->Free(b);
    stack->Free(a);
    stack->Free(a);  // nothing outstanding
  }
  EXPECT_EQ(stack->GetEntryCount(), 0);
  EXPECT_EQ(stack->GetUnrecordedTotal(), kSteps * 8);
  // The order is that of the first step. Comparing the whole list also fails on any repeated line.
  const std::vector<std::string> expected = {
      "rbStackAllocator: more than 32 outstanding allocations, taking the heap\n",
      "rbStackAllocator: Free out of order, ignored\n",
      "rbStackAllocator: Free without an outstanding allocation\n"};
  EXPECT_EQ(counter.lines, expected);
}

TEST(Math, NormalizingATinyVectorReturnsZeroAndKeepsIt) {
  rbVec2 v(1e-8f, 0.0f);
  // A result of 0 tells the caller that the vector was too short and has not become a unit vector.
  EXPECT_EQ(v.Normalize(), 0.0f);
  EXPECT_EQ(v.x, 1e-8f);
  EXPECT_EQ(v.y, 0.0f);

  rbVec2 u(3.0f, 4.0f);
  EXPECT_FLOAT_EQ(u.Normalize(), 5.0f);
  EXPECT_FLOAT_EQ(u.x, 0.6f);
}

// Normalizing divides by the length; multiplying by its reciprocal rounds
// twice and moves the last bit for these vectors (e.g. 0.44721356 instead of
// 0.44721359 for (0.1, 0.2)).
TEST(Math, NormalizeDividesByTheLength) {
  const rbVec2 kCases[] = {rbVec2(0.1f, 0.2f), rbVec2(0.1f, 0.5f), rbVec2(0.1f, 1.7f)};
  for (const rbVec2& c : kCases) {
    SCOPED_TRACE(c.y);
    rbVec2 v = c;
    float length = std::sqrt(c.x * c.x + c.y * c.y);
    EXPECT_EQ(v.Normalize(), length);
    // Exact comparison is needed: EXPECT_FLOAT_EQ allows 4 units in the last place and would let
    // the reciprocal form pass.
    EXPECT_EQ(v.x, c.x / length);
    EXPECT_EQ(v.y, c.y / length);
  }
}

TEST(Math, MatrixSolveAndInverseUndoTheProduct) {
  rbMat22 A(rbVec2(2.0f, 1.0f), rbVec2(1.0f, 3.0f));
  rbVec2 b(4.0f, 5.0f);
  // The determinant is 2 * 3 - 1 * 1 = 5, so x is about (1.4, 1.2).
  rbVec2 x = A.Solve(b);
  rbVec2 back = rbMul(A, x);
  EXPECT_NEAR(back.x, 4.0f, 1e-6f);
  EXPECT_NEAR(back.y, 5.0f, 1e-6f);
  rbMat22 I = rbMul(A, A.Invert());
  EXPECT_NEAR(I.col1.x, 1.0f, 1e-6f);
  EXPECT_NEAR(I.col1.y, 0.0f, 1e-6f);
  EXPECT_NEAR(I.col2.x, 0.0f, 1e-6f);
  EXPECT_NEAR(I.col2.y, 1.0f, 1e-6f);

  rbMat22 R(0.5f);
  rbVec2 v(1.0f, 2.0f);
  // rbMulT multiplies by the transpose, which for a rotation is the inverse, so v comes back.
  rbVec2 r = rbMulT(R, rbMul(R, v));
  EXPECT_NEAR(r.x, 1.0f, 1e-6f);
  EXPECT_NEAR(r.y, 2.0f, 1e-6f);
}

TEST(Math, BoxValidity) {
  rbAABB box;
  box.minVertex.Set(0.0f, 0.0f);
  // A box without height is still valid; only a maximum below the minimum or a value that is not
  // finite makes it invalid.
  box.maxVertex.Set(1.0f, 0.0f);
  EXPECT_TRUE(box.IsValid());
  box.maxVertex.Set(-1.0f, 1.0f);
  EXPECT_FALSE(box.IsValid());
  box.maxVertex.Set(INFINITY, 1.0f);
  EXPECT_FALSE(box.IsValid());
}
