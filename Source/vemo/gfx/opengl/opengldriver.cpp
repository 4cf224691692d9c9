#include "vemo/gfx/opengl/opengldriver.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "vemo/platform/globalopengl.h"

namespace vemo {

namespace {

SOpenGLFrameStatistics& Statistics() {
  static SOpenGLFrameStatistics statistics;
  return statistics;
}

struct SPoint {
  double x;
  double y;
};

// The part of a convex polygon on the inner side of one edge of the window
// (Sutherland-Hodgman): `inside` tells the side, `cut` the crossing point.
template <typename Inside, typename Cut>
std::vector<SPoint> ClipEdge(const std::vector<SPoint>& polygon, Inside inside, Cut cut) {
  std::vector<SPoint> kept;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SPoint& from = polygon[i];
    const SPoint& to = polygon[(i + 1) % polygon.size()];
    const bool fromIn = inside(from);
    const bool toIn = inside(to);
    if (fromIn) kept.push_back(from);
    if (fromIn != toIn) kept.push_back(cut(from, to));
  }
  return kept;
}

// A quad of the frame as it was asked for, with the content version of its
// texture: two equal records draw the same pixels.
struct SQueuedQuad {
  uint32_t name = 0;
  uint64_t version = 0;
  float colour[4] = {0, 0, 0, 0};
  IOpenGLDriver::SVertex corners[4];
  bool blended = true;

  bool operator==(const SQueuedQuad& other) const {
    if (name != other.name || version != other.version || blended != other.blended) return false;
    for (int i = 0; i < 4; ++i) {
      if (colour[i] != other.colour[i]) return false;
      const IOpenGLDriver::SVertex& a = corners[i];
      const IOpenGLDriver::SVertex& b = other.corners[i];
      if (a.x != b.x || a.y != b.y || a.u != b.u || a.v != b.v) return false;
    }
    return true;
  }
  bool operator!=(const SQueuedQuad& other) const { return !(*this == other); }
};

// The least side, in texels, of an opaque block worth drawing apart.
constexpr int kLeastOpaqueSide = 8;

// Frames the still part of a frame may grow past the copy before it is
// copied again.
constexpr int kFramesBeforeCopyingMore = 8;

// The real driver draws a frame's quads when the frame is presented, not
// when they come, so that it can leave out what the frame covers again:
//  - everything under the last opaque quad that fills the window;
//  - the leading quads from there that are the same as in the frame before
//    (a level's backdrop, page, drawings and bodies at rest; the paused level
//    under a menu): their picture is copied into a texture of the viewport's
//    size once and drawn from there, one quad without blending, as long as
//    the frame starts with them. A quad is the same when its texture, the
//    texture's content (every upload counts), its colour, corners, texture
//    corners and blending are, so the copy never shows what has changed.
//  - a translucent white layer over the whole window right after the copy
//    (the menu's darkening) is mixed with it in the same pass.
// And a blended quad blends only where it may show through: the part over
// its texture's opaque interior (learnt from the uploads) is drawn without.
// A texture that changes during a frame draws what came before at once, and
// the rest of that frame goes out as it comes.
class COpenGLDriverReal : public IOpenGLDriver {
 public:
  bool IsContextAlive() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const SDL_Surface* screen = SDL_GetVideoSurface();
    return screen != nullptr && (screen->flags & SDL_OPENGL) != 0;
  }

  uint32_t GenTexture() override { return NewTexture(GL_LINEAR); }

  void DeleteTexture(uint32_t name) override {
    TextureChanges(name);
    myInteriors.erase(name);
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
  }

  void DefineTexture(uint32_t name, int width, int height, const void* rgba) override {
    TextureChanges(name);
    SInterior& interior = myInteriors[name];
    interior.width = width;
    interior.height = height;
    interior.texels = OpaqueInterior(static_cast<const unsigned char*>(rgba), width, height);
    interior.visible = VisibleTexels(static_cast<const unsigned char*>(rgba), width, height);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }

  void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) override {
    TextureChanges(name);
    NoteUpload(name, x, y, width, height, static_cast<const unsigned char*>(rgba));
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glDisable(GL_TEXTURE_2D);
  }

  bool ReadTexture(uint32_t name, int, int, void* rgba) override {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return glGetError() == GL_NO_ERROR;
  }

  void DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4],
                bool blended) override {
    SQueuedQuad quad;
    quad.name = name;
    const auto version = myVersions.find(name);
    quad.version = version != myVersions.end() ? version->second : 0;
    for (int i = 0; i < 4; ++i) {
      quad.colour[i] = colour[i];
      quad.corners[i] = corners[i];
    }
    quad.blended = blended;
    if (myQueueing) {
      myFrame.push_back(quad);
    } else {
      Issue(quad);
    }
  }

  void ClearFrame() override {
    if (!myFrame.empty()) DrawQueued();
    myQueueing = true;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void DrawPolygons() override {
    FinishFrame();
    impl::CGlobalOpenGL::CPolygonQueue& queue =
        impl::CGlobalOpenGL::GetSingletonPtr()->myPolygonQueue;
    if (!queue.IsEmpty()) queue.DrawAll();
  }

  void DrawLineLoop(const float colour[4], const SVertex* points, int count) override {
    FinishFrame();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < count; ++i) glVertex2f(points[i].x, points[i].y);
    glEnd();
    glDisable(GL_BLEND);
  }

  void SwapBuffers() override {
    FinishFrame();
    myQueueing = false;
    ++Statistics().frames;
    SDL_GL_SwapBuffers();
  }

  void SetupDevice(int x, int y, int width, int height, int internalWidth,
                   int internalHeight) override {
    // A new device: the copy is of the old one (and its texture may be gone
    // with the old context).
    ForgetCopy();
    myViewportWidth = width;
    myViewportHeight = height;
    myInternalWidth = internalWidth;
    myInternalHeight = internalHeight;
    glShadeModel(GL_SMOOTH);
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, internalWidth, internalHeight, 0);
    // Without the extensions only the mixing over the copy is missed.
    myMultitexture = glewInit() == GLEW_OK && GLEW_VERSION_1_3;
  }

  void ContextLost() override { ForgetCopy(); }

 private:
  // A new texture name, bound, with that filter and clamped edges.
  static GLuint NewTexture(GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
  }

  // Whether the quad fills the whole viewport, upright.
  bool FillsWindow(const SQueuedQuad& quad) const {
    const SVertex* c = quad.corners;
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[2].y || c[1].y != c[3].y) return false;
    const float left = std::min(c[0].x, c[2].x);
    const float right = std::max(c[0].x, c[2].x);
    const float top = std::min(c[0].y, c[1].y);
    const float bottom = std::max(c[0].y, c[1].y);
    return left <= 0.0f && top <= 0.0f && right >= static_cast<float>(myInternalWidth) &&
           bottom >= static_cast<float>(myInternalHeight);
  }

  // A texture's pixels change: the quads queued so far show it as it was,
  // so they are drawn now, and so is the rest of the frame.
  void TextureChanges(uint32_t name) {
    myVersions[name] = ++myVersionCounter;
    if (!myQueueing) return;
    DrawQueued();
    myQueueing = false;
  }

  // Draws the queued quads as they came; the next frame then has nothing
  // to compare with.
  void DrawQueued() {
    for (const SQueuedQuad& quad : myFrame) Issue(quad);
    myLastFrame.clear();
    myFrame.clear();
  }

  void FinishFrame() {
    if (!myQueueing) return;
    myQueueing = false;
    const std::vector<SQueuedQuad>& quads = myFrame;
    // Nothing under the last opaque quad that fills the window shows.
    std::size_t start = 0;
    for (std::size_t i = 0; i < quads.size(); ++i)
      if (!quads[i].blended && FillsWindow(quads[i])) start = i;
    // The still part: from there, the quads the frame before drew alike.
    std::size_t same = 0;
    while (same < quads.size() && same < myLastFrame.size() && quads[same] == myLastFrame[same])
      ++same;
    const bool worthCopying = same > start + 1 || (same > start && quads[start].blended);
    std::size_t next = start;
    if (CopyHolds(start)) {
      next = start + myCopiedQuads.size();
      // A still part that has grown past the copy for a while is copied
      // anew; one that only flickers past it is not.
      myLongerFrames = same > next ? myLongerFrames + 1 : 0;
      if (myLongerFrames >= kFramesBeforeCopyingMore) {
        myLongerFrames = 0;
        next = DrawAndCopy(start, same);
      } else if (next < quads.size() && CanMixOverCopy(quads[next])) {
        DrawCopyUnder(quads[next]);
        ++next;
      } else {
        DrawCopy();
      }
    } else if (worthCopying) {
      myLongerFrames = 0;
      next = DrawAndCopy(start, same);
    }
    for (std::size_t i = next; i < quads.size(); ++i) Issue(quads[i]);
    myLastFrame.swap(myFrame);
    myFrame.clear();
  }

  // Whether the copy shows the frame's quads from `start` on, in the
  // viewport it was taken of.
  bool CopyHolds(std::size_t start) const {
    if (myCopy == 0 || myCopiedQuads.empty()) return false;
    if (start + myCopiedQuads.size() > myFrame.size()) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i)
      if (viewport[i] != myCopyViewport[i]) return false;
    return std::equal(myCopiedQuads.begin(), myCopiedQuads.end(),
                      myFrame.begin() + static_cast<std::ptrdiff_t>(start));
  }

  // Draws the frame's quads [start, end) and copies the picture they make;
  // gives `end`.
  std::size_t DrawAndCopy(std::size_t start, std::size_t end) {
    for (std::size_t i = start; i < end; ++i) Issue(myFrame[i]);
    if (Copy()) {
      myCopiedQuads.assign(myFrame.begin() + static_cast<std::ptrdiff_t>(start),
                           myFrame.begin() + static_cast<std::ptrdiff_t>(end));
    } else {
      myCopiedQuads.clear();
    }
    return end;
  }

  // The viewport's pixels as they are into the copy texture; false when
  // they could not be copied.
  bool Copy() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;
    if (myCopy == 0 || viewport[2] != myCopyViewport[2] || viewport[3] != myCopyViewport[3]) {
      if (myCopy != 0) glDeleteTextures(1, &myCopy);
      // Texel for pixel: the copy shows exactly what was drawn.
      myCopy = NewTexture(GL_NEAREST);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, viewport[2], viewport[3], 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, nullptr);
    }
    for (int i = 0; i < 4; ++i) myCopyViewport[i] = viewport[i];
    glBindTexture(GL_TEXTURE_2D, myCopy);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, viewport[0], viewport[1], viewport[2], viewport[3]);
    if (glGetError() == GL_NO_ERROR) return true;
    ForgetCopy();
    return false;
  }

  // The copy's texture coordinates at a point of the internal area: its
  // first row is the viewport's bottom one.
  SVertex CopyCorner(float x, float y) const {
    SVertex corner;
    corner.x = x;
    corner.y = y;
    corner.u = x / static_cast<float>(myInternalWidth);
    corner.v = 1.0f - y / static_cast<float>(myInternalHeight);
    return corner;
  }

  // The copied picture over the whole viewport.
  void DrawCopy() {
    SQueuedQuad quad;
    quad.name = myCopy;
    quad.blended = false;
    for (float& c : quad.colour) c = 1.0f;
    const float w = static_cast<float>(myInternalWidth);
    const float h = static_cast<float>(myInternalHeight);
    quad.corners[0] = CopyCorner(0.0f, 0.0f);
    quad.corners[1] = CopyCorner(0.0f, h);
    quad.corners[2] = CopyCorner(w, 0.0f);
    quad.corners[3] = CopyCorner(w, h);
    Issue(quad);
  }

  // A translucent window-filling quad in plain white straight over the copy
  // is mixed with it in one unblended pass of two textures: the copy, then
  // the quad's texture interpolated over it by its alpha, which is what
  // blending it over the copy gives.
  bool CanMixOverCopy(const SQueuedQuad& quad) const {
    if (!myMultitexture || !quad.blended || !FillsWindow(quad)) return false;
    for (float c : quad.colour)
      if (c != 1.0f) return false;
    return true;
  }

  void DrawCopyUnder(const SQueuedQuad& quad) {
    ++Statistics().quads;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, myCopy);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, quad.name);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE1_RGB, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE2_RGB, GL_TEXTURE);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, GL_SOURCE0_ALPHA, GL_PREVIOUS);
    glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    for (const SVertex& corner : quad.corners) {
      const SVertex copied = CopyCorner(corner.x, corner.y);
      glMultiTexCoord2f(GL_TEXTURE0, copied.u, copied.v);
      glMultiTexCoord2f(GL_TEXTURE1, corner.u, corner.v);
      glVertex2f(corner.x, corner.y);
    }
    glEnd();
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
    glActiveTexture(GL_TEXTURE0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_TEXTURE_2D);
  }

  // The copy and what the frames looked like are forgotten (without a call
  // on the texture: its context may be gone).
  void ForgetCopy() {
    myCopy = 0;
    myCopiedQuads.clear();
    myLastFrame.clear();
    myLongerFrames = 0;
    for (GLint& v : myCopyViewport) v = 0;
  }

  // A texture's size, opaque interior and the part that is not transparent.
  struct SInterior {
    int width = 0;
    int height = 0;
    SOpenGLTexels texels;
    SOpenGLTexels visible;
  };

  // Pixels replaced: a whole new picture has a new interior; a part keeps
  // it while it leaves the interior opaque.
  void NoteUpload(uint32_t name, int x, int y, int width, int height, const unsigned char* rgba) {
    const auto found = myInteriors.find(name);
    if (found == myInteriors.end()) return;
    SInterior& interior = found->second;
    if (x == 0 && y == 0 && width == interior.width && height == interior.height) {
      interior.texels = OpaqueInterior(rgba, width, height);
      interior.visible = VisibleTexels(rgba, width, height);
      return;
    }
    // The visible part only grows here: what the new pixels cleared may
    // still be counted visible, which costs pixels but shows the same.
    SOpenGLTexels added = VisibleTexels(rgba, width, height);
    if (!added.IsEmpty()) {
      added = SOpenGLTexels{std::max(0, added.left + x - 1), std::max(0, added.top + y - 1),
                            std::min(interior.width, added.right + x + 1),
                            std::min(interior.height, added.bottom + y + 1)};
      SOpenGLTexels& v = interior.visible;
      v = v.IsEmpty() ? added
                      : SOpenGLTexels{std::min(v.left, added.left), std::min(v.top, added.top),
                                      std::max(v.right, added.right),
                                      std::max(v.bottom, added.bottom)};
    }
    const SOpenGLTexels& t = interior.texels;
    const int left = std::max(x, t.left);
    const int right = std::min(x + width, t.right);
    const int top = std::max(y, t.top);
    const int bottom = std::min(y + height, t.bottom);
    if (right <= left || bottom <= top) return;
    // The texels next to the interior count too (the filter reads them).
    for (int row = std::max(top - 1, y); row < std::min(bottom + 1, y + height); ++row)
      for (int column = std::max(left - 1, x); column < std::min(right + 1, x + width); ++column)
        if (rgba[(static_cast<std::size_t>(row - y) * width + (column - x)) * 4 + 3] != 255) {
          interior.texels = SOpenGLTexels();
          return;
        }
  }

  // A blended upright quad in an opaque colour over a texture with an
  // opaque interior: the part over the interior is drawn without blending,
  // the frame round it with. Each piece takes its corners from the quad's
  // own mapping, so every pixel is drawn once, as the whole quad draws it.
  bool IssueAroundInterior(const SQueuedQuad& quad) {
    if (!quad.blended || quad.colour[3] < 1.0f) return false;
    const SVertex* c = quad.corners;
    if (c[0].x != c[1].x || c[2].x != c[3].x || c[0].y != c[2].y || c[1].y != c[3].y) return false;
    if (c[0].u != c[1].u || c[2].u != c[3].u || c[0].v != c[2].v || c[1].v != c[3].v) return false;
    if (c[0].x == c[2].x || c[0].y == c[1].y || c[0].u == c[2].u || c[0].v == c[1].v) return false;
    const auto found = myInteriors.find(quad.name);
    if (found == myInteriors.end() || found->second.texels.IsEmpty()) return false;
    const SInterior& interior = found->second;
    // The interior in texture coordinates, then where the quad shows it.
    const float iu0 = static_cast<float>(interior.texels.left) / interior.width;
    const float iu1 = static_cast<float>(interior.texels.right) / interior.width;
    const float iv0 = static_cast<float>(interior.texels.top) / interior.height;
    const float iv1 = static_cast<float>(interior.texels.bottom) / interior.height;
    const auto xAt = [c](float u) {
      return c[0].x + (u - c[0].u) / (c[2].u - c[0].u) * (c[2].x - c[0].x);
    };
    const auto yAt = [c](float v) {
      return c[0].y + (v - c[0].v) / (c[1].v - c[0].v) * (c[1].y - c[0].y);
    };
    const auto uAt = [c](float x) {
      return c[0].u + (x - c[0].x) / (c[2].x - c[0].x) * (c[2].u - c[0].u);
    };
    const auto vAt = [c](float y) {
      return c[0].v + (y - c[0].y) / (c[1].y - c[0].y) * (c[1].v - c[0].v);
    };
    const float qx0 = std::min(c[0].x, c[2].x);
    const float qx1 = std::max(c[0].x, c[2].x);
    const float qy0 = std::min(c[0].y, c[1].y);
    const float qy1 = std::max(c[0].y, c[1].y);
    const float x0 = std::max(qx0, std::min(xAt(iu0), xAt(iu1)));
    const float x1 = std::min(qx1, std::max(xAt(iu0), xAt(iu1)));
    const float y0 = std::max(qy0, std::min(yAt(iv0), yAt(iv1)));
    const float y1 = std::min(qy1, std::max(yAt(iv0), yAt(iv1)));
    if (!(x1 > x0 && y1 > y0)) return false;
    const auto piece = [&](float left, float top, float right, float bottom, bool blended) {
      if (!(right > left && bottom > top)) return;
      SQueuedQuad part = quad;
      part.blended = blended;
      // Corner x for the quad's left edge and right edge keep their values,
      // so the pieces meet where the whole quad would have drawn.
      const float xs[2] = {left, right};
      const float ys[2] = {top, bottom};
      const int order[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
      for (int i = 0; i < 4; ++i) {
        const float x = xs[order[i][0]];
        const float y = ys[order[i][1]];
        part.corners[i] = SVertex{x, y,
                                  x == c[0].x   ? c[0].u
                                  : x == c[2].x ? c[2].u
                                                : uAt(x),
                                  y == c[0].y   ? c[0].v
                                  : y == c[1].y ? c[1].v
                                                : vAt(y)};
      }
      IssueWhole(part);
    };
    piece(qx0, qy0, qx1, y0, true);
    piece(qx0, y0, x0, y1, true);
    piece(x0, y0, x1, y1, false);
    piece(x1, y0, qx1, y1, true);
    piece(qx0, y1, qx1, qy1, true);
    return true;
  }

  // A blended quad (a parallelogram, as every sprite's is) over a texture
  // that is transparent round a smaller part: only the part of the quad that
  // shows that part is drawn, since blending the rest changes no pixel.
  // False when the quad is drawn as it is; `cropped` is left with no area
  // when nothing of it shows.
  bool CropToVisible(const SQueuedQuad& quad, SQueuedQuad* cropped) {
    if (!quad.blended) return false;
    const SVertex* c = quad.corners;
    // Texture coordinates: u along corners 0 -> 2, v along 0 -> 1.
    if (c[0].u != c[1].u || c[2].u != c[3].u || c[0].v != c[2].v || c[1].v != c[3].v) return false;
    if (c[0].u == c[2].u || c[0].v == c[1].v) return false;
    const float ex = c[1].x + c[2].x - c[0].x;
    const float ey = c[1].y + c[2].y - c[0].y;
    const float extent = std::abs(c[2].x - c[0].x) + std::abs(c[2].y - c[0].y) +
                         std::abs(c[1].x - c[0].x) + std::abs(c[1].y - c[0].y);
    if (std::abs(ex - c[3].x) + std::abs(ey - c[3].y) > extent * 1e-5f) return false;
    const auto found = myInteriors.find(quad.name);
    if (found == myInteriors.end() || found->second.width <= 0 || found->second.height <= 0)
      return false;
    const SInterior& texture = found->second;
    const SOpenGLTexels& visible = texture.visible;
    const float du = c[2].u - c[0].u;
    const float dv = c[1].v - c[0].v;
    // The quad's range of u and v, cut to the visible texels.
    const float uLow = std::min(c[0].u, c[2].u);
    const float uHigh = std::max(c[0].u, c[2].u);
    const float vLow = std::min(c[0].v, c[1].v);
    const float vHigh = std::max(c[0].v, c[1].v);
    const float u0 = std::max(uLow, static_cast<float>(visible.left) / texture.width);
    const float u1 = std::min(uHigh, static_cast<float>(visible.right) / texture.width);
    const float v0 = std::max(vLow, static_cast<float>(visible.top) / texture.height);
    const float v1 = std::min(vHigh, static_cast<float>(visible.bottom) / texture.height);
    *cropped = quad;
    if (visible.IsEmpty() || !(u1 > u0 && v1 > v0)) {
      for (SVertex& corner : cropped->corners) corner = c[0];
      return true;
    }
    if (u0 == uLow && u1 == uHigh && v0 == vLow && v1 == vHigh) return false;
    // Each corner keeps the side of the quad it had (u from corner 0's side
    // or corner 2's, v from 0's or 1's).
    const float us[2] = {du > 0 ? u0 : u1, du > 0 ? u1 : u0};
    const float vs[2] = {dv > 0 ? v0 : v1, dv > 0 ? v1 : v0};
    const int sides[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    for (int i = 0; i < 4; ++i) {
      const float u = us[sides[i][0]];
      const float v = vs[sides[i][1]];
      const float a = (u - c[0].u) / du;
      const float b = (v - c[0].v) / dv;
      cropped->corners[i] = SVertex{c[0].x + a * (c[2].x - c[0].x) + b * (c[1].x - c[0].x),
                                    c[0].y + a * (c[2].y - c[0].y) + b * (c[1].y - c[0].y), u, v};
    }
    return true;
  }

  void Issue(const SQueuedQuad& quad) {
    SQueuedQuad cropped;
    const SQueuedQuad* drawn = &quad;
    if (CropToVisible(quad, &cropped)) {
      if (cropped.corners[0].x == cropped.corners[3].x && cropped.corners[0].y == cropped.corners[3].y)
        return;
      drawn = &cropped;
    }
    if (!IssueAroundInterior(*drawn)) IssueWhole(*drawn);
  }

  void IssueWhole(const SQueuedQuad& quad) {
    SOpenGLFrameStatistics& statistics = Statistics();
    ++statistics.quads;
    if (quad.blended) {
      ++statistics.blendedQuads;
      statistics.blendedPixels += QuadWindowPixels(quad.corners, myViewportWidth, myViewportHeight,
                                                   myInternalWidth, myInternalHeight);
    }
    glBindTexture(GL_TEXTURE_2D, quad.name);
    glEnable(GL_TEXTURE_2D);
    if (quad.blended) {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    glColor4f(quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(quad.corners[i].u, quad.corners[i].v);
      glVertex2f(quad.corners[i].x, quad.corners[i].y);
    }
    glEnd();
    if (quad.blended) glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
  }

  std::vector<SQueuedQuad> myFrame;
  std::vector<SQueuedQuad> myLastFrame;
  std::vector<SQueuedQuad> myCopiedQuads;
  bool myQueueing = false;
  std::unordered_map<uint32_t, uint64_t> myVersions;
  std::unordered_map<uint32_t, SInterior> myInteriors;
  uint64_t myVersionCounter = 0;
  // The picture of the still part of a frame, the quads that made it, and
  // the viewport it was taken of.
  GLuint myCopy = 0;
  GLint myCopyViewport[4] = {0, 0, 0, 0};
  // Frames in a row whose still part went past the copy.
  int myLongerFrames = 0;
  bool myMultitexture = false;
  int myViewportWidth = 0;
  int myViewportHeight = 0;
  int myInternalWidth = 0;
  int myInternalHeight = 0;
};

COpenGLDriverReal& RealDriver() {
  static COpenGLDriverReal driver;
  return driver;
}

IOpenGLDriver* g_driver = nullptr;

}  // namespace

const SOpenGLFrameStatistics& GetOpenGLFrameStatistics() {
  return Statistics();
}

double QuadWindowPixels(const IOpenGLDriver::SVertex corners[4], int viewportWidth,
                        int viewportHeight, int internalWidth, int internalHeight) {
  if (viewportWidth <= 0 || viewportHeight <= 0 || internalWidth <= 0 || internalHeight <= 0)
    return 0.0;
  const double sx = static_cast<double>(viewportWidth) / internalWidth;
  const double sy = static_cast<double>(viewportHeight) / internalHeight;
  // The strip's corners walked round the outline: top-left, bottom-left,
  // bottom-right, top-right.
  std::vector<SPoint> polygon;
  for (int i : {0, 1, 3, 2}) polygon.push_back({corners[i].x * sx, corners[i].y * sy});
  const double right = viewportWidth;
  const double bottom = viewportHeight;
  auto cutAtX = [](double x) {
    return [x](const SPoint& a, const SPoint& b) {
      return SPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
    };
  };
  auto cutAtY = [](double y) {
    return [y](const SPoint& a, const SPoint& b) {
      return SPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
    };
  };
  polygon = ClipEdge(
      polygon, [](const SPoint& p) { return p.x >= 0.0; }, cutAtX(0.0));
  polygon = ClipEdge(
      polygon, [right](const SPoint& p) { return p.x <= right; }, cutAtX(right));
  polygon = ClipEdge(
      polygon, [](const SPoint& p) { return p.y >= 0.0; }, cutAtY(0.0));
  polygon = ClipEdge(
      polygon, [bottom](const SPoint& p) { return p.y <= bottom; }, cutAtY(bottom));
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SPoint& a = polygon[i];
    const SPoint& b = polygon[(i + 1) % polygon.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  return std::abs(twiceArea) * 0.5;
}

SOpenGLTexels OpaqueInterior(const unsigned char* rgba, int width, int height) {
  SOpenGLTexels block;
  if (rgba == nullptr || width < kLeastOpaqueSide || height < kLeastOpaqueSide) return block;
  const auto opaque = [rgba, width](int x, int y) {
    return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3] == 255;
  };
  const int cx = width / 2;
  const int cy = height / 2;
  // Each row's opaque run through the centre column.
  const auto run = [&](int y, int* left, int* right) {
    if (!opaque(cx, y)) return false;
    int l = cx;
    int r = cx + 1;
    while (l > 0 && opaque(l - 1, y)) --l;
    while (r < width && opaque(r, y)) ++r;
    *left = l;
    *right = r;
    return true;
  };
  int left = 0;
  int right = 0;
  if (!run(cy, &left, &right)) return block;
  // Out from the centre row, a row at a time on the side that keeps the
  // block the wider, as long as the block grows.
  int top = cy;
  int bottom = cy + 1;
  long best = static_cast<long>(right - left);
  SOpenGLTexels found{left, top, right, bottom};
  bool upOpen = true;
  bool downOpen = true;
  while (upOpen || downOpen) {
    int ul = 0, ur = 0, dl = 0, dr = 0;
    const bool up = upOpen && top > 0 && run(top - 1, &ul, &ur);
    const bool down = downOpen && bottom < height && run(bottom, &dl, &dr);
    upOpen = up;
    downOpen = down;
    if (!up && !down) break;
    const int upWidth = up ? std::min(right, ur) - std::max(left, ul) : -1;
    const int downWidth = down ? std::min(right, dr) - std::max(left, dl) : -1;
    if (upWidth >= downWidth) {
      --top;
      left = std::max(left, ul);
      right = std::min(right, ur);
    } else {
      ++bottom;
      left = std::max(left, dl);
      right = std::min(right, dr);
    }
    const long area = static_cast<long>(right - left) * (bottom - top);
    if (area > best) {
      best = area;
      found = SOpenGLTexels{left, top, right, bottom};
    }
  }
  // A texel's margin: linear filtering reads the texels next to a sample.
  block = SOpenGLTexels{found.left + 1, found.top + 1, found.right - 1, found.bottom - 1};
  if (block.right - block.left < kLeastOpaqueSide || block.bottom - block.top < kLeastOpaqueSide)
    return SOpenGLTexels();
  return block;
}

SOpenGLTexels VisibleTexels(const unsigned char* rgba, int width, int height) {
  if (width <= 0 || height <= 0) return SOpenGLTexels();
  if (rgba == nullptr) return SOpenGLTexels{0, 0, width, height};
  int left = width;
  int right = 0;
  int top = height;
  int bottom = 0;
  for (int y = 0; y < height; ++y) {
    const unsigned char* row = rgba + static_cast<std::size_t>(y) * width * 4;
    int first = 0;
    while (first < width && row[first * 4 + 3] == 0) ++first;
    if (first == width) continue;
    int last = width - 1;
    while (row[last * 4 + 3] == 0) --last;
    left = std::min(left, first);
    right = std::max(right, last + 1);
    top = std::min(top, y);
    bottom = y + 1;
  }
  if (right <= left) return SOpenGLTexels();
  return SOpenGLTexels{std::max(0, left - 1), std::max(0, top - 1), std::min(width, right + 1),
                       std::min(height, bottom + 1)};
}

IOpenGLDriver* GetOpenGLDriver() {
  return g_driver != nullptr ? g_driver : &RealDriver();
}

void SetOpenGLDriver(IOpenGLDriver* driver) {
  g_driver = driver;
}

}  // namespace vemo
