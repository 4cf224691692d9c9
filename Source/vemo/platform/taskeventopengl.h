// CTaskEventOpenGL: the event pump. Once per kernel pass it empties SDL's
// event queue and turns each event into one call on the event bridge: focus
// changes (input focus only), keys with their characters (codes 1 to 127;
// others arrive as 0), mouse motion mapped from window pixels into the
// internal 1024 x 768 picture through the shared screen state, buttons as the
// masks 1, 2, 4, 8, 16 (others 0), resizes in window pixels, and the quit
// request (closing the window) to the kernel. SIGTERM and SIGINT do not go
// through SDL's queue: they set the process-wide stop flag, which the kernel
// reads every pass (terminaterequest.h); Init puts that flag's handlers back
// in case SDL installed its own. System window events go to the window's
// drop target (XDND). An expose event, the focus coming back and the window
// coming back from an icon make the OpenGL driver draw and show the next
// frame whole, even one like the frame before: the window's pixels may have
// gone.
//
// It is also the platform's mouse hardware: installed in the bridge by Init
// and taken out by Exit, it shows and hides the cursor, grabs the input and
// switches between the nine built-in cursors (types 1 to 9; 0 keeps the
// current picture; setting the type in use again builds nothing; a type
// outside 0..9 is a warning line and changes nothing).
//
// What a caller must know:
//  - Creating one sends a focus loss and then a focus gain to the window
//    listeners registered at that moment.
//  - It is never paused on a focus loss: it must keep pumping to see the
//    focus come back.
//  - While it runs, the kernel's main loop waits between passes on the X
//    connection: input ends the wait at once. After a pass that handled
//    events it asks for the next pass at once, so that every task sees what
//    came before the loop waits again.
//  - Start it after the window task (it needs the SDL window). When the
//    window goes away while it runs (its task stopped), the next Update
//    logs "The window is gone: quitting" and asks the kernel to quit.
// Main thread only.
#pragma once

#include <string>

#include "vemo/tasks/mousehardware.h"
#include "vemo/tasks/task.h"

struct SDL_Cursor;
union SDL_Event;

namespace vemo {

class CEventBridge;

class CTaskEventOpenGL : public CTask, public IMouseHardware {
 public:
  CTaskEventOpenGL();
  ~CTaskEventOpenGL() override;

  bool Init() override;
  void Update() override;
  void Exit() override;
  unsigned int MillisecondsUntilWork() const override;

  void ShowCursor() override;
  void HideCursor() override;
  void SetCursor(int cursorType) override;
  void GrabInput(bool on) override;

  // Marks the window as a drop target; acts on its first call for this task
  // only (a failed set-up is not tried again). Exit detaches the target.
  void SetupDragAndDrop();
  static std::string ReadDroppedFile(void* display, unsigned long window, unsigned long property);

  // One SDL event, as the pump handles it.
  void HandleEvent(const SDL_Event& event);

  // Pure rules of the pump.
  static int CharacterOf(int unicode) { return unicode >= 1 && unicode <= 127 ? unicode : 0; }
  static int ButtonMask(int sdlButton) {
    return sdlButton >= 1 && sdlButton <= 5 ? 1 << (sdlButton - 1) : 0;
  }

  int GetCursorType() const { return myCursorType; }
  // How many SDL cursors this task has built (each type change builds one).
  int GetCursorsBuilt() const { return myCursorsBuilt; }

 private:
  // Frees the built cursor while SDL's video still runs, and forgets it.
  void ReleaseCursor();
  // Takes the input wait out of the kernel (when it is still installed there)
  // and deletes it.
  void StopInputWait();

  int myCursorType = 0;
  SDL_Cursor* myCursor = nullptr;
  CEventBridge* myEventBridge;
  bool myHasFocus = true;
  int myCursorsBuilt = 0;
  // SDL's video ran at some pass: its end later means the window is gone.
  bool mySawVideo = false;
  bool myDragAndDropTried = false;
  // The last Update handled at least one event.
  bool myHandledEvents = false;
  class CInputWait;
  CInputWait* myInputWait = nullptr;
};

}  // namespace vemo
