// One frame of the main menu on a real OpenGL context (run under Xvfb with
// Mesa's software OpenGL, e.g. `xvfb-run -a ./mainmenuframe_benchmark`),
// from the shipped game folder: the menu task without its logo (the camera
// flight, the sprite buttons and their mouse controller, the menu window's
// five buttons) and its background animation as a fake thread. Each timed
// iteration is one frame 16 ms of application time after the last: the fake
// threads' sweep (the clouds, the apple and the branches), the task's Update,
// the texture uploads, the screen layer drawn and flipped, and glFinish.
// Reported: wall time per frame, and the median and the 99th percentile of
// the single frames (microseconds), to hold against the game's 16 ms frame
// pacing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "gfx/openglbenchwindow.h"
#include "tazzle_full/menus/ctazzlemainmenutask.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/tasks/fakethread.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/widgetspritesource.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CHandClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 1000;
};

// The window, the graphics objects and the game folder, made once.
struct SContext {
  SContext() : home("mainmenuframe_benchmark") {
    ok = window.ok && chdir(TAZZLE_SHIPPED_GAME_DIR) == 0;
    if (!ok) return;
    clock = new CHandClock;
    vemo::SetGlobalTimerImpl(clock);
    vemo::ui::SetWidgetSpriteSource(vemo::ui::GetSpriteFactorySource());
    vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
    tazzle::CGlobalOptions::GetSingletonPtr();
  }
  tazzle_bench::CScratchHome home;
  bench_support::COpenGLBenchWindow window;
  bool ok = false;
  CHandClock* clock = nullptr;
};

SContext& Context() {
  static SContext* context = new SContext;  // lives to the end of the run
  return *context;
}

void Frame(tazzle::CTazzleMainMenuTask& task) {
  Context().clock->now += 16;
  vemo::CFakeThread::UpdateAll(0);
  task.Update();
  vemo::OpenGL_UpdateDirtyTextures();
  vemo::CScreenLayer::GetSingletonPtr()->Update();
  Context().window.screen.Flip();
  glFinish();
}

void MainMenuFrame(benchmark::State& state) {
  if (!Context().ok) {
    state.SkipWithError("no OpenGL window (run under Xvfb)");
    return;
  }
  std::unique_ptr<tazzle::CTazzleMainMenuTask> task(new tazzle::CTazzleMainMenuTask);
  vemo::CParameterList none;
  none.PushNumber(0);
  task->InitWithParameters(&none);
  // The first frames upload every picture and compile the quads' code.
  for (int i = 0; i < 5; ++i) Frame(*task);
  std::vector<double> samples;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    Frame(*task);
    samples.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  tazzle_bench::ReportSamples(state, &samples, false, true);
  task.reset();
}
BENCHMARK(MainMenuFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
