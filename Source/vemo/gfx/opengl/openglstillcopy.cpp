#include "vemo/gfx/opengl/openglstillcopy.h"

#include <GL/glew.h>

#include <algorithm>

#include "vemo/gfx/opengl/openglstatistics.h"

namespace vemo {
namespace impl {

namespace {

using SVertex = IOpenGLDriver::SVertex;

// The bound unit's step of a pass of several textures: `mode` of the
// colours of sources `a` and `b` (and the alpha of `c`, when not 0), with
// the alpha of `alpha`.
void CombineStep(GLenum mode, GLenum a, GLenum b, GLenum c, GLenum alpha) {
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, mode);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, a);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, b);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
  if (c != 0) {
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, c);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
  }
  glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
  glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, alpha);
  glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
}

// Units [0, units) back to modulating, and off; unit 0 active.
void EndSteps(std::size_t units) {
  for (std::size_t i = units; i-- > 0;) {
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
  }
}

// The frame's window-filling quad `first` in one pass of the copy (unit 0)
// and `units` more texture units, whose texture corners `corner` gives
// (unit from 0, corner); then every unit back to modulating, and off.
template <typename Corner>
void DrawCopyStrip(const std::vector<SQueuedQuad>& frame, std::size_t first,
                   const SOpenGLView& view, std::size_t units, Corner corner) {
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_TRIANGLE_STRIP);
  for (int c = 0; c < 4; ++c) {
    const SVertex& at = frame[first].corners[c];
    const SVertex copied = view.ViewportCorner(at.x, at.y);
    glMultiTexCoord2f(GL_TEXTURE0, copied.u, copied.v);
    for (std::size_t i = 0; i < units; ++i) {
      const SVertex own = corner(i, c);
      glMultiTexCoord2f(GL_TEXTURE1 + static_cast<GLenum>(i), own.u, own.v);
    }
    glVertex2f(at.x, at.y);
  }
  glEnd();
  EndSteps(units + 1);
}

}  // namespace

std::size_t COpenGLStillCopy::Draw(const std::vector<SQueuedQuad>& frame, std::size_t start,
                                   std::size_t same, bool layers, bool* failed) {
  const bool worthCopying = same > start + 1 || (same > start && frame[start].blended);
  std::size_t next = start;
  if (Holds(frame, start)) {
    next = start + myCopiedQuads.size();
    // A still part that has grown past the copy for a while is copied
    // anew; one that only flickers past it is not.
    myLongerFrames = same > next ? myLongerFrames + 1 : 0;
    if (myLongerFrames >= kFramesBeforeCopyingMore) {
      myLongerFrames = 0;
      next = DrawAndCopy(frame, start, same, failed);
    } else if (const std::size_t mixed = MixableOverCopy(frame, next)) {
      DrawUnder(frame, next, mixed, layers);
      next += mixed;
    } else {
      DrawCopy();
    }
  } else if (worthCopying) {
    myLongerFrames = 0;
    next = DrawAndCopy(frame, start, same, failed);
  }
  return next;
}

void COpenGLStillCopy::Forget() {
  myMix.Forget();
  myCopy = 0;
  myCopiedQuads.clear();
  myLongerFrames = 0;
  for (int& v : myCopyViewport) v = 0;
}

// Whether the copy shows the frame's quads from `start` on, in the
// viewport it was taken of.
bool COpenGLStillCopy::Holds(const std::vector<SQueuedQuad>& frame, std::size_t start) const {
  if (myCopy == 0 || myCopiedQuads.empty()) return false;
  if (start + myCopiedQuads.size() > frame.size()) return false;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  for (int i = 0; i < 4; ++i)
    if (viewport[i] != myCopyViewport[i]) return false;
  return std::equal(myCopiedQuads.begin(), myCopiedQuads.end(),
                    frame.begin() + static_cast<std::ptrdiff_t>(start));
}

// Draws the frame's quads [start, end) and copies the picture they make;
// gives `end`. `failed` is set when the picture could not be copied.
std::size_t COpenGLStillCopy::DrawAndCopy(const std::vector<SQueuedQuad>& frame, std::size_t start,
                                          std::size_t end, bool* failed) {
  for (std::size_t i = start; i < end; ++i) myPainter.Issue(frame[i]);
  if (Copy(failed)) {
    myCopiedQuads.assign(frame.begin() + static_cast<std::ptrdiff_t>(start),
                         frame.begin() + static_cast<std::ptrdiff_t>(end));
  } else {
    myCopiedQuads.clear();
  }
  return end;
}

// The viewport's pixels as they are into the copy texture; false when
// they could not be copied (and `failed` set when OpenGL failed at it).
bool COpenGLStillCopy::Copy(bool* failed) {
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  if (viewport[2] <= 0 || viewport[3] <= 0) return false;
  if (myCopy == 0 || viewport[2] != myCopyViewport[2] || viewport[3] != myCopyViewport[3]) {
    if (myCopy != 0) glDeleteTextures(1, &myCopy);
    // Texel for pixel: the copy shows exactly what was drawn.
    myCopy = COpenGLDrawnTexture::NewTexture(GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[2], viewport[3], 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
  }
  for (int i = 0; i < 4; ++i) myCopyViewport[i] = viewport[i];
  glBindTexture(GL_TEXTURE_2D, myCopy);
  glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
  if (glGetError() == GL_NO_ERROR) return true;
  Forget();
  *failed = true;
  return false;
}

// The copied picture over the whole viewport.
void COpenGLStillCopy::DrawCopy() {
  SQueuedQuad quad;
  quad.name = myCopy;
  quad.blended = false;
  for (float& c : quad.colour) c = 1.0f;
  const SOpenGLView& view = myPainter.View();
  const float w = static_cast<float>(view.internalWidth);
  const float h = static_cast<float>(view.internalHeight);
  quad.corners[0] = view.ViewportCorner(0.0f, 0.0f);
  quad.corners[1] = view.ViewportCorner(0.0f, h);
  quad.corners[2] = view.ViewportCorner(w, 0.0f);
  quad.corners[3] = view.ViewportCorner(w, h);
  myPainter.Issue(quad);
}

// Translucent window-filling quads in white straight over the copy (the
// menu's darkening, its backdrops) are mixed with it in one unblended pass
// of several textures: the copy, then each quad's texture interpolated
// over what comes before by the quad's strength, which is what blending
// them one over the other gives. A quad's strength is its texture's alpha
// when its colour is opaque, or its colour's alpha over an opaque texture.
// Gives how many of the quads from `first` on can be mixed so.
std::size_t COpenGLStillCopy::MixableOverCopy(const std::vector<SQueuedQuad>& frame,
                                              std::size_t first) const {
  std::size_t count = 0;
  while (first + count < frame.size() && count + 1 < myTextureUnits) {
    const SQueuedQuad& quad = frame[first + count];
    if (!quad.blended || !myPainter.View().FillsWindow(quad)) break;
    if (quad.colour[0] != 1.0f || quad.colour[1] != 1.0f || quad.colour[2] != 1.0f) break;
    if (quad.colour[3] != 1.0f && !myInteriors.IsOpaque(quad.name)) break;
    ++count;
  }
  return count;
}

// Opaque textures of one size, each shown whole over the window, in
// colours of their own strengths: their mix over any picture is the
// picture times what they let through, plus their colours weighted alike
// at every pixel. That sum is mixed once at the textures' size (a filtered
// sum is the sum of the filtered textures) and added over the copy in a
// pass of two textures. False when the quads are not such.
bool COpenGLStillCopy::DrawUnderMix(const std::vector<SQueuedQuad>& frame, std::size_t first,
                                    std::size_t count) {
  if (count < 2 || myTextureUnits < 2) return false;
  myPainter.EndQuads();
  const SOpenGLInterior* found = myInteriors.Find(frame[first].name);
  if (found == nullptr) return false;
  const int width = found->width;
  const int height = found->height;
  if (width <= 0 || height <= 0) return false;
  const float wholeU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
  const float wholeV[4] = {0.0f, 1.0f, 0.0f, 1.0f};
  float through = 1.0f;
  for (std::size_t i = first; i < first + count; ++i) {
    const SQueuedQuad& quad = frame[i];
    const SOpenGLInterior* interior = myInteriors.Find(quad.name);
    if (interior == nullptr || !interior->opaque || interior->width != width ||
        interior->height != height)
      return false;
    for (int c = 0; c < 4; ++c)
      if (quad.corners[c].u != wholeU[c] || quad.corners[c].v != wholeV[c]) return false;
    through *= 1.0f - quad.colour[3];
  }
  if (!myMix.Ready(width, height, GL_LINEAR, myPainter.Target())) return false;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  glBindFramebuffer(GL_FRAMEBUFFER, myMix.Framebuffer());
  glViewport(0, 0, width, height);
  // In one pass of a unit for each texture: the first times its
  // strength, then each over what comes before by its strength, which is
  // what blending them one over the other over nothing gives. The mix's
  // rows as the textures keep them: its first row is the viewport's bottom
  // one, where the whole window's top is.
  COpenGLStatistics::CountQuad(false, 0.0);
  for (std::size_t i = 0; i < count; ++i) {
    const SQueuedQuad& quad = frame[first + i];
    const float a = quad.colour[3];
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, quad.name);
    glEnable(GL_TEXTURE_2D);
    const GLfloat strength[4] = {a, a, a, a};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, strength);
    if (i == 0) {
      CombineStep(GL_MODULATE, GL_TEXTURE, GL_CONSTANT, 0, GL_TEXTURE);
    } else {
      CombineStep(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, GL_CONSTANT, GL_PREVIOUS);
    }
  }
  const SOpenGLView& view = myPainter.View();
  const float w = static_cast<float>(view.internalWidth);
  const float h = static_cast<float>(view.internalHeight);
  const SVertex whole[4] = {{0, h, 0, 0}, {0, 0, 0, 1}, {w, h, 1, 0}, {w, 0, 1, 1}};
  glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
  glBegin(GL_TRIANGLE_STRIP);
  for (const SVertex& corner : whole) {
    for (std::size_t i = 0; i < count; ++i)
      glMultiTexCoord2f(GL_TEXTURE0 + static_cast<GLenum>(i), corner.u, corner.v);
    glVertex2f(corner.x, corner.y);
  }
  glEnd();
  EndSteps(count);
  glBindFramebuffer(GL_FRAMEBUFFER, myPainter.Target());
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  // The copy times what the mix lets through, plus the mix.
  COpenGLStatistics::CountQuad(false, 0.0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, myCopy);
  glEnable(GL_TEXTURE_2D);
  const GLfloat kept[4] = {through, through, through, 1.0f};
  glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kept);
  CombineStep(GL_MODULATE, GL_TEXTURE, GL_CONSTANT, 0, GL_TEXTURE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, myMix.Texture());
  glEnable(GL_TEXTURE_2D);
  CombineStep(GL_ADD, GL_PREVIOUS, GL_TEXTURE, 0, GL_PREVIOUS);
  DrawCopyStrip(frame, first, myPainter.View(), 1, [&wholeU, &wholeV](std::size_t, int c) {
    return SVertex{0.0f, 0.0f, wholeU[c], wholeV[c]};
  });
  return true;
}

// The copy and the `count` quads from `first` on, in one pass.
void COpenGLStillCopy::DrawUnder(const std::vector<SQueuedQuad>& frame, std::size_t first,
                                 std::size_t count, bool layers) {
  if (layers && DrawUnderMix(frame, first, count)) return;
  myPainter.EndQuads();
  COpenGLStatistics::CountQuad(false, 0.0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, myCopy);
  glEnable(GL_TEXTURE_2D);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  for (std::size_t i = 0; i < count; ++i) {
    const SQueuedQuad& quad = frame[first + i];
    glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
    glBindTexture(GL_TEXTURE_2D, quad.name);
    glEnable(GL_TEXTURE_2D);
    const bool byColour = quad.colour[3] != 1.0f;
    const GLfloat strength[4] = {0.0f, 0.0f, 0.0f, quad.colour[3]};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, strength);
    CombineStep(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, byColour ? GL_CONSTANT : GL_TEXTURE,
                GL_PREVIOUS);
  }
  DrawCopyStrip(frame, first, myPainter.View(), count, [&frame, first](std::size_t unit, int c) {
    return frame[first + unit].corners[c];
  });
}

}  // namespace impl
}  // namespace vemo
