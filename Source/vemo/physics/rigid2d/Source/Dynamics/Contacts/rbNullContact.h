// rbNullContact: the stand-in pair data of every pair that must not collide.
// It has no shapes and no manifold, is never in the world's contact list, and
// is never evaluated or destroyed.
#pragma once

#include "Dynamics/Contacts/rbContact.h"

class rbNullContact : public rbContact {
 public:
  rbNullContact() {}
  rbManifold* GetManifolds() override { return nullptr; }
  void Evaluate() override {}
};
