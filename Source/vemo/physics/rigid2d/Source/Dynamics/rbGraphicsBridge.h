// IGraphicsBridge: what ties a body of the physics engine to the graphics that
// show it. The game keeps one bridge in each body's user-data slot; after
// every world step it hands the bridge the body's pose, and the bridge places
// the body's sprites. A bridge also knows whether its body is written when a
// level is saved (rope pieces are not), and binds its own graphics data in
// the level file. IGraphicsBridgeFactory makes the bridge of a body read from
// a file.
//
// The engine itself never calls a bridge and never deletes one: the game owns
// its bridges and deletes each with its body. Main thread only.
#pragma once

#include "Common/rbMath.h"

class rbBody;

namespace vemo {

class CXmlSerializer;

namespace physics {

class IGraphicsBridge {
 public:
  virtual ~IGraphicsBridge() = default;

  // The body's position (metres), its angle (radians) and a centre offset
  // (every caller passes (0, 0)).
  virtual void Update(const rbVec2& position, float angle, const rbVec2& center) = 0;
  virtual bool IsEnabled() { return true; }
  virtual void SetUserData(int value) { m_userValue = value; }
  virtual int GetUserData() { return m_userValue; }
  // The bridge's data inside the element the serializer is at, both ways.
  virtual void Serialize(CXmlSerializer* serializer) = 0;
  // Whether the body is written with the level's bodies.
  virtual bool IsSerialized() { return m_serialized; }
  virtual void SetSerialized(bool serialized) { m_serialized = serialized; }
  // -1 none; the game's shape types otherwise.
  virtual void SetShapeType(int shapeType) = 0;

 protected:
  bool m_serialized = true;
  int m_userValue = 0;
};

class IGraphicsBridgeFactory {
 public:
  virtual ~IGraphicsBridgeFactory() = default;

  // A new bridge for `body`, owned by the caller; null when there is none.
  virtual IGraphicsBridge* CreateGraphicsBridge(rbBody* body) = 0;
};

}  // namespace physics
}  // namespace vemo
