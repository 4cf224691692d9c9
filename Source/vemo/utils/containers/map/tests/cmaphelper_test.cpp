// Self-check of the map helper: values added, stepped through and removed
// under pointer and int keys; the plain helper keeps the order of addition.
#include <list>

#include "vemo/tester/tester.h"
#include "vemo/utils/containers/map/tests/maphelperblocks.h"
#include "vemo/utils/containers/maphelper.h"

namespace vemo {
namespace test {

namespace {

int CMapHelperTestBody() {
  tester::CCheck check;
  int a = 1;
  int b = 0;
  int c = 3;
  {
    CMapHelper<int, int*> helper;
    RunPointerBlock(helper, &a, &b, &c, check);
  }
  {
    CMapHelper<int, int> helper;
    RunIntBlock(helper, std::list<int>{1, 2, 3, 5, 4}, check);
  }
  return check.Result();
}

}  // namespace

int CMapHelperTest() { return CMapHelperTestBody(); }

namespace {
const tester::CTester s_mapHelperTest(&CMapHelperTest, "CMapHelperTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
