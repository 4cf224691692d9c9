/*
 * Opens the SDL window with its OpenGL context, changes its size and fullscreen mode, and answers
 * the console commands for both. Start-up reads the parameters, starts SDL's video, collects the
 * base flags and then sends a resize over the event bridge, which comes back to Resize and makes
 * the first video mode. Later changes also end in SetVideoMode, which goes back to the last
 * working mode when the new one fails. The resulting viewport and fullscreen mode are written to
 * the shared CGlobalOpenGL state, where the graphics task reads them.
 */
#include "vemo/platform/taskwindowopengl.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>

#include <iostream>
#include <ostream>
#include <sstream>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/platform/displaycheck.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/platform/xdnddroptarget.h"
#include "vemo/tasks/applicationfactory.h"
#include "vemo/tasks/console.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/parameterlist.h"
#include "vemo/tasks/variable.h"
#include "vemo/utils/log/log.h"
#include "vemo/utils/string/stringutils.h"

namespace vemo {

namespace {

CLog& Log() {
  return *CLog::GetSingletonPtr();
}

// Accepts a null list and an index past its end: both count as "not given", and the type is asked
// for only when the entry exists.
bool IsNumber(CParameterList* parameters, int index) {
  return parameters != nullptr && index < parameters->GetCount() &&
         parameters->IsType(index, CVariable::kNumber);
}

bool IsText(CParameterList* parameters, int index) {
  return parameters != nullptr && index < parameters->GetCount() &&
         parameters->IsType(index, CVariable::kString);
}

std::string VersionText(const SDL_version& version) {
  std::ostringstream text;
  // SDL keeps the three parts as bytes, which a stream would print as characters; the casts make
  // them numbers.
  text << static_cast<int>(version.major) << "." << static_cast<int>(version.minor) << "."
       << static_cast<int>(version.patch);
  return text.str();
}

}  // namespace

CTaskWindowOpenGL::CTaskWindowOpenGL() : CTask(1000, "window") {}

CTaskWindowOpenGL::~CTaskWindowOpenGL() {
  // Destroyed without Exit (the task factory deleting a task that was never
  // killed): the holder must not outlive its target.
  if (myHolderInstalled) CEventBridge::GetSingletonPtr()->RemoveResizeTarget(this);
  if (myVideoStarted) ShutDownVideo();
  // The console goes before the command members it was given pointers to, since members are
  // destroyed only after this body. Exit keeps it, so a task that is started again uses the same
  // console.
  delete myConsole;
}

bool CTaskWindowOpenGL::Init() {
  // A second Init while the window is open changes nothing.
  if (myScreen != nullptr) return false;
  return InitWithParameters(nullptr);
}

// The result is false on every path and says nothing about success: a window that failed to open
// is reported to the kernel by ReportNoWindow instead.
bool CTaskWindowOpenGL::InitWithParameters(CParameterList* parameters) {
  ReadParameters(parameters);
  if (!InitVideo()) {
    // Nothing can be drawn without the window: the program ends as failed.
    ReportNoWindow();
    return false;
  }
  CreateNewWindow();
  RegisterCommands();
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  // At the front, so that the new mode, its viewport and its textures exist before the other
  // resize targets hear of the size. It must be installed before the SendResize below, which
  // relies on it.
  bridge->InsertResizeTargetFront(this);
  myHolderInstalled = true;
  // Needs the desktop size and base flags from CreateNewWindow. With a start size of 800 x 600 on
  // a 1920 x 1080 desktop, 800 x 600 is kept as the windowed size and the mode is made at 1920 x
  // 1080.
  if (myModes.myFullscreenMode == 2) {
    // Started at the desktop size: the resize below would only record the
    // windowed size, so the mode is set here.
    myModes.myWindowedWidth = myModes.myWidth;
    myModes.myWindowedHeight = myModes.myHeight;
    myModes.myWidth = myModes.myDesktopWidth;
    myModes.myHeight = myModes.myDesktopHeight;
    SetVideoMode();
  }
  // In modes 0 and 1 this makes the first video mode: the call reaches Resize, which skips the
  // desktop limit because no mode has been made yet.
  bridge->SendResize(myModes.myWidth, myModes.myHeight);
  WriteDeviceState();
  // SDL's video may have started and the mode still have failed; only the screen pointer tells.
  // The video then keeps running until Exit or the destructor shuts it down.
  if (myScreen == nullptr) ReportNoWindow();
  return false;
}

void CTaskWindowOpenGL::ReportNoWindow() {
  // Also on standard error: a player who started the game from a terminal
  // without a display sees why nothing opened.
  const char kLine[] = "The window could not be opened; the program ends.";
  Log().Error() << kLine << std::endl;
  std::cerr << kLine << " " << SDL_GetError() << std::endl;
  CKernel::GetSingletonPtr()->QuitWithFailure();
}

void CTaskWindowOpenGL::Exit() {
  if (myHolderInstalled) {
    CEventBridge::GetSingletonPtr()->RemoveResizeTarget(this);
    myHolderInstalled = false;
  }
  if (myVideoStarted) {
    ShutDownVideo();
    myVideoStarted = false;
    Log() << "Window closed, SDL shut down" << std::endl;
  }
  // SDL owns the surface, so it is only forgotten here; a null pointer also lets Init run again.
  myScreen = nullptr;
}

bool CTaskWindowOpenGL::ExecuteCommand(const std::string& line) {
  return ExecuteCommandWithAnswer(line, nullptr);
}

bool CTaskWindowOpenGL::ExecuteCommandWithAnswer(const std::string& line, std::string* answer) {
  // Without a console the line is dropped, the result is still true and `answer` keeps what the
  // caller had in it.
  if (myConsole == nullptr) return true;
  const std::string result = myConsole->Execute(line, false);
  if (answer != nullptr) *answer = result;
  return true;
}

void CTaskWindowOpenGL::ShutDownVideo() {
  // Only what InitVideo started: the window task may be stopped while the
  // audio task still plays through SDL's audio. The drop target holds the
  // X display connection that SDL's video closes here.
  CXdndDropTarget::Detach();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  // The full quit waits until no subsystem is left, so a running audio task keeps its SDL.
  if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// Reads by position: width, height, bits per pixel, fullscreen mode, resizable, caption, icon
// file, frame. An entry that is missing or of the wrong type leaves its member as it was, so a
// null list keeps them all.
void CTaskWindowOpenGL::ReadParameters(CParameterList* parameters) {
  myBaseFlags = 0;
  if (IsNumber(parameters, 0)) myModes.myWidth = static_cast<int>(parameters->GetNumber(0));
  if (IsNumber(parameters, 1)) myModes.myHeight = static_cast<int>(parameters->GetNumber(1));
  if (IsNumber(parameters, 2)) myBitsPerPixel = static_cast<int>(parameters->GetNumber(2));
  if (IsNumber(parameters, 3)) {
    const int mode = static_cast<int>(parameters->GetNumber(3));
    if (mode >= 0 && mode <= 2) {
      myModes.myFullscreenMode = mode;
    } else {
      Log().Warning() << "Window: fullscreen mode " << mode
                      << " is not 0, 1 or 2; starting in a window" << std::endl;
    }
  }
  if (IsNumber(parameters, 4)) myResizable = static_cast<int>(parameters->GetNumber(4)) != 0;
  if (IsText(parameters, 5)) myCaption = parameters->GetString(5);
  if (IsText(parameters, 6)) myIconFile = parameters->GetString(6);
  if (IsNumber(parameters, 7)) myFrame = static_cast<int>(parameters->GetNumber(7)) != 0;
  // One bad side replaces both: 800 x 0 becomes 640 x 480, not 800 x 480.
  if (myModes.myWidth < 1 || myModes.myHeight < 1) {
    Log().Warning() << "Window: size " << myModes.myWidth << " x " << myModes.myHeight
                    << " is not usable; starting at 640 x 480" << std::endl;
    myModes.myWidth = 640;
    myModes.myHeight = 480;
  }
  // Copied after the check above, so the windowed size also starts with both sides at least 1.
  myModes.myWindowedWidth = myModes.myWidth;
  myModes.myWindowedHeight = myModes.myHeight;
}

bool CTaskWindowOpenGL::InitVideo() {
  // On a loaded machine an X server may be slow to take a new connection, and
  // SDL gives up at once: the start is tried again over a bounded wait.
  const Uint32 startedBefore = SDL_WasInit(SDL_INIT_VIDEO | SDL_INIT_TIMER);
  Log() << "Initializing video ";
  const SDisplayTries start = TryTheDisplay(
      [] { return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != -1; },
      [](int failed, int waitMs) {
        // Ends the open "Initializing video" line before the warning; it is begun again afterwards
        // so that the final [OK] has a line to finish.
        Log() << std::endl;
        Log().Warning() << "SDL's video did not start (try " << failed << " of " << kDisplayTries
                        << "): " << SDL_GetError() << "; trying again in " << waitMs << " ms"
                        << std::endl;
        Log() << "Initializing video ";
      });
  if (!start.worked) {
    Log() << std::endl;
    Log().BeginGroup();
    Log().Error() << "Error on initialing video or timer.\n SDL Says:\n";
    Log().Error() << SDL_GetError() << "\n";
    Log().Error() << "Gave up after " << start.tries << (start.tries == 1 ? " try" : " tries")
                  << " in " << start.elapsedMs << " ms\n";
    Log().Error() << "Exiting on error \n";
    Log().EndGroup();
    // What the failed tries left started (the timer) goes with them.
    SDL_QuitSubSystem(~startedBefore & (SDL_INIT_VIDEO | SDL_INIT_TIMER));
    return false;
  }
  // Set only after success: Exit and the destructor go by it, and after a failed start they must
  // not quit parts that someone else started.
  myVideoStarted = true;
  // SDL drops system window events by default; the event pump needs them for the drop target.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (start.tries == 1) {
    Log() << "[OK]\n\n";
  } else {
    Log() << "[OK] on try " << start.tries << " of " << kDisplayTries << ", after "
          << start.elapsedMs << " ms\n\n";
  }
  return true;
}

// Opens nothing yet: it gathers what the first SDL_SetVideoMode needs, and the window appears with
// that call.
void CTaskWindowOpenGL::CreateNewWindow() {
  Log() << "Creating new window" << std::endl;
  Log().BeginGroup();
  SDL_version compiled;
  SDL_VERSION(&compiled);
  Log() << "Compiled with SDL version: " << VersionText(compiled) << std::endl;
  Log() << "Running with SDL version: " << VersionText(*SDL_Linked_Version()) << std::endl;
  char driver[256] = {0};
  SDL_VideoDriverName(driver, sizeof driver);
  Log() << "Using driver: " << driver << std::endl;

  // Must be read before the first video mode: afterwards SDL reports the size of the current mode
  // here instead of the desktop's. Without an answer the members keep their values.
  if (const SDL_VideoInfo* info = SDL_GetVideoInfo()) {
    myModes.myDesktopWidth = info->current_w;
    myModes.myDesktopHeight = info->current_h;
  }

  std::uint32_t flags = 0;
  // These flags are settled once, from the mode the program starts in, and stay the base that
  // VideoModeFlags gets for each later mode.
  if (myModes.myFullscreenMode == 0 && myResizable) {
    flags |= SDL_RESIZABLE;
    Log() << "Using resizable ( SDL_RESIZABLE )\n";
  }
  // Only when no depth was asked for: SDL may then use the display's own depth instead of
  // emulating another.
  if (myBitsPerPixel == 0 && myModes.myFullscreenMode != 1) {
    flags |= SDL_ANYFORMAT;
    Log() << "Using anyformat ( SDL_ANYFORMAT )\n";
  }
  if (!myFrame) {
    flags |= SDL_NOFRAME;
    Log() << "Using no window frames,\n  ( oh my god our window doesn't have frames!? ) ( "
             "SDL_NOFRAME )\n";
  }

  SDL_Rect** modes = SDL_ListModes(nullptr, flags);
  Log() << "Valid resolutions for current flags\n";
  // SDL answers with -1 when any size will do and null when none will; neither is a list, so both
  // are sorted out before the loop, which runs to the closing null entry. The list is only logged
  // and limits nothing.
  if (modes == reinterpret_cast<SDL_Rect**>(-1)) {
    Log() << "All resolutions available\n";
  } else if (modes == nullptr) {
    Log() << "No resolution is available for these flags\n";
  } else {
    for (int i = 0; modes[i] != nullptr; ++i)
      Log() << "Width: " << modes[i]->w << "\tHeight:" << modes[i]->h << std::endl;
  }

  myBaseFlags = flags | SDL_OPENGL;
  // Caption and icon are set ahead of the first video mode because SDL wants the icon before the
  // window exists.
  if (!myCaption.empty()) SetCaption(myCaption);
  if (!myIconFile.empty()) WindowSetIcon(myIconFile);
  Log().EndGroup();
  Log() << "New window created succesfully" << std::endl << std::endl;
}

void CTaskWindowOpenGL::RegisterCommands() {
  // Made once and kept over a stop and a new start, while the commands are registered at each
  // start.
  if (myConsole == nullptr) myConsole = CApplicationFactory::GetSingletonPtr()->CreateConsole();
  myCommandSetName.myTask = this;
  myCommandResize.myTask = this;
  myCommandSetIcon.myTask = this;
  myCommandToggleFullscreen.myTask = this;
  myCommandSetFullscreen.myTask = this;
  myCommandGetFullscreen.myTask = this;
  myConsole->AddCommand("SetName", &myCommandSetName);
  myConsole->AddCommand("Resize", &myCommandResize);
  myConsole->AddCommand("SetIcon", &myCommandSetIcon);
  myConsole->AddCommand("ToggleFullscreen", &myCommandToggleFullscreen);
  myConsole->AddCommand("SetFullscreen", &myCommandSetFullscreen);
  myConsole->AddCommand("GetFullscreen", &myCommandGetFullscreen);
  // Has no task pointer to set: it works on SDL's current window and the OpenGL driver alone.
  myConsole->AddCommand("TakeFocus", &myCommandTakeFocus);
}

// Checks the upper limit only; callers refuse sides below 1 themselves. On a 1920 x 1080 desktop
// 1920 x 1080 passes and 1921 x 600 is refused. While either desktop side is unknown, kMaxSide
// limits both. The refusal is logged here, so callers just return.
bool CTaskWindowOpenGL::IsSizeAllowed(int width, int height) const {
  const bool desktopKnown = myModes.myDesktopWidth > 0 && myModes.myDesktopHeight > 0;
  const int maxWidth = desktopKnown ? myModes.myDesktopWidth : kMaxSide;
  const int maxHeight = desktopKnown ? myModes.myDesktopHeight : kMaxSide;
  if (width <= maxWidth && height <= maxHeight) return true;
  Log().Warning() << "Window: size " << width << " x " << height << " refused; it is larger than "
                  << (desktopKnown ? "the desktop, " : "") << maxWidth << " x " << maxHeight
                  << std::endl;
  return false;
}

// True means that some mode is in place, not that the wanted one is: after going back to the old
// mode the result is true as well, and only myModeRestored tells the two apart. If 1600 x 1200
// fails after a good 1024 x 768, myModes holds 1024 x 768 again on return.
bool CTaskWindowOpenGL::SetVideoMode() {
  // Each SDL_SetVideoMode makes a new context; the textures of the old one
  // are gone and must be made again. There is none before the first mode.
  const bool hadMode = myHasMadeMode;
  myModeRestored = false;
  if (!MakeVideoMode()) {
    // At start-up there is no good mode to go back to; InitWithParameters then finds no screen and
    // ends the program.
    if (!hadMode) return false;
    Log().Warning() << "Window: the video mode " << myModes.myWidth << " x " << myModes.myHeight
                    << " (fullscreen mode " << myModes.myFullscreenMode
                    << ") could not be made; going back to " << myGoodModes.myWidth << " x "
                    << myGoodModes.myHeight << " (fullscreen mode "
                    << myGoodModes.myFullscreenMode << ")" << std::endl;
    myModes = myGoodModes;
    myModeRestored = true;
    // The failed change may have been one of fullscreen mode, so the shared state has to follow
    // myModes back.
    WriteDeviceState();
    if (!MakeVideoMode()) return false;
  }
  // Recorded only once a mode has been made, so myGoodModes never holds one that failed.
  myGoodModes = myModes;
  myHasMadeMode = true;
  // Needed after going back as well, since the old mode was made anew with a new context.
  if (hadMode) impl::CGlobalOpenGL::GetSingletonPtr()->ReleaseAndRecreateTextures();
  return true;
}

// Tries myModes once, without any way back. The shared viewport is written even when the mode
// fails; SetVideoMode's second try then overwrites it with the good mode's.
bool CTaskWindowOpenGL::MakeVideoMode() {
  const int width = myModes.myWidth;
  const int height = myModes.myHeight;
  const std::uint32_t flags = CWindowModes::VideoModeFlags(myBaseFlags, myModes.myFullscreenMode);
  // SDL reads these attributes when it makes the context, so they must come before
  // SDL_SetVideoMode.
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 5);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

  const int depth = myBitsPerPixel != 0 ? myBitsPerPixel : 32;
  // SDL answers with the nearest depth it can give, or 0 for none. The answer is what gets used:
  // asked for 32 and told 24, the window is made with 24. An answer of 0 is logged but does not
  // stop the try, as SDL_SetVideoMode takes a depth of 0 to mean the display's own.
  const int answer = SDL_VideoModeOK(width, height, depth, flags);
  if (answer == 0) {
    Log().Error() << "Error the screen mode is not available" << std::endl;
    Log().Error() << "Resolution: " << width << ", " << height << " @ " << depth << std::endl;
    Log().Error() << "Flags: " << flags << " (" << FlagsToString(flags) << ")" << std::endl;
    Log().Error() << "Details: " << PrintVideoModes(depth, flags) << std::endl;
  } else if (answer != depth) {
    Log().Error() << "Error the screen mode is not available with the bpp " << depth << std::endl;
    Log().Error() << "Using bpp " << answer << std::endl;
  }
  Log().Debug() << "Setting screen mode: " << width << ", " << height << " @ " << answer
                << std::endl;
  Log().Debug() << "Flags: " << flags << " (" << FlagsToString(flags) << ")" << std::endl;

  myScreen = SDL_SetVideoMode(width, height, answer, flags);
  Log() << "SDL_SetVideoMode called" << std::endl;
  if (myScreen == nullptr) {
    Log().Error() << "Error creating the new window" << std::endl;
    Log().Error() << "  " << SDL_GetError() << std::endl;
  }

  const CWindowModes::SViewport viewport = CWindowModes::ComputeViewport(width, height);
  // OpenGL calls need the context that came with the new mode; without a screen they are left out.
  if (myScreen != nullptr) {
    Log() << "CALLING REFRESHWINDOW()" << std::endl;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The window's pixels went with the old mode.
    GetOpenGLDriver()->RedrawNextFrame();
    // The flip is multiplied in first and so acts last on a point: y = 0 becomes -1 in gluOrtho2D
    // and then 1, the top edge, and y = 768 ends at -1, the bottom. The picture thus has its
    // origin at the upper left and stays 1024 x 768 whatever the window's size.
    glScalef(1.0f, -1.0f, 1.0f);
    gluOrtho2D(0, 1024, 0, 768);
  }

  impl::CGlobalOpenGL* shared = impl::CGlobalOpenGL::GetSingletonPtr();
  impl::CGlobalOpenGL::CScreenState& screen = shared->myScreenState;
  // The event pump maps the mouse through this state and the graphics task passes it to the
  // driver, so it must match the glViewport call above.
  screen.myViewportWidth = viewport.width;
  screen.myViewportHeight = viewport.height;
  int fittingWidth = 0;
  // The fitting width is only logged; the internal size stays as it is.
  if (CWindowModes::IsWeirdAspect(viewport, screen.myInternalWidth, screen.myInternalHeight,
                                  &fittingWidth)) {
    Log().Error() << "Weird aspect ration, the probably doesn't run properly" << std::endl;
    Log().Debug() << "SetExternalCoordinates() - new_internal_width: " << fittingWidth << std::endl;
  }
  screen.myViewportXOffset = viewport.x;
  screen.myViewportYOffset = viewport.y;
  return myScreen != nullptr;
}

// The bridge's resize ends here, whether it came from the user, a command or start-up.
void CTaskWindowOpenGL::Resize(int width, int height) {
  if (width < 1 || height < 1) {
    Log().Warning() << "Window: resize to " << width << " x " << height
                    << " ignored; width and height must be at least 1" << std::endl;
    return;
  }
  // The first mode is the start-up size; it either opens or ends the run.
  if (myHasMadeMode && !IsSizeAllowed(width, height)) return;
  // CWindowModes decides whether the size needs a new mode; if not, no context is made and the
  // textures stay.
  if (myModes.Resize(width, height)) SetVideoMode();
}

void CTaskWindowOpenGL::SetFullscreen(int mode) {
  if (mode < 0 || mode > 2) {
    Log().Warning() << "Window: fullscreen mode " << mode
                    << " ignored; the modes are 0 (window), 1 and 2" << std::endl;
    return;
  }
  myModes.SetFullscreen(mode);
  // Written before the mode is made; if the mode fails, SetVideoMode writes it again for the
  // restored one.
  WriteDeviceState();
  // A mode that cannot be made has brought the last good one back.
  SetVideoMode();
  // The graphics task answers this by marking everything in its screen layer for drawing.
  impl::CGlobalOpenGL::GetSingletonPtr()->InvalidateScreen();
}

void CTaskWindowOpenGL::ChangeFullscreenAndAnnounce(int mode) {
  SetFullscreen(mode);
  // Sends the size held after the change, which need not be the one before it, and after a failed
  // mode is the restored one.
  CEventBridge::GetSingletonPtr()->SendResize(myModes.myWidth, myModes.myHeight);
  impl::CGlobalOpenGL::GetSingletonPtr()->InvalidateScreen();
}

// Must follow each change of the fullscreen mode. Only mode 1 sets myResetOnFocus, which makes the
// graphics task re-create its device when the focus returns.
void CTaskWindowOpenGL::WriteDeviceState() {
  impl::CGlobalOpenGL::CDeviceState& device = impl::CGlobalOpenGL::GetSingletonPtr()->myDeviceState;
  device.myResetOnFocus = myModes.myFullscreenMode == 1;
  device.myFullscreenMode = myModes.myFullscreenMode;
}

void CTaskWindowOpenGL::SetCaption(const std::string& caption) {
  myCaption = caption;
  SDL_WM_SetCaption(myCaption.c_str(), myCaption.c_str());
}

void CTaskWindowOpenGL::WindowSetIcon(const std::string& file) {
  // The 1 has SDL close the file in every case. A file that cannot be opened and one that is no
  // bitmap both end at the null check below.
  SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
  if (icon == nullptr) {
    Log().Warning() << " CApplicationSDL::WindowSetIcon() Could not load file: "
                    << EscapeControlCharacters(file) << "\n";
    return;
  }
  // 32 x 32 is still accepted. The width is tested first, so a 48 x 48 image is reported as too
  // wide only. An image that is too large leaves the present icon in place.
  if (icon->w > 32) {
    Log().Warning() << " CApplicationSDL::WindowSetIcon() Image's ("
                    << EscapeControlCharacters(file) << ") width is larger than 32 pixels \n";
  } else if (icon->h > 32) {
    Log().Warning() << " CApplicationSDL::WindowSetIcon() Image's ("
                    << EscapeControlCharacters(file) << ") height is larger than 32 pixels \n";
  } else {
    SDL_WM_SetIcon(icon, nullptr);
  }
  // Reached by accepted and refused images alike; SDL does not need the surface once the icon is
  // set.
  SDL_FreeSurface(icon);
}

// Asks SDL about three common sizes for the error log and changes no mode. A size counts as OK
// only when SDL answers with exactly the depth asked for.
std::string CTaskWindowOpenGL::PrintVideoModes(int bitsPerPixel, std::uint32_t flags) {
  static const int kSizes[][2] = {{640, 480}, {800, 600}, {1024, 768}};
  std::ostringstream text;
  text << "Video mode support list:" << std::endl;
  for (const auto& size : kSizes) {
    text << "Resolution:" << size[0] << "x" << size[1] << " BPP:" << bitsPerPixel << "    ";
    const int answer = SDL_VideoModeOK(size[0], size[1], bitsPerPixel, flags);
    if (answer == 0) {
      text << "NOT SUPPORTED!";
    } else if (answer != bitsPerPixel) {
      text << "NOT SUPPORTED! (SDL recomends BPP:" << answer << ")";
    } else {
      text << "OK";
    }
    text << std::endl;
  }
  return text.str();
}

// The commands.

std::string CTaskWindowOpenGL::CCommandSetName::Execute() {
  // Without a parameter the caption is cleared.
  myTask->SetCaption(std::string());
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandSetName::ExecuteWithParameters(CParameterList* parameters) {
  if (parameters == nullptr || parameters->GetCount() < 1) return Execute();
  myTask->SetCaption(parameters->GetString(0));
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandResize::Execute() {
  return "[ERROR] You should give atleast two parameters";
}

std::string CTaskWindowOpenGL::CCommandResize::ExecuteWithParameters(CParameterList* parameters) {
  // A reference, not a copy: after SendResize it shows the size that was really set.
  const CWindowModes& modes = myTask->myModes;
  int width = modes.myWidth;
  int height = modes.myHeight;
  // A side that is not given keeps its value: with 800 x 600 in use, the single parameter 1024
  // asks for 1024 x 600.
  if (IsNumber(parameters, 0)) width = static_cast<int>(parameters->GetNumber(0));
  if (IsNumber(parameters, 1)) height = static_cast<int>(parameters->GetNumber(1));
  if (width < 1 || height < 1) {
    Log().Warning() << "Window::Resize(" << width << ", " << height
                    << ") ignored; width and height must be at least 1" << std::endl;
    return std::string();
  }
  // The size in use is not sent again, so no new context is made for it.
  if (width == modes.myWidth && height == modes.myHeight) return std::string();
  // Refused before any listener hears of it.
  if (myTask->myHasMadeMode && !myTask->IsSizeAllowed(width, height)) return std::string();
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  bridge->SendResize(width, height);
  // The listeners after the window heard the size it could not take.
  if (myTask->myModeRestored) bridge->SendResize(modes.myWidth, modes.myHeight);
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandSetIcon::Execute() {
  return "[ERROR] You have to give atleast one parameter";
}

std::string CTaskWindowOpenGL::CCommandSetIcon::ExecuteWithParameters(CParameterList* parameters) {
  if (parameters == nullptr || parameters->GetCount() < 1) return Execute();
  myTask->WindowSetIcon(parameters->GetString(0));
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandToggleFullscreen::Execute() {
  myTask->ChangeFullscreenAndAnnounce(myTask->myModes.ToggleTarget());
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandSetFullscreen::Execute() {
  CParameterList none;
  // The empty list leads to the default, mode 1.
  return ExecuteWithParameters(&none);
}

std::string CTaskWindowOpenGL::CCommandSetFullscreen::ExecuteWithParameters(
    CParameterList* parameters) {
  // Also used when the first parameter is not a number.
  int mode = 1;
  if (IsNumber(parameters, 0)) mode = static_cast<int>(parameters->GetNumber(0));
  if (mode < 0 || mode > 2) {
    Log().Warning() << "Window::SetFullscreen(" << mode
                    << ") ignored; the modes are 0 (window), 1 and 2" << std::endl;
    return std::string();
  }
  // Asking for the mode in use does nothing, which spares a new context and the re-making of the
  // textures.
  if (mode != myTask->myModes.myFullscreenMode) myTask->ChangeFullscreenAndAnnounce(mode);
  return std::string();
}

std::string CTaskWindowOpenGL::CCommandGetFullscreen::Execute() {
  return std::to_string(myTask->myModes.myFullscreenMode);
}

namespace {

// A refused request (the window is gone or not viewable the moment the
// server reads it) is no reason to end the program.
int IgnoreXError(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

std::string CTaskWindowOpenGL::CCommandTakeFocus::Execute() {
  SDL_SysWMinfo info;
  // SDL_GetWMInfo checks this version and fails when it is not filled in.
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return std::string();
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.wmwindow;
  if (display == nullptr || window == 0) return std::string();
  // In full screen SDL shows the picture in a window of its own over the
  // whole screen, which the window manager does not handle, and takes the
  // keyboard for its managed window below it: raising or activating that
  // one would lay it over the picture and leave the screen black.
  const SDL_Surface* screen = SDL_GetVideoSurface();
  const bool fullscreen = screen != nullptr && (screen->flags & SDL_FULLSCREEN) != 0;
  // The window to raise and the one to focus differ in full screen: the picture's window is
  // raised, while the keyboard below still goes to the managed one.
  const Window shown = fullscreen ? info.info.x11.fswindow : window;
  // SDL's own use of the X connection is held off until the unlock at the end, so no path in
  // between may return early.
  if (info.info.x11.lock_func != nullptr) info.info.x11.lock_func();
  XWindowAttributes attributes;
  // The X server refuses the focus for a window that is not viewable, so a hidden or iconified one
  // is left alone.
  if (shown != 0 && XGetWindowAttributes(display, shown, &attributes) != 0 &&
      attributes.map_state == IsViewable) {
    // Lets errors of earlier requests arrive while the old handler is still in place, so that only
    // those of the calls below are ignored.
    XSync(display, False);
    int (*previous)(Display*, XErrorEvent*) = XSetErrorHandler(&IgnoreXError);
    XRaiseWindow(display, shown);
    if (!fullscreen) {
      // The window manager's way (an application's request to activate
      // it), then the server's own for a desktop without one.
      XEvent event{};
      event.xclient.type = ClientMessage;
      event.xclient.window = window;
      event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
      event.xclient.format = 32;
      // Names a normal application as the source of the request.
      event.xclient.data.l[0] = 1;
      event.xclient.data.l[1] = CurrentTime;
      // Sent to the root window with these two masks, because that is where a window manager
      // listens for such requests.
      XSendEvent(display, DefaultRootWindow(display), False,
                 SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    // X errors come in late: without this wait, one caused by the requests above could reach the
    // restored handler, and Xlib's default handler ends the program.
    XSync(display, False);
    XSetErrorHandler(previous);
  }
  if (info.info.x11.unlock_func != nullptr) info.info.x11.unlock_func();
  // Whatever lay over the window (the dialog the focus comes back from)
  // took its pixels.
  GetOpenGLDriver()->RedrawNextFrame();
  return std::string();
}

}  // namespace vemo
