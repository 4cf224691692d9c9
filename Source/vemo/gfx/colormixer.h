// IColorMixer: how a brush stamp combines the brush colour with a pixel that
// is already there. The surface's brush blitting interface calls Mix once for
// every covered pixel: the source colour is the brush colour whose alpha is
// the map's coverage at that pixel, the destination is the pixel, and the
// maximum alpha is the stamp's strength (the brush colour's alpha). The
// result is written back. The engine's three mixers (tazzle, normal alpha,
// eraser) are static instances that live for the whole run.
#pragma once

#include "vemo/utils/color/color.h"

namespace vemo {

class IColorMixer {
 public:
  virtual ~IColorMixer() = default;

  virtual CColor<unsigned char> Mix(const CColor<unsigned char>& source,
                                    const CColor<unsigned char>& destination,
                                    unsigned char maxAlpha) const = 0;
};

}  // namespace vemo
