// A test program built like tazzle (the engine core and the platform layer
// linked whole, the same start-up runner) with one more task type,
// "uiprobe": it puts a widget that takes the focus on the widget desktop at
// (100, 100, 200, 100), with a sprite placed there, and writes every press,
// release and focus change the widget gets into the log:
//   "Probe ready, sprite at x,y,w,h"
//   "Probe mouse <type> at <x>,<y> buttons <mask>"
//   "Probe focus <type>"
// Start it after the UI task, which sizes the desktop.
//
// A second task type, "uiwindow", puts a toolkit window on the desktop at
// (10, 10, 400, 200) with the shipped text field in its client area at
// (150, 60, 256, 20), drawn with the shipped GUI images (run it from the game
// folder, with the graphics task), and logs what changes, once per change:
//   "Window ready"
//   "Window rect x,y,w,h input x,y,w,h"
//   "Window text '<text>' cursor <index> shown <0|1> at x,y"
//   "Window close requested"
#include <ostream>
#include <sstream>
#include <string>

#include "support/testprogram.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/taskfactory.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/focusevent.h"
#include "vemo/ui/mouseevent.h"
#include "vemo/ui/textinputwidget.h"
#include "vemo/ui/windowwidget.h"
#include "vemo/utils/log/log.h"

namespace {

// A sprite without an image (the probe runs without a graphics task) that takes the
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

class CUiWindowTask : public vemo::CTask {
 public:
  // Both widgets belong to the desktop, which the UI task deletes.
  bool Init() override {
    window = new vemo::ui::CWindowWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(),
                                         vemo::CRect<int>(10, 10, 400, 200), false, "window",
                                         "data/gui/background.png");
    input = new vemo::ui::CTextInputWidget(
        window->GetClientArea(), vemo::CRect<int>(150, 60, 256, 20), false, "input",
        "data/gui/text_input.xml", "data/gui/text_cursor.png", true);
    *vemo::CLog::GetSingletonPtr() << "Window ready" << std::endl;
    return true;
  }

  void Update() override {
    std::ostringstream rect;
    const vemo::CRect<int>& at = window->GetRect();
    const vemo::CRect<int>& field = input->GetRect();
    rect << "Window rect " << at.x << "," << at.y << "," << at.w << "," << at.h << " input "
         << field.x << "," << field.y << "," << field.w << "," << field.h;
    LogChange(lastRect, rect.str());

    std::ostringstream text;
    text << "Window text '" << input->GetText() << "' cursor " << input->GetCursorIndex()
         << " shown " << (input->IsCursorShown() ? 1 : 0);
    if (input->IsCursorShown() && input->GetCursorSprite()) {
      const vemo::CRect<int> cursor = input->GetCursorSprite()->GetRect();
      text << " at " << cursor.x << "," << cursor.y;
    }
    LogChange(lastText, text.str());

    if (window->IsCloseRequested() && !closeLogged) {
      closeLogged = true;
      *vemo::CLog::GetSingletonPtr() << "Window close requested" << std::endl;
    }
  }

 private:
  static void LogChange(std::string& last, const std::string& now) {
    if (now == last) return;
    last = now;
    *vemo::CLog::GetSingletonPtr() << now << std::endl;
  }

  vemo::ui::CWindowWidget* window = nullptr;
  vemo::ui::CTextInputWidget* input = nullptr;
  std::string lastRect;
  std::string lastText;
  bool closeLogged = false;
};

const vemo::CTaskPlugFactory::RegisterMaker<CUiProbeTask> kUiProbe("uiprobe");
const vemo::CTaskPlugFactory::RegisterMaker<CUiWindowTask> kUiWindow("uiwindow");

}  // namespace

int main(int argc, char** argv) {
  return vemo_test::RunTestProgram(argc, argv);
}
