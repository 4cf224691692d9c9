// The level map on a real OpenGL context (run under Xvfb with Mesa's software
// OpenGL, e.g. `xvfb-run -a ./levelmap_benchmark`), from the shipped game
// folder with a temporary HOME: Open of the map after a won level (the map
// data read, the island view, the sea view and the ball built), and one map
// frame (the map's update, the texture uploads, the screen layer drawn and
// flipped) with the island view and with the sea view showing every island
// and route. Each frame ends with glFinish, so the time includes the drawing.
#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "gfx/openglbenchwindow.h"
#include "tazzle_full/map/cislandselector.h"
#include "tazzle_full/map/clevelmapwidget.h"
#include "tazzle_full/map/ctazzlelevelmap.h"
#include "tazzle_full/map/ctazzlelevelmapimpl.h"
#include "tazzle_full/progress/ctazzlelevellist.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/sprite.h"

namespace {

const char kFirst[] = "data/levels/tutorial_draw_a_box.xml";

struct SContext {
  SContext() {
    char home[] = "/tmp/levelmap_benchXXXXXX";
    if (!window.ok || mkdtemp(home) == nullptr) return;
    setenv("HOME", home, 1);
    if (chdir(TAZZLE_SHIPPED_GAME_DIR) != 0) return;
    ok = true;
    tazzle::CTazzleLevelList::GetSingletonPtr()->SetCompleted(kFirst, true);
  }
  bench_support::COpenGLBenchWindow window;
  bool ok = false;
};

SContext& Context() {
  static SContext* context = new SContext;  // lives to the end of the run
  return *context;
}

void DrawFrame() {
  vemo::OpenGL_UpdateDirtyTextures();
  vemo::CScreenLayer::GetSingletonPtr()->Update();
  Context().window.screen.Flip();
  glFinish();
}

void MapOpen(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  tazzle::CTazzleLevelMap map;
  for (auto _ : state) {
    map.SetCurrentLevel(kFirst);
    map.Open(true);
    state.PauseTiming();
    DrawFrame();
    map.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(MapOpen)->Unit(benchmark::kMillisecond);

// Frames of the open map; `sea` shows the sea view with every route drawn.
void MapFrame(benchmark::State& state, bool sea) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  tazzle::CTazzleLevelMap map;
  map.SetCurrentLevel(kFirst);
  map.Open(false);
  tazzle::CTazzleLevelMap::CTazzleLevelMapImpl& screen = *map.GetScreen();
  if (sea) {
    screen.levelMapWidget->FadeOutAll(1);
    screen.islandSelector->Show(1);
    screen.islandSelector->BuildRouteDrawings(1, true);
  }
  // The first frames upload the pictures and draw the routes.
  for (int i = 0; i < 200; ++i) {
    SDL_Delay(10);
    map.Update();
    DrawFrame();
  }
  for (auto _ : state) {
    map.Update();
    DrawFrame();
  }
  map.Close();
}
BENCHMARK_CAPTURE(MapFrame, IslandView, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapFrame, SeaView, true)->Unit(benchmark::kMillisecond);

}  // namespace
