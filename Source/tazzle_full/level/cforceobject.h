// CForceObject: an arrow placed by the level designer, a start point and a
// direction in world metres whose length is its strength; a wall pin inside
// its area (one metre wide along the arrow) marks where a constant force of
// direction x 40 acts. Owned by the physics task's force-object list. The
// arrow sprite exists only in the level editor, chosen by the arrow's length.
//
// CPhysicsRelativeForce: the constant force made for such a pin (or by the
// console): pushes one body at a point of its frame in every update, unless the
// body already runs along the force faster than the force's length.
// Main thread only.
#pragma once

#include <string>

#include "Common/rbMath.h"
#include "tazzle_full/level/iphysicsconstantforce.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/math/vector2.h"
#include "vemo/utils/smartptr/smartptr.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

// The arrow picture for an arrow of `length` world units.
std::string GetForceArrowSpriteFile(float length);

class CForceObject {
 public:
  // In the editor the arrow shows "data/gfx/forcearrow.xml" until resized or
  // read.
  explicit CForceObject(bool editorMode = false);
  ~CForceObject();

  CForceObject(const CForceObject&) = delete;
  CForceObject& operator=(const CForceObject&) = delete;

  void UpdateSprite();
  // Inside the one-metre-wide band along the arrow, lower bounds included.
  bool IsInside(const rbVec2& point);
  rbVec2 GetForce() const { return rbVec2(direction.x * 40.0f, direction.y * 40.0f); }
  vemo::CVector2<float> GetScreenPosition() const;
  vemo::CVector2<float> GetArrowEndScreenPosition() const;
  void SetPosition(const rbVec2& point);
  void SetDirection(const rbVec2& vector);
  // Turns start and end about the world pivot.
  void RotateAround(float angle, const rbVec2& pivot);
  // Editor only: the arrow becomes pixels / 40 long.
  void SetScreenLength(float pixels);
  // The "ForceObject" element, both ways.
  void Serialize(vemo::CXmlSerializer* serializer);

  rbVec2 direction = rbVec2(0.0f, -5.0f);
  rbVec2 position = rbVec2(0.0f, 0.0f);
  vemo::CSmartPtr<vemo::CSprite> sprite;
  std::string spriteFile;
  bool editorMode = false;
};

class CWallPin;

class CPhysicsRelativeForce : public IPhysicsConstantForce {
 public:
  CPhysicsRelativeForce(rbBody* body, const rbVec2& linearForce, float angularForce,
                        const rbVec2& applyPos, bool isRelative);

  void Apply(float timeStep) override;
  bool IsAttachedTo(const rbBody* other) const override { return other == body; }

  rbBody* body;
  rbVec2 linear_force;
  float angular_force;
  rbVec2 apply_pos;
  bool is_relative;
  float maximumSpeed;
  // The arrow and the wall pin a force made by a rebuild of the pins was made
  // for (only compared, never followed): the next rebuild replaces such a
  // force, and erasing either takes it away. Null for every other force.
  const CForceObject* forceObject = nullptr;
  const CWallPin* wallPin = nullptr;
};

}  // namespace tazzle
