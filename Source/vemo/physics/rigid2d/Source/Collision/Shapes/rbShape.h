// rbShape: the base of the shapes attached to a body (circles and polygons).
//
// A shape keeps its world pose in step with its body, owns at most one
// broad-phase proxy whose box covers it (rb_nullProxy when it has none) and
// answers the support and point queries of the narrow phase and the distance
// test. Shapes are made and destroyed only by their body, in the memory of the
// body's world (its block allocator). A shape whose box leaves the world box,
// or that finds no free proxy, freezes its body instead of getting a proxy.
#pragma once

#include <cstdint>

#include "Collision/Shapes/rbShapeDef.h"
#include "Common/rbMath.h"

class rbBody;
class rbBroadPhase;
class rbBlockAllocator;

class rbShape {
 public:
  // Returns null for a definition type without a shape class.
  static rbShape* Create(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset);
  // Destroys the shape (and its proxy) and sets the pointer to null.
  static void Destroy(rbShape*& shape);

  virtual bool TestPoint(const rbVec2& p) = 0;
  // Rebuilds the proxy over the current box, so that every pair of the shape
  // is reported again at the next commit.
  virtual void ResetProxy(rbBroadPhase* broadPhase) = 0;
  virtual ~rbShape();
  // Moves from pose 1 to pose 2; the proxy covers the swept box. The caller
  // commits the broad phase afterwards.
  virtual void Synchronize(const rbVec2& position1, const rbMat22& R1, const rbVec2& position2,
                           const rbMat22& R2) = 0;
  // Moves the world pose only; the broad phase is not touched.
  virtual void QuickSync(const rbVec2& position, const rbMat22& R) = 0;
  // The point of the core shape farthest along `d`, in world coordinates.
  virtual rbVec2 Support(const rbVec2& d) const = 0;

  void DestroyProxy();

  rbShape* GetNext() const { return m_next; }
  rbBody* GetBody() const { return m_body; }
  int32_t GetType() const { return m_type; }
  void* GetUserData() const { return m_userData; }

  rbShape* m_next;
  rbMat22 m_R;
  rbVec2 m_position;
  int32_t m_type;
  void* m_userData;
  rbBody* m_body;
  float m_friction;
  float m_restitution;
  float m_minRadius;
  float m_maxRadius;
  uint16_t m_proxyId;
  uint16_t m_categoryBits;
  uint16_t m_maskBits;
  int16_t m_groupIndex;
  rbVec2 m_localPosition;
  float m_density;

 protected:
  rbShape(const rbShapeDef* def, rbBody* body);

  // Gives the shape a proxy over `box`, or freezes the body when the box is
  // outside the world or no proxy is free.
  void CreateProxyOrFreeze(const rbAABB& box);
  // ResetProxy: a shape with a proxy gets a new one over `box`, or freezes
  // its body when the box is out of range or no proxy is free.
  void RecreateProxy(rbBroadPhase* broadPhase, const rbAABB& box);
  // Synchronize: moves the proxy over the swept box, or freezes the body when
  // that box has left the world. The caller commits.
  void MoveProxyOrFreeze(const rbAABB& box);
  rbBroadPhase* GetBroadPhase() const;
};
