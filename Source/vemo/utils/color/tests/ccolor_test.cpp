// Self-check of the colours: empty.
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CColorTest() { return 0; }

namespace {
const tester::CTester s_colorTest(&CColorTest, "CColorTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
