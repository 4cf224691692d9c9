// The OpenGL drawing path on a real context (run under Xvfb with Mesa's
// software OpenGL, e.g. `xvfb-run -a ./gfx_opengl_bench`): one upload pass
// of a fully changed 1024 x 768 RAM copy, one screen blit of a 64 x 64
// surface, and whole frames (upload pass, screen layer in immediate mode,
// flip) with 200, 1000 and 5000 sprites of 64 x 64. Each measurement ends
// with glFinish, so the time includes the drawing itself.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>

#include <vector>

#include "openglbenchwindow.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelopengl.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/sprite.h"

namespace {

// The window and the graphics objects, made once for every benchmark.
struct SContext : bench_support::COpenGLBenchWindow {};

SContext& Context() {
  static SContext* context = new SContext;  // lives to the end of the run
  return *context;
}

void UploadFullyChanged1024x768(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  vemo::IPixel* buffer = Gfx::NewBuffer(1024, 768);
  vemo::CPixelData* pixels = nullptr;
  buffer->PutPixel(0, 0, vemo::CColor<unsigned char>(1, 2, 3, 255));  // makes the RAM copy
  buffer->GetPixelBuffer(true);
  vemo::OpenGL_UpdateDirtyTextures();
  glFinish();
  for (auto _ : state) {
    pixels = buffer->GetPixelBuffer(true);  // marks the whole image changed
    benchmark::DoNotOptimize(pixels);
    vemo::OpenGL_UpdateDirtyTextures();
    glFinish();
  }
  Gfx::FreeImage(buffer);
}
BENCHMARK(UploadFullyChanged1024x768)->Unit(benchmark::kMillisecond);

void ScreenBlit64x64(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  vemo::IPixel* image = Gfx::NewBuffer(64, 64);
  const vemo::CRect<int> source(0, 0, 64, 64);
  const vemo::CRect<int> destination(100, 100, 64, 64);
  // The first draw compiles the software renderer's code for the quad.
  image->BlitTo(&Context().screen, source, destination);
  glFinish();
  for (auto _ : state) {
    image->BlitTo(&Context().screen, source, destination);
    glFinish();
  }
  Context().screen.Flip();
  Gfx::FreeImage(image);
}
BENCHMARK(ScreenBlit64x64)->Unit(benchmark::kMicrosecond);

void FrameWithSprites(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  std::vector<vemo::CSprite*> sprites;
  for (int i = 0; i < state.range(0); ++i) {
    auto* sprite = new vemo::CSprite(Gfx::NewBuffer(64, 64));
    sprite->SetPosition((i * 37) % 960, (i * 53) % 704);
    sprite->SetZ(i % 100);
    sprite->SetLayer(vemo::CScreenLayer::GetSingletonPtr());
    sprites.push_back(sprite);
  }
  // The first frame uploads every new texture and compiles the quad's code.
  vemo::OpenGL_UpdateDirtyTextures();
  vemo::CScreenLayer::GetSingletonPtr()->Update();
  Context().screen.Flip();
  glFinish();
  for (auto _ : state) {
    vemo::OpenGL_UpdateDirtyTextures();
    vemo::CScreenLayer::GetSingletonPtr()->Update();
    Context().screen.Flip();
    glFinish();
  }
  for (vemo::CSprite* sprite : sprites) delete sprite;
}
BENCHMARK(FrameWithSprites)->Arg(200)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
