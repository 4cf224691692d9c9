// CTaskWindowOpenGL: the task that owns the program's one window. It starts
// SDL's video and timer subsystems, opens the SDL 1.2 window with an OpenGL
// context, sets the viewport (the largest centred 4:3 area, black bars
// around it) and the projection after every video-mode change, records them
// in the shared OpenGL state, and offers seven console commands: SetName,
// Resize, SetIcon, ToggleFullscreen, SetFullscreen, GetFullscreen and
// TakeFocus ("Window::Resize(1280, 720)" when started under the name
// "Window"). TakeFocus raises the window and gives it the keyboard again, as
// after a desktop dialog of another toolkit that took them; a window manager
// may refuse, and without an X11 window it does nothing. In full screen it
// raises SDL's full-screen window (the managed one lies below it, and the
// keyboard is SDL's already). Either way the next frame is drawn and shown
// whole, even when it is like the one before: the dialog took the pixels.
//
// What a caller must know:
//  - Start it with starttask(window, Name, priority, width, height, bits per
//    pixel, fullscreen mode, resizable, caption, icon file, frame); every
//    parameter is optional and read by position. It parks in the kernel's
//    paused list: it has no per-frame work.
//  - Its resize holder stands first in the event bridge's resize list, so
//    every size change sets the video mode before any other listener hears
//    it.
//  - After every video-mode change but the first the OpenGL context is new:
//    the shared state's device listeners are told to release and re-create
//    their textures (CGlobalOpenGL::IDeviceListener).
//  - SDL's video start is tried up to kDisplayTries times over about two and a
//    half seconds while DISPLAY names a display (an X server under load may
//    refuse a new connection for a moment); the log says on which try it
//    started, or that it gave up and after how many.
//  - When SDL cannot start or the first video mode cannot be set, the error
//    lines go to the log, "The window could not be opened; the program
//    ends." also to standard error, and the program ends as failed
//    (non-zero exit) after one pass in which the other tasks draw nothing. A
//    command value out of range (a size below 1, a mode outside 0..2) is a
//    warning line and changes nothing.
//  - A size larger than the desktop (or than kMaxSide when the desktop size
//    is not known) is refused with a warning before SDL is asked. A later
//    mode that SDL cannot make brings the last good mode and size back with
//    a warning (and its textures are made again); Resize then announces the
//    size the window really has.
//  - Exit (also at the program's end, from the paused list) removes the
//    resize holder and shuts SDL's video and timer down (all of SDL when no
//    other part is left). Stopped while the program runs ("stoptask(Window)"),
//    the event task sees the window gone and ends the program.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "vemo/platform/windowmodes.h"
#include "vemo/tasks/consolecommand.h"
#include "vemo/tasks/task.h"

struct SDL_Surface;

namespace vemo {

class CConsole;
class CParameterList;

class CTaskWindowOpenGL : public CTask {
 public:
  class CCommandSetName : public CConsoleCommand {
   public:
    std::string Execute() override;
    std::string ExecuteWithParameters(CParameterList* parameters) override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandResize : public CConsoleCommand {
   public:
    std::string Execute() override;
    std::string ExecuteWithParameters(CParameterList* parameters) override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandSetIcon : public CConsoleCommand {
   public:
    std::string Execute() override;
    std::string ExecuteWithParameters(CParameterList* parameters) override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandToggleFullscreen : public CConsoleCommand {
   public:
    std::string Execute() override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandSetFullscreen : public CConsoleCommand {
   public:
    std::string Execute() override;
    std::string ExecuteWithParameters(CParameterList* parameters) override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandGetFullscreen : public CConsoleCommand {
   public:
    std::string Execute() override;
    CTaskWindowOpenGL* myTask = nullptr;
  };
  class CCommandTakeFocus : public CConsoleCommand {
   public:
    std::string Execute() override;
  };

  // The largest side asked of SDL when the desktop size is not known.
  static constexpr int kMaxSide = 8192;

  // Priority 1000 and the name "window" until starttask sets its own.
  CTaskWindowOpenGL();
  ~CTaskWindowOpenGL() override;

  bool Init() override;
  bool InitWithParameters(CParameterList* parameters) override;
  void Update() override {}
  void Exit() override;
  bool ExecuteCommand(const std::string& line) override;
  bool ExecuteCommandWithAnswer(const std::string& line, std::string* answer) override;

  // The resize holder's target.
  void OnResize(int width, int height) { Resize(width, height); }

  void ReadParameters(CParameterList* parameters);
  // The error line (log and standard error) and the failed end of the run.
  void ReportNoWindow();
  // The SDL subsystems InitVideo started; SDL itself when nothing is left.
  void ShutDownVideo();
  // False when SDL could not start in kDisplayTries tries (one when DISPLAY
  // is not set); the log says which try it took or that it gave up.
  bool InitVideo();
  void CreateNewWindow();
  void RegisterCommands();
  // False when SDL_SetVideoMode gave no screen, not even in the last good
  // mode it goes back to.
  bool SetVideoMode();
  // Whether a window of that size may be asked for; a warning when not.
  bool IsSizeAllowed(int width, int height) const;
  void Resize(int width, int height);
  void SetFullscreen(int mode);
  void SetCaption(const std::string& caption);
  void WindowSetIcon(const std::string& file);
  std::string PrintVideoModes(int bitsPerPixel, std::uint32_t flags);
  static std::string FlagsToString(std::uint32_t flags) {
    return CWindowModes::FlagsToString(flags);
  }

  const CWindowModes& GetModes() const { return myModes; }
  const std::string& GetCaption() const { return myCaption; }
  std::uint32_t GetBaseFlags() const { return myBaseFlags; }
  int GetBitsPerPixel() const { return myBitsPerPixel; }
  bool HasScreen() const { return myScreen != nullptr; }
  // The task's private console with the six commands (null before start-up):
  // a command's answer, such as GetFullscreen's, is its result here.
  CConsole* GetConsole() const { return myConsole; }

 private:
  friend class CCommandResize;
  friend class CCommandToggleFullscreen;
  friend class CCommandSetFullscreen;

  // The command's effect: the mode change, SendResize with the new size and
  // a redraw of every sprite.
  void ChangeFullscreenAndAnnounce(int mode);
  void WriteDeviceState();
  // One SDL_SetVideoMode in myModes with the viewport and projection; no
  // textures are touched.
  bool MakeVideoMode();

  CConsole* myConsole = nullptr;
  CCommandSetName myCommandSetName;
  CCommandResize myCommandResize;
  CCommandSetIcon myCommandSetIcon;
  CCommandToggleFullscreen myCommandToggleFullscreen;
  CCommandSetFullscreen myCommandSetFullscreen;
  CCommandGetFullscreen myCommandGetFullscreen;
  CCommandTakeFocus myCommandTakeFocus;
  SDL_Surface* myScreen = nullptr;
  std::uint32_t myBaseFlags = 0;
  CWindowModes myModes;
  int myBitsPerPixel = 0;
  bool myResizable = true;
  bool myFrame = true;
  std::string myCaption = "SDL Window";
  std::string myIconFile;
  bool myVideoStarted = false;
  bool myHolderInstalled = false;
  // The modes of the last video mode SDL made, and whether there was one.
  CWindowModes myGoodModes;
  bool myHasMadeMode = false;
  // The last SetVideoMode went back to the good mode.
  bool myModeRestored = false;
};

}  // namespace vemo
