// Self-check of the point-in-polygon test: a square of side 4 about the
// origin, and the same square with a notch from its lower edge to the origin.
#include <vector>

#include "vemo/tester/tester.h"
#include "vemo/utils/math/geometry.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
namespace test {

int IsPointInsidePolygonTest() {
  tester::CCheck check;
  using Point = CVector2<float>;
  const std::vector<Point> square = {Point(-2, -2), Point(2, -2), Point(2, 2), Point(-2, 2)};
  const std::vector<Point> notched = {Point(-2, -2), Point(0, 0), Point(2, -2), Point(2, 2),
                                      Point(-2, 2)};
  check.Expect(IsPointInsidePolygon(Point(0, -1), square));
  check.Expect(!IsPointInsidePolygon(Point(0, -1), notched));
  check.Expect(IsPointInsidePolygon(Point(0, 1), notched));
  check.Expect(!IsPointInsidePolygon(Point(3, 0), square));
  return check.Result();
}

namespace {
const tester::CTester s_pointInsideTest(&IsPointInsidePolygonTest, "IsPointInsidePolygonTest",
                                        VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
