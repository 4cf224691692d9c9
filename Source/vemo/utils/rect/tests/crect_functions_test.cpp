// Self-checks of the rectangles: the fields in the order x, y, w, h and
// equality over all four; which points a rectangle holds (its left and top
// edges, not its right and bottom ones); the text form of int rectangles and
// vectors.
#include <sstream>
#include <string>

#include "vemo/tester/tester.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {
namespace test {

namespace {

template <class T>
std::string TextOf(const T& value) {
  std::ostringstream stream;
  stream << value;
  return stream.str();
}

}  // namespace

int CRectTest() {
  tester::CCheck check;
  const CRect<int> rect(1, 2, 3, 4);
  check.Expect(rect.x == 1 && rect.y == 2 && rect.w == 3 && rect.h == 4);
  const CRect<int> empty;
  check.Expect(empty.x == 0 && empty.y == 0 && empty.w == 0 && empty.h == 0);
  check.Expect(rect == CRect<int>(1, 2, 3, 4));
  const CRect<int> others[] = {{9, 2, 3, 4}, {1, 9, 3, 4}, {1, 2, 9, 4}, {1, 2, 3, 9}};
  for (const CRect<int>& other : others) check.Expect(rect != other && !(rect == other));
  return check.Result();
}

int CRectFunctionsTest() {
  tester::CCheck check;
  struct SCase {
    CRect<int> rect;
    int x;
    int y;
    bool inside;
  };
  const SCase cases[] = {
      {{10, 20, 30, 40}, 10, 20, true},   // top-left corner
      {{10, 20, 30, 40}, 39, 59, true},   // last pixel
      {{10, 20, 30, 40}, 40, 30, false},  // right edge
      {{10, 20, 30, 40}, 20, 60, false},  // bottom edge
      {{10, 20, 30, 40}, 9, 30, false},
      {{10, 20, 30, 40}, 20, 19, false},
      {{-5, -5, 10, 10}, -5, 4, true},
      {{0, 0, 0, 0}, 0, 0, false},  // an empty rectangle holds nothing
      {{0, 0, 1, 1}, 0, 0, true},
  };
  for (const SCase& c : cases) check.Expect(c.rect.Contains(c.x, c.y) == c.inside);
  return check.Result();
}

int CRectSerializeTest() {
  tester::CCheck check;
  check.Expect(TextOf(CRect<int>(0, 1, 2, 3)) == "x:0 y:1 w:2 h:3");
  check.Expect(TextOf(CRect<int>(256, 512, 1024, 2048)) == "x:256 y:512 w:1024 h:2048");
  check.Expect(TextOf(CVector2<int>(0, 1)) == "x:0 y:1");
  check.Expect(TextOf(CVector2<int>(256, 512)) == "x:256 y:512");
  return check.Result();
}

namespace {
const tester::CTester s_rectTest(&CRectTest, "CRectTest", VEMO_SOURCE_FILE);
const tester::CTester s_rectFunctionsTest(&CRectFunctionsTest, "CRectFunctionsTest",
                                          VEMO_SOURCE_FILE);
const tester::CTester s_rectSerializeTest(&CRectSerializeTest, "CRectSerializeTest",
                                          VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
