// Self-check of the point-in-polygon test: a square of side 4 about the
// origin, and the same square with a notch from its lower edge to the origin,
// each walked counter-clockwise and clockwise.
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
  // The same shapes walked clockwise.
  const std::vector<Point> clockwise(square.rbegin(), square.rend());
  const std::vector<Point> notchedClockwise(notched.rbegin(), notched.rend());
  check.Expect(IsPointInsidePolygon(Point(0, -1), clockwise));
  check.Expect(IsPointInsidePolygon(Point(1.5f, 1.5f), clockwise));
  check.Expect(!IsPointInsidePolygon(Point(3, 0), clockwise));
  check.Expect(!IsPointInsidePolygon(Point(0, -1), notchedClockwise));
  check.Expect(IsPointInsidePolygon(Point(0, 1), notchedClockwise));
  check.Expect(!IsPointInsidePolygon(Point(0, 2.5f), notchedClockwise));
  return check.Result();
}

namespace {
const tester::CTester s_pointInsideTest(&IsPointInsidePolygonTest, "IsPointInsidePolygonTest",
                                        VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
