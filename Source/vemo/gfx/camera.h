// The camera: the transform through which sprite quads and queued polygons are
// drawn onto the screen, and through which mouse positions are mapped back into
// the scene. The engine's only camera is CCameraNull, the identity; the game's
// camera implements ICamera and installs itself with Gfx::SetCamera (and takes
// itself out again with Gfx::SetCamera(nullptr) before it dies). Gfx::GetCamera
// hands out the identity camera while none is installed. Main thread only.
#pragma once

#include "vemo/utils/math/vector2.h"
#include "vemo/utils/rect/rect.h"

namespace vemo {

class ICamera {
 public:
  struct CTransformResult {
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    // Radians; a real camera adds its own angle.
    float rotation = 0.0f;
    // Every camera of the program sets it to 1.
    unsigned char flag = 0;
  };

  virtual ~ICamera() = default;

  virtual bool IsNull() const = 0;
  virtual CTransformResult Transform(const CRect<float>& rect, float rotation) const = 0;
  // Default: one pixel centred on the point, through Transform with rotation
  // 0, and the centre of the result truncated toward zero after adding 0.5.
  virtual CVector2<int> InverseTransform(const CVector2<int>& screenPoint) const;
};

// The identity camera: one instance, made on first use, alive to program exit.
class CCameraNull : public ICamera {
 public:
  static CCameraNull& GetInstance();

  bool IsNull() const override { return true; }
  CTransformResult Transform(const CRect<float>& rect, float rotation) const override;
};

}  // namespace vemo

namespace Gfx {

// The current camera: the one installed with SetCamera, or the identity.
vemo::ICamera* GetCamera();
// Installs the current camera; null puts the identity back. The caller keeps
// ownership and must take its camera out before deleting it.
void SetCamera(vemo::ICamera* camera);

}  // namespace Gfx
