/*
 * Builds, refreshes and releases the contact of a polygon, which must be shape 1, with a circle,
 * which must be shape 2. Each contact takes one allocator block and holds a single manifold.
 */
#include "Dynamics/Contacts/rbPolyAndCircleContact.h"

#include <new>

#include "Collision/Shapes/rbCircleShape.h"
#include "Collision/Shapes/rbPolyShape.h"
#include "Common/rbBlockAllocator.h"

rbContact* rbPolyAndCircleContact::Create(rbShape* shape1, rbShape* shape2,
                                          rbBlockAllocator* allocator) {
  void* mem = allocator->Allocate(sizeof(rbPolyAndCircleContact));
  return new (mem) rbPolyAndCircleContact(shape1, shape2);
}

void rbPolyAndCircleContact::Destroy(rbContact* contact, rbBlockAllocator* allocator) {
  static_cast<rbPolyAndCircleContact*>(contact)->~rbPolyAndCircleContact();
  // The size must equal the one Create asked for.
  allocator->Free(contact, sizeof(rbPolyAndCircleContact));
}

rbPolyAndCircleContact::rbPolyAndCircleContact(rbShape* shape1, rbShape* shape2)
    : rbContact(shape1, shape2) {
  // The impulses of point 0 outlive each Evaluate, so they need a defined start before the first
  // one.
  m_manifold.pointCount = 0;
  m_manifold.points[0].normalImpulse = 0.0f;
  m_manifold.points[0].tangentImpulse = 0.0f;
}

void rbPolyAndCircleContact::Evaluate() {
  // Point 0 keeps the impulses of the previous step whatever the point.
  rbCollidePolyAndCircle(&m_manifold, static_cast<rbPolyShape*>(m_shape1),
                         static_cast<rbCircleShape*>(m_shape2));
  m_manifoldCount = m_manifold.pointCount > 0 ? 1 : 0;
}
