// Self-checks of the math utilities and functions: real numbers from outside
// turned into ints toward zero, NaN as 0 and values beyond the int range held
// at its ends; and the point and segment tests with their one-sided edges.
#include <cmath>
#include <limits>
#include <vector>

#include "vemo/tester/tester.h"
#include "vemo/utils/math/geometry.h"
#include "vemo/utils/math/numbers.h"

namespace vemo {
namespace test {

int CMathUtilsTest() {
  tester::CCheck check;
  struct SCase {
    double value;
    int expected;
  };
  const SCase cases[] = {
      {2.9, 2},
      {-2.9, -2},
      {0.0, 0},
      {std::nan(""), 0},
      {1e300, std::numeric_limits<int>::max()},
      {-1e300, std::numeric_limits<int>::min()},
      {2147483647.5, std::numeric_limits<int>::max()},
  };
  for (const SCase& c : cases) check.Expect(TruncateToInt(c.value) == c.expected);
  return check.Result();
}

int CMathFunctionsTest() {
  tester::CCheck check;
  using V = CVector2<float>;
  // Rectangles hold their lower bounds, not their upper ones.
  check.Expect(IsPointInsideRect(V(0, 0), V(0, 0), V(2, 2)));
  check.Expect(IsPointInsideRect(V(1, 1), V(0, 0), V(2, 2)));
  check.Expect(!IsPointInsideRect(V(2, 1), V(0, 0), V(2, 2)));
  check.Expect(!IsPointInsideRect(V(1, 2), V(0, 0), V(2, 2)));
  // A circle holds its boundary.
  check.Expect(IsPointInsideCircle(V(1, 0), V(0, 0), 2.0f));
  check.Expect(!IsPointInsideCircle(V(1.01f, 0), V(0, 0), 2.0f));
  check.Expect(!IsPointInsideCircle(V(0.75f, 0.75f), V(0, 0), 2.0f));

  const std::vector<V> square = {V(-2, -2), V(2, -2), V(2, 2), V(-2, 2)};
  const std::vector<V> notched = {V(-2, -2), V(0, 0), V(2, -2), V(2, 2), V(-2, 2)};
  check.Expect(IsPointInsidePolygon(V(0, -1), square));
  check.Expect(!IsPointInsidePolygon(V(3, 0), square));
  check.Expect(!IsPointInsidePolygon(V(0, -1), notched));
  check.Expect(IsPointInsidePolygon(V(0, 1), notched));

  V crossing(99, 99);
  check.Expect(LineIntersectsLine(V(-1, -1), V(1, 1), V(-1, 1), V(1, -1), crossing));
  check.Expect(std::fabs(crossing.x) < 1e-5f && std::fabs(crossing.y) < 1e-5f);
  V untouched(99, 99);
  check.Expect(!LineIntersectsLine(V(0, 0), V(1, 0), V(0, 1), V(1, 1), untouched));
  check.Expect(!LineIntersectsLine(V(0, 0), V(1, 1), V(2, 0), V(3, -1), untouched));
  check.Expect(untouched == V(99, 99));
  return check.Result();
}

namespace {
const tester::CTester s_mathUtilsTest(&CMathUtilsTest, "CMathUtilsTest", VEMO_SOURCE_FILE);
const tester::CTester s_mathFunctionsTest(&CMathFunctionsTest, "CMathFunctionsTest",
                                          VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
