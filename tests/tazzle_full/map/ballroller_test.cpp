// The map ball: made only for a level the map data has a box for, standing on
// that box with its sprites centred there, and shared by its handles until
// the last one goes. Runs in the game folder with the shipped ball sprites on
// recording surfaces.
#include <gtest/gtest.h>

#include <string>

#include "tazzle_full/map/cballroller.h"
#include "tazzle_full/support/mapballsurfaces.h"

namespace {

using tazzle::CBallRoller;
using RollerHandle = vemo::CSmartPtr<CBallRoller>;

class BallRollerTest : public ::testing::Test {
 protected:
  BallRollerTest() : surfaces(TAZZLE_SHIPPED_GAME_DIR) {
    data.levels.resize(3);
    data.levels[1].LevelFilename = "data/levels/b.xml";
    data.levels[1].GfxPosition = vemo::CVector2<int>(300, 200);
    data.levels[2].LevelFilename = "data/levels/c.xml";
    data.connections.push_back({1, 2});
  }
  tazzle_test::CMapBallSurfaces surfaces;
  tazzle::CLevelMapData data;
};

TEST_F(BallRollerTest, StandsOnTheBoxOfItsLevel) {
  RollerHandle roller = tazzle::CreateBallRoller(data, "data/levels/b.xml");
  ASSERT_NE(roller.Get(), nullptr);
  EXPECT_EQ(roller->currentIndex, 1);
  EXPECT_FLOAT_EQ(roller->position.x, 300.0f);
  EXPECT_FLOAT_EQ(roller->target.y, 200.0f);
  EXPECT_EQ(roller->levelEntries.size(), 3u);
  EXPECT_EQ(roller->connections.size(), 1u);
  EXPECT_FALSE(roller->moving || roller->arrived || roller->keepGoing);
  EXPECT_TRUE(roller->path.empty());
  ASSERT_NE(roller->ball.Get(), nullptr);
  ASSERT_NE(roller->shadow.Get(), nullptr);
  EXPECT_EQ(roller->ball->GetRect().w, 56);
  EXPECT_FLOAT_EQ(roller->ball->GetCenterPosition().x, 300.0f);
  EXPECT_NEAR(roller->shadow->GetCenterPosition().y, 200.0f, 1.0f);
  roller->SetPosition(vemo::CVector2<float>(310.7f, 205.2f));
  EXPECT_FLOAT_EQ(roller->ball->GetCenterPosition().x, 310.0f);
}

TEST_F(BallRollerTest, NoRollerForALevelWithoutABox) {
  EXPECT_EQ(tazzle::CreateBallRoller(data, "data/levels/none.xml").Get(), nullptr);
  // The gap entry has no file name: an empty name finds nothing either.
  EXPECT_EQ(tazzle::CreateBallRoller(data, "").Get(), nullptr);
}

TEST_F(BallRollerTest, LivesAsLongAsAHandle) {
  RollerHandle first = tazzle::CreateBallRoller(data, "data/levels/c.xml");
  RollerHandle second = first;
  CBallRoller* roller = first.Get();
  EXPECT_EQ(RollerHandle::Manager::GetSingletonPtr()->CountHolders(roller), 2u);
  first = RollerHandle();
  EXPECT_EQ(RollerHandle::Manager::GetSingletonPtr()->CountHolders(roller), 1u);
  EXPECT_EQ(second->currentIndex, 2);
  second = RollerHandle();
  EXPECT_EQ(RollerHandle::Manager::GetSingletonPtr()->CountHolders(roller), 0u);
}

}  // namespace
