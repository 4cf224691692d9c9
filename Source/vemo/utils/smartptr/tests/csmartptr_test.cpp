// Self-check of the reference-counted handles: copies, reassignments, null
// handles, handles in lists and in two-dimensional arrays (resize and crop).
// Each step compares the holder counts of the registries and the fixture's
// count of live instances with what the handle rules give.
#include <cstddef>
#include <list>

#include "vemo/tester/tester.h"
#include "vemo/utils/containers/array2d.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
namespace test {

// Copying is deleted, so an instance cannot come to life without raising ms_live, and the count
// equals the objects not yet freed.
class PointerTest {
 public:
  explicit PointerTest(int value) : m_value(value) { ++ms_live; }
  ~PointerTest() { --ms_live; }
  PointerTest(const PointerTest&) = delete;
  PointerTest& operator=(const PointerTest&) = delete;

  int GetValue() const { return m_value; }
  static int GetLive() { return ms_live; }

 private:
  int m_value;
  static inline int ms_live = 0;
};

namespace {

using Handle = CSmartPtr<PointerTest>;
using IntHandle = CSmartPtr<int>;

// Null is a key like any other address, so Holders(nullptr) counts the handles whose cell holds
// null. Default handles have no cell and are not counted.
std::size_t Holders(PointerTest* address) {
  return Handle::Manager::GetSingletonPtr()->CountHolders(address);
}
std::size_t IntHolders(int* address) {
  return IntHandle::Manager::GetSingletonPtr()->CountHolders(address);
}

// The six assignments of the array steps; with width 10 they land on storage
// elements 0, 10, 20, 1, 1 and 2.
void AssignSix(CArray2D<Handle>& array) {
  array[0][0] = new PointerTest(1);
  array[0][1] = new PointerTest(2);
  array[0][2] = new PointerTest(3);
  array[1][0] = new PointerTest(4);
  array[1][0] = new PointerTest(4);
  array[2][0] = new PointerTest(5);
}

void CheckIntHandles(tester::CCheck& check) {
  int* first = new int;
  IntHandle a(first);
  check.Expect(IntHolders(first) == 1);
  IntHandle b(a);
  check.Expect(IntHolders(first) == 2);
  int* second = new int;
  b = second;
  check.Expect(IntHolders(first) == 1 && IntHolders(second) == 1);
  // Frees the second int and moves b to a cell for null. From here second serves only as a key to
  // look up and must not be dereferenced.
  b = nullptr;
  check.Expect(IntHolders(second) == 0 && IntHolders(nullptr) == 1);
}

void CheckReassignedInALoop(tester::CCheck& check) {
  Handle x;
  check.Expect(!x.HasCell());
  PointerTest* five = new PointerTest(5);
  Handle y(five);
  check.Expect(PointerTest::GetLive() == 1 && Holders(five) == 1);
  x = y;
  check.Expect(Holders(five) == 2);
  for (int i = 0; i < 25; ++i) {
    Handle z(new PointerTest(i));
    // Drops the object of the previous round, or in the first round y's share of five, which x
    // keeps alive. After z lets go, two objects live: five and the one y holds.
    y = z;
    z.Release();
    check.Expect(PointerTest::GetLive() == 2);
  }
  check.Expect(Holders(five) == 1 && Holders(y.Get()) == 1 && y->GetValue() == 24);
  x.Release();
  check.Expect(PointerTest::GetLive() == 1);
  y.Release();
  check.Expect(PointerTest::GetLive() == 0);
}

void FillList(std::list<Handle>& list) {
  for (int v = 5; v >= 1; --v) {
    // The list gets its own copy, so once the temporary lets go each object has the list as its
    // one holder. Values run 5 to 1 from front to back.
    Handle temporary(new PointerTest(v));
    list.push_back(temporary);
    temporary.Release();
  }
}

void CheckLists(tester::CCheck& check) {
  std::list<Handle> l1;
  std::list<Handle> l2;
  std::list<Handle> l3;
  FillList(l1);
  check.Expect(PointerTest::GetLive() == 5 && Holders(l1.front().Get()) == 1);
  for (int expected = 5; expected >= 1; --expected) {
    check.Expect(l1.front()->GetValue() == expected);
    l1.pop_front();
  }
  check.Expect(PointerTest::GetLive() == 0);

  FillList(l2);
  // Copies handles, not objects: the five instances stay and each gains a second holder, so
  // emptying l2 below frees none of them.
  l3 = l2;
  check.Expect(Holders(l2.front().Get()) == 2 && Holders(l2.back().Get()) == 2);
  while (!l2.empty()) l2.pop_front();
  check.Expect(PointerTest::GetLive() == 5 && Holders(l3.front().Get()) == 1);
  l3.pop_front();
  check.Expect(PointerTest::GetLive() == 4);
}

void CheckArrays(tester::CCheck& check) {
  CArray2D<Handle> a;
  a.Resize(10, 10);
  check.Expect(a.GetSize() == 100 && a.GetElements().size() == 101);
  // The count covers the whole registry, so it holds only while no other null Handle with a cell
  // is alive.
  check.Expect(Holders(nullptr) == 101);
  // The second write to [1][0] frees the object of the first, so six assignments leave five
  // objects, and 101 - 5 = 96 null cells.
  AssignSix(a);
  check.Expect(PointerTest::GetLive() == 5 && Holders(nullptr) == 96);

  {
    Handle none(nullptr);
    check.Expect(Holders(nullptr) == 97);
    // Column i % 10 and row i / 10 visit the 100 elements in storage order. Elements that are
    // already null keep their cell, the five others get a new null one; with none itself that
    // makes 102 until the block ends.
    for (int i = 0; i < a.GetSize(); ++i) a[i % 10][i / 10] = none;
    check.Expect(PointerTest::GetLive() == 0);
  }
  check.Expect(Holders(nullptr) == 101);

  AssignSix(a);
  check.Expect(PointerTest::GetLive() == 5);
  a[0][0] = nullptr;
  a[0][1] = nullptr;
  a[0][2] = nullptr;
  a[1][0] = nullptr;
  // Assigning null again changes nothing, as the handle already refers to null.
  a[1][0] = nullptr;
  a[2][0] = nullptr;
  check.Expect(PointerTest::GetLive() == 0 && Holders(nullptr) == 101);

  {
    CArray2D<Handle> b;
    b.Resize(10, 10);
    check.Expect(Holders(nullptr) == 202);
    AssignSix(b);
    check.Expect(PointerTest::GetLive() == 5);
  }
  check.Expect(PointerTest::GetLive() == 0 && Holders(nullptr) == 101);

  CArray2D<Handle> c;
  c.Resize(10, 10);
  AssignSix(c);
  // Shares object 1 with an element inside the window cropped below; the other four objects sit in
  // row or column 0, outside it.
  c[1][1] = c[0][0];
  PointerTest* one = c[0][0].Get();
  check.Expect(Holders(one) == 2);
  // Keeps 5 by 5 elements from [1][1] on, so the old [1][1] becomes [0][0]. The old [0][0] gives
  // up its share, which leaves object 1 with one holder.
  c.Crop(1, 1, 5, 5);
  check.Expect(c.GetSize() == 25 && c.GetElements().size() == 25);
  check.Expect(PointerTest::GetLive() == 1 && Holders(one) == 1 && c[0][0].Get() == one);
}

}  // namespace

int CSmartPtrTest() {
  tester::CCheck check;
  CheckIntHandles(check);
  check.Expect(IntHandle::Manager::GetSingletonPtr()->CountAddresses() == 0);
  CheckReassignedInALoop(check);
  {
    Handle once(new PointerTest(5));
    check.Expect(PointerTest::GetLive() == 1);
  }
  check.Expect(PointerTest::GetLive() == 0);
  CheckLists(check);
  check.Expect(PointerTest::GetLive() == 0);
  CheckArrays(check);
  check.Expect(PointerTest::GetLive() == 0);
  // Zero also for the null key: every handle of the steps above, null ones included, has gone with
  // its scope.
  check.Expect(Handle::Manager::GetSingletonPtr()->CountAddresses() == 0);
  return check.Result();
}

namespace {
const tester::CTester s_smartPtrTest(&CSmartPtrTest, "CSmartPtrTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
