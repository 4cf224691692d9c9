// COpenGLStatistics: the counts behind GetOpenGLFrameStatistics. The real
// OpenGL driver's units count here as they draw: the driver each frame
// presented (and whether the window kept it), COpenGLQuadPainter each quad
// and the window pixels it blends, the still copy and the top layer the
// quads of their own passes. Main thread only.
#pragma once

#include "vemo/gfx/opengl/opengldriver.h"

namespace vemo {
namespace impl {

class COpenGLStatistics {
 public:
  // A frame presented; `unchanged`: like the one the window shows, not swapped.
  static void CountFrame(bool unchanged);
  // A quad drawn, blended over `blendedPixels` window pixels when `blended`.
  static void CountQuad(bool blended, double blendedPixels);
};

}  // namespace impl
}  // namespace vemo
