// IPhysicsConstantForce: a force that pushes one body in every physics update
// while the physics task's constant forces are switched on. The physics task
// owns its constant forces and deletes them when the level is cleared or their
// body goes. Main thread only.
#pragma once

class rbBody;

namespace tazzle {

class IPhysicsConstantForce {
 public:
  virtual ~IPhysicsConstantForce() = default;
  // Acts on the body for one update of `timeStep` seconds.
  virtual void Apply(float timeStep) = 0;
  virtual bool IsAttachedTo(const rbBody* body) const = 0;
};

}  // namespace tazzle
