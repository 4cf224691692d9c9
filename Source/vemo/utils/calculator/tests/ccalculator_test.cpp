// Self-check of the float calculator: built and dropped twice; each fresh one
// evaluates a formula with its function operands.
#include <cmath>

#include "vemo/tester/tester.h"
#include "vemo/utils/calculator/calculator.h"

namespace vemo {
namespace test {

int CCalculatorTest() {
  tester::CCheck check;
  for (int i = 0; i < 2; ++i) {
    CCalculator<float> calculator;
    check.Expect(std::fabs(calculator.Calculate("2 + 3 * 4") - 14.0f) < 1e-4f);
  }
  return check.Result();
}

namespace {
const tester::CTester s_calculatorTest(&CCalculatorTest, "CCalculatorTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
