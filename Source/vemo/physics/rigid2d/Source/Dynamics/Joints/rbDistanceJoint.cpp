/*
 * Holds a rod's length with impulses along the line through its two anchors. The constructor fixes
 * the length and the anchors in body frames. In each step PrepareVelocitySolver must run first: it
 * stores the direction and effective mass with which SolveVelocityConstraints cancels the speed
 * along the rod, and SolvePositionConstraints then corrects the length itself.
 */
#include "Dynamics/Joints/rbDistanceJoint.h"

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

rbDistanceJoint::rbDistanceJoint(const rbDistanceJointDef* def) : rbJoint(def) {
  // Stored in the body's own frame, the anchor follows the body as it moves and turns.
  m_localAnchor1 = rbMulT(m_body1->m_R, def->anchorPoint1 - m_body1->m_position);
  m_localAnchor2 = rbMulT(m_body2->m_R, def->anchorPoint2 - m_body2->m_position);
  rbVec2 d = def->anchorPoint2 - def->anchorPoint1;
  m_length = d.Length();
  m_impulse = 0.0f;
  m_mass = 0.0f;
}

rbVec2 rbDistanceJoint::GetAnchor1() const {
  return m_body1->m_position + rbMul(m_body1->m_R, m_localAnchor1);
}

rbVec2 rbDistanceJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor2);
}

rbVec2 rbDistanceJoint::GetReactionForce(float invTimeStep) const {
  // Impulse over time is force; the sign is that of the push on body 2.
  return (invTimeStep * m_impulse) * m_u;
}

float rbDistanceJoint::GetReactionTorque(float) const {
  return 0.0f;
}

void rbDistanceJoint::PrepareVelocitySolver() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
  m_u = b2->m_position + r2 - b1->m_position - r1;

  float length = m_u.Length();
  if (length > rb_linearSlop) {
    m_u *= 1.0f / length;
  } else {
    // Anchors this close give no usable direction. With a zero m_u the velocity impulses vanish
    // for this step, and there is no division by a tiny length.
    m_u.Set(0.0f, 0.0f);
  }

  float cr1u = rbCross(r1, m_u);
  float cr2u = rbCross(r2, m_u);
  m_mass = rbInvMass(b1->m_invMass + b1->m_invI * cr1u * cr1u + b2->m_invMass +
                     b2->m_invI * cr2u * cr2u);

  if (rbWorld::s_enableWarmStarting) {
    // Starting from the last step's total lets the iterations begin near the answer.
    rbVec2 P = m_impulse * m_u;
    b1->m_linearVelocity -= b1->m_invMass * P;
    b1->m_angularVelocity -= b1->m_invI * rbCross(r1, P);
    b2->m_linearVelocity += b2->m_invMass * P;
    b2->m_angularVelocity += b2->m_invI * rbCross(r2, P);
  } else {
    m_impulse = 0.0f;
  }
}

void rbDistanceJoint::SolveVelocityConstraints(const rbTimeStep*) {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  rbVec2 v1 = b1->m_linearVelocity + rbCross(b1->m_angularVelocity, r1);
  rbVec2 v2 = b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2);
  float Cdot = rbDot(m_u, v2 - v1);
  // With m_mass 0.5 and anchors parting at speed 2 the impulse is -1, which pulls the two bodies
  // together.
  float impulse = -m_mass * Cdot;
  m_impulse += impulse;

  rbVec2 P = impulse * m_u;
  b1->m_linearVelocity -= b1->m_invMass * P;
  b1->m_angularVelocity -= b1->m_invI * rbCross(r1, P);
  b2->m_linearVelocity += b2->m_invMass * P;
  b2->m_angularVelocity += b2->m_invI * rbCross(r2, P);
}

bool rbDistanceJoint::SolvePositionConstraints() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
  rbVec2 d = b2->m_position + r2 - b1->m_position - r1;

  float length = d.Normalize();
  float C = length - m_length;
  C = rbClamp(C, -rb_maxLinearCorrection, rb_maxLinearCorrection);

  float cr1d = rbCross(r1, d);
  float cr2d = rbCross(r2, d);
  float currentK =
      b1->m_invMass + b1->m_invI * cr1d * cr1d + b2->m_invMass + b2->m_invI * cr2d * cr2d;
  // C is positive when the rod is too long. With inverse masses of 1, no inertia terms and C =
  // 0.1, the impulse is -0.05 and each body moves 0.05 towards the other.
  float impulse = -rbPositionMass(m_mass, currentK) * C;
  m_u = d;
  rbVec2 P = impulse * m_u;

  b1->m_position -= b1->m_invMass * P;
  b1->m_rotation -= b1->m_invI * rbCross(r1, P);
  b1->m_R.Set(b1->m_rotation);
  b2->m_position += b2->m_invMass * P;
  b2->m_rotation += b2->m_invI * rbCross(r2, P);
  b2->m_R.Set(b2->m_rotation);

  return rbAbs(C) < rb_linearSlop;
}
