// CCamera: the game's one camera. It does two separate jobs:
// - it holds the fixed scale between the physics world (metres, y down) and
//   the scene (the 1024 x 768 playfield in pixels): pixel origin (512, 584)
//   and 32 pixels per metre, read directly by everything that converts;
// - it owns the view transform from scene to screen pixels (zoom, angle,
//   position), kept in its CCameraTransformer, which is the engine's current
//   camera (Gfx::GetCamera) from the camera's construction to its
//   destruction. Sprites are drawn through it and mouse points mapped back.
//
// At its defaults the view is the identity. The forward and inverse view
// transforms are exact inverses of each other for every zoom, angle and
// position. The singleton is made on first access and deleted at program
// exit; main thread only.
#pragma once

#include <memory>

#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/camera.h"
#include "vemo/utils/math/vector2.h"

namespace tazzle {

class CCamera : public vemo::CSingleton<CCamera> {
 public:
  // The view transform, installed as the engine's camera. Its centre is the
  // middle of the internal screen and never changes.
  class CCameraTransformer : public vemo::ICamera {
   public:
    CCameraTransformer();

    bool IsNull() const override { return false; }
    // Moves the rectangle's centre through the view and scales its size by
    // the zoom; the rectangle itself is not turned, its rotation gains the
    // view's angle.
    CTransformResult Transform(const vemo::CRect<float>& rect, float rotation) const override;
    // The scene point under a screen point, rounded to whole pixels (0.5
    // added, then truncated toward zero).
    vemo::CVector2<int> InverseTransform(const vemo::CVector2<int>& screenPoint) const override;

    // The scene point under a screen point, not rounded.
    vemo::CVector2<float> InverseTransformFloat(const vemo::CVector2<int>& screenPoint) const;
    vemo::CVector2<float> TransformNoRotation(const vemo::CVector2<float>& point) const;

    // Trigonometry runs only when the angle really changes (-0 equals 0).
    void SetAngle(float angle);
    float GetAngle() const { return m_angle; }
    void SetZoom(float zoom);
    float GetZoom() const { return m_zoomX; }
    void SetPosition(const vemo::CVector2<float>& position) { m_position = position; }
    vemo::CVector2<float> GetPosition() const { return m_position; }
    // How often the sine and cosine were taken; lets tests see the cache.
    unsigned GetTrigonometryCount() const { return m_trigonometryCount; }

   private:
    float m_angle = 0.0f;
    // Rotation matrix cached from the angle: m1 = cos, m2 = sin, m3 = -sin,
    // m4 = cos.
    float m_m1 = 1.0f;
    float m_m2 = 0.0f;
    float m_m3 = -0.0f;
    float m_m4 = 1.0f;
    float m_zoomX = 1.0f;
    float m_zoomY = 1.0f;
    vemo::CVector2<float> m_centre{512.0f, 384.0f};
    vemo::CVector2<float> m_position{512.0f, 384.0f};
    unsigned m_trigonometryCount = 0;
  };

  CCamera();
  ~CCamera();

  void SetAngle(float angle) { m_transformer->SetAngle(angle); }
  float GetAngle() const { return m_transformer->GetAngle(); }
  void SetZoom(float zoom) { m_transformer->SetZoom(zoom); }
  float GetZoom() const { return m_transformer->GetZoom(); }
  void SetPosition(const vemo::CVector2<float>& position) { m_transformer->SetPosition(position); }
  vemo::CVector2<float> GetPosition() const { return m_transformer->GetPosition(); }

  vemo::CVector2<float> InverseTransform(const vemo::CVector2<int>& screenPoint) const {
    return m_transformer->InverseTransformFloat(screenPoint);
  }
  vemo::CVector2<float> TransformNoRotation(const vemo::CVector2<float>& point) const {
    return m_transformer->TransformNoRotation(point);
  }
  CCameraTransformer* GetTransformer() const { return m_transformer.get(); }

  // Scene pixel to world metre, (p - origin) / pixels per metre per axis, with
  // no rounding.
  vemo::CVector2<float> ScreenToWorld(const vemo::CVector2<float>& p) const;
  // World metre to scene pixel, trunc(q * pixels per metre) + trunc(origin)
  // per axis, each term cut toward zero.
  vemo::CVector2<float> WorldToScreen(const vemo::CVector2<float>& q) const;

  vemo::CVector2<float> pixelOrigin{512.0f, 584.0f};
  vemo::CVector2<float> pixelsPerMetre{32.0f, 32.0f};

 private:
  std::unique_ptr<CCameraTransformer> m_transformer;
};

using CCameraTransformer = CCamera::CCameraTransformer;

}  // namespace tazzle
