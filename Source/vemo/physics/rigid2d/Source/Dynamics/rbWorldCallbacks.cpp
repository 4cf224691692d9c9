/*
 * Supplies a world's default answers about bodies leaving its box and about which shapes collide.
 */
#include "Dynamics/rbWorldCallbacks.h"

#include "Collision/Shapes/rbShape.h"

rbCollisionFilter rb_defaultFilter;

rbBoundaryResponse rbWorldListener::NotifyBoundaryViolated(rbBody*) {
  return rb_freezeBody;
}

bool rbCollisionFilter::ShouldCollide(rbShape* shape1, rbShape* shape2) {
  // Two shapes of group -2 never collide; two of group 0 go on to the masks.
  if (shape1->m_groupIndex == shape2->m_groupIndex && shape1->m_groupIndex != 0) {
    return shape1->m_groupIndex > 0;
  }
  return (shape1->m_maskBits & shape2->m_categoryBits) != 0 &&
         (shape1->m_categoryBits & shape2->m_maskBits) != 0;
}
