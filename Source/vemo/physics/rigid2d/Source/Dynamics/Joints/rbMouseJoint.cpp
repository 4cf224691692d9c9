/*
 * Drags an anchor on body 2 to a target with a damped spring solved as a soft velocity constraint.
 * The constructor turns frequency and damping into m_gamma and m_beta; PrepareVelocitySolver
 * stores the mass matrix and position error that SolveVelocityConstraints needs, so it must run
 * first in each step.
 */
#include "Dynamics/Joints/rbMouseJoint.h"

#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/rbBody.h"

rbMouseJoint::rbMouseJoint(const rbMouseJointDef* def) : rbJoint(def) {
  m_target = def->target;
  m_localAnchor = rbMulT(m_body2->m_R, m_target - m_body2->m_position);
  m_maxForce = def->maxForce;
  m_impulse.SetZero();
  m_ptpMass.SetZero();

  float mass = m_body2->m_mass;
  float omega = 2.0f * rb_pi * def->frequencyHz;
  float d = 2.0f * mass * def->dampingRatio * omega;
  float k = mass * (omega * omega);
  float denominator = d + def->timeStep * k;
  // A body without mass (or a spring of no stiffness and no damping) gets no
  // softness rather than infinite softness.
  if (denominator > 0.0f) {
    // With d = 2, k = 4 and a time step of 0.5 the denominator is 4, giving m_gamma 0.25 and
    // m_beta 0.5.
    m_gamma = 1.0f / denominator;
    m_beta = def->timeStep * k / denominator;
  } else {
    m_gamma = 0.0f;
    m_beta = 0.0f;
  }
}

rbVec2 rbMouseJoint::GetAnchor1() const {
  return m_target;
}

rbVec2 rbMouseJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor);
}

rbVec2 rbMouseJoint::GetReactionForce(float invTimeStep) const {
  return invTimeStep * m_impulse;
}

float rbMouseJoint::GetReactionTorque(float) const {
  return 0.0f;
}

void rbMouseJoint::SetTarget(const rbVec2& target) {
  m_body2->WakeUp();
  m_target = target;
}

void rbMouseJoint::PrepareVelocitySolver() {
  rbBody* b = m_body2;

  rbVec2 r = rbMul(b->m_R, m_localAnchor);

  float invMass = b->m_invMass;
  float invI = b->m_invI;

  rbMat22 K1;
  K1.col1.x = invMass;
  K1.col2.x = 0.0f;
  K1.col1.y = 0.0f;
  K1.col2.y = invMass;

  rbMat22 K2;
  K2.col1.x = invI * r.y * r.y;
  K2.col2.x = -invI * r.x * r.y;
  K2.col1.y = -invI * r.x * r.y;
  K2.col2.y = invI * r.x * r.x;

  rbMat22 K;
  K.col1 = K1.col1 + K2.col1;
  K.col2 = K1.col2 + K2.col2;
  // The softness on the diagonal lets the point yield under load instead of being held rigidly.
  K.col1.x += m_gamma;
  K.col2.y += m_gamma;

  m_ptpMass = rbSafeInvert(K);

  m_C = b->m_position + r - m_target;

  b->m_angularVelocity *= 0.98f;

  b->m_linearVelocity += invMass * m_impulse;
  b->m_angularVelocity += invI * rbCross(r, m_impulse);
}

void rbMouseJoint::SolveVelocityConstraints(const rbTimeStep* step) {
  rbBody* b = m_body2;

  rbVec2 r = rbMul(b->m_R, m_localAnchor);

  rbVec2 Cdot = b->m_linearVelocity + rbCross(b->m_angularVelocity, r);
  // Solves for velocity plus a share of the position error plus softness times the total impulse
  // being zero; m_impulse must appear because softness acts on the total.
  rbVec2 impulse =
      -1.0f * rbMul(m_ptpMass, Cdot + (m_beta * step->inv_dt) * m_C + m_gamma * m_impulse);

  rbVec2 oldImpulse = m_impulse;
  m_impulse += impulse;
  float length = m_impulse.Length();
  float maxImpulse = step->dt * m_maxForce;
  // The limit applies to the total, not to each iteration's share. A total of (3, 4) with a
  // maximum of 2.5 is halved to (1.5, 2), and the difference from the old total is applied.
  if (length > maxImpulse) m_impulse *= maxImpulse / length;
  impulse = m_impulse - oldImpulse;

  b->m_linearVelocity += b->m_invMass * impulse;
  b->m_angularVelocity += b->m_invI * rbCross(r, impulse);
}

bool rbMouseJoint::SolvePositionConstraints() {
  // The position error is already fed into the velocity pass through m_beta, so nothing is moved
  // here.
  return true;
}
