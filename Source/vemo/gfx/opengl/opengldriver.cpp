#include "vemo/gfx/opengl/opengldriver.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cmath>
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

// A quad of the frame as it was asked for.
struct SQueuedQuad {
  uint32_t name = 0;
  float colour[4] = {0, 0, 0, 0};
  IOpenGLDriver::SVertex corners[4];
  bool blended = true;
};

// The real driver draws a frame's quads when the frame is presented, not
// when they come, so that it can leave out what the frame covers again:
// everything under the last opaque quad that fills the window (the game's
// black backdrop under the level's page, the whole level under the black
// fader). A texture that changes during a frame draws what came before at
// once, and the rest of that frame goes out as it comes.
class COpenGLDriverReal : public IOpenGLDriver {
 public:
  bool IsContextAlive() override {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return false;
    const SDL_Surface* screen = SDL_GetVideoSurface();
    return screen != nullptr && (screen->flags & SDL_OPENGL) != 0;
  }

  uint32_t GenTexture() override {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
  }

  void DeleteTexture(uint32_t name) override {
    TextureChanges();
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
  }

  void DefineTexture(uint32_t name, int width, int height, const void* rgba) override {
    TextureChanges();
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }

  void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) override {
    TextureChanges();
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
    myViewportWidth = width;
    myViewportHeight = height;
    myInternalWidth = internalWidth;
    myInternalHeight = internalHeight;
    glShadeModel(GL_SMOOTH);
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, internalWidth, internalHeight, 0);
    // Without the extensions nothing here is missed: the result is not needed.
    glewInit();
  }

 private:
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
  void TextureChanges() {
    if (!myQueueing) return;
    DrawQueued();
    myQueueing = false;
  }

  // Draws the queued quads as they came.
  void DrawQueued() {
    for (const SQueuedQuad& quad : myFrame) Issue(quad);
    myFrame.clear();
  }

  void FinishFrame() {
    if (!myQueueing) return;
    myQueueing = false;
    // Nothing under the last opaque quad that fills the window shows.
    std::size_t start = 0;
    for (std::size_t i = 0; i < myFrame.size(); ++i)
      if (!myFrame[i].blended && FillsWindow(myFrame[i])) start = i;
    for (std::size_t i = start; i < myFrame.size(); ++i) Issue(myFrame[i]);
    myFrame.clear();
  }

  void Issue(const SQueuedQuad& quad) {
    SOpenGLFrameStatistics& statistics = Statistics();
    ++statistics.quads;
    if (quad.blended) {
      ++statistics.blendedQuads;
      statistics.blendedPixels += QuadWindowPixels(quad.corners, myViewportWidth,
                                                   myViewportHeight, myInternalWidth,
                                                   myInternalHeight);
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
  bool myQueueing = false;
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
  polygon = ClipEdge(polygon, [](const SPoint& p) { return p.x >= 0.0; }, cutAtX(0.0));
  polygon = ClipEdge(polygon, [right](const SPoint& p) { return p.x <= right; }, cutAtX(right));
  polygon = ClipEdge(polygon, [](const SPoint& p) { return p.y >= 0.0; }, cutAtY(0.0));
  polygon = ClipEdge(polygon, [bottom](const SPoint& p) { return p.y <= bottom; },
                     cutAtY(bottom));
  double twiceArea = 0.0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const SPoint& a = polygon[i];
    const SPoint& b = polygon[(i + 1) % polygon.size()];
    twiceArea += a.x * b.y - b.x * a.y;
  }
  return std::abs(twiceArea) * 0.5;
}

IOpenGLDriver* GetOpenGLDriver() {
  return g_driver != nullptr ? g_driver : &RealDriver();
}

void SetOpenGLDriver(IOpenGLDriver* driver) {
  g_driver = driver;
}

}  // namespace vemo
