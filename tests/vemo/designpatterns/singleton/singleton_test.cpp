#include <gtest/gtest.h>

#include "vemo/designpatterns/singleton/autolist.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/designpatterns/singleton/staticsingleton.h"

namespace {

int g_madeStatic = 0;
struct CStaticThing : vemo::CStaticSingleton<CStaticThing> {
  CStaticThing() { ++g_madeStatic; }
};

int g_heldDeleted = 0;
struct CHeldThing : vemo::CSingleton<CHeldThing> {
  ~CHeldThing() { ++g_heldDeleted; }
};

struct CListed : vemo::CAutoList<CListed> {};

}  // namespace

TEST(StaticSingleton, DeletedInstanceIsMadeAnewByNextAccess) {
  CStaticThing* first = CStaticThing::GetSingletonPtr();
  EXPECT_EQ(first, CStaticThing::GetSingletonPtr());
  EXPECT_EQ(g_madeStatic, 1);
  delete first;
  EXPECT_FALSE(CStaticThing::HasInstance());
  CStaticThing* second = CStaticThing::GetSingletonPtr();
  EXPECT_EQ(g_madeStatic, 2);
  delete second;
}

TEST(Singleton, AccessesShareOneInstanceAndReplacingDeletesTheOld) {
  CHeldThing* a = CHeldThing::GetSingletonPtr();
  EXPECT_EQ(a, CHeldThing::GetSingletonPtr());
  CHeldThing::SetSingletonPtr(a);  // the same object: nothing deleted
  EXPECT_EQ(g_heldDeleted, 0);
  CHeldThing::SetSingletonPtr(new CHeldThing);
  EXPECT_EQ(g_heldDeleted, 1);
}

TEST(AutoList, RegistryFollowsLiveObjectsAndIsFreedWhenEmpty) {
  EXPECT_EQ(CListed::GetList(), nullptr);
  auto* first = new CListed;
  auto* second = new CListed;
  ASSERT_NE(CListed::GetList(), nullptr);
  EXPECT_EQ(CListed::GetList()->size(), 2u);
  delete first;
  ASSERT_EQ(CListed::GetList()->size(), 1u);
  EXPECT_EQ(CListed::Snapshot().front(), second);
  delete second;
  EXPECT_EQ(CListed::GetList(), nullptr);
}
