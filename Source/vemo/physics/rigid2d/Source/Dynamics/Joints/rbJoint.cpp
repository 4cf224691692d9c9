/*
 * Makes and destroys joints of the concrete classes in blocks of the block allocator. Create picks
 * the class from the definition's type and builds it in place through Make; Destroy finds the
 * block size again from the joint's own type through ClassSize. The two switches must therefore
 * agree on the class of each type.
 */
#include "Dynamics/Joints/rbJoint.h"

#include <new>

#include "Common/rbBlockAllocator.h"
#include "Dynamics/Joints/rbDistanceJoint.h"
#include "Dynamics/Joints/rbGearJoint.h"
#include "Dynamics/Joints/rbMouseJoint.h"
#include "Dynamics/Joints/rbPrismaticJoint.h"
#include "Dynamics/Joints/rbPulleyJoint.h"
#include "Dynamics/Joints/rbRemoveCollisionJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"

// A class that outgrows the largest block stops the build here. A new joint class needs an
// assertion here, a case in ClassSize and a case in Create.
static_assert(sizeof(rbRevoluteJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbPrismaticJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbDistanceJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbPulleyJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbMouseJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbGearJoint) <= rb_maxBlockSize, "joints come from the block allocator");
static_assert(sizeof(rbRemoveCollisionJoint) <= rb_maxBlockSize,
              "joints come from the block allocator");

namespace {

// The cast to Def is unchecked, so the caller must pair the class and definition with the value of
// def->type.
template <typename Joint, typename Def>
rbJoint* Make(const rbJointDef* def, rbBlockAllocator* allocator) {
  void* mem = allocator->Allocate(sizeof(Joint));
  return new (mem) Joint(static_cast<const Def*>(def));
}

// The size of the class of a joint type, 0 for a type without one.
int32_t ClassSize(rbJointType type) {
  switch (type) {
    case e_revoluteJoint:
      return sizeof(rbRevoluteJoint);
    case e_prismaticJoint:
      return sizeof(rbPrismaticJoint);
    case e_distanceJoint:
      return sizeof(rbDistanceJoint);
    case e_pulleyJoint:
      return sizeof(rbPulleyJoint);
    case e_mouseJoint:
      return sizeof(rbMouseJoint);
    case e_gearJoint:
      return sizeof(rbGearJoint);
    case e_removeCollisionJoint:
      return sizeof(rbRemoveCollisionJoint);
    default:
      return 0;
  }
}

// Null counts as not gearable, which lets Create turn down a gear definition whose joints were
// left unset.
bool IsGearable(const rbJoint* joint) {
  return joint && (joint->m_type == e_revoluteJoint || joint->m_type == e_prismaticJoint);
}

}  // namespace

rbJoint* rbJoint::Create(const rbJointDef* def, rbBlockAllocator* allocator) {
  // A gear definition needs both bodies here too, although rbGearJoint then takes its bodies from
  // its two joints.
  if (!def || !def->body1 || !def->body2) return nullptr;
  switch (def->type) {
    case e_revoluteJoint:
      return Make<rbRevoluteJoint, rbRevoluteJointDef>(def, allocator);
    case e_prismaticJoint:
      return Make<rbPrismaticJoint, rbPrismaticJointDef>(def, allocator);
    case e_distanceJoint:
      return Make<rbDistanceJoint, rbDistanceJointDef>(def, allocator);
    case e_pulleyJoint:
      return Make<rbPulleyJoint, rbPulleyJointDef>(def, allocator);
    case e_mouseJoint:
      return Make<rbMouseJoint, rbMouseJointDef>(def, allocator);
    case e_gearJoint: {
      // A gear reads the coordinates of both its joints at once, as a
      // revolute or a prismatic joint: any other joint has no such fields.
      const rbGearJointDef* gear = static_cast<const rbGearJointDef*>(def);
      if (!IsGearable(gear->joint1) || !IsGearable(gear->joint2)) return nullptr;
      return Make<rbGearJoint, rbGearJointDef>(def, allocator);
    }
    // This type adds no fields of its own to the definition, so the base definition is passed on.
    case e_removeCollisionJoint:
      return Make<rbRemoveCollisionJoint, rbJointDef>(def, allocator);
    default:
      return nullptr;
  }
}

void rbJoint::Destroy(rbJoint* joint, rbBlockAllocator* allocator) {
  if (!joint) return;
  // The size has to be read while the joint is still alive, and m_type must not change after
  // Create, or the block would go back under the wrong size.
  int32_t size = ClassSize(joint->m_type);
  // The destructor is virtual, so this runs that of the concrete class.
  joint->~rbJoint();
  if (size > 0) allocator->Free(joint, size);
}
