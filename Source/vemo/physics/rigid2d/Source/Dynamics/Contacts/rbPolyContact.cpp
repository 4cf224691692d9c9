/*
 * Builds, refreshes and releases the contact of two polygons. Evaluate recomputes the manifold and
 * carries the accumulated impulses over from the previous one by point id, so a lasting touch
 * keeps them.
 */
#include "Dynamics/Contacts/rbPolyContact.h"

#include <new>

#include "Collision/Shapes/rbPolyShape.h"
#include "Common/rbBlockAllocator.h"

rbContact* rbPolyContact::Create(rbShape* shape1, rbShape* shape2, rbBlockAllocator* allocator) {
  void* mem = allocator->Allocate(sizeof(rbPolyContact));
  return new (mem) rbPolyContact(shape1, shape2);
}

void rbPolyContact::Destroy(rbContact* contact, rbBlockAllocator* allocator) {
  static_cast<rbPolyContact*>(contact)->~rbPolyContact();
  allocator->Free(contact, sizeof(rbPolyContact));
}

rbPolyContact::rbPolyContact(rbShape* shape1, rbShape* shape2) : rbContact(shape1, shape2) {
  m_manifold.pointCount = 0;
}

void rbPolyContact::Evaluate() {
  // The copy must come first, because rbCollidePoly writes into m_manifold. On the first call its
  // pointCount is 0, so nothing is matched.
  rbManifold oldManifold = m_manifold;

  rbCollidePoly(&m_manifold, static_cast<rbPolyShape*>(m_shape1),
                static_cast<rbPolyShape*>(m_shape2));

  if (m_manifold.pointCount > 0) {
    // Carry the impulses of points whose features still touch; each old point
    // hands them on once.
    bool matched[rb_maxManifoldPoints] = {false, false};
    for (int32_t i = 0; i < m_manifold.pointCount; ++i) {
      rbContactPoint* cp = m_manifold.points + i;
      // Zero stands for a point without a match. With old ids 5, 7 and new ids 7, 9, the first new
      // point takes the impulses of old point 1 and the second stays at 0.
      cp->normalImpulse = 0.0f;
      cp->tangentImpulse = 0.0f;
      uint32_t key = cp->id.key;
      for (int32_t j = 0; j < oldManifold.pointCount; ++j) {
        if (matched[j]) continue;
        const rbContactPoint* cp0 = oldManifold.points + j;
        if (cp0->id.key == key) {
          matched[j] = true;
          cp->normalImpulse = cp0->normalImpulse;
          cp->tangentImpulse = cp0->tangentImpulse;
          break;
        }
      }
    }
    m_manifoldCount = 1;
  } else {
    m_manifoldCount = 0;
  }
}
