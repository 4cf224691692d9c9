// CUserPin: a pin that holds one body at a point, with joints to the world's
// ground body or to further bodies, and the collision blocks between the
// bodies it holds. CUserPinList: the physics task's user pins in placing order
// and the world that new pins make their joints in; a new list comes with
// every new world.
//
// Ownership: the list owns its pins; a pin owns its no-collision records and
// the joints it made (the world frees them with itself, the pin destroys the
// ones still listed when it goes). World units are metres, y down. Main
// thread only.
#pragma once

#include <vector>

#include "Common/rbMath.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/smartptr/smartptr.h"

class rbBody;
class rbJoint;
class rbWorld;

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CNoCollisionPair;
class CTazzleGraphicsBridge;

class CUserPin {
 public:
  // Radius from the gameplay option "userPinInGameRadius".
  CUserPin();
  // Destroys the joints still listed in the pin's world, releases and deletes
  // the no-collision records and releases the sprite.
  ~CUserPin();

  CUserPin(const CUserPin&) = delete;
  CUserPin& operator=(const CUserPin&) = delete;

  // Body position + R * local point with a body, else the stored world point.
  rbVec2 GetCurrentWorldPosition() const;

  // The pin also holds `body`: collision blocks with every body held so far
  // (and with the touching pieces of ropes among them), then the body joins
  // the extra bodies.
  void AddExtraBody(rbBody* body);
  // Blocks collisions between `other` and every piece of the rope of `piece`
  // that touches it.
  void SeparateFromRope(CTazzleGraphicsBridge* piece, rbBody* other);

  // Puts the pin on `body` (null keeps the body it has) at the world point,
  // showing `sprite`, or "data/gfx/game_pin_01.xml" when that is empty.
  void PlaceOnBody(rbBody* body, const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> sprite);
  // A loose pin at the world point, neither attached nor removeable.
  void PlaceAt(const rbVec2& point, vemo::CSmartPtr<vemo::CSprite> sprite);
  // The "UserPin" element, both ways. A read pin is on no body until it is
  // attached again.
  void Serialize(vemo::CXmlSerializer* serializer);

  rbVec2 localPoint;
  rbBody* body = nullptr;
  rbVec2 worldPoint;
  float radius = 0.35f;
  std::vector<rbBody*> extraBodies;
  std::vector<rbJoint*> joints;
  std::vector<CNoCollisionPair*> noCollisions;
  vemo::CSmartPtr<vemo::CSprite> sprite;
  rbWorld* world = nullptr;
  bool attached = false;
  bool removeable = false;

 private:
  void AddNoCollision(rbBody* a, rbBody* b);
  // Blocks `other` against every piece along one direction of a rope from
  // `start`; false when the walk reached the ground body.
  bool SeparateAlong(rbBody* start, rbBody* other, bool previous);
  void TakeSprite(vemo::CSmartPtr<vemo::CSprite> given);
};

class CUserPinList {
 public:
  explicit CUserPinList(rbWorld* world) : world(world) {}
  ~CUserPinList();

  CUserPinList(const CUserPinList&) = delete;
  CUserPinList& operator=(const CUserPinList&) = delete;

  // Deletes every pin and empties the list.
  void Clear();
  // The pins forget a body that is about to go: a pin on it moves to the
  // first other body it held, or disappears; other pins drop it from their
  // bodies, joints and collision blocks.
  void RemoveBody(rbBody* body);
  // Joins every pin closer to the new body than its radius to it.
  void AttachPinsToBody(rbBody* body);
  // Every pin not yet attached goes on the body under its point (the ground
  // body when there is none) and shows the plain pin.
  void AttachLoosePins();

  std::vector<CUserPin*> pins;
  rbWorld* world;
};

}  // namespace tazzle
