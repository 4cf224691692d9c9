/*
 * Maps scene pixels to screen pixels through a view of zoom, position offset and turn, and back
 * again for mouse points. SetAngle and SetZoom store the state that the transforms read, and the
 * sine and cosine are cached, so drawing a sprite costs no trigonometry. CCamera registers its
 * transformer with Gfx as a raw pointer and withdraws it on destruction. The conversion between
 * metres and scene pixels is separate and ignores the view.
 */
#include "tazzle_full/utils/ccamera.h"

#include <cmath>
#include <cstdint>

#include "tazzle_full/utils/truncation.h"

namespace tazzle {

CCamera::CCameraTransformer::CCameraTransformer() = default;

// With zoom 2 and the other defaults, a 20 x 20 rectangle at (600, 374) has its centre at (610,
// 384): u = 98 * 2 = 196, so the centre lands at (708, 384) and the 40 x 40 result starts at (688,
// 364).
vemo::ICamera::CTransformResult CCamera::CCameraTransformer::Transform(
    const vemo::CRect<float>& rect, float rotation) const {
  const float mx = rect.x + rect.w / 2.0f;
  const float my = rect.y + rect.h / 2.0f;
  const float u = (mx - m_centre.x) * m_zoomX + (m_position.x - m_centre.x);
  const float v = (my - m_centre.y) * m_zoomY + (m_position.y - m_centre.y);
  const float screenX = m_centre.x + m_m1 * u + m_m3 * v;
  const float screenY = m_centre.y + m_m2 * u + m_m4 * v;

  CTransformResult r;
  r.w = rect.w * m_zoomX;
  r.h = rect.h * m_zoomY;
  r.x = screenX - r.w / 2.0f;
  r.y = screenY - r.h / 2.0f;
  r.rotation = rotation + m_angle;
  r.flag = 1;
  return r;
}

vemo::CVector2<float> CCamera::CCameraTransformer::InverseTransformFloat(
    const vemo::CVector2<int>& screenPoint) const {
  // The forward transform turns about the centre C after scaling and adding
  // the offset P - C, so the inverse undoes the turn about C first:
  // ((R^-1 (S - C) - (P - C)) / z) + C.
  const float dx = static_cast<float>(screenPoint.x) - m_centre.x;
  const float dy = static_cast<float>(screenPoint.y) - m_centre.y;
  // For a rotation matrix this is cos² + sin², which is 1 up to rounding. The zoom must not be 0,
  // since the last step divides by it.
  const float det = m_m1 * m_m4 - m_m3 * m_m2;
  const float qx = (m_m4 * dx - m_m3 * dy) / det - (m_position.x - m_centre.x);
  const float qy = (-m_m2 * dx + m_m1 * dy) / det - (m_position.y - m_centre.y);
  return vemo::CVector2<float>(qx / m_zoomX + m_centre.x, qy / m_zoomY + m_centre.y);
}

vemo::CVector2<int> CCamera::CCameraTransformer::InverseTransform(
    const vemo::CVector2<int>& screenPoint) const {
  const vemo::CVector2<float> p = InverseTransformFloat(screenPoint);
  return vemo::CVector2<int>(TruncToInt(p.x + 0.5f), TruncToInt(p.y + 0.5f));
}

vemo::CVector2<float> CCamera::CCameraTransformer::TransformNoRotation(
    const vemo::CVector2<float>& p) const {
  return vemo::CVector2<float>((p.x - m_position.x) * m_zoomX + m_centre.x,
                               (p.y - m_position.y) * m_zoomY + m_centre.y);
}

void CCamera::CCameraTransformer::SetAngle(float angle) {
  // The initial angle 0 matches the initial identity matrix, so skipping the update there is
  // correct.
  if (angle == m_angle) return;
  m_angle = angle;
  const float s = std::sin(angle);
  const float k = std::cos(angle);
  ++m_trigonometryCount;
  m_m1 = k;
  m_m2 = s;
  m_m3 = -s;
  m_m4 = k;
}

void CCamera::CCameraTransformer::SetZoom(float zoom) {
  m_zoomX = zoom;
  m_zoomY = zoom;
}

CCamera::CCamera() : m_transformer(std::make_unique<CCameraTransformer>()) {
  Gfx::SetCamera(m_transformer.get());
}

CCamera::~CCamera() {
  // Another camera may have been installed since, and it must stay. This runs before m_transformer
  // is freed, so Gfx keeps no dangling pointer to it.
  if (Gfx::GetCamera() == m_transformer.get()) Gfx::SetCamera(nullptr);
}

vemo::CVector2<float> CCamera::ScreenToWorld(const vemo::CVector2<float>& p) const {
  return vemo::CVector2<float>((p.x - pixelOrigin.x) / pixelsPerMetre.x,
                               (p.y - pixelOrigin.y) / pixelsPerMetre.y);
}

// The cut makes the round trip lossy: pixel x 544.5 is 1.015625 m, which scales to 32.5, is cut to
// 32 and comes back as 544.
vemo::CVector2<float> CCamera::WorldToScreen(const vemo::CVector2<float>& q) const {
  // Summed in 64 bits: a point far outside the world (a damaged path file)
  // truncates to the int range's end, and the origin must not overflow it.
  const auto axis = [](float scaled, float origin) {
    return static_cast<float>(static_cast<int64_t>(TruncToInt(scaled)) + TruncToInt(origin));
  };
  return vemo::CVector2<float>(axis(q.x * pixelsPerMetre.x, pixelOrigin.x),
                               axis(q.y * pixelsPerMetre.y, pixelOrigin.y));
}

}  // namespace tazzle
