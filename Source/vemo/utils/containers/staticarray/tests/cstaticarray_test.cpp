// Self-check of the static array: an empty check; its unit keeps two
// instances of the array, one of a type that counts its live instances.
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

int CStaticArrayTester() { return 0; }

namespace {
const tester::CTester s_staticArrayTest(&CStaticArrayTester, "CStaticArrayTester", __FILE__);
}  // namespace

}  // namespace test

template class CStaticArray<int, 5>;
template class CStaticArray<test::CStaticArrayTestObject, 5>;

}  // namespace vemo
