// Self-checks of the math utilities and functions: empty.
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CMathUtilsTest() { return 0; }
int CMathFunctionsTest() { return 0; }

namespace {
const tester::CTester s_mathUtilsTest(&CMathUtilsTest, "CMathUtilsTest", __FILE__);
const tester::CTester s_mathFunctionsTest(&CMathFunctionsTest, "CMathFunctionsTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
