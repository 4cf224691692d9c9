// CGlobalOpenGL: the one process-wide record through which the OpenGL side of
// the platform layer shares its state. Whoever needs it first makes it (the
// window, event and graphics tasks, the OpenGL surfaces, the game) with the
// get-or-create access of CStaticSingleton; nothing deletes it during a run.
//
// It holds:
//  - the device state: the window's fullscreen mode, written by the window
//    task, read by the graphics task and by the game's options;
//  - the screen state: the fixed internal 1024 x 768 picture and the window
//    area (the viewport) that shows it, written by the window task after every
//    video-mode change and read by the event task to map mouse positions;
//  - the polygon queue: coloured outlines drawn over the finished frame just
//    before the buffers are swapped (the screen surface's Flip calls DrawAll);
//  - the device listeners: the hook through which the texture manager and the
//    screen layer hear that the OpenGL context was re-created (see
//    IDeviceListener below).
// The records are plain members with public fields: read and write them
// directly. Main thread only; no locks.
#pragma once

#include <string>
#include <vector>

#include "vemo/designpatterns/singleton/staticsingleton.h"
#include "vemo/utils/math/vector2.h"

namespace vemo {
namespace impl {

class CGlobalOpenGL : public CStaticSingleton<CGlobalOpenGL> {
 public:
  class CDeviceState {
   public:
    // True exactly when the fullscreen mode is 1: the graphics task then
    // re-creates its device when the window regains the focus.
    bool myResetOnFocus = false;
    // 0 window, 1 fullscreen at the window size, 2 fullscreen at the desktop
    // size.
    int myFullscreenMode = 0;
  };

  class CScreenState {
   public:
    // Maps a window position (SDL's pixels from the top-left corner) into the
    // internal picture: the ratio first, in double precision, then the
    // product, truncated toward zero. No clamping: a position over a bar gives
    // a coordinate outside 0..1023 or 0..767.
    CVector2<int> WindowToInternal(int x, int y) const;
    // The same scaling for a relative motion (no offsets).
    CVector2<int> WindowToInternalMotion(int dx, int dy) const;

    int myInternalWidth = 1024;
    int myInternalHeight = 768;
    int myViewportWidth = 640;
    int myViewportHeight = 480;
    // Width of the left bar.
    int myViewportXOffset = 0;
    // Height of the top (and bottom) bar: the OpenGL viewport's y as well.
    int myViewportYOffset = 0;
  };

  // One outline drawn as a closed line loop, in the coordinates that the
  // current camera (Gfx::GetCamera) maps onto the internal picture.
  class CPolygon {
   public:
    std::vector<CVector2<int>> myPoints;
    // Red, green, blue, alpha; 0 to 255 each.
    unsigned char myRed = 255;
    unsigned char myGreen = 255;
    unsigned char myBlue = 255;
    unsigned char myAlpha = 255;
  };

  class CPolygonQueue {
   public:
    // Appends a copy. The first addition after a draw empties the queue
    // first, so the queue holds exactly what was added since the last draw,
    // and a set that is not replaced keeps being drawn every frame.
    void AddPolygon(const CPolygon& polygon);
    bool IsEmpty() const { return myPolygons.empty(); }
    // Draws the queued outlines into the current OpenGL frame (blended line
    // loops through the installed OpenGL driver, each point through the
    // current camera) and sets the drawn flag; an empty queue draws nothing
    // and keeps the flag.
    void DrawAll();

    const std::vector<CPolygon>& GetPolygons() const { return myPolygons; }
    bool IsDrawn() const { return myDrawn; }

   private:
    std::vector<CPolygon> myPolygons;
    bool myDrawn = false;
  };

  // Hears of the OpenGL context being re-created with a new video mode. The
  // window task calls, after every video-mode change but the first (each
  // SDL_SetVideoMode in SDL 1.2 makes a new context, and every texture of the
  // old one is gone):
  //   1. OnReleaseTextures() on every listener: forget the old texture names
  //      (make no glDeleteTextures on them: they died with the context);
  //   2. OnRecreateTextures() on every listener: make them again in the new
  //      context (file images reloaded, blank ones re-created).
  // The first video mode (the window's opening) calls neither. After every
  // fullscreen change the window task also calls OnScreenInvalidated() (the
  // screen layer draws every sprite again). Listeners are not owned; a
  // listener takes itself out (RemoveDeviceListener) before it dies. Calls go
  // in the order of registration; adding a listener twice registers it once.
  class IDeviceListener {
   public:
    virtual ~IDeviceListener() = default;
    virtual void OnReleaseTextures() {}
    virtual void OnRecreateTextures() {}
    virtual void OnScreenInvalidated() {}
  };

  CGlobalOpenGL();
  ~CGlobalOpenGL() override;

  void AddDeviceListener(IDeviceListener* listener);
  void RemoveDeviceListener(IDeviceListener* listener);
  // Step 1 then step 2 above, each over every listener.
  void ReleaseAndRecreateTextures();
  void InvalidateScreen();

  CDeviceState myDeviceState;
  CScreenState myScreenState;
  CPolygonQueue myPolygonQueue;

 private:
  template <class Call>
  void CallDeviceListeners(Call call);

  std::vector<IDeviceListener*> myDeviceListeners;
};

}  // namespace impl
}  // namespace vemo
