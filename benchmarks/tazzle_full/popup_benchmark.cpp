// CPU time of one frame of a message box sliding in: 17 ms of application
// time pass, the popup handler steps (the box and its children move), and
// the screen layer draws every sprite, the box's among them, onto a
// 1024 x 768 target. The box's art is the shipped one, read from the game
// folder; the pictures go to the engine's null surfaces, so no display is
// needed. A new handler opens a new box, untimed, every 18 frames (one whole
// slide). Reported: CPU time per frame, and the median and the 99th
// percentile of the single frames (microseconds).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <vector>

#include "benchsupport.h"
#include "tazzle_full/menus/cpopuphandler.h"
#include "vemo/gfx/gfx.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/sprite.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/globalapptimer.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CHandClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 1000;
};

void BM_MessageBoxSlidingInFrame(benchmark::State& state) {
  tazzle_bench::CScratchHome home("popup_benchmark");
  if (chdir(TAZZLE_GAME_DIR) != 0) {
    state.SkipWithError("no game folder");
    return;
  }
  auto* clock = new CHandClock;
  vemo::SetGlobalTimerImpl(clock);
  vemo::CGlobalAppTimer::GetSingletonPtr();
  vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
  vemo::CSprite target;
  target.SetImage(Gfx::NewBuffer(1024, 768));
  std::unique_ptr<tazzle::CPopUpHandler> handler;
  std::vector<double> samples;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 18 == 0) {
      state.PauseTiming();
      handler.reset();
      handler.reset(new tazzle::CPopUpHandler);
      handler->OpenPopUp(tazzle::CPopUpHandler::kMessageBox,
                         {"Your level was uploaded.", "Game::ClosePopUp()", "Upload"});
      state.ResumeTiming();
    }
    const auto start = std::chrono::steady_clock::now();
    clock->now += tazzle::CPopUpHandler::kStepMilliseconds;
    handler->Update();
    benchmark::DoNotOptimize(vemo::CScreenLayer::GetSingletonPtr()->DrawAll(&target));
    samples.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
  }
  handler.reset();
  delete vemo::ui::CDesktopWidget::GetSingletonPtr();
  tazzle_bench::ReportSamples(state, &samples, false, true);
  vemo::SetGlobalTimerImpl(nullptr);
}
BENCHMARK(BM_MessageBoxSlidingInFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
