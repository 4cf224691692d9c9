// Self-check of the averager: the running average after each sample, whole
// numbers for int (truncated toward zero) and fractions for float, and a
// fresh start after Reset.
#include "vemo/tester/tester.h"
#include "vemo/utils/math/averager.h"

namespace vemo {
namespace test {

int CAveragerTest() {
  tester::CCheck check;
  math::CAverager<int> whole;
  const int samples[] = {1, 2, 4, -15};
  const int averages[] = {1, 1, 2, -2};
  for (int i = 0; i < 4; ++i) check.Expect(whole.Add(samples[i]) == averages[i]);
  check.Expect(whole.m_sum == -8 && whole.m_count == 4);
  whole.Reset();
  check.Expect(whole.m_sum == 0 && whole.m_count == 0);
  check.Expect(whole.Add(10) == 10);

  math::CAverager<float> real;
  check.Expect(real.Add(0.5f) == 0.5f);
  check.Expect(real.Add(1.5f) == 1.0f);
  check.Expect(real.Add(4.0f) == 2.0f);
  return check.Result();
}

namespace {
const tester::CTester s_averagerTest(&CAveragerTest, "CAveragerTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
