// Self-check of the colours: the channels in the order red, green, blue,
// alpha; equality over all four; the default pixel-word layout (red in the
// lowest byte, alpha in the highest); the colour key, opaque magenta.
#include "vemo/tester/tester.h"
#include "vemo/utils/color/color.h"

namespace vemo {
namespace test {

int CColorTest() {
  tester::CCheck check;
  const CColor<unsigned char> colour(1, 2, 3, 4);
  check.Expect(colour.r == 1 && colour.g == 2 && colour.b == 3 && colour.a == 4);
  const CColor<unsigned char> black;
  check.Expect(black.r == 0 && black.g == 0 && black.b == 0 && black.a == 0);

  check.Expect(colour == CColor<unsigned char>(1, 2, 3, 4));
  const CColor<unsigned char> others[] = {{9, 2, 3, 4}, {1, 9, 3, 4}, {1, 2, 9, 4}, {1, 2, 3, 9}};
  for (const CColor<unsigned char>& other : others)
    check.Expect(colour != other && !(colour == other));

  check.Expect(colour.rMask == 0xFFu && colour.rShift == 0);
  check.Expect(colour.gMask == 0xFF00u && colour.gShift == 8);
  check.Expect(colour.bMask == 0xFF0000u && colour.bShift == 16);
  check.Expect(colour.aMask == 0xFF000000u && colour.aShift == 24);

  check.Expect(kColorKey == CColor<unsigned char>(255, 0, 255, 255));
  return check.Result();
}

namespace {
const tester::CTester s_colorTest(&CColorTest, "CColorTest", VEMO_SOURCE_FILE);
}  // namespace

}  // namespace test
}  // namespace vemo
