#include <gtest/gtest.h>

#include <vector>

#include "spritetesting.h"
#include "vemo/gfx/sprite.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/utils/smartptr/smartptr.h"

using vemo::CSprite;
using Pool = vemo::CMemoryPoolObject<CSprite, 150>;
using Handle = vemo::CSmartPtr<CSprite>;

namespace {

int g_deleted = 0;
struct CCountedSprite : CSprite {
  ~CCountedSprite() override { ++g_deleted; }
  double extra[2] = {};  // derived sprite classes add fields
};

// Block counts are those of a fresh process (CTest runs every test in its own).
class SpritePoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (Pool::GetBlockCount() != 0 || Pool::GetLiveCount() != 0)
      GTEST_SKIP() << "needs a fresh sprite pool";
    g_deleted = 0;
  }
};

TEST_F(SpritePoolTest, PlainSpritesFillOneBlockOf150AndThe151stStartsAnother) {
  std::vector<CSprite*> sprites;
  sprites.push_back(new CSprite);
  EXPECT_EQ(Pool::GetBlockCount(), 1);
  for (int i = 1; i < 150; ++i) sprites.push_back(new CSprite);
  EXPECT_EQ(Pool::GetBlockCount(), 1);
  EXPECT_EQ(Pool::GetLiveCount(), 150u);
  sprites.push_back(new CSprite);
  EXPECT_EQ(Pool::GetBlockCount(), 2);
  EXPECT_EQ(Pool::GetLiveCount(), 151u);
  // Derived sprites are larger than a slot: the general heap serves them.
  CSprite* layer = new vemo::CSpriteLayer;
  CSprite* counted = new CCountedSprite;
  EXPECT_EQ(Pool::GetLiveCount(), 151u);
  delete layer;
  delete counted;
  EXPECT_EQ(g_deleted, 1);
  for (CSprite* s : sprites) delete s;
  EXPECT_EQ(Pool::GetLiveCount(), 0u);
}

TEST_F(SpritePoolTest, The151stReleaseFreesEmptyBlocksOtherThanTheCurrentOne) {
  std::vector<CSprite*> first;
  std::vector<CSprite*> second;
  for (int i = 0; i < 150; ++i) first.push_back(new CSprite);
  for (int i = 0; i < 10; ++i) second.push_back(new CSprite);  // second block, current
  ASSERT_EQ(Pool::GetBlockCount(), 2);
  // 150 releases empty the first block but tidy nothing.
  for (CSprite* s : first) delete s;
  EXPECT_EQ(Pool::GetBlockCount(), 2);
  // The 151st release runs the tidy pass: the empty first block goes.
  delete second.back();
  second.pop_back();
  EXPECT_EQ(Pool::GetBlockCount(), 1);
  EXPECT_EQ(Pool::GetLiveCount(), 9u);
  for (CSprite* s : second) delete s;
}

TEST(SpriteHandle, CopiesShareTheSpriteAndTheLastReleaseDeletesIt) {
  g_deleted = 0;
  auto* sprite = new CCountedSprite;
  Handle first(sprite);
  {
    Handle copy(first);
    Handle assigned;
    assigned = first;
    assigned = sprite;  // the same sprite: nothing changes
    EXPECT_EQ(Handle::Manager::GetSingletonPtr()->CountHolders(sprite), 3u);
  }
  EXPECT_EQ(g_deleted, 0);
  first = new CCountedSprite;  // the old one's last handle: deleted
  EXPECT_EQ(g_deleted, 1);
  first.Release();
  first.Release();
  EXPECT_EQ(g_deleted, 2);
  Handle empty;
  Handle null(static_cast<CSprite*>(nullptr));
  empty.Release();
  null.Release();
  null.Release();
  EXPECT_EQ(g_deleted, 2);
}

TEST(SpriteHandle, ASpriteInALayerHeldByAHandleLeavesTheLayerWhenReleased) {
  vemo_test::CSpriteFixture f;
  vemo::CSpriteLayer layer;
  {
    Handle sprite(f.Make("A", 10));
    sprite->SetLayer(&layer);
    EXPECT_EQ(layer.GetSprites().size(), 1u);
  }
  EXPECT_TRUE(layer.IsEmpty());
  EXPECT_EQ(f.gfx.factory.LiveCount(), 1);  // only the target's surface
}

}  // namespace
