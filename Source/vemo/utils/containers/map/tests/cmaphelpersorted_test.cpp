// Self-check of the sorted map helper: the blocks of the plain helper, whose
// lists it keeps in ascending order, and pointer values ordered by what they
// point to.
#include <list>

#include "vemo/tester/tester.h"
#include "vemo/utils/containers/map/tests/maphelperblocks.h"
#include "vemo/utils/containers/maphelper.h"

namespace vemo {
namespace test {

int CMapHelperSortedTest() {
  tester::CCheck check;
  int values[3] = {1, 0, 3};
  {
    CMapHelperSorted<int, int*> helper;
    RunPointerBlock(helper, &values[0], &values[1], &values[2], check);
  }
  {
    CMapHelperSorted<int, int> helper;
    RunIntBlock(helper, std::list<int>{1, 2, 3, 4, 5}, check);
  }
  values[0] = 5;
  values[1] = 15;
  values[2] = 10;
  CMapHelperSorted<int, int*> helper;
  helper.Add(0, &values[2]);
  helper.Add(0, &values[1]);
  helper.Add(0, &values[0]);
  check.Expect(helper.GetValues(0) == std::list<int*>{&values[0], &values[2], &values[1]});
  return check.Result();
}

namespace {
const tester::CTester s_mapHelperSortedTest(&CMapHelperSortedTest, "CMapHelperSortedTest",
                                            VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
