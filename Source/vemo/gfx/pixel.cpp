/*
 * Falls back to the virtual rectangle BlitTo, so a subclass's override does the drawing.
 */
#include "vemo/gfx/pixel.h"

namespace vemo {

bool IPixel::BlitToAround(IPixel* target, const CRect<int>& source, const CRect<int>& destination,
                          const CVector2<float>&) {
  return BlitTo(target, source, destination);
}

}  // namespace vemo
