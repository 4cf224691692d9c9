// Clickable widgets whose own slots delete them: a button, a modified
// button, a slider and a checkbox in a window on the desktop, each deleted
// from inside one of its signals (click, release, press, value change, drag,
// pointer over and out), or the whole window deleted from there, the way a
// close button closes its popup. The events come through the desktop as the
// UI task sends them; under the sanitizer build any write to the dead widget
// fails the test. Later events must reach nothing of it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "uitesting.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/modifiedbuttonwidget.h"
#include "vemo/ui/sliderwidget.h"
#include "vemo/ui/windowwidget.h"

namespace {

using vemo::CRect;
using vemo::CSignal;
using vemo::ui::CButtonWidget;
using vemo::ui::CCheckboxWidget;
using vemo::ui::CDesktopWidget;
using vemo::ui::CModifiedButtonWidget;
using vemo::ui::CSliderWidget;
using vemo::ui::CWidget;
using vemo::ui::CWindowWidget;
using vemo::ui::IEvent;

constexpr int kMove = IEvent::event_mouse_move;
constexpr int kDown = IEvent::event_mouse_button_down;
constexpr int kUp = IEvent::event_mouse_button_up;
constexpr int kLeft = 1;

// The widget's rectangle inside the window's client area.
constexpr int kX = 150;
constexpr int kY = 150;

// The slot that deletes: every signature the widgets' signals use.
class CDeleter {
 public:
  void Plain() { DeleteVictim(); }
  void WithInt(int) { DeleteVictim(); }
  void WithTwoInts(int, int) { DeleteVictim(); }
  void WithFloat(float) { DeleteVictim(); }
  void WithBool(bool) { DeleteVictim(); }

  CWidget* victim = nullptr;
  int calls = 0;
  vemo::CSlotHolder holder;

 private:
  void DeleteVictim() {
    ++calls;
    delete victim;
    victim = nullptr;
  }
};

enum class Victim { kWidget, kWindow };

struct MouseStep {
  int type;
  int x;
  int y;
  int buttons;
};

struct Case {
  const char* name;
  // Makes the widget in `parent` and connects the deleter to one signal.
  std::function<CWidget*(CWidget* parent, CDeleter& deleter)> make;
  std::vector<MouseStep> steps;
};

CRect<int> WidgetRect() {
  return CRect<int>(kX, kY, 100, 20);
}

CWidget* Button(CWidget* parent, CDeleter& deleter, CSignal CButtonWidget::*signal,
                bool draggable) {
  auto* button = new CButtonWidget(parent, WidgetRect(), false, "button", "button");
  button->SetDraggable(draggable);
  if (signal == &CButtonWidget::onDrag) {
    (button->*signal).Connect(&deleter, &CDeleter::WithTwoInts, deleter.holder);
  } else {
    (button->*signal).Connect(&deleter, &CDeleter::Plain, deleter.holder);
  }
  return button;
}

CWidget* Modified(CWidget* parent, CDeleter& deleter, CSignal CModifiedButtonWidget::*signal,
                  bool draggable) {
  const int id = 7;
  auto* button =
      new CModifiedButtonWidget(parent, WidgetRect(), false, "modified", "button", id);
  button->SetDraggable(draggable);
  if (signal == &CModifiedButtonWidget::onDragEnd) {
    (button->*signal).Connect(&deleter, &CDeleter::Plain, deleter.holder);
  } else {
    (button->*signal).Connect(&deleter, &CDeleter::WithInt, deleter.holder);
  }
  return button;
}

CWidget* Slider(CWidget* parent, CDeleter& deleter, CSignal CSliderWidget::*signal) {
  auto* slider =
      new CSliderWidget(parent, WidgetRect(), false, "slider", "slider", CRect<int>());
  if (signal == &CSliderWidget::onChange) {
    (slider->*signal).Connect(&deleter, &CDeleter::WithFloat, deleter.holder);
  } else {
    (slider->*signal).Connect(&deleter, &CDeleter::Plain, deleter.holder);
  }
  return slider;
}

CWidget* Checkbox(CWidget* parent, CDeleter& deleter, CSignal CCheckboxWidget::*signal) {
  auto* box = new CCheckboxWidget(parent, WidgetRect(), false, "checkbox", "checkbox", false);
  if (signal == &CCheckboxWidget::onChange) {
    (box->*signal).Connect(&deleter, &CDeleter::WithBool, deleter.holder);
  } else {
    (box->*signal).Connect(&deleter, &CDeleter::Plain, deleter.holder);
  }
  return box;
}

// Enter the widget, press and release on it.
const std::vector<MouseStep> kClick = {
    {kMove, kX + 10, kY + 5, 0}, {kDown, kX + 10, kY + 5, kLeft}, {kUp, kX + 10, kY + 5, kLeft}};
// Two quick clicks.
const std::vector<MouseStep> kDoubleClick = {{kMove, kX + 10, kY + 5, 0},
                                             {kDown, kX + 10, kY + 5, kLeft},
                                             {kUp, kX + 10, kY + 5, kLeft},
                                             {kDown, kX + 10, kY + 5, kLeft},
                                             {kUp, kX + 10, kY + 5, kLeft}};
// Press, drag and release (the slider's value changes at each step).
const std::vector<MouseStep> kDrag = {{kMove, kX + 10, kY + 5, 0},
                                      {kDown, kX + 10, kY + 5, kLeft},
                                      {kMove, kX + 60, kY + 5, kLeft},
                                      {kUp, kX + 80, kY + 5, kLeft}};
// Press at one end, release at the other without a move between: the value
// changes only at the release.
const std::vector<MouseStep> kPressThenReleaseElsewhere = {{kMove, kX + 30, kY + 5, 0},
                                                           {kDown, kX + 30, kY + 5, kLeft},
                                                           {kUp, kX + 70, kY + 5, kLeft}};
// Over the widget and out again.
const std::vector<MouseStep> kOverAndOut = {{kMove, kX + 10, kY + 5, 0}, {kMove, 5, 5, 0}};

std::vector<Case> Cases() {
  using B = CButtonWidget;
  using M = CModifiedButtonWidget;
  using S = CSliderWidget;
  using C = CCheckboxWidget;
  return {
      {"button click", [](CWidget* p, CDeleter& d) { return Button(p, d, &B::onClick, false); },
       kClick},
      {"draggable button click",
       [](CWidget* p, CDeleter& d) { return Button(p, d, &B::onClick, true); }, kClick},
      {"button drag end",
       [](CWidget* p, CDeleter& d) { return Button(p, d, &B::onDragEnd, true); }, kClick},
      {"button drag", [](CWidget* p, CDeleter& d) { return Button(p, d, &B::onDrag, true); },
       kDrag},
      {"button double click",
       [](CWidget* p, CDeleter& d) { return Button(p, d, &B::onDoubleClick, false); },
       kDoubleClick},
      {"modified click",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onClick, true); }, kClick},
      {"modified release",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onMouseUp, true); }, kClick},
      {"modified press",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onMouseDown, true); }, kClick},
      {"modified drag end",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onDragEnd, true); }, kClick},
      {"modified double click",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onDoubleClick, false); },
       kDoubleClick},
      {"modified pointer over",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onMouseOver, false); },
       kOverAndOut},
      {"modified pointer out",
       [](CWidget* p, CDeleter& d) { return Modified(p, d, &M::onMouseOut, false); },
       kOverAndOut},
      {"slider change at the press",
       [](CWidget* p, CDeleter& d) { return Slider(p, d, &S::onChange); }, kDrag},
      {"slider change at the release",
       [](CWidget* p, CDeleter& d) {
         // Already where the press puts it: the release makes the change.
         CWidget* slider = Slider(p, d, &S::onChange);
         static_cast<CSliderWidget*>(slider)->ShowValue(0.3f);
         return slider;
       },
       kPressThenReleaseElsewhere},
      {"slider click", [](CWidget* p, CDeleter& d) { return Slider(p, d, &S::onClick); },
       kClick},
      {"checkbox click", [](CWidget* p, CDeleter& d) { return Checkbox(p, d, &C::onClick); },
       kClick},
      {"checkbox change", [](CWidget* p, CDeleter& d) { return Checkbox(p, d, &C::onChange); },
       kClick},
  };
}

class WidgetDeletionTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    desktop = CDesktopWidget::GetSingletonPtr();
    desktop->ResizeXY(1024, 768);
  }
  void Send(const MouseStep& step) {
    vemo::ui::CMouseEvent event(step.type, step.x, step.y, step.buttons, &mouse);
    desktop->HandleEvent(event);
  }

  CDesktopWidget* desktop = nullptr;
  vemo_test::CCursorMouse mouse;
};

TEST_F(WidgetDeletionTest, AWidgetSurvivesASlotThatDeletesItOrItsWindow) {
  for (const Case& c : Cases()) {
    for (const Victim victim : {Victim::kWidget, Victim::kWindow}) {
      const std::string name =
          std::string(c.name) + (victim == Victim::kWidget ? ", widget" : ", window");
      SCOPED_TRACE(name);
      auto* window = new CWindowWidget(desktop, CRect<int>(100, 100, 300, 200), false, "window",
                                       "data/gui/background.png");
      CDeleter deleter;
      CWidget* widget = c.make(window->GetClientArea(), deleter);
      deleter.victim = victim == Victim::kWidget ? widget : window;

      for (const MouseStep& step : c.steps) Send(step);
      EXPECT_EQ(deleter.calls, 1);
      // Nothing of the widget is left for later events to reach.
      if (victim == Victim::kWidget) {
        EXPECT_TRUE(window->GetClientArea()->HasNoChildren());
      } else {
        EXPECT_TRUE(desktop->HasNoChildren());
      }
      for (const MouseStep& step : kDrag) Send(step);
      for (const MouseStep& step : kDoubleClick) Send(step);
      if (victim == Victim::kWidget) delete window;
      EXPECT_TRUE(desktop->HasNoChildren());
    }
  }
}

}  // namespace
