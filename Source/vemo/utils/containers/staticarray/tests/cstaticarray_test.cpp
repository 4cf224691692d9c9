// Self-check of the static array: made and cleared to default values, read
// and written inside its bounds, indices outside them ignored by Get and Set;
// the push index kept inside the array by wrapping; an array of a type that
// counts its live instances makes and drops exactly its own.
#include "vemo/tester/tester.h"
#include "vemo/utils/containers/staticarray.h"

namespace vemo {
namespace test {

class CStaticArrayTestObject {
 public:
  CStaticArrayTestObject() { ++ms_live; }
  CStaticArrayTestObject(const CStaticArrayTestObject&) { ++ms_live; }
  CStaticArrayTestObject& operator=(const CStaticArrayTestObject&) = default;
  ~CStaticArrayTestObject() { --ms_live; }
  static int GetLive() { return ms_live; }

 private:
  static inline int ms_live = 0;
};

int CStaticArrayTester() {
  tester::CCheck check;
  CStaticArray<int, 5> numbers;
  check.Expect(numbers.GetCapacity() == 5);
  for (int i = 0; i < 5; ++i) check.Expect(numbers.Get(i) == 0);
  for (int i = 0; i < 5; ++i) numbers.Set(i, 10 + i);
  check.Expect(numbers[0] == 10 && numbers.At(4) == 14 && numbers.Get(2) == 12);
  numbers.Set(-1, 99);
  numbers.Set(5, 99);
  check.Expect(numbers.Get(-1) == 0 && numbers.Get(5) == 0);
  for (int i = 0; i < 5; ++i) check.Expect(numbers[i] == 10 + i);
  numbers[3] = 7;
  check.Expect(numbers.Get(3) == 7);
  numbers.Clear();
  for (int i = 0; i < 5; ++i) check.Expect(numbers[i] == 0);

  CStaticArrayWithPush<int, 5> stack;
  check.Expect(stack.GetPushIndex() == 0);
  const int asked[] = {3, 5, 7, -1, -6};
  const int kept[] = {3, 0, 2, 4, 4};
  for (int i = 0; i < 5; ++i) {
    stack.SetPushIndex(asked[i]);
    check.Expect(stack.GetPushIndex() == kept[i]);
  }
  stack.Clear();
  check.Expect(stack.GetPushIndex() == 0);

  const int before = CStaticArrayTestObject::GetLive();
  {
    CStaticArray<CStaticArrayTestObject, 5> objects;
    check.Expect(CStaticArrayTestObject::GetLive() == before + 5);
    objects.Clear();
    check.Expect(CStaticArrayTestObject::GetLive() == before + 5);
  }
  check.Expect(CStaticArrayTestObject::GetLive() == before);
  return check.Result();
}

namespace {
const tester::CTester s_staticArrayTest(&CStaticArrayTester, "CStaticArrayTester",
                                        VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test

template class CStaticArray<int, 5>;
template class CStaticArray<test::CStaticArrayTestObject, 5>;

}  // namespace vemo
