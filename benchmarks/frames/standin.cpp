// The frame benchmark's peer: the least a 640 x 480 SDL 1.2 OpenGL program
// does for a picture at the game's pace. Each frame clears the window,
// draws one textured quad over all of it and swaps; frames are due 16 ms
// after the start of the one before, and between them the program sleeps
// with SDL_Delay. Every 60 frames it prints "Stand-in: N frames in W ms"
// (wall time). It runs until it is stopped (SIGTERM) or the window closes.
//
// Usage: frames_standin
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <csignal>
#include <cstdio>
#include <vector>

namespace {

volatile std::sig_atomic_t g_stop = 0;

void Stop(int) {
  g_stop = 1;
}

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kTextureSize = 1024;
constexpr Uint32 kFrameInterval = 16;
constexpr int kPeriod = 60;

GLuint MakeTexture() {
  std::vector<Uint32> pixels(kTextureSize * kTextureSize);
  for (int y = 0; y < kTextureSize; ++y) {
    for (int x = 0; x < kTextureSize; ++x)
      pixels[y * kTextureSize + x] = 0xff000000u | ((x & 0xff) << 16) | ((y & 0xff) << 8) | ((x ^ y) & 0xff);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTextureSize, kTextureSize, 0, GL_BGRA, GL_UNSIGNED_BYTE,
               pixels.data());
  return texture;
}

void DrawFrame() {
  glClear(GL_COLOR_BUFFER_BIT);
  glBegin(GL_QUADS);
  glTexCoord2f(0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glTexCoord2f(1.0f, 0.0f);
  glVertex2f(kWidth, 0.0f);
  glTexCoord2f(1.0f, 1.0f);
  glVertex2f(kWidth, kHeight);
  glTexCoord2f(0.0f, 1.0f);
  glVertex2f(0.0f, kHeight);
  glEnd();
  SDL_GL_SwapBuffers();
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "frames_standin: SDL_Init failed: %s\n", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  if (SDL_SetVideoMode(kWidth, kHeight, 0, SDL_OPENGL) == nullptr) {
    std::fprintf(stderr, "frames_standin: no window: %s\n", SDL_GetError());
    SDL_Quit();
    return 1;
  }
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);
  glViewport(0, 0, kWidth, kHeight);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(0, kWidth, kHeight, 0, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glEnable(GL_TEXTURE_2D);
  const GLuint texture = MakeTexture();

  Uint32 lastFrame = SDL_GetTicks() - kFrameInterval;
  Uint32 periodStart = SDL_GetTicks();
  int frames = 0;
  while (g_stop == 0) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) g_stop = 1;
    }
    const Uint32 now = SDL_GetTicks();
    if (now - lastFrame < kFrameInterval) {
      SDL_Delay(kFrameInterval - (now - lastFrame));
      continue;
    }
    lastFrame = now;
    DrawFrame();
    if (++frames == kPeriod) {
      const Uint32 end = SDL_GetTicks();
      std::printf("Stand-in: %d frames in %u ms\n", frames, end - periodStart);
      std::fflush(stdout);
      frames = 0;
      periodStart = end;
    }
  }
  glDeleteTextures(1, &texture);
  SDL_Quit();
  return 0;
}
