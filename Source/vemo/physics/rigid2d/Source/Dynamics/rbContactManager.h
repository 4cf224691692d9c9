// rbContactManager: the broad phase's pair callback, embedded in the world.
//
// It makes a contact for every new pair that may collide (and hands back the
// shared null contact for every pair that must not), marks a contact for
// destruction when its pair ends (destroying it at once only inside the
// world's CleanBodyList), and once per step runs the continuous pass and
// updates every contact's manifold, keeping the bodies' lists of touching
// contacts in step with the manifolds.
#pragma once

#include "Collision/rbPairManager.h"
#include "Dynamics/Contacts/rbNullContact.h"
#include "Dynamics/rbTimeStep.h"

class rbWorld;
class rbBody;
class rbContact;
class rbShape;

class rbContactManager : public rbPairCallback {
 public:
  rbContactManager() : m_world(nullptr), m_destroyImmediate(false) {}

  void* PairAdded(void* proxyUserData1, void* proxyUserData2) override;
  void PairRemoved(void* proxyUserData1, void* proxyUserData2, void* pairUserData) override;

  void DestroyContact(rbContact* contact);
  // Destroys every contact marked for destruction.
  void CleanContactList();
  // Destroys the marked contacts of one body, before the body itself goes.
  void CleanContactsOf(const rbBody* body);
  // The continuous pass, then the manifold update of every contact.
  void Collide(const rbTimeStep* step);

  rbWorld* m_world;
  rbNullContact m_nullContact;
  bool m_destroyImmediate;
};

// The fraction of the current step at which two shapes first come within
// rb_linearSlop of each other (1 when they do not, or need not be advanced).
float rbConservative(rbShape* shape1, rbShape* shape2);
