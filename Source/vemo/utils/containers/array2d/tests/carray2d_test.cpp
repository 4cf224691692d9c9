// Self-check of the two-dimensional array: element access, and resizes that
// grow and shrink a filled array.
#include "vemo/tester/tester.h"
#include "vemo/utils/containers/array2d.h"

namespace vemo {
namespace test {

int CArray2DTest() {
  tester::CCheck check;
  {
    CArray2D<int> array(10, 11);
    check.Expect(array.GetSize() == 110 && array.At(1, 2) == 0);
    array[1][2] = 3;
    check.Expect(array.At(1, 2) == 3 && array.GetElements()[1 + 2 * 10] == 3);
  }
  CArray2D<int> array(10, 10);
  for (int i = 0; i < 10; ++i) array[i][i] = 7;
  const int sizes[][2] = {{20, 10}, {20, 20}, {5, 5}};
  for (const auto& size : sizes) {
    array.Resize(size[0], size[1]);
    check.Expect(array.GetWidth() == size[0] && array.GetHeight() == size[1]);
    check.Expect(static_cast<int>(array.GetElements().size()) == size[0] * size[1] + 1);
    // The first ten diagonal cells survive wherever the size holds them; new
    // cells are 0.
    for (int i = 0; i < array.GetWidth() && i < array.GetHeight(); ++i)
      check.Expect(array[i][i] == (i < 10 ? 7 : 0));
    if (size[0] > 10) check.Expect(array[15][0] == 0);
  }
  return check.Result();
}

namespace {
const tester::CTester s_array2DTest(&CArray2DTest, "CArray2DTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
