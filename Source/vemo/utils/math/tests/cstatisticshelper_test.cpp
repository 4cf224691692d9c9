// Self-check of the statistics helpers: four int samples with whole-number
// averages, and one float sample thirty times.
#include "vemo/tester/tester.h"
#include "vemo/utils/math/statisticshelper.h"

namespace vemo {
namespace test {

int CStatisticsHelperTest() {
  tester::CCheck check;
  math::CStatisticsHelper<int> whole;
  const int samples[] = {0, 10, 17, 1};
  const int averages[] = {0, 5, 9, 7};
  for (int i = 0; i < 4; ++i) check.Expect(whole.Add(samples[i]) == averages[i]);
  check.Expect(whole.m_sum == 28 && whole.m_count == 4 && whole.m_minimum == 0 &&
               whole.m_maximum == 17);

  math::CStatisticsHelper<float> real;
  for (int i = 0; i < 30; ++i) check.Expect(real.Add(5.0f) == 5.0f);
  check.Expect(real.m_sum == 150.0f && real.m_count == 30 && real.m_minimum == 5.0f &&
               real.m_maximum == 5.0f);
  return check.Result();
}

namespace {
const tester::CTester s_statisticsHelperTest(&CStatisticsHelperTest, "CStatisticsHelperTest",
                                             VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
