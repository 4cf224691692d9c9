/*
 * Every caller gets the same function-local static, built on the first call.
 */
#include "vemo/gfx/pixelnull.h"

namespace vemo {

CPixelNull* CPixelNull::GetInstance() {
  static CPixelNull instance;
  return &instance;
}

}  // namespace vemo
