/*
 * Creates and destroys shapes in the block allocator of the body's world, and handles the proxy
 * steps that circles and polygons share. The derived constructors and their ResetProxy and
 * Synchronize compute a box and pass it to the protected helpers here. A helper that cannot place
 * the box freezes the whole body, not just the one shape.
 */
#include "Collision/Shapes/rbShape.h"

#include <new>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Collision/rbBroadPhase.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

// Both classes must fit the largest block; a field that makes one too big stops the build here.
static_assert(sizeof(rbCircleShape) <= rb_maxBlockSize,
              "circle shapes come from the block allocator");
static_assert(sizeof(rbPolyShape) <= rb_maxBlockSize,
              "polygon shapes come from the block allocator");

rbShape* rbShape::Create(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset) {
  rbBlockAllocator* allocator = &body->m_world->m_blockAllocator;
  switch (def->type) {
    case e_circleShape: {
      void* mem = allocator->Allocate(sizeof(rbCircleShape));
      return new (mem) rbCircleShape(def, body, centerOffset);
    }
    case e_boxShape:
    case e_polyShape: {
      void* mem = allocator->Allocate(sizeof(rbPolyShape));
      return new (mem) rbPolyShape(def, body, centerOffset);
    }
    default:
      return nullptr;
  }
}

void rbShape::Destroy(rbShape*& shape) {
  if (!shape) return;
  // Fetched before the destructor runs, because the path to the allocator goes through the shape's
  // own body pointer; the type is saved for the same reason.
  rbBlockAllocator* allocator = &shape->m_body->m_world->m_blockAllocator;
  int32_t type = shape->m_type;
  shape->~rbShape();
  switch (type) {
    case e_circleShape:
      allocator->Free(shape, sizeof(rbCircleShape));
      break;
    // Covers boxes too, since the polygon constructor stores this type for both definitions. The
    // size freed must match the one allocated in Create.
    case e_polyShape:
      allocator->Free(shape, sizeof(rbPolyShape));
      break;
    default:
      break;
  }
  shape = nullptr;
}

// Leaves the pose and local position unset; the derived constructors fill them, and the final
// type, before they ask for a proxy.
rbShape::rbShape(const rbShapeDef* def, rbBody* body) {
  m_next = nullptr;
  m_type = e_unknownShape;
  m_userData = def->userData;
  m_friction = def->friction;
  m_restitution = def->restitution;
  m_body = body;
  m_proxyId = rb_nullProxy;
  m_minRadius = 0.0f;
  m_maxRadius = 0.0f;
  m_categoryBits = def->categoryBits;
  m_maskBits = def->maskBits;
  m_groupIndex = def->groupIndex;
  m_density = def->density;
}

rbShape::~rbShape() {
  if (m_proxyId != rb_nullProxy) GetBroadPhase()->DestroyProxy(m_proxyId);
}

void rbShape::DestroyProxy() {
  if (m_proxyId == rb_nullProxy) return;
  GetBroadPhase()->DestroyProxy(m_proxyId);
  m_proxyId = rb_nullProxy;
}

rbBroadPhase* rbShape::GetBroadPhase() const {
  return m_body->m_world->m_broadPhase;
}

void rbShape::CreateProxyOrFreeze(const rbAABB& box) {
  m_proxyId = rb_nullProxy;
  // A body frozen by one of its earlier shapes keeps no proxies at all.
  if (m_body->IsFrozen()) return;
  rbBroadPhase* broadPhase = GetBroadPhase();
  if (broadPhase->InRange(box)) m_proxyId = broadPhase->CreateProxy(box, this);
  // One test covers both failures: a box out of range and a broad phase that returned no proxy.
  if (m_proxyId == rb_nullProxy) m_body->Freeze();
}

void rbShape::RecreateProxy(rbBroadPhase* broadPhase, const rbAABB& box) {
  // A shape without a proxy stays without one, so a reset does not bring it back into the broad
  // phase.
  if (m_proxyId == rb_nullProxy) return;
  broadPhase->DestroyProxy(m_proxyId);
  m_proxyId = rb_nullProxy;
  if (broadPhase->InRange(box)) m_proxyId = broadPhase->CreateProxy(box, this);
  if (m_proxyId == rb_nullProxy) m_body->Freeze();
}

// Needs an existing proxy, as the id is passed on unchecked; both Synchronize methods return
// earlier when there is none.
void rbShape::MoveProxyOrFreeze(const rbAABB& box) {
  rbBroadPhase* broadPhase = GetBroadPhase();
  if (broadPhase->InRange(box)) {
    broadPhase->MoveProxy(m_proxyId, box);
  } else {
    m_body->Freeze();
  }
}
