// The developer console over a long log. The console log listener holds
// 100,000 lines; opening the console (a console widget made in a 400 x 200
// parent, which measures every line in its font and paints the end) and
// resizing it (a new width measures every line again and repaints) are timed
// together per iteration. The second case is the cost of one log line while
// the console is open: the listener queues it, and taking it measures it in
// the console font and checks whether it lies in the shown part.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "support/recordingpixel.h"
#include "vemo/debug/loglistenerforconsole.h"
#include "vemo/gfx/font.h"
#include "vemo/gfx/lotsatextsprite.h"
#include "vemo/gfx/systemfontloader.h"
#include "vemo/ui/consolewidget.h"
#include "vemo/ui/widget.h"

namespace {

constexpr int kLogLines = 100000;

std::string LogLine(int i) {
  return "Line " + std::to_string(i) + ": Registered task: something of a usual length\n";
}

void FillListener(vemo::CLogListenerForConsole* listener) {
  if (listener->GetLines().size() >= static_cast<size_t>(kLogLines)) return;
  for (int i = 0; i < kLogLines; ++i) listener->OnLog(LogLine(i), 1);
  listener->TakeQueuedLines();
}

void BM_OpenAndResizeTheConsoleOver100000Lines(benchmark::State& state) {
  vemo_test::CRecordingGfx gfx;
  vemo::CLogListenerForConsole* listener = vemo::GetConsoleLogListener();
  FillListener(listener);
  for (auto _ : state) {
    vemo::ui::CWidget parent(nullptr, vemo::CRect<int>(10, 10, 400, 200), false, "parent", "");
    auto* console = new vemo::ui::CConsoleWidget(&parent, "console");
    console->GetTextSprite()->RedrawText();
    parent.ResizeXY(500, 300);
    gfx.log.Clear();
    benchmark::DoNotOptimize(listener->GetTotalHeight());
  }
  state.SetItemsProcessed(state.iterations() * kLogLines);
}
BENCHMARK(BM_OpenAndResizeTheConsoleOver100000Lines)->Unit(benchmark::kMillisecond);

void BM_OneLogLineWhileTheConsoleIsOpen(benchmark::State& state) {
  vemo_test::CRecordingGfx gfx;
  vemo::CFont font;
  vemo::CSystemFontLoader loader(&font);
  vemo::CLogListenerForConsole listener;
  listener.SetFont(&font);
  FillListener(&listener);
  vemo::IPixel* surface = gfx.factory.NewBuffer(396, 156);
  listener.Draw(surface, vemo::CRect<int>(0, listener.GetTotalHeight() - 156, 396, 156), true);
  const std::string line = LogLine(kLogLines);
  for (auto _ : state) {
    listener.OnLog(line, 1);
    listener.TakeQueuedLines();
  }
  state.SetItemsProcessed(state.iterations());
  gfx.factory.FreeImage(surface);
}
BENCHMARK(BM_OneLogLineWhileTheConsoleIsOpen);

}  // namespace
