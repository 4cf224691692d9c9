/*
 * Checks the lifetimes kept by three base classes: a singleton that can be deleted and is made
 * again on the next access, a singleton deleted at program exit, and a list of the live objects of
 * a class. Small classes derived from them count their making or deleting in globals, which the
 * tests compare with exact numbers. The counters are not reset, so each of these classes belongs
 * to one test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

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

// Its constructor fails once, as a singleton whose set-up throws.
bool g_failNextMaking = true;
// When this body throws, the base part is already built, and C++ destroys it without running
// ~CFailingThing. The flag is cleared before the throw so that the second attempt succeeds.
struct CFailingThing : vemo::CStaticSingleton<CFailingThing> {
  CFailingThing() {
    if (g_failNextMaking) {
      g_failNextMaking = false;
      throw std::runtime_error("set-up failed");
    }
  }
};

// Says on stderr each time it is deleted, so that a child process shows what
// happened at its exit.
int g_exitThingDeleted = 0;
struct CExitThing : vemo::CSingleton<CExitThing> {
  ~CExitThing() { std::fprintf(stderr, "deleted %d\n", ++g_exitThingDeleted); }
};

}  // namespace

TEST(StaticSingleton, DeletedInstanceIsMadeAnewByNextAccess) {
  CStaticThing* first = CStaticThing::GetSingletonPtr();
  EXPECT_EQ(first, CStaticThing::GetSingletonPtr());
  EXPECT_EQ(g_madeStatic, 1);
  delete first;
  EXPECT_FALSE(CStaticThing::HasInstance());
  // The counter proves the remaking; the new address may equal the deleted one.
  CStaticThing* second = CStaticThing::GetSingletonPtr();
  EXPECT_EQ(g_madeStatic, 2);
  delete second;
}

TEST(StaticSingleton, FailedConstructionLeavesNoneAndTheNextAccessTriesAgain) {
  EXPECT_THROW(CFailingThing::GetSingletonPtr(), std::runtime_error);
  EXPECT_FALSE(CFailingThing::HasInstance());
  CFailingThing* made = CFailingThing::GetSingletonPtr();
  EXPECT_EQ(made, CFailingThing::GetSingletonPtr());
  delete made;
}

TEST(Singleton, InstanceIsDeletedOnceAtProgramExit) {
  // std::exit ends the child process with its normal clean-up, which deletes the instance. A
  // second deletion would print "deleted 2" and break the match; std::abort would spoil the exit
  // code.
  EXPECT_EXIT(
      {
        CExitThing* first = CExitThing::GetSingletonPtr();
        if (CExitThing::GetSingletonPtr() != first || g_exitThingDeleted != 0) std::abort();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^deleted 1\n$");
}

TEST(Singleton, AccessesShareOneInstanceAndReplacingDeletesTheOld) {
  CHeldThing* a = CHeldThing::GetSingletonPtr();
  EXPECT_EQ(a, CHeldThing::GetSingletonPtr());
  CHeldThing::SetSingletonPtr(a);  // the same object: nothing deleted
  EXPECT_EQ(g_heldDeleted, 0);
  // The old instance dies here, so a must not be used after this call.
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
  // The list goes with its last object, so a GetList pointer kept from before would dangle.
  EXPECT_EQ(CListed::GetList(), nullptr);
}
