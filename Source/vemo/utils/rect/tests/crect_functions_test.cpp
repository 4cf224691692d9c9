// Self-checks of the rectangles: two empty checks, and the text form of int
// rectangles and vectors.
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

int CRectTest() { return 0; }
int CRectFunctionsTest() { return 0; }

int CRectSerializeTest() {
  tester::CCheck check;
  check.Expect(TextOf(CRect<int>(0, 1, 2, 3)) == "x:0 y:1 w:2 h:3");
  check.Expect(TextOf(CRect<int>(256, 512, 1024, 2048)) == "x:256 y:512 w:1024 h:2048");
  check.Expect(TextOf(CVector2<int>(0, 1)) == "x:0 y:1");
  check.Expect(TextOf(CVector2<int>(256, 512)) == "x:256 y:512");
  return check.Result();
}

namespace {
const tester::CTester s_rectTest(&CRectTest, "CRectTest", __FILE__);
const tester::CTester s_rectFunctionsTest(&CRectFunctionsTest, "CRectFunctionsTest", __FILE__);
const tester::CTester s_rectSerializeTest(&CRectSerializeTest, "CRectSerializeTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
