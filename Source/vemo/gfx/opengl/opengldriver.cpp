#include "vemo/gfx/opengl/opengldriver.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>

#include "vemo/platform/globalopengl.h"

namespace vemo {

namespace {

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
    const GLuint glName = name;
    glDeleteTextures(1, &glName);
  }

  void DefineTexture(uint32_t name, int width, int height, const void* rgba) override {
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  }

  void UploadRect(uint32_t name, int x, int y, int width, int height, const void* rgba) override {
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

  void DrawQuad(uint32_t name, const float colour[4], const SVertex corners[4]) override {
    glBindTexture(GL_TEXTURE_2D, name);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_TRIANGLE_STRIP);
    for (int i = 0; i < 4; ++i) {
      glTexCoord2f(corners[i].u, corners[i].v);
      glVertex2f(corners[i].x, corners[i].y);
    }
    glEnd();
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
  }

  void ClearFrame() override {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }

  void DrawPolygons() override {
    impl::CGlobalOpenGL::CPolygonQueue& queue =
        impl::CGlobalOpenGL::GetSingletonPtr()->myPolygonQueue;
    if (!queue.IsEmpty()) queue.DrawAll();
  }

  void DrawLineLoop(const float colour[4], const SVertex* points, int count) override {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(colour[0], colour[1], colour[2], colour[3]);
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < count; ++i) glVertex2f(points[i].x, points[i].y);
    glEnd();
    glDisable(GL_BLEND);
  }

  void SwapBuffers() override { SDL_GL_SwapBuffers(); }

  void SetupDevice(int x, int y, int width, int height, int internalWidth,
                   int internalHeight) override {
    glShadeModel(GL_SMOOTH);
    glViewport(x, y, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluOrtho2D(0, internalWidth, internalHeight, 0);
    // Without the extensions nothing here is missed: the result is not needed.
    glewInit();
  }
};

COpenGLDriverReal& RealDriver() {
  static COpenGLDriverReal driver;
  return driver;
}

IOpenGLDriver* g_driver = nullptr;

}  // namespace

IOpenGLDriver* GetOpenGLDriver() {
  return g_driver != nullptr ? g_driver : &RealDriver();
}

void SetOpenGLDriver(IOpenGLDriver* driver) {
  g_driver = driver;
}

}  // namespace vemo
