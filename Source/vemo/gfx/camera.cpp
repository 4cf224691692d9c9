/*
 * Keeps one pointer to the installed camera and falls back to a shared identity camera, so
 * Gfx::GetCamera never returns null.
 */
#include "vemo/gfx/camera.h"

namespace vemo {

CVector2<int> ICamera::InverseTransform(const CVector2<int>& screenPoint) const {
  const CRect<float> pixel(static_cast<float>(screenPoint.x) - 0.5f,
                           static_cast<float>(screenPoint.y) - 0.5f, 1.0f, 1.0f);
  const CTransformResult r = Transform(pixel, 0.0f);
  // With the identity camera a point at x = 5 gives a pixel from 4.5 with width 1, and 4.5 + 0.5 +
  // 0.5 = 5.5 truncates back to 5.
  return CVector2<int>(static_cast<int>(r.x + r.w * 0.5f + 0.5f),
                       static_cast<int>(r.y + r.h * 0.5f + 0.5f));
}

CCameraNull& CCameraNull::GetInstance() {
  static CCameraNull instance;
  return instance;
}

ICamera::CTransformResult CCameraNull::Transform(const CRect<float>& rect, float rotation) const {
  CTransformResult r;
  r.x = rect.x;
  r.y = rect.y;
  r.w = rect.w;
  r.h = rect.h;
  r.rotation = rotation;
  r.flag = 1;
  return r;
}

}  // namespace vemo

namespace {
// Not owned: nothing here deletes it.
vemo::ICamera* g_installedCamera = nullptr;
}

namespace Gfx {

vemo::ICamera* GetCamera() {
  if (g_installedCamera != nullptr) return g_installedCamera;
  return &vemo::CCameraNull::GetInstance();
}

void SetCamera(vemo::ICamera* camera) { g_installedCamera = camera; }

}  // namespace Gfx
