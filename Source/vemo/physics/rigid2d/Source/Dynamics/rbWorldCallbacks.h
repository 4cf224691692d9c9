// The world's interfaces to its owner: the listener told about destroyed
// joints and bodies that left the world box, and the collision filter asked
// about every new pair of shapes.
//
// rb_defaultFilter is built before main runs and is every new world's filter.
// The default filter lets two shapes of the same non-zero group collide only
// when the group is positive; otherwise it tests category against mask bits
// both ways.
#pragma once

class rbBody;
class rbJoint;
class rbShape;

enum rbBoundaryResponse {
  rb_freezeBody = 0,
  rb_destroyBody = 1,
};

class rbWorldListener {
 public:
  virtual ~rbWorldListener() {}
  // The joint is about to be destroyed because one of its bodies is.
  virtual void NotifyJointDestroyed(rbJoint* joint) = 0;
  // The body left the world box and is frozen.
  virtual rbBoundaryResponse NotifyBoundaryViolated(rbBody* body);
};

class rbCollisionFilter {
 public:
  virtual ~rbCollisionFilter() {}
  virtual bool ShouldCollide(rbShape* shape1, rbShape* shape2);
};

extern rbCollisionFilter rb_defaultFilter;
