/*
 * Checks shared ownership keyed by address: handles made from one raw pointer, whether by copying
 * or separately, share an entry in a process-wide manager, and the object is deleted when the last
 * of them lets go. CThing and CNode count destructions in g_deleted, CCountingDeletor counts its
 * calls in two counters of its own, and the fixture zeroes all three before each test. The tests
 * compare those counters with the manager's holder counts and key lookups, so an object deleted
 * too early, twice or not at all shows up as a wrong number.
 */
#include "vemo/utils/smartptr/smartptr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int g_deleted = 0;
struct CThing {
  explicit CThing(int v = 0) : value(v) {}
  ~CThing() { ++g_deleted; }
  int value;
};
using Handle = vemo::CSmartPtr<CThing>;
using Manager = Handle::Manager;

size_t Holders(CThing* thing) {
  return Manager::GetSingletonPtr()->CountHolders(thing);
}

int g_customDeletions = 0;
int g_customNullCalls = 0;

// The counters start at zero whatever ran before in the same process.
class SmartPtr : public ::testing::Test {
 protected:
  void SetUp() override { g_deleted = g_customDeletions = g_customNullCalls = 0; }
};

TEST_F(SmartPtr, HandlesMadeSeparatelyFromOneRawPointerDeleteItOnce) {
  CThing* thing = new CThing(5);
  {
    Handle first(thing);
    {
      Handle second(thing);
      EXPECT_EQ(Holders(thing), 2u);
    }
    EXPECT_EQ(g_deleted, 0);
    EXPECT_EQ(first->value, 5);
  }
  EXPECT_EQ(g_deleted, 1);
  EXPECT_FALSE(Manager::GetSingletonPtr()->HasKey(thing));
}

TEST_F(SmartPtr, CopyKeepsTheObjectAfterItsSourceGoes) {
  // The source lives on the heap so that it can be destroyed while the copy, declared after it, is
  // still in use.
  Handle* source = new Handle(new CThing(7));
  Handle copy(*source);
  delete source;
  EXPECT_EQ(g_deleted, 0);
  EXPECT_EQ((*copy).value, 7);
  copy.Release();
  EXPECT_EQ(g_deleted, 1);
  EXPECT_FALSE(copy.HasCell());
  copy.Release();  // harmless without a cell
  EXPECT_EQ(g_deleted, 1);
}

TEST_F(SmartPtr, AssigningTheSameObjectRegistersAndDeletesNothing) {
  CThing* thing = new CThing;
  Handle a(thing);
  Handle b(a);
  a = b;
  Handle& same = a;
  // A true self-assignment: releasing before taking hold would delete the object if this were its
  // sole handle.
  a = same;
  a = thing;
  EXPECT_EQ(Holders(thing), 2u);
  EXPECT_EQ(g_deleted, 0);
  EXPECT_TRUE(a == b);
  EXPECT_TRUE(a == thing);
}

TEST_F(SmartPtr, AssigningAnotherObjectToTheOnlyHandleDeletesTheFirstAtOnce) {
  CThing* first = new CThing(1);
  Handle handle(first);
  handle = new CThing(2);
  EXPECT_EQ(g_deleted, 1);
  // `first` dangles by now, so it may serve as a lookup key but must not be dereferenced.
  EXPECT_FALSE(Manager::GetSingletonPtr()->HasKey(first));
  Handle other(new CThing(3));
  handle = other;
  EXPECT_EQ(g_deleted, 2);
  EXPECT_EQ(handle->value, 3);
  handle = nullptr;
  EXPECT_TRUE(handle.IsNull());
  EXPECT_EQ(g_deleted, 2);  // `other` still holds it
}

TEST_F(SmartPtr, DefaultHandleHasNoCellAndItsCopyHoldsNull) {
  Manager* manager = Manager::GetSingletonPtr();
  {
    Handle empty;
    EXPECT_FALSE(empty.HasCell());
    EXPECT_FALSE(manager->HasKey(nullptr));
    // Copying a handle without a cell registers the null address as a key, which default
    // construction does not do.
    Handle copy(empty);
    EXPECT_TRUE(copy.HasCell());
    EXPECT_TRUE(copy == nullptr);
    EXPECT_FALSE(copy);
    EXPECT_TRUE(manager->HasKey(nullptr));
    empty = copy;  // equal addresses: stays without a cell
    EXPECT_FALSE(empty.HasCell());
  }
  EXPECT_FALSE(manager->HasKey(nullptr));
  EXPECT_EQ(g_deleted, 0);
}

TEST_F(SmartPtr, CountStaysRightPastTenThousandHandles) {
  CThing* thing = new CThing;
  {
    std::vector<Handle> handles;
    // Without the reserve, growth would relocate handles and register more of them than the 25000
    // built here.
    handles.reserve(25000);
    for (int i = 0; i < 25000; ++i) handles.emplace_back(thing);
    EXPECT_EQ(Holders(thing), 25000u);
    // Release from the front, so the last cells lie far beyond any scan limit.
    for (int i = 0; i < 24999; ++i) handles[i].Release();
    EXPECT_EQ(Holders(thing), 1u);
    EXPECT_EQ(g_deleted, 0);
  }
  EXPECT_EQ(g_deleted, 1);
  EXPECT_FALSE(Manager::GetSingletonPtr()->HasKey(thing));
}

TEST_F(SmartPtr, GrowingVectorOfCopiesDeletesOnce) {
  {
    Handle original(new CThing);
    std::vector<Handle> handles;
    for (int i = 0; i < 100; ++i) handles.push_back(original);
    std::vector<Handle> copies = handles;
    // The original, 100 handles in the first vector and 100 in its copy make 201.
    EXPECT_EQ(Holders(original.Get()), 201u);
  }
  EXPECT_EQ(g_deleted, 1);
}

// A list node owning the only handle of the next node: stepping along it must
// keep the next node alive while the old one goes.
struct CNode {
  ~CNode() { ++g_deleted; }
  vemo::CSmartPtr<CNode> next;
};

TEST_F(SmartPtr, SteppingAlongAChainOfOwnedNodesIsSafe) {
  vemo::CSmartPtr<CNode> node(new CNode);
  node->next = new CNode;
  node->next->next = new CNode;
  // The handle on the right lives inside the node this assignment deletes, so the next node must
  // be held before the old one is let go.
  node = node->next;
  EXPECT_EQ(g_deleted, 1);
  ASSERT_TRUE(node);
  node = node->next;
  EXPECT_EQ(g_deleted, 2);
  EXPECT_FALSE(node->next);
  node = vemo::CSmartPtr<CNode>();  // move-assigned
  EXPECT_EQ(g_deleted, 3);
}

// Null reaches the deletor too, so it has to tell null from an object before it counts or deletes.
struct CCountingDeletor {
  void operator()(int* value) const {
    if (value == nullptr) {
      ++g_customNullCalls;
      return;
    }
    ++g_customDeletions;
    delete value;
  }
};

TEST_F(SmartPtr, CustomDeletorRunsOncePerObjectAndSeesNull) {
  {
    vemo::CSmartPtr<int, CCountingDeletor> a(new int(4));
    vemo::CSmartPtr<int, CCountingDeletor> b(a);
    vemo::CSmartPtr<int, CCountingDeletor> none(nullptr);
    EXPECT_EQ(*b, 4);
  }
  EXPECT_EQ(g_customDeletions, 1);
  EXPECT_EQ(g_customNullCalls, 1);
  // The plain-int registry of the default deletor is a different one.
  EXPECT_FALSE(vemo::CSmartPtr<int>::Manager::HasInstance());
}

TEST_F(SmartPtr, AddressIsANewEntryAfterItsLastHandleGoes) {
  Manager* manager = Manager::GetSingletonPtr();
  // The manager outlives single tests, so address counts are compared with this starting value and
  // not with fixed numbers.
  const size_t before = manager->CountAddresses();
  CThing* thing = new CThing;
  { Handle once(thing); }
  EXPECT_EQ(manager->CountAddresses(), before);
  // Register a fresh object; whatever address it gets, it starts at one holder.
  Handle again(new CThing);
  EXPECT_EQ(Holders(again.Get()), 1u);
  EXPECT_EQ(manager->CountAddresses(), before + 1);
}

}  // namespace
