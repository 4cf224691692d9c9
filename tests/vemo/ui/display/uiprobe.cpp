// A test program built like tazzle (the engine core and the platform layer
// linked whole, the same start-up runner) with one more task type,
// "uiprobe": it puts a widget that takes the focus on the widget desktop at
// (100, 100, 200, 100), with a sprite placed there, and writes every press,
// release and focus change the widget gets into the log:
//   "Probe ready, sprite at x,y,w,h"
//   "Probe mouse <type> at <x>,<y> buttons <mask>"
//   "Probe focus <type>"
// Start it after the UI task, which sizes the desktop.
#include <ostream>
#include <string>

#include "support/testprogram.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/utils/log/log.h"

namespace {

// A sprite without an image (no graphics task runs here) that takes the
// widget's size as its rectangle.
class CProbeSprite : public vemo::CSprite {
 public:
  void Resize(int w, int h) override {
    vemo::CRect<int> rect = GetRect();
    rect.w = w;
    rect.h = h;
    SetRect(rect);
  }
};

class CProbeWidget : public vemo::ui::CWidget {
 public:
  CProbeWidget()
      : CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(), vemo::CRect<int>(100, 100, 200, 100),
                false, "probe", "") {
    SetEventIgnored(vemo::ui::IEvent::event_focus_gained, false);
    SetEventIgnored(vemo::ui::IEvent::event_focus_lost, false);
  }

  void OnMouseEvent(vemo::ui::CMouseEvent& event) override {
    if (event.type != vemo::ui::IEvent::event_mouse_button_down &&
        event.type != vemo::ui::IEvent::event_mouse_button_up)
      return;
    *vemo::CLog::GetSingletonPtr() << "Probe mouse " << event.type << " at " << event.x << ","
                                   << event.y << " buttons " << event.buttons << std::endl;
  }
  void OnFocusEvent(vemo::ui::CFocusEvent& event) override {
    *vemo::CLog::GetSingletonPtr() << "Probe focus " << event.type << std::endl;
  }
};

class CUiProbeTask : public vemo::CTask {
 public:
  // The widget belongs to the desktop, which the UI task deletes.
  bool Init() override {
    auto* widget = new CProbeWidget;
    widget->SetSprite(vemo::CSmartPtr<vemo::CSprite>(new CProbeSprite));
    const vemo::CRect<int> at = widget->GetSprite()->GetRect();
    *vemo::CLog::GetSingletonPtr() << "Probe ready, sprite at " << at.x << "," << at.y << ","
                                   << at.w << "," << at.h << std::endl;
    return false;
  }
  void Update() override {}
};

const vemo::CTaskPlugFactory::RegisterMaker<CUiProbeTask> kUiProbe("uiprobe");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
