// COpenGLInteriors: what the real OpenGL driver knows of each texture's
// pixels, learnt from their definition and uploads: the texture's size, its
// opaque interior (OpaqueInterior), the part that is not wholly transparent
// (VisibleTexels) and whether it is opaque throughout. From that it cuts a
// blended quad to the part that shows, and splits one in an opaque colour
// into the part over the interior, which may be drawn without blending, and
// the pieces round it; each piece keeps the quad's own mapping, so every
// pixel is drawn once, as the whole quad draws it. COpenGLDriverReal tells
// it of the textures' pixels, COpenGLQuadPainter asks it of every quad it
// draws, COpenGLStillCopy which textures are opaque. No OpenGL call.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/openglquadqueue.h"

namespace vemo {
namespace impl {

// A texture's size, opaque interior and the part that is not transparent.
struct SOpenGLInterior {
  int width = 0;
  int height = 0;
  SOpenGLTexels texels;
  SOpenGLTexels visible;
  // Every texel wholly opaque.
  bool opaque = false;
};

// The pieces a quad is drawn in, in order.
struct SOpenGLQuadPieces {
  SQueuedQuad quads[5];
  int count = 0;
};

class COpenGLInteriors {
 public:
  // The texture is given its size and, when `rgba` is not null, its pixels.
  void Define(uint32_t name, int width, int height, const unsigned char* rgba);
  // Pixels replaced: a whole new picture has a new interior; a part keeps
  // it while it leaves the interior opaque.
  void NoteUpload(uint32_t name, int x, int y, int width, int height, const unsigned char* rgba);
  void Forget(uint32_t name) { myInteriors.erase(name); }
  // Null for a texture never defined.
  const SOpenGLInterior* Find(uint32_t name) const;
  bool IsOpaque(uint32_t name) const;

  // A blended quad (a parallelogram, as every sprite's is) over a texture
  // that is transparent round a smaller part: only the part of the quad that
  // shows that part is drawn, since blending the rest changes no pixel.
  // False when the quad is drawn as it is; `cropped` is left with no area
  // when nothing of it shows.
  bool CropToVisible(const SQueuedQuad& quad, SQueuedQuad* cropped) const;
  // The pieces of a blended quad in an opaque colour over a texture with an
  // opaque interior: upright (the part over the interior without blending,
  // the frame round it with) or else turned (see the definition); false
  // when the quad is drawn whole. `view` tells the pixels a turned interior
  // covers, which must pay for its extra draws.
  bool Split(const SQueuedQuad& quad, const SOpenGLView& view, SOpenGLQuadPieces* pieces) const;

 private:
  bool SplitUpright(const SQueuedQuad& quad, SOpenGLQuadPieces* pieces) const;
  bool SplitTurned(const SQueuedQuad& quad, const SOpenGLView& view,
                   SOpenGLQuadPieces* pieces) const;

  std::unordered_map<uint32_t, SOpenGLInterior> myInteriors;
};

}  // namespace impl
}  // namespace vemo
