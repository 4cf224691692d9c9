// CPixelScreenOpenGL: the screen as a pixel surface, the OpenGL back buffer
// seen through IPixel. Every sprite blit ends here: an OpenGL surface blitted
// onto it draws a textured quad into the back buffer. The back buffer is
// cleared lazily, at the first blit of each frame (BeginFrame); Flip then
// draws the shared polygon queue over the frame and swaps the buffers, and
// does nothing at all when nothing was drawn since the last Flip.
//
// What a caller must know:
//  - The graphics task makes one, publishes it in Gfx::ScreenSurface and
//    calls Flip once per frame.
//  - UpdateRect starts a frame as a blit does: the screen layer reports the
//    whole screen when its last sprite has gone, and that blank frame is then
//    cleared and presented, so removed sprites do not stay on the screen.
//  - The pixel-level operations that make no sense for the back buffer log
//    "CPixelScreenOpenGL::<operation>() : not implemented!" and return a
//    harmless value (Rotate, Resize, SetAlpha, Clone return the screen).
// Main thread only.
#pragma once

#include "vemo/gfx/opengl/pixelopengl.h"

namespace vemo {

class CPixelScreenOpenGL : public CPixelOpenGL {
 public:
  CPixelScreenOpenGL();
  ~CPixelScreenOpenGL() override;

  using CPixelOpenGL::BlitTo;

  int GetType() const override { return kKindOpenGL; }
  bool IsEmpty() const override { return false; }
  void PutPixel(int x, int y, const CColor<unsigned char>& color) override;
  CColor<unsigned char> GetPixel(int x, int y) const override;
  void Clean(const CRect<int>& rect) override;
  IPixel* Resize(int width, int height) override;
  IPixel* Rotate(float degrees) override;
  IPixel* SetAlpha(unsigned char alpha) override;
  IPixel* Clone() override;
  bool BlitTo(IPixel* target) override;
  bool BlitTo(IPixel* target, const CRect<int>& source, const CRect<int>& destination) override;
  void SetProperty(int, const CAnyContainer&) override {}
  bool SaveTo(const std::string& fileName) override;
  void Flip() override;
  void UpdateRect(const CRect<int>& rect) override;
  bool IsScreen() const override { return true; }

  // Clears the back buffer at the first call of a frame; true.
  bool BeginFrame() override;
  bool IsFrameStarted() const { return *myFrameStarted; }

 private:
  bool* myFrameStarted;
};

}  // namespace vemo
