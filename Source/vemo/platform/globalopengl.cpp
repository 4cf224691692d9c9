/*
 * Carries out the work behind the shared OpenGL record: it scales mouse positions into the
 * internal picture, draws the queued outlines and passes context changes on to listeners. The
 * polygon queue keeps its contents after a draw and relies on its drawn flag to know when a new
 * set begins. All listener calls go through CallDeviceListeners, which allows the list to change
 * during the calls.
 */
#include "vemo/platform/globalopengl.h"

#include <algorithm>

#include "vemo/gfx/camera.h"
#include "vemo/gfx/opengl/opengldriver.h"

namespace vemo {
namespace impl {

// With a 2048 x 1536 viewport and a left bar of 256, the ratio is 0.5: x = 1280 gives 512, and x =
// 0 gives -128. The viewport sizes must not be 0, as both ratios divide by them.
CVector2<int> CGlobalOpenGL::CScreenState::WindowToInternal(int x, int y) const {
  if (myViewportWidth == myInternalWidth && myViewportHeight == myInternalHeight &&
      myViewportXOffset == 0 && myViewportYOffset == 0) {
    return {x, y};
  }
  const double xRatio = static_cast<double>(myInternalWidth) / myViewportWidth;
  const double yRatio = static_cast<double>(myInternalHeight) / myViewportHeight;
  return {static_cast<int>(xRatio * (x - myViewportXOffset)),
          static_cast<int>(yRatio * (y - myViewportYOffset))};
}

CVector2<int> CGlobalOpenGL::CScreenState::WindowToInternalMotion(int dx, int dy) const {
  const double xRatio = static_cast<double>(myInternalWidth) / myViewportWidth;
  const double yRatio = static_cast<double>(myInternalHeight) / myViewportHeight;
  return {static_cast<int>(xRatio * dx), static_cast<int>(yRatio * dy)};
}

void CGlobalOpenGL::CPolygonQueue::AddPolygon(const CPolygon& polygon) {
  // Emptying waits until the next addition because DrawAll must find the same outlines again in
  // every frame until then.
  if (myDrawn) {
    myPolygons.clear();
    myDrawn = false;
  }
  myPolygons.push_back(polygon);
}

void CGlobalOpenGL::CPolygonQueue::DrawAll() {
  if (myPolygons.empty()) return;
  IOpenGLDriver* driver = GetOpenGLDriver();
  const ICamera* camera = Gfx::GetCamera();
  std::vector<IOpenGLDriver::SVertex> points;
  for (const CPolygon& polygon : myPolygons) {
    const float colour[4] = {polygon.myRed / 255.0f, polygon.myGreen / 255.0f,
                             polygon.myBlue / 255.0f, polygon.myAlpha / 255.0f};
    // One vector serves all polygons, so the points of the previous one have to go first.
    points.clear();
    for (const CVector2<int>& point : polygon.myPoints) {
      // The camera transforms rectangles, so a point goes in as one of zero size and only the
      // resulting position is used.
      const CRect<float> corner(static_cast<float>(point.x), static_cast<float>(point.y), 0.0f,
                                0.0f);
      const ICamera::CTransformResult placed = camera->Transform(corner, 0.0f);
      IOpenGLDriver::SVertex vertex;
      vertex.x = placed.x;
      vertex.y = placed.y;
      points.push_back(vertex);
    }
    driver->DrawLineLoop(colour, points.data(), static_cast<int>(points.size()));
  }
  myDrawn = true;
}

CGlobalOpenGL::CGlobalOpenGL() = default;

CGlobalOpenGL::~CGlobalOpenGL() = default;

void CGlobalOpenGL::AddDeviceListener(IDeviceListener* listener) {
  if (listener == nullptr) return;
  if (std::find(myDeviceListeners.begin(), myDeviceListeners.end(), listener) !=
      myDeviceListeners.end())
    return;
  myDeviceListeners.push_back(listener);
}

void CGlobalOpenGL::RemoveDeviceListener(IDeviceListener* listener) {
  // A listener that is not registered leaves the list unchanged.
  myDeviceListeners.erase(std::remove(myDeviceListeners.begin(), myDeviceListeners.end(), listener),
                          myDeviceListeners.end());
}

template <class Call>
void CGlobalOpenGL::CallDeviceListeners(Call call) {
  // A listener may take itself (or another) out while it is called: walk a
  // copy and skip those that are no longer registered.
  const std::vector<IDeviceListener*> listeners = myDeviceListeners;
  // A listener added during the calls is not in the copy, and is first called in the next round.
  for (IDeviceListener* listener : listeners) {
    if (std::find(myDeviceListeners.begin(), myDeviceListeners.end(), listener) !=
        myDeviceListeners.end())
      call(listener);
  }
}

void CGlobalOpenGL::ReleaseAndRecreateTextures() {
  // Two full passes, so every old texture name is forgotten before the first new texture is made.
  // The second pass copies the list afresh, and so follows changes made in the first.
  CallDeviceListeners([](IDeviceListener* listener) { listener->OnReleaseTextures(); });
  CallDeviceListeners([](IDeviceListener* listener) { listener->OnRecreateTextures(); });
}

void CGlobalOpenGL::InvalidateScreen() {
  CallDeviceListeners([](IDeviceListener* listener) { listener->OnScreenInvalidated(); });
}

}  // namespace impl
}  // namespace vemo
