// IOpenGLDriver: the thin layer between the OpenGL surfaces and the OpenGL
// and SDL calls they make. Every texture, upload, quad, clear, swap, device
// set-up and queued outline goes through the one installed driver, so the rules above it (changed
// rectangles, byte order, use counts, pacing, upload order) are tested with a
// recording driver and no context. The real driver (installed by default)
// issues the calls in the current SDL/OpenGL context.
//
// What a caller must know:
//  - IsContextAlive is false once the window task has shut SDL's video down
//    (or before it opened a window); the texture layer then makes no OpenGL
//    call at all, deleting textures included.
//  - Pixel bytes handed in and out are RGBA in memory order, rows top to
//    bottom, tightly packed.
//  - SetOpenGLDriver does not own the driver; null puts the real one back.
//  - The real driver counts what it draws (GetOpenGLFrameStatistics): the
//    frames presented and the window pixels of the blended quads, each quad
//    clipped to the viewport. On software OpenGL the blended pixels are what
//    a frame costs.
//  - A frame whose quads are all as in the frame the window shows (same
//    texture and content, colour, corners, blending), with nothing else
//    drawn over either, is neither drawn nor swapped: the window keeps it.
//  - The real driver draws a frame when it is presented and keeps a copy of
//    its still parts (the leading quads alike in the frame before, each
//    texture's uploads counted, and the trailing ones) to draw from in the
//    frames that start or end alike; ContextLost makes it forget the copies
//    when the context goes. COpenGLDriverReal (opengldriverreal.h) is that
//    driver, and tells which of its units does what.
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

namespace vemo {

class IOpenGLDriver {
 public:
  // One corner of a textured quad: position and texture coordinate.
  struct SVertex {
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
  };

  virtual ~IOpenGLDriver() = default;

  virtual bool IsContextAlive() = 0;
  // A new texture name, bound, with linear filters and clamped edges.
  virtual uint32_t GenTexture() = 0;
  virtual void DeleteTexture(uint32_t name) = 0;
  // Gives the bound texture `name` its size and, when `rgba` is not null,
  // its pixels.
  virtual void DefineTexture(uint32_t name, int width, int height, const void* rgba) = 0;
  // Replaces a rectangle of the texture's pixels.
  virtual void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) = 0;
  // Reads the whole texture back; false when that is not possible.
  virtual bool ReadTexture(uint32_t name, int width, int height, void* rgba) = 0;
  // One textured triangle strip of four corners (top-left, bottom-left,
  // top-right, bottom-right) in the vertex colour, blended over the frame
  // unless `blended` is false: the caller says so only when the texture and
  // the colour are wholly opaque, where blending would change nothing.
  virtual void DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4],
                        bool blended) = 0;
  // Clears the back buffer to opaque black (colour and depth).
  virtual void ClearFrame() = 0;
  // Draws the shared polygon queue over the frame.
  virtual void DrawPolygons() = 0;
  // One blended, closed line loop through `count` points (their x and y) in
  // the colour; what the polygon queue draws each outline with.
  virtual void DrawLineLoop(const float colour[4], const SVertex* points, int count) = 0;
  virtual void SwapBuffers() = 0;
  // Smooth shading, the viewport, an orthographic projection with y down
  // over the internal size, and GLEW.
  virtual void SetupDevice(int x, int y, int width, int height, int internalWidth,
                           int internalHeight) = 0;
  // The context has gone (a new video mode) or is going: whatever the
  // driver keeps of its own in it is forgotten without an OpenGL call.
  virtual void ContextLost() {}
  // The window's pixels may be lost (it was covered or hidden): the next
  // frame is drawn and swapped even when it is like the one before.
  virtual void RedrawNextFrame() {}
};

// What the real driver has drawn since the program started.
struct SOpenGLFrameStatistics {
  unsigned long frames = 0;           // frames presented
  unsigned long unchangedFrames = 0;  // of those, like the one the window showed: not swapped
  unsigned long quads = 0;         // quads drawn
  unsigned long blendedQuads = 0;  // of those, drawn with blending
  double blendedPixels = 0.0;      // window pixels covered by blended quads
};
const SOpenGLFrameStatistics& GetOpenGLFrameStatistics();

// The window pixels a quad (corners in the driver's order, in internal
// units) covers inside a viewport of `viewportWidth` x `viewportHeight`
// pixels that shows `internalWidth` x `internalHeight` units.
double QuadWindowPixels(const IOpenGLDriver::SVertex corners[4], int viewportWidth,
                        int viewportHeight, int internalWidth, int internalHeight);

// A rectangle of texels: left and top in, right and bottom out.
struct SOpenGLTexels {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool IsEmpty() const { return right <= left || bottom <= top; }
};

// An opaque block of the RGBA pixels (rows `width` apart) round their centre,
// as large as a walk out from the centre row finds, less a texel on each
// side, so that linear filtering inside it reads opaque texels only. Empty
// when the centre is not opaque or the block would be thin. The real driver
// draws the part of a blended quad over such a block without blending.
SOpenGLTexels OpaqueInterior(const unsigned char* rgba, int width, int height);

// The texels of the RGBA pixels (rows `width` apart) that are not wholly
// transparent, as one rectangle, with a texel round it clamped to the image:
// linear filtering at a point outside it reads transparent texels only, so a
// blended quad draws nothing there. Empty when every texel is transparent;
// the whole image when there are no pixels.
SOpenGLTexels VisibleTexels(const unsigned char* rgba, int width, int height);

// A rectangle of pixels of a picture (left and top in, right and bottom out,
// rows as the picture keeps them) and whether each of its pixels is opaque.
struct SOpenGLPatch {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool opaque = false;
};

// The parts of an RGBA picture (rows `width` apart) that are not wholly
// transparent, in tiles of `tile` pixels a side (cut at the picture's right
// and bottom edges): a tile whose every pixel is opaque is an opaque patch,
// one with a pixel that is not wholly transparent a translucent one. Tiles
// of one kind next to each other in a row join, and so do such runs of the
// same columns in the rows below. The patches do not overlap. Nothing for
// an empty picture or a tile side below one.
std::vector<SOpenGLPatch> PicturePatches(const unsigned char* rgba, int width, int height,
                                         int tile);

// The installed driver (the real one unless a test installed its own).
IOpenGLDriver* GetOpenGLDriver();
void SetOpenGLDriver(IOpenGLDriver* driver);

}  // namespace vemo
