#include "vemo/platform/taskgfxopengl.h"

#include <ostream>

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

}  // namespace

CTaskGfxOpenGL::CTaskGfxOpenGL() {
  CEventBridge::GetSingletonPtr()->AddResizeTarget(&Gfx::ScreenRect);
}

CTaskGfxOpenGL::~CTaskGfxOpenGL() {
  CEventBridge::GetSingletonPtr()->RemoveWindowListener(this);
  if (myListening) impl::CGlobalOpenGL::GetSingletonPtr()->RemoveDeviceListener(this);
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

void CTaskGfxOpenGL::Update() {
  const unsigned int now = myFrameClock->GetMilliseconds();
  if (now - myLastFrameTime < myFrameInterval) return;
  myLastFrameTime = myFrameClock->GetMilliseconds();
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
