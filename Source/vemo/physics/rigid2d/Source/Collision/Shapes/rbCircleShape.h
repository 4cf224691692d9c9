// rbCircleShape: a circle attached to a body. Its core (the shape the distance
// test sees) is the circle of radius - rb_coreMargin, never below 0.
#pragma once

#include "Collision/Shapes/rbShape.h"

class rbCircleShape : public rbShape {
 public:
  rbCircleShape(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset);

  bool TestPoint(const rbVec2& p) override;
  void ResetProxy(rbBroadPhase* broadPhase) override;
  void Synchronize(const rbVec2& position1, const rbMat22& R1, const rbVec2& position2,
                   const rbMat22& R2) override;
  void QuickSync(const rbVec2& position, const rbMat22& R) override;
  rbVec2 Support(const rbVec2& d) const override;

  float m_radius;
};
