// Self-check of the texture manager: empty; the texture manager needs a
// graphics device, and the display tests drive it.
#include "vemo/tester/tester.h"

namespace vemo {
namespace test {

int CTextureManagerTest() { return 0; }

namespace {
const tester::CTester s_textureManagerTest(&CTextureManagerTest, "CTextureManagerTest", __FILE__);
}  // namespace

}  // namespace test
}  // namespace vemo
