// rbContact: the contact of two shapes whose broad-phase boxes overlap and
// that may collide, holding their manifold and mixed material.
//
// Contacts are made by the contact manager through rbContact::Create, which
// picks the class by the two shape types (a circle-polygon pair always gets
// the polygon as shape 1) and takes the memory from the world's block
// allocator. A contact touches while m_manifoldCount > 0; only then is it in
// its bodies' contact lists. Destroying a touching contact wakes both bodies.
#pragma once

#include <cstdint>

#include "Collision/rbCollision.h"

class rbBody;
class rbContact;
class rbShape;
class rbBlockAllocator;

struct rbContactNode {
  rbBody* other;
  rbContact* contact;
  rbContactNode* prev;
  rbContactNode* next;
};

typedef rbContact* rbContactCreateFcn(rbShape* shape1, rbShape* shape2,
                                      rbBlockAllocator* allocator);
typedef void rbContactDestroyFcn(rbContact* contact, rbBlockAllocator* allocator);

struct rbContactRegister {
  rbContactCreateFcn* createFcn;
  rbContactDestroyFcn* destroyFcn;
  bool primary;
};

class rbContact {
 public:
  enum {
    e_islandFlag = 0x0001,
    e_destroyFlag = 0x0002,
  };

  // Null when there is no contact class for the two shape types.
  static rbContact* Create(rbShape* shape1, rbShape* shape2, rbBlockAllocator* allocator);
  static void Destroy(rbContact* contact, rbBlockAllocator* allocator);

  virtual rbManifold* GetManifolds() = 0;
  virtual ~rbContact() {}
  // Recomputes the manifold from the shapes' current world poses.
  virtual void Evaluate() = 0;

  int32_t GetManifoldCount() const { return m_manifoldCount; }
  rbShape* GetShape1() const { return m_shape1; }
  rbShape* GetShape2() const { return m_shape2; }
  rbContact* GetNext() const { return m_next; }

  uint32_t m_flags;
  rbContact* m_prev;
  rbContact* m_next;
  rbContactNode m_node1;  // in body 1's list, other = body 2
  rbContactNode m_node2;  // in body 2's list, other = body 1
  rbShape* m_shape1;
  rbShape* m_shape2;
  int32_t m_manifoldCount;
  float m_friction;
  float m_restitution;

 protected:
  rbContact();
  rbContact(rbShape* shape1, rbShape* shape2);

 private:
  static void AddType(rbContactCreateFcn* createFcn, rbContactDestroyFcn* destroyFcn, int32_t type1,
                      int32_t type2);
  static void InitializeRegisters();
};
