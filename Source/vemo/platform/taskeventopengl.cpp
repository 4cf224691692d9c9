#include "vemo/platform/taskeventopengl.h"

#include <SDL/SDL.h>
#include <SDL/SDL_syswm.h>
#include <poll.h>

#include <ostream>

#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/platform/cursorpictures.h"
#include "vemo/platform/globalopengl.h"
#include "vemo/platform/taskgfxopengl.h"
#include "vemo/platform/xdnddroptarget.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/utils/log/log.h"

namespace vemo {

// The main loop's wait between passes: until the X connection has input for
// SDL, or the time is up. Whatever the last pass drew is sent to the server
// first, so that waiting never holds a frame back.
class CTaskEventOpenGL::CInputWait : public CKernel::IIdleWait {
 public:
  void Wait(unsigned int milliseconds) override {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GetWMInfo(&info) <= 0 ||
        info.subsystem != SDL_SYSWM_X11 || info.info.x11.display == nullptr) {
      CKernel::Sleep(milliseconds);
      return;
    }
    Display* display = info.info.x11.display;
    XFlush(display);
    // Events SDL or Xlib have read already would never wake the poll.
    SDL_Event queued;
    if (SDL_PeepEvents(&queued, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return;
    if (XEventsQueued(display, QueuedAlready) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, static_cast<int>(milliseconds));
  }
};

CTaskEventOpenGL::CTaskEventOpenGL() : myEventBridge(CEventBridge::GetSingletonPtr()) {
  myEventBridge->SendFocus(false);
  myEventBridge->SendFocus(true);
}

CTaskEventOpenGL::~CTaskEventOpenGL() {
  ReleaseCursor();
  StopInputWait();
}

void CTaskEventOpenGL::StopInputWait() {
  if (myInputWait == nullptr) return;
  if (CKernel::HasInstance() && CKernel::GetSingletonPtr()->GetIdleWait() == myInputWait)
    CKernel::GetSingletonPtr()->SetIdleWait(nullptr);
  delete myInputWait;
  myInputWait = nullptr;
}

unsigned int CTaskEventOpenGL::MillisecondsUntilWork() const {
  return myHandledEvents ? 0 : kNoDeadline;
}

void CTaskEventOpenGL::ReleaseCursor() {
  // SDL's video frees the cursor in use when it stops: only a cursor of the
  // running video is still this task's to free.
  if (myCursor != nullptr && SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_FreeCursor(myCursor);
  myCursor = nullptr;
}

bool CTaskEventOpenGL::Init() {
  myEventBridge->SetMouseHardware(this);
  mySawVideo = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  SDL_EnableUNICODE(1);
  SetupDragAndDrop();
  // A program that did not take the two signals before SDL started has
  // SDL's handlers now; the process-wide flag replaces them.
  InstallTerminateHandlers();
  if (myInputWait == nullptr) myInputWait = new CInputWait;
  CKernel::GetSingletonPtr()->SetIdleWait(myInputWait);
  *CLog::GetSingletonPtr() << "Event pump started" << std::endl;
  return true;
}

void CTaskEventOpenGL::Exit() {
  myEventBridge->ClearMouseHardware();
  ReleaseCursor();
  // No drop reaches a pump that has stopped; the next one attaches again.
  CXdndDropTarget::Detach();
  StopInputWait();
}

void CTaskEventOpenGL::Update() {
  myHandledEvents = false;
  // The window task stopped (from the console): nothing can be shown or
  // heard any more, so the program ends as when the window is closed.
  const bool videoRunning = SDL_WasInit(SDL_INIT_VIDEO) != 0;
  if (videoRunning) {
    mySawVideo = true;
  } else if (mySawVideo) {
    mySawVideo = false;
    myCursor = nullptr;  // freed with the video
    *CLog::GetSingletonPtr() << "The window is gone: quitting" << std::endl;
    CKernel::GetSingletonPtr()->Quit();
    return;
  }
  if (!myHasFocus && (SDL_GetAppState() & SDL_APPINPUTFOCUS) != 0) {
    myHasFocus = true;
    myEventBridge->SendFocus(true);
    GetOpenGLDriver()->RedrawNextFrame();
  }
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) {
    myHandledEvents = true;
    HandleEvent(event);
  }
}

void CTaskEventOpenGL::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      CTaskGfxOpenGL::NoteInput();
      break;
    default:
      break;
  }
  switch (event.type) {
    case SDL_ACTIVEEVENT:
      if ((event.active.state & SDL_APPINPUTFOCUS) != 0) {
        myHasFocus = event.active.gain != 0;
        myEventBridge->SendFocus(myHasFocus);
      }
      // Back from an icon or from behind another window: its pixels may be
      // gone, with or without an expose event to say so.
      if (event.active.gain != 0 && (event.active.state & (SDL_APPACTIVE | SDL_APPINPUTFOCUS)) != 0)
        GetOpenGLDriver()->RedrawNextFrame();
      break;
    case SDL_KEYDOWN:
      myEventBridge->SendKeyDown(event.key.keysym.sym, CharacterOf(event.key.keysym.unicode));
      break;
    case SDL_KEYUP:
      myEventBridge->SendKeyUp(event.key.keysym.sym, CharacterOf(event.key.keysym.unicode));
      break;
    case SDL_MOUSEMOTION: {
      const impl::CGlobalOpenGL::CScreenState& screen =
          impl::CGlobalOpenGL::GetSingletonPtr()->myScreenState;
      const CVector2<int> position = screen.WindowToInternal(event.motion.x, event.motion.y);
      const CVector2<int> motion =
          screen.WindowToInternalMotion(event.motion.xrel, event.motion.yrel);
      myEventBridge->SendMouseMove(position.x, position.y, motion.x, motion.y);
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
      myEventBridge->SendMouseButtonDown(ButtonMask(event.button.button));
      break;
    case SDL_MOUSEBUTTONUP:
      myEventBridge->SendMouseButtonUp(ButtonMask(event.button.button));
      break;
    case SDL_QUIT:
      CKernel::GetSingletonPtr()->Quit();
      break;
    case SDL_SYSWMEVENT:
      SetupDragAndDrop();
      if (event.syswm.msg != nullptr && event.syswm.msg->subsystem == SDL_SYSWM_X11)
        CXdndDropTarget::HandleEvent(event.syswm.msg->event.xevent);
      break;
    case SDL_VIDEORESIZE:
      myEventBridge->SendResize(event.resize.w, event.resize.h);
      break;
    case SDL_VIDEOEXPOSE:
      GetOpenGLDriver()->RedrawNextFrame();
      break;
    default:
      break;
  }
}

void CTaskEventOpenGL::ShowCursor() {
  SDL_ShowCursor(SDL_ENABLE);
}

void CTaskEventOpenGL::HideCursor() {
  SDL_ShowCursor(SDL_DISABLE);
}

void CTaskEventOpenGL::GrabInput(bool on) {
  SDL_WM_GrabInput(on ? SDL_GRAB_ON : SDL_GRAB_OFF);
}

void CTaskEventOpenGL::SetCursor(int cursorType) {
  if (cursorType < 0 || cursorType > 9) {
    CLog::GetSingletonPtr()->Warning()
        << "SetCursor(" << cursorType << ") ignored; the cursor types are 0 to 9" << std::endl;
    return;
  }
  if (cursorType == myCursorType) return;
  myCursorType = cursorType;
  CCursorPictures::SBitmaps bitmaps;
  if (!CCursorPictures::Build(CCursorPictures::GetPicture(cursorType), &bitmaps)) return;
  SDL_Cursor* cursor = SDL_CreateCursor(bitmaps.data, bitmaps.mask, CCursorPictures::kSize,
                                        CCursorPictures::kSize, bitmaps.hotX, bitmaps.hotY);
  if (cursor == nullptr) return;
  ++myCursorsBuilt;
  SDL_SetCursor(cursor);
  if (myCursor != nullptr) SDL_FreeCursor(myCursor);
  myCursor = cursor;
}

void CTaskEventOpenGL::SetupDragAndDrop() {
  if (myDragAndDropTried) return;
  myDragAndDropTried = true;
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) {
    CLog::GetSingletonPtr()->Error()
        << "SDL_GetWMInfo call failed. Unable to setup drag and drop support." << std::endl;
    return;
  }
  CXdndDropTarget::Attach(info.info.x11.display, info.info.x11.wmwindow);
}

std::string CTaskEventOpenGL::ReadDroppedFile(void* display, unsigned long window,
                                              unsigned long property) {
  return CXdndDropTarget::ReadDroppedFile(static_cast<Display*>(display), window, property);
}

}  // namespace vemo
