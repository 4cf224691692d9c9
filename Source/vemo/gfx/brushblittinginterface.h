// IBrushBlittingInterface: how a brush stamps into a surface. A surface hands
// one out through IPixel::GetBrushBlittingInterface (null when it takes no
// stamps). BlitBrush stamps the alpha map, centred on (x, y) of the surface's
// image, into the surface's in-memory pixels through the colour mixer, and
// marks the touched rectangle changed so that it reaches the screen. Brush
// images pass their colour's alpha as the strength.
#pragma once

#include "vemo/utils/color/color.h"

namespace vemo {

class IPixel;
class CBrushAlphaMap;
class IColorMixer;

class IBrushBlittingInterface {
 public:
  virtual ~IBrushBlittingInterface() = default;

  virtual void BlitBrush(IPixel* surface, const CBrushAlphaMap& alphaMap, int x, int y,
                         const CColor<unsigned char>& color, IColorMixer* mixer,
                         unsigned char strength) = 0;
};

}  // namespace vemo
