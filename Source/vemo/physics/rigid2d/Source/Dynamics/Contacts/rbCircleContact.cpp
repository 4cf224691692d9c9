/*
 * Implements the contact between two circles, built in block allocator memory and reached through
 * the function pointers that rbContact registers.
 */
#include "Dynamics/Contacts/rbCircleContact.h"

#include <new>

#include "Collision/Shapes/rbCircleShape.h"
#include "Common/rbBlockAllocator.h"

rbContact* rbCircleContact::Create(rbShape* shape1, rbShape* shape2, rbBlockAllocator* allocator) {
  void* mem = allocator->Allocate(sizeof(rbCircleContact));
  return new (mem) rbCircleContact(shape1, shape2);
}

void rbCircleContact::Destroy(rbContact* contact, rbBlockAllocator* allocator) {
  // Placement new needs an explicit destructor call, and Free needs the size Create used to find
  // the same class.
  static_cast<rbCircleContact*>(contact)->~rbCircleContact();
  allocator->Free(contact, sizeof(rbCircleContact));
}

rbCircleContact::rbCircleContact(rbShape* shape1, rbShape* shape2) : rbContact(shape1, shape2) {
  // Evaluate passes this manifold on without resetting it, so the impulses must start at zero
  // here.
  m_manifold.pointCount = 0;
  m_manifold.points[0].normalImpulse = 0.0f;
  m_manifold.points[0].tangentImpulse = 0.0f;
}

void rbCircleContact::Evaluate() {
  // Point 0 keeps the impulses of the previous step whatever the point.
  rbCollideCircle(&m_manifold, static_cast<rbCircleShape*>(m_shape1),
                  static_cast<rbCircleShape*>(m_shape2));
  m_manifoldCount = m_manifold.pointCount > 0 ? 1 : 0;
}
