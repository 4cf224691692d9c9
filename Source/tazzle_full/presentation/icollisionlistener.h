// ICollisionListener: the collision behaviour a body may carry in its graphics
// bridge. After every physics update the physics task hands each contact of the
// body to OnCollision with the other body, the impact speed and the contact
// point in world metres. The bridge owns its listener and passes it its body
// through SetBody when it gets one.
//
// The kinds are "scripted" (CScriptedCollisions) and "cannon"
// (CCannonCollision); CreateNew makes a listener from its type name. Those
// kinds belong to folders above this one: the level installs the maker that
// knows them (SetCollisionListenerMaker, through InstallLevelServices at the
// game's start and whenever a physics task is made). Main thread only.
#pragma once

#include <string>

#include "Common/rbMath.h"

class rbBody;

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class ICollisionListener {
 public:
  // A new listener of the named kind (exact, case-sensitive), owned by the
  // caller, from the installed maker. A kind the maker does not know (or any
  // kind while none is installed) is logged as an error and gets a
  // COpaqueCollisionListener that writes its element back unchanged, so a
  // saved level keeps it. Never null.
  static ICollisionListener* CreateNew(const std::string& type);

  virtual ~ICollisionListener() = default;

  // The type name written with the listener ("scripted", "cannon").
  virtual std::string GetType() = 0;
  // The level was reset.
  virtual void Reset() = 0;
  // Stores the body that owns the listener.
  virtual void SetBody(rbBody* body) { m_body = body; }
  // A contact of the owning body with `other`.
  virtual void OnCollision(rbBody* other, float impactSpeed, const rbVec2& point) = 0;
  // The owning body got an id; nothing by default.
  virtual void SetUid(int uid) { (void)uid; }
  // The listener's XML form, both ways.
  virtual void Serialize(vemo::CXmlSerializer* serializer) = 0;

  rbBody* GetBody() const { return m_body; }

 protected:
  rbBody* m_body = nullptr;
};

// Makes a listener of a kind it knows, owned by the caller; null for another
// kind.
using CollisionListenerMaker = ICollisionListener* (*)(const std::string& type);
// Installs the maker CreateNew asks from then on; null removes it.
void SetCollisionListenerMaker(CollisionListenerMaker maker);

}  // namespace tazzle
