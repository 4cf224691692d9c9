#include "vemo/gfx/opengl/opengldriver.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>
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

// The least window pixels the opaque part of a turned quad must cover for
// the quad to be drawn in five pieces rather than blended whole: each piece
// costs software OpenGL a draw of its own.
constexpr double kLeastTurnedInteriorPixels = 4096.0;

// The least run of still quads at the top of a frame drawn into a layer.
constexpr std::size_t kLeastTopRun = 4;

// A frame redrawn where it differs from the one before in more boxes than
// this is redrawn in one box round them all.
constexpr std::size_t kMostDamageBoxes = 12;

// The side, in pixels, of the tiles a layer is laid over the frame in.
constexpr int kLayerTile = 16;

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
//  - translucent white layers over the whole window right after the copy
//    (the menu's darkening and its drifting backdrops) are mixed with it in
//    the same pass, as many as there are texture units for;
//  - the trailing quads that are the same as in the frame before (the main
//    menu's paper edges, buttons and texts above its drifting clouds; a
//    menu's sheet over its backdrops), at least kLeastTopRun of them, are
//    drawn into a layer of their own once (a framebuffer texture that keeps
//    each pixel's cover) and laid over the frame from there, blended only
//    over the pixels they may cover; what moves between the two still runs
//    is drawn as it comes, so the order of the quads is kept.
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
    interior.opaque = AllOpaque(static_cast<const unsigned char*>(rgba), width, height);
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
      DrawingBeyondTheQuads();
      Issue(quad);
    }
  }

  void ClearFrame() override {
    if (!myFrame.empty()) DrawQueued();
    myUnchanged = false;
    myQueueing = true;
    // Cleared when the frame is drawn: a frame like the one before is not.
    myClearPending = true;
  }

  void DrawPolygons() override {
    FinishFrame();
    impl::CGlobalOpenGL::CPolygonQueue& queue =
        impl::CGlobalOpenGL::GetSingletonPtr()->myPolygonQueue;
    if (queue.IsEmpty()) return;
    DrawingBeyondTheQuads();
    queue.DrawAll();
  }

  void DrawLineLoop(const float colour[4], const SVertex* points, int count) override {
    FinishFrame();
    DrawingBeyondTheQuads();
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
    if (myUnchanged) {
      // The window shows this frame already.
      myUnchanged = false;
      ++Statistics().unchangedFrames;
      return;
    }
    ClearIfPending();
    SDL_GL_SwapBuffers();
    myWindowShowsLast = myBackShowsLast;
    myBackShowsLast = false;
  }

  void RedrawNextFrame() override { myWindowShowsLast = false; }

  void SetupDevice(int x, int y, int width, int height, int internalWidth,
                   int internalHeight) override {
    // A new device: the copy is of the old one (and its texture may be gone
    // with the old context).
    ForgetCopy();
    myWindowShowsLast = false;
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
    const bool glew = glewInit() == GLEW_OK;
    myTextureUnits = 1;
    if (glew && GLEW_VERSION_1_3) {
      GLint units = 1;
      glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
      myTextureUnits = static_cast<std::size_t>(std::clamp(units, 1, 8));
    }
    myLayers = glew && GLEW_VERSION_1_4 && (GLEW_ARB_framebuffer_object || GLEW_VERSION_3_0);
  }

  void ContextLost() override {
    ForgetCopy();
    myWindowShowsLast = false;
  }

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
    ClearIfPending();
    myBackShowsLast = false;
    myPictureValid = false;
    for (const SQueuedQuad& quad : myFrame) Issue(quad);
    myLastFrame.clear();
    myFrame.clear();
  }

  void FinishFrame() {
    if (!myQueueing) return;
    myQueueing = false;
    myKeepState = true;
    FollowViewport();
    // Every quad as in the frame the window shows: it draws the same
    // pixels, unless something else is drawn over it before the swap.
    if (myWindowShowsLast && myFrame == myLastFrame) {
      myUnchanged = true;
      myFrame.clear();
      return;
    }
    DrawFrame();
  }

  // The frame's quads drawn after all: something else goes over them.
  void DrawingBeyondTheQuads() {
    if (myUnchanged) {
      myUnchanged = false;
      myFrame = myLastFrame;
      DrawFrame();
    }
    ClearIfPending();
    myBackShowsLast = false;
  }

  void ClearIfPending() {
    if (!myClearPending) return;
    myClearPending = false;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void DrawFrame() {
    ClearIfPending();
    std::vector<SPixelBox> damage;
    const bool small = myLayers && Damage(&damage);
    if (small && myPictureValid && BindPicture()) {
      for (const SPixelBox& box : damage) Redraw(box);
      ShowPicture();
    } else if (small && BindPicture()) {
      DrawWhole();
      myPictureValid = true;
      ShowPicture();
    } else {
      // Most of the window changes: drawn straight into it.
      myPictureValid = false;
      DrawWhole();
    }
    EndQuads();
    myKeepState = false;
    myLastFrame.swap(myFrame);
    myFrame.clear();
    myBackShowsLast = true;
  }

  // The window's viewport as it is when the frame is drawn: a new video
  // mode sets it without a new device, and the frame's picture, the places
  // of its quads and what the frame before drew there go by its size.
  void FollowViewport() {
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return;
    if (viewport[2] == myViewportWidth && viewport[3] == myViewportHeight) return;
    myViewportWidth = viewport[2];
    myViewportHeight = viewport[3];
    myPictureValid = false;
    myWindowShowsLast = false;
  }

  // A rectangle of viewport pixels (left and bottom in, right and top out,
  // rows from the bottom as OpenGL counts them).
  struct SPixelBox {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
    long Area() const { return static_cast<long>(right - left) * (top - bottom); }
    bool Meets(const SPixelBox& o) const {
      return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
  };

  // The viewport pixels a quad may cover, a pixel round it.
  SPixelBox BoxOf(const SQueuedQuad& quad) const {
    float x0 = quad.corners[0].x, x1 = x0, y0 = quad.corners[0].y, y1 = y0;
    for (const SVertex& c : quad.corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
    const float sx = static_cast<float>(myViewportWidth) / static_cast<float>(myInternalWidth);
    const float sy = static_cast<float>(myViewportHeight) / static_cast<float>(myInternalHeight);
    const auto clamp = [](float v, int high) {
      return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(high)));
    };
    SPixelBox box;
    box.left = clamp(std::floor(x0 * sx) - 1.0f, myViewportWidth);
    box.right = clamp(std::ceil(x1 * sx) + 1.0f, myViewportWidth);
    box.bottom =
        clamp(static_cast<float>(myViewportHeight) - std::ceil(y1 * sy) - 1.0f, myViewportHeight);
    box.top =
        clamp(static_cast<float>(myViewportHeight) - std::floor(y0 * sy) + 1.0f, myViewportHeight);
    return box;
  }

  // Where this frame differs from the one before: the places, before and
  // now, of the quads that differ (by position in the frame when the two
  // have as many quads, else all between the alike start and end). False
  // when that is most of the window or the frame before is not known.
  bool Damage(std::vector<SPixelBox>* damage) {
    if (myViewportWidth <= 0 || myViewportHeight <= 0 || myInternalWidth <= 0 ||
        myInternalHeight <= 0 || myLastFrame.empty() || myFrame.empty())
      return false;
    const std::vector<SQueuedQuad>& now = myFrame;
    const std::vector<SQueuedQuad>& before = myLastFrame;
    std::vector<SPixelBox> boxes;
    const auto add = [&boxes, this](const SQueuedQuad& quad) {
      const SPixelBox box = BoxOf(quad);
      if (box.Area() > 0) boxes.push_back(box);
    };
    if (now.size() == before.size()) {
      for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i]) {
          add(now[i]);
          add(before[i]);
        }
    } else {
      std::size_t head = 0;
      while (head < now.size() && head < before.size() && now[head] == before[head]) ++head;
      std::size_t tail = 0;
      while (head + tail < now.size() && head + tail < before.size() &&
             now[now.size() - 1 - tail] == before[before.size() - 1 - tail])
        ++tail;
      for (std::size_t i = head; i + tail < now.size(); ++i) add(now[i]);
      for (std::size_t i = head; i + tail < before.size(); ++i) add(before[i]);
    }
    // Boxes that overlap are joined; too many make one (many at once, as in
    // a frame of moving bodies, without looking for overlaps).
    if (boxes.size() > 4 * kMostDamageBoxes) {
      for (std::size_t i = 1; i < boxes.size(); ++i) boxes[0] = Join(boxes[0], boxes[i]);
      boxes.resize(1);
    }
    for (bool joined = true; joined;) {
      joined = false;
      for (std::size_t i = 0; i < boxes.size() && !joined; ++i)
        for (std::size_t j = i + 1; j < boxes.size() && !joined; ++j)
          if (boxes[i].Meets(boxes[j])) {
            boxes[i] = Join(boxes[i], boxes[j]);
            boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
            joined = true;
          }
    }
    if (boxes.size() > kMostDamageBoxes) {
      for (std::size_t i = 1; i < boxes.size(); ++i) boxes[0] = Join(boxes[0], boxes[i]);
      boxes.resize(1);
    }
    long area = 0;
    for (const SPixelBox& box : boxes) area += box.Area();
    if (area * 2 > static_cast<long>(myViewportWidth) * myViewportHeight) return false;
    damage->swap(boxes);
    return true;
  }

  static SPixelBox Join(const SPixelBox& a, const SPixelBox& b) {
    SPixelBox j;
    j.left = std::min(a.left, b.left);
    j.bottom = std::min(a.bottom, b.bottom);
    j.right = std::max(a.right, b.right);
    j.top = std::max(a.top, b.top);
    return j;
  }

  // Draws into the frame's picture from here (made or remade at the
  // viewport's size); false when there can be none.
  bool BindPicture() {
    if (!myPicture.Fits(myViewportWidth, myViewportHeight)) {
      myPictureValid = false;
      if (!Ready(&myPicture, myViewportWidth, myViewportHeight, GL_NEAREST)) {
        myLayers = false;
        return false;
      }
    }
    glGetIntegerv(GL_VIEWPORT, myWindowViewport);
    glBindFramebuffer(GL_FRAMEBUFFER, myPicture.framebuffer);
    glViewport(0, 0, myViewportWidth, myViewportHeight);
    myTarget = myPicture.framebuffer;
    return true;
  }

  // The picture into the window's viewport, which is drawn into again.
  void ShowPicture() {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, myPicture.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const GLint* v = myWindowViewport;
    glBlitFramebuffer(0, 0, myViewportWidth, myViewportHeight, v[0], v[1], v[0] + v[2], v[1] + v[3],
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(v[0], v[1], v[2], v[3]);
    myTarget = 0;
    if (glGetError() != GL_NO_ERROR) {
      myPicture.Delete();
      myPictureValid = false;
      myLayers = false;
    }
  }

  // A texture drawn into through a framebuffer of its own.
  struct SDrawnTexture {
    GLuint framebuffer = 0;
    GLuint texture = 0;
    int width = 0;
    int height = 0;
    bool Fits(int w, int h) const { return framebuffer != 0 && width == w && height == h; }
    void Delete() {
      if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
      if (texture != 0) glDeleteTextures(1, &texture);
      Forget();
    }
    // Without an OpenGL call: its context may be gone.
    void Forget() { *this = SDrawnTexture(); }
  };

  // Makes `drawn` of that size and filter (anew when its size differs);
  // false, with nothing kept, when it cannot be drawn into. What is drawn
  // into stays so.
  bool Ready(SDrawnTexture* drawn, int width, int height, GLint filter) {
    if (drawn->Fits(width, height)) return true;
    drawn->Delete();
    drawn->texture = NewTexture(filter);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &drawn->framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, drawn->framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, drawn->texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, myTarget);
    if (!complete || glGetError() != GL_NO_ERROR) {
      drawn->Delete();
      return false;
    }
    drawn->width = width;
    drawn->height = height;
    return true;
  }

  // The part of the picture in the box drawn anew: cleared, then every
  // quad of the frame that reaches into it, in order, cut to the box.
  void Redraw(const SPixelBox& box) {
    glScissor(box.left, box.bottom, box.right - box.left, box.top - box.bottom);
    glEnable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    myCut = &box;
    std::size_t start = 0;
    for (std::size_t i = 0; i < myFrame.size(); ++i)
      if (!myFrame[i].blended && FillsWindow(myFrame[i])) start = i;
    for (std::size_t i = start; i < myFrame.size(); ++i)
      if (BoxOf(myFrame[i]).Meets(box)) Issue(myFrame[i]);
    myCut = nullptr;
    glDisable(GL_SCISSOR_TEST);
  }

  // The frame drawn whole, from its still parts' copies where they hold.
  void DrawWhole() {
    if (myTarget != 0) {
      glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT);
    }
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
      } else if (const std::size_t mixed = MixableOverCopy(next)) {
        DrawCopyUnder(next, mixed);
        next += mixed;
      } else {
        DrawCopy();
      }
    } else if (worthCopying) {
      myLongerFrames = 0;
      next = DrawAndCopy(start, same);
    }
    const std::size_t end = TopStart(next);
    for (std::size_t i = next; i < end; ++i) Issue(quads[i]);
    if (end < quads.size()) DrawTop();
  }

  // The still run at the top of the frame (the trailing quads alike in the
  // frame before, none of them before `first`): where the layer of them
  // holds, it stands for them; a long enough run gets a layer. Gives where
  // the quads drawn as they come end.
  std::size_t TopStart(std::size_t first) {
    const std::vector<SQueuedQuad>& quads = myFrame;
    const std::size_t n = quads.size();
    std::size_t tail = 0;
    while (first + tail < n && tail < myLastFrame.size() &&
           quads[n - 1 - tail] == myLastFrame[myLastFrame.size() - 1 - tail])
      ++tail;
    myStillTops = tail >= kLeastTopRun ? myStillTops + 1 : 0;
    if (TopHolds(first)) {
      const std::size_t held = myTopQuads.size();
      ++myTopHeld;
      myLongerTops = tail > held ? myLongerTops + 1 : 0;
      if (myLongerTops < kFramesBeforeCopyingMore) return n - held;
      myLongerTops = 0;
    } else if (!myTopQuads.empty()) {
      // Something in the layer changed. A run that changes every few frames
      // (an animated sprite among the still ones) is drawn as it comes
      // until it has stood still for a while, rather than being drawn into
      // a layer again and again; one that held for long gets one at once.
      myTopQuads.clear();
      myTopBroken = myTopHeld < kFramesBeforeCopyingMore;
    }
    if (!myLayers || tail < kLeastTopRun) return n;
    if (myTopBroken && myStillTops < kFramesBeforeCopyingMore) return n;
    myTopBroken = false;
    myTopHeld = 0;
    return BuildTop(n - tail) ? n - tail : n;
  }

  bool TopHolds(std::size_t first) const {
    const std::size_t held = myTopQuads.size();
    if (myTop.texture == 0 || held == 0 || first + held > myFrame.size()) return false;
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    for (int i = 0; i < 4; ++i)
      if (viewport[i] != myTopViewport[i]) return false;
    return std::equal(myTopQuads.begin(), myTopQuads.end(),
                      myFrame.end() - static_cast<std::ptrdiff_t>(held));
  }

  // Draws the frame's quads from `from` on into a layer of their own, over
  // nothing: each pixel keeps its colour times its cover and the cover, so
  // that laying the layer over the frame is what drawing them there gives.
  bool BuildTop(std::size_t from) {
    myTopQuads.clear();
    myTopPatches.clear();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (viewport[2] <= 0 || viewport[3] <= 0) return false;
    if (!Ready(&myTop, viewport[2], viewport[3], GL_NEAREST)) {
      myLayers = false;
      return false;
    }
    for (int i = 0; i < 4; ++i) myTopViewport[i] = viewport[i];
    glBindFramebuffer(GL_FRAMEBUFFER, myTop.framebuffer);
    glViewport(0, 0, viewport[2], viewport[3]);
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    myIntoLayer = true;
    for (std::size_t i = from; i < myFrame.size(); ++i) Issue(myFrame[i]);
    myIntoLayer = false;
    // Where the layer is opaque it is laid over the frame without blending,
    // where it is clear not at all.
    std::vector<unsigned char> picture(static_cast<std::size_t>(viewport[2]) * viewport[3] * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, viewport[2], viewport[3], GL_RGBA, GL_UNSIGNED_BYTE, picture.data());
    myTopPatches = PicturePatches(picture.data(), viewport[2], viewport[3], kLayerTile);
    glBindFramebuffer(GL_FRAMEBUFFER, myTarget);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    if (glGetError() != GL_NO_ERROR) {
      DeleteTop();
      return false;
    }
    myTopQuads.assign(myFrame.begin() + static_cast<std::ptrdiff_t>(from), myFrame.end());
    return true;
  }

  // The layer over the frame: its opaque patches without blending, the
  // translucent ones blended (its pixels keep their cover already).
  void DrawTop() {
    EndQuads();
    SOpenGLFrameStatistics& statistics = Statistics();
    glBindTexture(GL_TEXTURE_2D, myTop.texture);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // Patch rows count from the viewport's bottom row.
    const float ux = static_cast<float>(myInternalWidth) / myTopViewport[2];
    const float uy = static_cast<float>(myInternalHeight) / myTopViewport[3];
    const float h = static_cast<float>(myInternalHeight);
    for (bool opaque : {true, false}) {
      if (!opaque) glEnable(GL_BLEND);
      for (const SOpenGLPatch& p : myTopPatches) {
        if (p.opaque != opaque) continue;
        ++statistics.quads;
        if (!opaque) {
          ++statistics.blendedQuads;
          statistics.blendedPixels += static_cast<double>(p.right - p.left) * (p.bottom - p.top);
        }
        const float left = p.left * ux, right = p.right * ux;
        const float top = h - p.bottom * uy, bottom = h - p.top * uy;
        glBegin(GL_TRIANGLE_STRIP);
        for (const SVertex& corner : {CopyCorner(left, top), CopyCorner(left, bottom),
                                      CopyCorner(right, top), CopyCorner(right, bottom)}) {
          glTexCoord2f(corner.u, corner.v);
          glVertex2f(corner.x, corner.y);
        }
        glEnd();
      }
    }
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
  }

  void DeleteTop() {
    myTop.Delete();
    myTopQuads.clear();
    myTopPatches.clear();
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

  // Translucent window-filling quads in white straight over the copy (the
  // menu's darkening, its backdrops) are mixed with it in one unblended pass
  // of several textures: the copy, then each quad's texture interpolated
  // over what comes before by the quad's strength, which is what blending
  // them one over the other gives. A quad's strength is its texture's alpha
  // when its colour is opaque, or its colour's alpha over an opaque texture.
  // Gives how many of the quads from `first` on can be mixed so.
  std::size_t MixableOverCopy(std::size_t first) const {
    std::size_t count = 0;
    while (first + count < myFrame.size() && count + 1 < myTextureUnits) {
      const SQueuedQuad& quad = myFrame[first + count];
      if (!quad.blended || !FillsWindow(quad)) break;
      if (quad.colour[0] != 1.0f || quad.colour[1] != 1.0f || quad.colour[2] != 1.0f) break;
      if (quad.colour[3] != 1.0f && !IsOpaque(quad.name)) break;
      ++count;
    }
    return count;
  }

  bool IsOpaque(uint32_t name) const {
    const auto found = myInteriors.find(name);
    return found != myInteriors.end() && found->second.opaque;
  }

  // Opaque textures of one size, each shown whole over the window, in
  // colours of their own strengths: their mix over any picture is the
  // picture times what they let through, plus their colours weighted alike
  // at every pixel. That sum is mixed once at the textures' size (a filtered
  // sum is the sum of the filtered textures) and added over the copy in a
  // pass of two textures. False when the quads are not such.
  bool DrawCopyUnderMix(std::size_t first, std::size_t count) {
    if (count < 2 || myTextureUnits < 2) return false;
    EndQuads();
    const auto found = myInteriors.find(myFrame[first].name);
    if (found == myInteriors.end()) return false;
    const int width = found->second.width;
    const int height = found->second.height;
    if (width <= 0 || height <= 0) return false;
    const float wholeU[4] = {0.0f, 0.0f, 1.0f, 1.0f};
    const float wholeV[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    float through = 1.0f;
    for (std::size_t i = first; i < first + count; ++i) {
      const SQueuedQuad& quad = myFrame[i];
      const auto interior = myInteriors.find(quad.name);
      if (interior == myInteriors.end() || !interior->second.opaque ||
          interior->second.width != width || interior->second.height != height)
        return false;
      for (int c = 0; c < 4; ++c)
        if (quad.corners[c].u != wholeU[c] || quad.corners[c].v != wholeV[c]) return false;
      through *= 1.0f - quad.colour[3];
    }
    if (!Ready(&myMix, width, height, GL_LINEAR)) return false;
    SOpenGLFrameStatistics& statistics = Statistics();
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    glBindFramebuffer(GL_FRAMEBUFFER, myMix.framebuffer);
    glViewport(0, 0, width, height);
    // In one pass of a unit for each texture: the first times its
    // strength, then each over what comes before by its strength, which is
    // what blending them one over the other over nothing gives. The mix's
    // rows as the textures keep them: its first row is the viewport's bottom
    // one, where the whole window's top is.
    ++statistics.quads;
    for (std::size_t i = 0; i < count; ++i) {
      const SQueuedQuad& quad = myFrame[first + i];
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
    const float w = static_cast<float>(myInternalWidth);
    const float h = static_cast<float>(myInternalHeight);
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
    glBindFramebuffer(GL_FRAMEBUFFER, myTarget);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    // The copy times what the mix lets through, plus the mix.
    ++statistics.quads;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, myCopy);
    glEnable(GL_TEXTURE_2D);
    const GLfloat kept[4] = {through, through, through, 1.0f};
    glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, kept);
    CombineStep(GL_MODULATE, GL_TEXTURE, GL_CONSTANT, 0, GL_TEXTURE);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, myMix.texture);
    glEnable(GL_TEXTURE_2D);
    CombineStep(GL_ADD, GL_PREVIOUS, GL_TEXTURE, 0, GL_PREVIOUS);
    DrawCopyStrip(first, 1, [&wholeU, &wholeV](std::size_t, int c) {
      return SVertex{0.0f, 0.0f, wholeU[c], wholeV[c]};
    });
    return true;
  }

  // The copy and the `count` quads from `first` on, in one pass.
  void DrawCopyUnder(std::size_t first, std::size_t count) {
    if (myLayers && DrawCopyUnderMix(first, count)) return;
    EndQuads();
    ++Statistics().quads;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, myCopy);
    glEnable(GL_TEXTURE_2D);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    for (std::size_t i = 0; i < count; ++i) {
      const SQueuedQuad& quad = myFrame[first + i];
      glActiveTexture(GL_TEXTURE1 + static_cast<GLenum>(i));
      glBindTexture(GL_TEXTURE_2D, quad.name);
      glEnable(GL_TEXTURE_2D);
      const bool byColour = quad.colour[3] != 1.0f;
      const GLfloat strength[4] = {0.0f, 0.0f, 0.0f, quad.colour[3]};
      glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, strength);
      CombineStep(GL_INTERPOLATE, GL_TEXTURE, GL_PREVIOUS, byColour ? GL_CONSTANT : GL_TEXTURE,
                  GL_PREVIOUS);
    }
    DrawCopyStrip(first, count, [this, first](std::size_t unit, int c) {
      return myFrame[first + unit].corners[c];
    });
  }

  // The bound unit's step of a pass of several textures: `mode` of the
  // colours of sources `a` and `b` (and the alpha of `c`, when not 0), with
  // the alpha of `alpha`.
  static void CombineStep(GLenum mode, GLenum a, GLenum b, GLenum c, GLenum alpha) {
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

  // The window-filling quad at `first` in one pass of the copy (unit 0) and
  // `units` more texture units, whose texture corners `corner` gives (unit
  // from 0, corner); then every unit back to modulating, and off.
  template <typename Corner>
  void DrawCopyStrip(std::size_t first, std::size_t units, Corner corner) {
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glBegin(GL_TRIANGLE_STRIP);
    for (int c = 0; c < 4; ++c) {
      const SVertex& at = myFrame[first].corners[c];
      const SVertex copied = CopyCorner(at.x, at.y);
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

  // Units [0, units) back to modulating, and off; unit 0 active.
  static void EndSteps(std::size_t units) {
    for (std::size_t i = units; i-- > 0;) {
      glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(i));
      glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
      glDisable(GL_TEXTURE_2D);
    }
  }

  // The copy and what the frames looked like are forgotten (without a call
  // on the texture: its context may be gone).
  void ForgetCopy() {
    myMix.Forget();
    myPicture.Forget();
    myPictureValid = false;
    myTarget = 0;
    myTop.Forget();
    myTopQuads.clear();
    myTopPatches.clear();
    myLongerTops = 0;
    myStillTops = 0;
    myTopHeld = 0;
    myTopBroken = false;
    for (GLint& v : myTopViewport) v = 0;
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
    // Every texel wholly opaque.
    bool opaque = false;
  };

  static bool AllOpaque(const unsigned char* rgba, int width, int height) {
    if (rgba == nullptr || width <= 0 || height <= 0) return false;
    const std::size_t count = static_cast<std::size_t>(width) * height;
    for (std::size_t i = 0; i < count; ++i)
      if (rgba[i * 4 + 3] != 255) return false;
    return true;
  }

  // Pixels replaced: a whole new picture has a new interior; a part keeps
  // it while it leaves the interior opaque.
  void NoteUpload(uint32_t name, int x, int y, int width, int height, const unsigned char* rgba) {
    const auto found = myInteriors.find(name);
    if (found == myInteriors.end()) return;
    SInterior& interior = found->second;
    if (x == 0 && y == 0 && width == interior.width && height == interior.height) {
      interior.texels = OpaqueInterior(rgba, width, height);
      interior.visible = VisibleTexels(rgba, width, height);
      interior.opaque = AllOpaque(rgba, width, height);
      return;
    }
    interior.opaque = interior.opaque && AllOpaque(rgba, width, height);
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

  // The corner's position and texture coordinates at (a, b) of a
  // parallelogram quad, a along corners 0 -> 2 and b along 0 -> 1; its own
  // corners at 0 and 1.
  static SVertex ParallelogramPoint(const SVertex c[4], float a, float b) {
    if ((a == 0.0f || a == 1.0f) && (b == 0.0f || b == 1.0f))
      return c[(a == 1.0f ? 2 : 0) + (b == 1.0f ? 1 : 0)];
    return SVertex{c[0].x + a * (c[2].x - c[0].x) + b * (c[1].x - c[0].x),
                   c[0].y + a * (c[2].y - c[0].y) + b * (c[1].y - c[0].y),
                   c[0].u + a * (c[2].u - c[0].u), c[0].v + b * (c[1].v - c[0].v)};
  }

  // Whether the quad is a parallelogram whose u goes along corners 0 -> 2
  // and v along 0 -> 1 (a sprite's quad, turned, scaled or mirrored), with
  // some extent in both.
  static bool IsParallelogram(const SVertex c[4]) {
    if (c[0].u != c[1].u || c[2].u != c[3].u || c[0].v != c[2].v || c[1].v != c[3].v) return false;
    if (c[0].u == c[2].u || c[0].v == c[1].v) return false;
    const float ex = c[1].x + c[2].x - c[0].x;
    const float ey = c[1].y + c[2].y - c[0].y;
    const float extent = std::abs(c[2].x - c[0].x) + std::abs(c[2].y - c[0].y) +
                         std::abs(c[1].x - c[0].x) + std::abs(c[1].y - c[0].y);
    return std::abs(ex - c[3].x) + std::abs(ey - c[3].y) <= extent * 1e-5f;
  }

  // A blended parallelogram quad in an opaque colour over a texture with an
  // opaque interior, turned or otherwise not upright: the part over the
  // interior (a parallelogram of its own, on the interior's lines in texture
  // space) is drawn without blending, and the four pieces between its sides
  // and the quad's with. Each piece runs from two corners of the quad to two
  // of the interior, so the quad's own edges stay as they are and the
  // pieces share every edge whole: each pixel is drawn once, as the whole
  // quad draws it. Only where the interior lies inside the quad and covers
  // enough pixels to pay for the extra draws; false when the quad is not
  // drawn so.
  bool IssueTurnedAroundInterior(const SQueuedQuad& quad) {
    if (!quad.blended || quad.colour[3] < 1.0f || !IsParallelogram(quad.corners)) return false;
    const auto found = myInteriors.find(quad.name);
    if (found == myInteriors.end() || found->second.texels.IsEmpty()) return false;
    const SInterior& interior = found->second;
    const SVertex* c = quad.corners;
    const float du = c[2].u - c[0].u;
    const float dv = c[1].v - c[0].v;
    // The interior's lines as fractions of the quad's sides, in order.
    const auto along = [](float t0, float t1) {
      return std::make_pair(std::min(t0, t1), std::max(t0, t1));
    };
    const auto [a0, a1] =
        along((static_cast<float>(interior.texels.left) / interior.width - c[0].u) / du,
              (static_cast<float>(interior.texels.right) / interior.width - c[0].u) / du);
    const auto [b0, b1] =
        along((static_cast<float>(interior.texels.top) / interior.height - c[0].v) / dv,
              (static_cast<float>(interior.texels.bottom) / interior.height - c[0].v) / dv);
    if (!(0.0f < a0 && a0 < a1 && a1 < 1.0f && 0.0f < b0 && b0 < b1 && b1 < 1.0f)) return false;
    // The interior's corners in the quad's corner order.
    const SVertex inner[4] = {ParallelogramPoint(c, a0, b0), ParallelogramPoint(c, a0, b1),
                              ParallelogramPoint(c, a1, b0), ParallelogramPoint(c, a1, b1)};
    if (QuadWindowPixels(inner, myViewportWidth, myViewportHeight, myInternalWidth,
                         myInternalHeight) < kLeastTurnedInteriorPixels)
      return false;
    SQueuedQuad piece = quad;
    piece.blended = false;
    std::copy(inner, inner + 4, piece.corners);
    IssueWhole(piece);
    // Round the quad's outline (corners 0, 2, 3, 1): each side with the
    // interior's side next to it.
    piece.blended = true;
    const int round[5] = {0, 2, 3, 1, 0};
    for (int side = 0; side < 4; ++side) {
      const int from = round[side];
      const int to = round[side + 1];
      piece.corners[0] = c[from];
      piece.corners[1] = inner[from];
      piece.corners[2] = c[to];
      piece.corners[3] = inner[to];
      IssueWhole(piece);
    }
    return true;
  }

  // A blended quad (a parallelogram, as every sprite's is) over a texture
  // that is transparent round a smaller part: only the part of the quad that
  // shows that part is drawn, since blending the rest changes no pixel.
  // False when the quad is drawn as it is; `cropped` is left with no area
  // when nothing of it shows.
  bool CropToVisible(const SQueuedQuad& quad, SQueuedQuad* cropped) {
    if (!quad.blended || !IsParallelogram(quad.corners)) return false;
    const SVertex* c = quad.corners;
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
    if (!IssueAroundInterior(*drawn) && !IssueTurnedAroundInterior(*drawn)) IssueWhole(*drawn);
  }

  // The window pixels a quad covers, inside the box it is cut to.
  double CutPixels(const SQueuedQuad& quad) const {
    if (myCut == nullptr)
      return QuadWindowPixels(quad.corners, myViewportWidth, myViewportHeight, myInternalWidth,
                              myInternalHeight);
    const SPixelBox& box = *myCut;
    const float ux = static_cast<float>(myInternalWidth) / static_cast<float>(myViewportWidth);
    const float uy = static_cast<float>(myInternalHeight) / static_cast<float>(myViewportHeight);
    const float dx = static_cast<float>(box.left) * ux;
    const float dy = static_cast<float>(myViewportHeight - box.top) * uy;
    SVertex moved[4];
    for (int i = 0; i < 4; ++i) moved[i] = SVertex{quad.corners[i].x - dx, quad.corners[i].y - dy};
    const int w = box.right - box.left;
    const int h = box.top - box.bottom;
    return QuadWindowPixels(moved, w, h, static_cast<int>(std::lround(w * ux)),
                            static_cast<int>(std::lround(h * uy)));
  }

  void IssueWhole(const SQueuedQuad& quad) {
    SOpenGLFrameStatistics& statistics = Statistics();
    ++statistics.quads;
    if (quad.blended) {
      ++statistics.blendedQuads;
      statistics.blendedPixels += CutPixels(quad);
    }
    glBindTexture(GL_TEXTURE_2D, quad.name);
    if (!myTextureOn) glEnable(GL_TEXTURE_2D);
    myTextureOn = true;
    const EBlend blend = !quad.blended ? EBlend::kOff
                         : myIntoLayer ? EBlend::kIntoLayer
                                       : EBlend::kOver;
    if (blend != myBlend) {
      if (blend == EBlend::kOff) {
        glDisable(GL_BLEND);
      } else {
        if (myBlend == EBlend::kOff) glEnable(GL_BLEND);
        if (blend == EBlend::kIntoLayer) {
          glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
          glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
      }
      myBlend = blend;
    }
    glColor4f(quad.colour[0], quad.colour[1], quad.colour[2], quad.colour[3]);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(quad.corners[i].u, quad.corners[i].v);
      glVertex2f(quad.corners[i].x, quad.corners[i].y);
    }
    glEnd();
    if (!myKeepState) EndQuads();
  }

  // Blending and texturing off again after quads drawn with them kept on.
  void EndQuads() {
    if (myBlend != EBlend::kOff) glDisable(GL_BLEND);
    if (myTextureOn) glDisable(GL_TEXTURE_2D);
    myBlend = EBlend::kOff;
    myTextureOn = false;
  }

  std::vector<SQueuedQuad> myFrame;
  std::vector<SQueuedQuad> myLastFrame;
  // While a frame is drawn in one go, the quads leave texturing and their
  // blending on for the next (a state change costs software OpenGL a
  // revalidation at the next quad); what draws otherwise ends them first.
  enum class EBlend { kOff, kOver, kIntoLayer };
  bool myKeepState = false;
  bool myTextureOn = false;
  EBlend myBlend = EBlend::kOff;
  std::vector<SQueuedQuad> myCopiedQuads;
  bool myQueueing = false;
  // The back buffer is still to be cleared for the frame.
  bool myClearPending = false;
  // The frame is like the one the window shows and is neither drawn nor
  // swapped (unless more is drawn over it).
  bool myUnchanged = false;
  // The back buffer, and the window, show the frame before as drawn from
  // its quads alone.
  bool myBackShowsLast = false;
  bool myWindowShowsLast = false;
  std::unordered_map<uint32_t, uint64_t> myVersions;
  std::unordered_map<uint32_t, SInterior> myInteriors;
  uint64_t myVersionCounter = 0;
  // The picture of the still part of a frame, the quads that made it, and
  // the viewport it was taken of.
  GLuint myCopy = 0;
  GLint myCopyViewport[4] = {0, 0, 0, 0};
  // Frames in a row whose still part went past the copy.
  int myLongerFrames = 0;
  // The layer of the still run at the top of the frame: its quads, the
  // rectangles of window pixels it is laid over, its texture and
  // framebuffer, and the viewport it was drawn for.
  std::vector<SQueuedQuad> myTopQuads;
  std::vector<SOpenGLPatch> myTopPatches;
  SDrawnTexture myTop;
  GLint myTopViewport[4] = {0, 0, 0, 0};
  int myLongerTops = 0;
  // Frames in a row that end in a still run long enough for a layer, the
  // frames the layer has held since it was drawn, and whether the last
  // layer was given up soon after it was drawn.
  int myStillTops = 0;
  int myTopHeld = 0;
  bool myTopBroken = false;
  bool myIntoLayer = false;
  // Framebuffers and separate alpha blending, which the layer needs.
  bool myLayers = false;
  // The frame's picture, kept between frames, where a frame that differs
  // from the one before in a small part is drawn only there; then shown in
  // the window's viewport. Whether it shows the frame before; the
  // framebuffer drawn into (0: the window) and the window's viewport.
  SDrawnTexture myPicture;
  bool myPictureValid = false;
  GLuint myTarget = 0;
  GLint myWindowViewport[4] = {0, 0, 0, 0};
  // The mix of window layers at their textures' size.
  SDrawnTexture myMix;
  // The box a redraw is cut to (null: none).
  const SPixelBox* myCut = nullptr;
  // Texture units the mixing over the copy may use (1: no mixing).
  std::size_t myTextureUnits = 1;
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

std::vector<SOpenGLPatch> PicturePatches(const unsigned char* rgba, int width, int height,
                                         int tile) {
  std::vector<SOpenGLPatch> patches;
  if (rgba == nullptr || width <= 0 || height <= 0 || tile < 1) return patches;
  // The patches still open at the bottom of the tile row before.
  std::vector<std::size_t> open;
  for (int top = 0; top < height; top += tile) {
    const int bottom = std::min(height, top + tile);
    std::vector<SOpenGLPatch> row;
    for (int left = 0; left < width; left += tile) {
      const int right = std::min(width, left + tile);
      bool opaque = true;
      bool clear = true;
      for (int y = top; y < bottom && (opaque || clear); ++y) {
        const unsigned char* pixel = rgba + (static_cast<std::size_t>(y) * width + left) * 4 + 3;
        for (int x = left; x < right; ++x, pixel += 4) {
          opaque = opaque && *pixel == 255;
          clear = clear && *pixel == 0;
        }
      }
      if (clear) continue;
      if (!row.empty() && row.back().right == left && row.back().opaque == opaque) {
        row.back().right = right;
      } else {
        row.push_back(SOpenGLPatch{left, top, right, bottom, opaque});
      }
    }
    std::vector<std::size_t> nowOpen;
    for (const SOpenGLPatch& run : row) {
      std::size_t joined = patches.size();
      for (std::size_t i : open) {
        const SOpenGLPatch& above = patches[i];
        if (above.left == run.left && above.right == run.right && above.opaque == run.opaque &&
            above.bottom == top) {
          joined = i;
          break;
        }
      }
      if (joined < patches.size()) {
        patches[joined].bottom = bottom;
      } else {
        patches.push_back(run);
      }
      nowOpen.push_back(joined);
    }
    open.swap(nowOpen);
  }
  return patches;
}

IOpenGLDriver* GetOpenGLDriver() {
  return g_driver != nullptr ? g_driver : &RealDriver();
}

void SetOpenGLDriver(IOpenGLDriver* driver) {
  g_driver = driver;
}

}  // namespace vemo
