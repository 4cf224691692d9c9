/*
 * Chooses the contact class for a pair of shapes from a table indexed by their types, and combines
 * the materials of the two shapes. Create fills the table on first use, then calls the registered
 * function with the shapes in the order that class expects. Destroy looks up the matching function
 * by the same types, so a shape's type must not change while it has a contact.
 */
#include "Dynamics/Contacts/rbContact.h"

#include "Collision/Shapes/rbShape.h"
#include "Common/rbBlockAllocator.h"
#include "Dynamics/Contacts/rbCircleContact.h"
#include "Dynamics/Contacts/rbPolyAndCircleContact.h"
#include "Dynamics/Contacts/rbPolyContact.h"
#include "Dynamics/rbBody.h"

static_assert(sizeof(rbCircleContact) <= rb_maxBlockSize, "contacts come from the block allocator");
static_assert(sizeof(rbPolyAndCircleContact) <= rb_maxBlockSize,
              "contacts come from the block allocator");
static_assert(sizeof(rbPolyContact) <= rb_maxBlockSize, "contacts come from the block allocator");

namespace {
// Indexed by (shape 1 type, shape 2 type): circle 0, polygon 2.
const int32_t kTableSize = 4;
rbContactRegister s_registers[kTableSize][kTableSize];
bool s_initialized = false;

bool InTable(int32_t type) {
  return type >= 0 && type < kTableSize;
}
}  // namespace

void rbContact::AddType(rbContactCreateFcn* createFcn, rbContactDestroyFcn* destroyFcn,
                        int32_t type1, int32_t type2) {
  s_registers[type1][type2].createFcn = createFcn;
  s_registers[type1][type2].destroyFcn = destroyFcn;
  s_registers[type1][type2].primary = true;
  // The mirrored entry lets either order find the functions; primary = false tells Create to swap
  // the shapes back.
  if (type1 != type2) {
    s_registers[type2][type1].createFcn = createFcn;
    s_registers[type2][type1].destroyFcn = destroyFcn;
    s_registers[type2][type1].primary = false;
  }
}

void rbContact::InitializeRegisters() {
  AddType(rbCircleContact::Create, rbCircleContact::Destroy, e_circleShape, e_circleShape);
  // Polygon comes first, so in a mixed contact m_shape1 is the polygon and m_shape2 the circle.
  AddType(rbPolyAndCircleContact::Create, rbPolyAndCircleContact::Destroy, e_polyShape,
          e_circleShape);
  AddType(rbPolyContact::Create, rbPolyContact::Destroy, e_polyShape, e_polyShape);
  s_initialized = true;
}

rbContact* rbContact::Create(rbShape* shape1, rbShape* shape2, rbBlockAllocator* allocator) {
  if (!s_initialized) InitializeRegisters();

  int32_t type1 = shape1->m_type;
  int32_t type2 = shape2->m_type;
  // Checked before indexing, so a type outside 0..3 yields null rather than a read past the table.
  if (!InTable(type1) || !InTable(type2)) return nullptr;

  const rbContactRegister& entry = s_registers[type1][type2];
  if (!entry.createFcn) return nullptr;
  if (entry.primary) return entry.createFcn(shape1, shape2, allocator);
  // A circle and a polygon arrive as entry (0, 2), which is not primary, so the polygon is passed
  // first.
  return entry.createFcn(shape2, shape1, allocator);
}

void rbContact::Destroy(rbContact* contact, rbBlockAllocator* allocator) {
  // Touching bodies are woken because one may have been resting on the other. This has to come
  // before destroyFcn, which frees the contact.
  if (contact->m_manifoldCount > 0) {
    contact->m_shape1->m_body->WakeUp();
    contact->m_shape2->m_body->WakeUp();
  }

  int32_t type1 = contact->m_shape1->m_type;
  int32_t type2 = contact->m_shape2->m_type;
  if (!InTable(type1) || !InTable(type2)) return;
  rbContactDestroyFcn* destroyFcn = s_registers[type1][type2].destroyFcn;
  if (destroyFcn) destroyFcn(contact, allocator);
}

rbContact::rbContact()
    : m_flags(0),
      m_prev(nullptr),
      m_next(nullptr),
      m_node1{nullptr, nullptr, nullptr, nullptr},
      m_node2{nullptr, nullptr, nullptr, nullptr},
      m_shape1(nullptr),
      m_shape2(nullptr),
      m_manifoldCount(0),
      m_friction(0.0f),
      m_restitution(0.0f) {}

rbContact::rbContact(rbShape* shape1, rbShape* shape2) : rbContact() {
  m_shape1 = shape1;
  m_shape2 = shape2;
  // The geometric mean: 0.9 and 0.4 give 0.6, and a frictionless shape makes the whole contact
  // frictionless. Restitution takes the larger value, so one bouncy shape is enough.
  m_friction = rbSqrt(shape1->m_friction * shape2->m_friction);
  m_restitution = rbMax(shape1->m_restitution, shape2->m_restitution);
}
