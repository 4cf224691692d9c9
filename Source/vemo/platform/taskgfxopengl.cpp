#include "vemo/platform/taskgfxopengl.h"

#include <time.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "vemo/gfx/gfx.h"
#include "vemo/gfx/opengl/gfxfactoryopengl.h"
#include "vemo/gfx/opengl/opengldriver.h"
#include "vemo/gfx/opengl/opengltexture.h"
#include "vemo/gfx/opengl/pixelscreenopengl.h"
#include "vemo/gfx/opengl/texturemanageropengl.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/screenlayerimmediatemode.h"
#include "vemo/gfx/sprite.h"
#include "vemo/tasks/eventbridge.h"
#include "vemo/utils/log/log.h"

namespace vemo {

// The screen rectangle follows the window's size; its x and y stay.
template <>
class CEventBridge::CEventResize<CRect<int>> : public CEventBridge::CEventResizeBase {
 public:
  explicit CEventResize(CRect<int>* target) : m_target(target) {}
  void OnResize(int width, int height) override {
    m_target->w = width;
    m_target->h = height;
  }

 private:
  CRect<int>* m_target;
};

namespace {

CLog& Log() {
  return *CLog::GetSingletonPtr();
}

// CPU time of the whole process (every thread, Mesa's included), in ms.
double ProcessCpuMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

double WallMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000.0 + now.tv_nsec / 1.0e6;
}

bool g_inputSinceFrame = false;

}  // namespace

void CTaskGfxOpenGL::NoteInput() {
  g_inputSinceFrame = true;
}

// What the frames of the last period cost, for the frame benchmark; off
// unless TAZZLE_FRAME_STATISTICS gives the frames of a period. Two CPU times:
// the whole process's between reports (the main loop's passes between frames
// included), and the part spent from the start of each frame to its swap;
// and the wall time a frame.
class CTaskGfxOpenGL::CFrameReport {
 public:
  CFrameReport() {
    if (const char* frames = std::getenv("TAZZLE_FRAME_STATISTICS"))
      myPeriod = std::strtol(frames, nullptr, 10);
    if (myPeriod < 0) myPeriod = 0;
  }

  bool IsOn() const { return myPeriod > 0; }

  // `cpu`: the process CPU time the frame took from its start to its swap.
  void AfterFrame(double cpu) {
    if (myPeriod == 0) return;
    if (g_inputSinceFrame) {
      g_inputSinceFrame = false;
      Log() << "Frame after input swapped at " << std::to_string(WallMilliseconds()) << " ms"
            << std::endl;
    }
    myDrawing += cpu;
    const SOpenGLFrameStatistics& now = GetOpenGLFrameStatistics();
    if (!myStarted) {
      Restart(now);
      return;
    }
    const unsigned long frames = now.frames - myStart.frames;
    if (frames < static_cast<unsigned long>(myPeriod)) return;
    const double total = ProcessCpuMilliseconds() - myStartCpu;
    const double wall = WallMilliseconds() - myStartWall;
    Log() << "Frame statistics: " << frames << " frames, "
          << (now.blendedPixels - myStart.blendedPixels) / frames << " blended pixels, "
          << static_cast<double>(now.quads - myStart.quads) / frames << " quads, "
          << static_cast<double>(now.blendedQuads - myStart.blendedQuads) / frames
          << " blended quads, " << total / frames << " ms CPU a frame, " << myDrawing / frames
          << " ms CPU drawing a frame, " << wall / frames << " ms a frame" << std::endl;
    Restart(now);
  }

 private:
  void Restart(const SOpenGLFrameStatistics& now) {
    myStarted = true;
    myDrawing = 0.0;
    myStart = now;
    myStartCpu = ProcessCpuMilliseconds();
    myStartWall = WallMilliseconds();
  }

  long myPeriod = 0;
  bool myStarted = false;
  SOpenGLFrameStatistics myStart;
  double myStartCpu = 0.0;
  double myStartWall = 0.0;
  double myDrawing = 0.0;
};

CTaskGfxOpenGL::CTaskGfxOpenGL() : myFrameReport(new CFrameReport) {
  CEventBridge::GetSingletonPtr()->AddResizeTarget(&Gfx::ScreenRect);
}

CTaskGfxOpenGL::~CTaskGfxOpenGL() {
  CEventBridge::GetSingletonPtr()->RemoveWindowListener(this);
  if (myListening) impl::CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(this);
  delete myFrameReport;
}

bool CTaskGfxOpenGL::Init() {
  CSprite::useBackgroundBuffers = false;
  myFactory = new CGfxFactoryOpenGL;
  Gfx::SetFactory(myFactory);
  myScreen = new CPixelScreenOpenGL;
  Gfx::ScreenSurface = myScreen;
  CEventBridge::GetSingletonPtr()->AddWindowListener(this);
  impl::CGlobalOpenGL::GetSingletonPtr()->AddDeviceListener(this);
  myListening = true;
  OnResize(Gfx::ScreenRect.x, Gfx::ScreenRect.y);
  IScreenLayer* strategy = new CScreenLayerImmediateMode;
  CScreenLayer::GetSingletonPtr()->SetImpl(&strategy);
  return CTaskGfx::Init();
}

unsigned int CTaskGfxOpenGL::MillisecondsUntilWork() const {
  if (!GetOpenGLDriver()->IsContextAlive()) return kNoDeadline;
  const unsigned int sinceFrame = myFrameClock->GetMilliseconds() - myLastFrameTime;
  // A wait may end a little late, more so on a busy machine: the last
  // millisecond before a frame is spent in passes, so that the frame comes
  // when it is due and the frames keep their 16 ms.
  if (sinceFrame >= myFrameInterval) return 0;
  const unsigned int untilFrame = myFrameInterval - sinceFrame;
  return untilFrame <= 1 ? 0 : untilFrame - 1;
}

void CTaskGfxOpenGL::Update() {
  // No window (it could not be made, or its task was stopped): nothing can
  // be drawn or presented, and SDL would swap the buffers of no screen.
  if (!GetOpenGLDriver()->IsContextAlive()) return;
  const unsigned int now = myFrameClock->GetMilliseconds();
  if (now - myLastFrameTime < myFrameInterval) return;
  myLastFrameTime = myFrameClock->GetMilliseconds();
  // What drawing costs is measured around the frame itself (Mesa's threads
  // finish it by the swap).
  const double frameStart = myFrameReport->IsOn() ? ProcessCpuMilliseconds() : 0.0;
  ++myFrameCounter;
  ++myFramesDrawn;
  if (FullUploadFlag()) {
    FullUploadFlag() = false;
    OpenGL_UpdateDirtyTextures();
    myFrameCounter = 0;
  }
  CTaskGfx::Update();
  if (Gfx::ScreenSurface != nullptr) Gfx::ScreenSurface->Flip();
  if (myFrameCounter > 0) {
    FullUploadFlag() = false;
    OpenGL_UpdateDirtyTextures();
    myFrameCounter = 0;
  }
  if (myFrameReport->IsOn()) myFrameReport->AfterFrame(ProcessCpuMilliseconds() - frameStart);
}

void CTaskGfxOpenGL::Exit() {
  CTaskGfx::Exit();
  CEventBridge* bridge = CEventBridge::GetSingletonPtr();
  bridge->RemoveWindowListener(this);
  bridge->RemoveResizeTarget(&Gfx::ScreenRect);
  if (myListening) {
    impl::CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(this);
    myListening = false;
  }
  Gfx::SetFactory(nullptr);
  delete myFactory;
  myFactory = nullptr;
  Gfx::ScreenSurface = nullptr;
  delete myScreen;
  myScreen = nullptr;
  CTextureManagerOpenGL::DestroyInstance();
  OpenGL_ReleaseAllTextures();
  Log() << "GfxShutDown complete" << std::endl;
  Gfx::ReleaseFactory();
}

void CTaskGfxOpenGL::OnResize(int, int) {
  if (myDeviceCreated)
    RecreateDevice();
  else
    CreateDevice();
}

void CTaskGfxOpenGL::OnFocus(bool hasFocus) {
  if (impl::CGlobalOpenGL::GetSingletonPtr()->myDeviceState.myResetOnFocus && hasFocus &&
      myDeviceCreated)
    RecreateDevice();
}

void CTaskGfxOpenGL::OnScreenInvalidated() {
  if (CScreenLayer::HasInstance()) CScreenLayer::GetSingletonPtr()->InvalidateAll();
}

bool CTaskGfxOpenGL::CreateDevice() {
  Log() << "Creating OpenGL device" << std::endl;
  myDeviceCreated = true;
  const impl::CGlobalOpenGL::CScreenState& screen =
      impl::CGlobalOpenGL::GetSingletonPtr()->myScreenState;
  IOpenGLDriver* driver = GetOpenGLDriver();
  if (driver->IsContextAlive())
    driver->SetupDevice(screen.myViewportXOffset, screen.myViewportYOffset, screen.myViewportWidth,
                        screen.myViewportHeight, screen.myInternalWidth, screen.myInternalHeight);
  Log() << "Creating OpenGL device [OK]" << std::endl;
  return true;
}

bool CTaskGfxOpenGL::RecreateDevice() {
  Log() << "Recreating OpenGL device" << std::endl;
  Log() << "OpenGL device reset [OK]" << std::endl;
  return true;
}

}  // namespace vemo
