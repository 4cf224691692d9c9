// CUiTask: the task type "ui", which connects the engine's input to the
// widget toolkit. It listens to the event bridge for mouse, key and window
// events, turns each mouse and key event into a ui event and hands it to the
// desktop widget, which routes it through the widget tree; every frame it
// runs the desktop's key repeat.
//
// The widgets do not take mouse events from the game: the mouse state object
// and this task are separate listeners of the bridge. Keys are arbitrated:
// the task is also a global key event of the keyboard state (priority 5) that
// consumes every key while a widget holds the keyboard, so the game's key
// bindings of priority 5 or more stay quiet while the player types into a
// widget. The widgets get the keys all the same.
//
// What a caller must know:
//  - Positions reach the desktop as the bridge gives them; the widgets map
//    them through the camera themselves when they do not use screen
//    coordinates.
//  - The desktop keeps the default size (1024 x 768) whatever the window's
//    size; a window that loses the focus makes the desktop forget its held
//    keys, as their releases will not be seen.
//  - Exit deletes the desktop and with it every widget.
//  - Routed console line: "PasteText()" (answered true; there is no
//    clipboard, so it types nothing).
// Main thread only.
#pragma once

#include <string>

#include "vemo/input/keyevent.h"
#include "vemo/tasks/keyboardlistener.h"
#include "vemo/tasks/mouselistener.h"
#include "vemo/tasks/task.h"
#include "vemo/tasks/windowlistener.h"

namespace vemo {

class CVemoToUiMouse;
class CVemoToUiKeyboard;

class CUiTask : public CTask,
                public IKeyboardListener,
                public IMouseListener,
                public IWindowListener {
 public:
  static constexpr int kKeyEventPriority = 5;

  // The global key event that holds key bindings back while a widget has the
  // keyboard. A member rather than a base: the keyboard listener's and the
  // key event's OnKeyDown share one signature, and the key event must keep
  // its own (which only runs Fire).
  class CKeyGuard : public IKeyEvent {
   public:
    void Fire() override;
    bool FiresOnKeyUp() const override;
    bool FiresOnKeyDown() const override;
    // True while a widget holds the keyboard.
    bool ConsumesKey() const override;
  };

  CUiTask();
  ~CUiTask() override;

  bool Init() override;
  void Update() override;
  void Exit() override;
  // Until the held keys' next repeat; no deadline while none is held.
  unsigned int MillisecondsUntilWork() const override;
  bool ExecuteCommand(const std::string& line) override;

  void OnKeyDown(int keyCode) override;
  void OnKeyUp(int keyCode) override;
  void OnMouseMove(int x, int y) override;
  void OnMouseButtonDown(int buttonMask) override;
  void OnMouseButtonUp(int buttonMask) override;
  void OnResize(int width, int height) override;
  void OnFocus(bool hasFocus) override;

  CVemoToUiMouse* GetUiMouse() const { return myMouse; }
  const CKeyGuard& GetKeyGuard() const { return myKeyGuard; }

 private:
  // Types the printable characters of `text` as key presses.
  void TypeText(const std::string& text);
  void SendKeyEvent(int type, int keyCode);

  CKeyGuard myKeyGuard;
  CVemoToUiMouse* myMouse;
  CVemoToUiKeyboard* myKeyboard;
};

}  // namespace vemo
