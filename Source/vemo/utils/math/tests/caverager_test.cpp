// Self-check of the averager: empty (the statistics helper's check drives it).
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CAveragerTest() { return 0; }

namespace {
const tester::CTester s_averagerTest(&CAveragerTest, "CAveragerTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
