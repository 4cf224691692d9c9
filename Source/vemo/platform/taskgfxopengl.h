// CTaskGfxOpenGL: the graphics task ("gfx", registered by the "opengl" task
// library). It owns the OpenGL graphics factory and the screen surface
// (installed in the Gfx functions at start-up, taken out at exit), makes the
// immediate-mode screen layer strategy, creates the OpenGL device, and draws
// at most one frame every 16 ms of its frame timer, without catching up:
// each frame uploads the changed textures once (before drawing when the
// full-upload flag is set, otherwise after the flip), steps the animations,
// lets the screen layer draw and presents the frame.
//
// What a caller must know:
//  - Start it after the window task (Init creates the device in the window's
//    context) and last in the task order (it presents what the other tasks
//    set up in the same pass).
//  - Without a live OpenGL context (no window, or the window task stopped)
//    Update draws nothing, steps nothing and counts no frame.
//  - The frame timer runs on the root timer (frames go on while the window
//    has no focus); the animation timer on the application timer.
//  - Later window resizes, and a regained focus in fullscreen mode 1, log the
//    device re-creation; the window task has then already re-made the
//    viewport, the projection and the textures.
//  - With TAZZLE_FRAME_STATISTICS=n in the environment, every n frames it
//    logs "Frame statistics: ..." with the frames' blended window pixels,
//    quads, the process CPU time and the CPU time spent drawing, each a
//    frame (the frame benchmark's figures).
//  - Exit deletes the screen layer, the factory, the screen surface and the
//    texture manager (whose leftover report goes to the log), releases every
//    OpenGL texture and logs "GfxShutDown complete".
// Main thread only.
#pragma once

#include "vemo/platform/globalopengl.h"
#include "vemo/platform/taskgfx.h"
#include "vemo/tasks/windowlistener.h"
#include "vemo/utils/timer/timer.h"

namespace vemo {

class CGfxFactoryOpenGL;
class CPixelScreenOpenGL;

class CTaskGfxOpenGL : public CTaskGfx,
                       public IWindowListener,
                       public impl::CGlobalOpenGL::IDeviceListener {
 public:
  CTaskGfxOpenGL();
  ~CTaskGfxOpenGL() override;
  CTaskGfxOpenGL(const CTaskGfxOpenGL&) = delete;
  CTaskGfxOpenGL& operator=(const CTaskGfxOpenGL&) = delete;

  bool Init() override;
  void Update() override;
  // Until a millisecond before the next frame is due; no deadline without a
  // window.
  unsigned int MillisecondsUntilWork() const override;
  void Exit() override;

  void OnResize(int width, int height) override;
  void OnFocus(bool hasFocus) override;
  // The window task's fullscreen changes: every sprite is drawn again.
  void OnScreenInvalidated() override;

  bool CreateDevice();
  bool RecreateDevice();

  // Reads the frame time from `clock` instead of the task's own frame timer
  // (null: the own timer again); for tests.
  void SetFrameClock(CTimer* clock) { myFrameClock = clock != nullptr ? clock : &myFrameTimer; }
  bool IsDeviceCreated() const { return myDeviceCreated; }
  unsigned int GetLastFrameTime() const { return myLastFrameTime; }
  unsigned int GetFrameInterval() const { return myFrameInterval; }
  // Frames drawn since the task was made.
  unsigned long GetFramesDrawn() const { return myFramesDrawn; }
  // The event pump handled input: with the frame statistics on, the next
  // frame's swap is logged with its time, for the frame benchmark's delay
  // from input to the frame that shows it.
  static void NoteInput();

 private:
  class CFrameReport;

  CFrameReport* myFrameReport;
  bool myDeviceCreated = false;
  CGfxFactoryOpenGL* myFactory = nullptr;
  CPixelScreenOpenGL* myScreen = nullptr;
  CTimer myFrameTimer;
  CTimer* myFrameClock = &myFrameTimer;
  unsigned int myFrameInterval = 16;
  unsigned int myLastFrameTime = 0;
  int myFrameCounter = 0;
  unsigned long myFramesDrawn = 0;
  bool myListening = false;
};

}  // namespace vemo
