// Self-check of the 2D vectors: empty; the unit keeps the closeness test of
// float vectors.
#include <cmath>

#include "vemo/tester/tester.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
namespace test {

// Both coordinates closer than 0.0001.
bool AreVectorsClose(const CVector2<float>& a, const CVector2<float>& b) {
  return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f;
}

int CVector2Test() { return 0; }

namespace {
const tester::CTester s_vector2Test(&CVector2Test, "CVector2Test", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
