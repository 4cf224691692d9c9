// Self-checks of the two singleton templates: an instance made on first use,
// deleted, and made again. A second run of the checks finds the instance the
// first run left behind.
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

class CSingletonTest : public CSingleton<CSingletonTest> {
 public:
  CSingletonTest() = default;
  int counter = 1;
};

class CStaticSingletonTest : public CStaticSingleton<CStaticSingletonTest> {
 public:
  CStaticSingletonTest() = default;
  int counter = 1;
};

namespace {

// The counter a check finds after its first increment: 2 for a fresh
// instance, 3 for the one an earlier run left (which holds 2).
template <class T>
bool FirstIncrementHolds(bool existed, T* instance) {
  ++instance->counter;
  return instance->counter == (existed ? 3 : 2);
}

}  // namespace

int CSingletonTestCheck() {
  tester::CCheck check;
  const bool existed = CSingleton<CSingletonTest>::HasInstance();
  check.Expect(FirstIncrementHolds(existed, CSingleton<CSingletonTest>::GetSingletonPtr()));
  CSingleton<CSingletonTest>::SetSingletonPtr(nullptr);
  check.Expect(!CSingleton<CSingletonTest>::HasInstance());
  CSingletonTest* fresh = CSingleton<CSingletonTest>::GetSingletonPtr();
  check.Expect(fresh->counter == 1);
  ++fresh->counter;
  check.Expect(CSingleton<CSingletonTest>::GetSingletonPtr()->counter == 2);
  return check.Result();
}

int CStaticSingletonTestCheck() {
  tester::CCheck check;
  const bool existed = CStaticSingleton<CStaticSingletonTest>::HasInstance();
  check.Expect(
      FirstIncrementHolds(existed, CStaticSingleton<CStaticSingletonTest>::GetSingletonPtr()));
  delete CStaticSingleton<CStaticSingletonTest>::GetSingletonPtr();
  check.Expect(!CStaticSingleton<CStaticSingletonTest>::HasInstance());
  CStaticSingletonTest* fresh = CStaticSingleton<CStaticSingletonTest>::GetSingletonPtr();
  check.Expect(fresh->counter == 1);
  ++fresh->counter;
  check.Expect(CStaticSingleton<CStaticSingletonTest>::GetSingletonPtr()->counter == 2);
  return check.Result();
}

namespace {
const tester::CTester s_singletonTest(&CSingletonTestCheck, "CSingletonTest", VEMO_SOURCE_FILE);
const tester::CTester s_staticSingletonTest(&CStaticSingletonTestCheck, "CStaticSingletonTest",
                                            VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
