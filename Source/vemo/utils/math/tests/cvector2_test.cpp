// Self-check of the 2D vectors: sums, differences and scaling, in place and
// as new values, equality over both coordinates; the unit keeps the
// closeness test of float vectors, checked on both sides of its bound.
#include <cmath>

#include "vemo/tester/tester.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
namespace test {

// Both coordinates closer than 0.0001.
bool AreVectorsClose(const CVector2<float>& a, const CVector2<float>& b) {
  return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f;
}

int CVector2Test() {
  tester::CCheck check;
  const CVector2<int> a(1, 2);
  const CVector2<int> b(3, -5);
  check.Expect(CVector2<int>().x == 0 && CVector2<int>().y == 0);
  check.Expect(a + b == CVector2<int>(4, -3));
  check.Expect(a - b == CVector2<int>(-2, 7));
  check.Expect(b * 3 == CVector2<int>(9, -15));
  CVector2<int> c = a;
  c += b;
  check.Expect(c == CVector2<int>(4, -3));
  c -= a;
  check.Expect(c == b);
  check.Expect(a != CVector2<int>(1, 3) && a != CVector2<int>(0, 2));

  check.Expect(AreVectorsClose(CVector2<float>(1.0f, 2.0f), CVector2<float>(1.00005f, 1.99995f)));
  check.Expect(!AreVectorsClose(CVector2<float>(1.0f, 2.0f), CVector2<float>(1.0002f, 2.0f)));
  check.Expect(!AreVectorsClose(CVector2<float>(1.0f, 2.0f), CVector2<float>(1.0f, 1.9998f)));
  check.Expect(CVector2<float>(0.5f, 0.25f) * 2.0f == CVector2<float>(1.0f, 0.5f));
  return check.Result();
}

namespace {
const tester::CTester s_vector2Test(&CVector2Test, "CVector2Test", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
