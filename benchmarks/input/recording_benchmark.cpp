// The mouse recorder under a steady stream of events: each event opens the
// recording file, appends its line and closes it. One iteration is one second
// of input at 1000 events per second (moves, every tenth event a press or a
// release), so the time per iteration is the share of a second the
// recorder takes at that rate.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "vemo/input/recordmouse.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/timer/globaltimerimpl.h"

namespace {

class CSteppedClock : public vemo::IGlobalTimerImpl {
 public:
  unsigned int GetTicks() override { return now; }
  unsigned int now = 0;
};

void BM_RecorderThousandEventsPerSecond(benchmark::State& state) {
  char pattern[] = "/tmp/tazzle_rec_bench_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  auto* clock = new CSteppedClock;
  vemo::SetGlobalTimerImpl(clock);
  vemo::CEventBridge* bridge = vemo::CEventBridge::GetSingletonPtr();
  {
    vemo::CRecordMouse recorder(folder + "/rec.txt");
    for (auto _ : state) {
      for (int i = 0; i < 1000; ++i) {
        clock->now += 1;
        if (i % 20 == 9) {
          bridge->SendMouseButtonDown(1);
        } else if (i % 20 == 19) {
          bridge->SendMouseButtonUp(1);
        } else {
          bridge->SendMouseMove(i % 640, i % 480, 1, 1);
        }
      }
    }
    state.SetItemsProcessed(state.iterations() * 1000);
  }
  vemo::SetGlobalTimerImpl(nullptr);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_RecorderThousandEventsPerSecond)->Unit(benchmark::kMillisecond);

}  // namespace
