// Mouse moves through the desktop into a tree of 300 widgets: 20 windows of
// 14 children each, every child with a child of its own, laid out in a grid.
// Each iteration is one move event to a new place, so the hovered widget
// changes often and the leave and enter events are part of the cost.
#include <benchmark/benchmark.h>

#include <vector>

#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/uistate.h"
#include "vemo/ui/widget.h"

namespace {

using vemo::CRect;
using vemo::ui::CDesktopWidget;
using vemo::ui::CWidget;

constexpr int kWindows = 20;
constexpr int kChildrenPerWindow = 7;

// 20 windows + 20 x 7 children + 20 x 7 grandchildren = 300 widgets.
int BuildTree(CDesktopWidget* desktop) {
  int made = 0;
  for (int w = 0; w < kWindows; ++w) {
    const int x = (w % 5) * 200;
    const int y = (w / 5) * 190;
    auto* window = new CWidget(desktop, CRect<int>(x, y, 190, 180), false, "window", "");
    ++made;
    for (int c = 0; c < kChildrenPerWindow; ++c) {
      auto* child =
          new CWidget(window, CRect<int>(x + 5, y + 5 + c * 25, 180, 20), false, "child", "");
      new CWidget(child, CRect<int>(x + 10, y + 7 + c * 25, 60, 16), false, "leaf", "");
      made += 2;
    }
  }
  return made;
}

void BM_MouseMoveThrough300Widgets(benchmark::State& state) {
  CDesktopWidget* desktop = CDesktopWidget::GetSingletonPtr();
  desktop->ResizeXY(1024, 768);
  const int widgets = BuildTree(desktop);

  // A fixed walk of points over the whole desktop.
  std::vector<std::pair<int, int>> points;
  for (int i = 0; i < 997; ++i) points.emplace_back((i * 37) % 1024, (i * 53) % 768);

  size_t next = 0;
  for (auto _ : state) {
    const auto& p = points[next];
    next = (next + 1) % points.size();
    vemo::ui::CMouseEvent move(vemo::ui::IEvent::event_mouse_move, p.first, p.second, 0, nullptr);
    desktop->HandleEvent(move);
  }
  state.counters["widgets"] = widgets;
  state.SetItemsProcessed(state.iterations());
  delete desktop;
}
BENCHMARK(BM_MouseMoveThrough300Widgets);

}  // namespace
