// rbPolyContact: the contact of two shapes of the types polygon, polygon.
#pragma once

#include "Dynamics/Contacts/rbContact.h"

class rbPolyContact : public rbContact {
 public:
  static rbContact* Create(rbShape* shape1, rbShape* shape2, rbBlockAllocator* allocator);
  static void Destroy(rbContact* contact, rbBlockAllocator* allocator);

  rbPolyContact(rbShape* shape1, rbShape* shape2);

  rbManifold* GetManifolds() override { return &m_manifold; }
  void Evaluate() override;

  rbManifold m_manifold;
};
