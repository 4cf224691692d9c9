/*
 * Lets two bodies slide along an axis fixed in body 1 while blocking sideways motion and relative
 * rotation, with an optional motor and limits on the slide. PrepareVelocitySolver builds the rows,
 * masses and limit state that both solving passes reuse, so it must run first in each step. The
 * velocity pass treats the sideways row, the angle, the motor and the limit in turn, each seeing
 * the velocities the last one left. The position pass corrects drift in the same order, without
 * the motor.
 */
#include "Dynamics/Joints/rbPrismaticJoint.h"

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

// The effective mass of a one-dimensional constraint along `J`.
float JacobianMass(const rbJacobian& J, const rbBody* b1, const rbBody* b2) {
  // The inverse masses enter unscaled, which holds only when the linear parts of J have length 1.
  // The axis in the definition must therefore be a unit vector.
  return rbInvMass(b1->m_invMass + b1->m_invI * J.angular1 * J.angular1 + b2->m_invMass +
                   b2->m_invI * J.angular2 * J.angular2);
}

void ApplyVelocity(const rbJacobian& J, float lambda, rbBody* b1, rbBody* b2) {
  b1->m_linearVelocity += (b1->m_invMass * lambda) * J.linear1;
  b1->m_angularVelocity += b1->m_invI * lambda * J.angular1;
  b2->m_linearVelocity += (b2->m_invMass * lambda) * J.linear2;
  b2->m_angularVelocity += b2->m_invI * lambda * J.angular2;
}

// Changes the angles but not the rotation matrices, so the caller must call m_R.Set before it uses
// anchors or axes again.
void ApplyPosition(const rbJacobian& J, float lambda, rbBody* b1, rbBody* b2) {
  b1->m_position += (b1->m_invMass * lambda) * J.linear1;
  b1->m_rotation += b1->m_invI * lambda * J.angular1;
  b2->m_position += (b2->m_invMass * lambda) * J.linear2;
  b2->m_rotation += b2->m_invI * lambda * J.angular2;
}

}  // namespace

rbPrismaticJoint::rbPrismaticJoint(const rbPrismaticJointDef* def) : rbJoint(def) {
  // Both anchors come from the same world point, so the joint translation is 0 at creation and
  // limits are measured from there.
  m_localAnchor1 = rbMulT(m_body1->m_R, def->anchorPoint - m_body1->m_position);
  m_localAnchor2 = rbMulT(m_body2->m_R, def->anchorPoint - m_body2->m_position);
  m_localXAxis1 = rbMulT(m_body1->m_R, def->axis);
  // The x axis turned a quarter turn counterclockwise: (1, 0) gives (0, 1).
  m_localYAxis1 = rbVec2(-m_localXAxis1.y, m_localXAxis1.x);
  // The bodies need not start at equal angles; the position pass restores this difference.
  m_initialAngle = m_body2->m_rotation - m_body1->m_rotation;

  m_linearJacobian.SetZero();
  m_linearMass = 0.0f;
  m_linearImpulse = 0.0f;

  m_angularMass = 0.0f;
  m_angularImpulse = 0.0f;

  m_motorJacobian.SetZero();
  m_motorMass = 0.0f;
  m_motorImpulse = 0.0f;
  m_limitImpulse = 0.0f;
  m_limitPositionImpulse = 0.0f;

  m_lowerTranslation = def->lowerTranslation;
  m_upperTranslation = def->upperTranslation;
  m_maxMotorForce = def->motorForce;
  m_motorSpeed = def->motorSpeed;
  m_enableLimit = def->enableLimit;
  m_enableMotor = def->enableMotor;
  m_limitState = e_inactiveLimit;
}

rbVec2 rbPrismaticJoint::GetAnchor1() const {
  return m_body1->m_position + rbMul(m_body1->m_R, m_localAnchor1);
}

rbVec2 rbPrismaticJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor2);
}

rbVec2 rbPrismaticJoint::GetReactionForce(float invTimeStep) const {
  rbVec2 ax1 = rbMul(m_body1->m_R, m_localXAxis1);
  rbVec2 ay1 = rbMul(m_body1->m_R, m_localYAxis1);
  return invTimeStep * (m_linearImpulse * ay1 + m_limitImpulse * ax1);
}

float rbPrismaticJoint::GetReactionTorque(float invTimeStep) const {
  return invTimeStep * m_angularImpulse;
}

float rbPrismaticJoint::GetJointTranslation() const {
  rbVec2 p1 = GetAnchor1();
  rbVec2 p2 = GetAnchor2();
  rbVec2 ax1 = rbMul(m_body1->m_R, m_localXAxis1);
  // With axis (1, 0) and anchors at (1, 2) and (4, 2.1) the translation is 3; the sideways 0.1
  // does not count.
  return rbDot(ax1, p2 - p1);
}

float rbPrismaticJoint::GetJointSpeed() const {
  const rbBody* b1 = m_body1;
  const rbBody* b2 = m_body2;
  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
  rbVec2 p1 = b1->m_position + r1;
  rbVec2 p2 = b2->m_position + r2;
  rbVec2 d = p2 - p1;
  rbVec2 ax1 = rbMul(b1->m_R, m_localXAxis1);

  rbVec2 v1 = b1->m_linearVelocity;
  rbVec2 v2 = b2->m_linearVelocity;
  float w1 = b1->m_angularVelocity;
  float w2 = b2->m_angularVelocity;

  // The rate of dot(ax1, d) by the product rule: the first term is the axis turning with body 1,
  // the second the anchors moving apart.
  return rbDot(d, rbCross(w1, ax1)) + rbDot(ax1, v2 + rbCross(w2, r2) - v1 - rbCross(w1, r1));
}

float rbPrismaticJoint::GetMotorForce(float invTimeStep) const {
  return invTimeStep * m_motorImpulse;
}

void rbPrismaticJoint::SetMotorSpeed(float speed) {
  m_motorSpeed = speed;
}

void rbPrismaticJoint::SetMotorForce(float force) {
  m_maxMotorForce = force;
}

void rbPrismaticJoint::PrepareVelocitySolver() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  rbVec2 ay1 = rbMul(b1->m_R, m_localYAxis1);
  // Reaches from the centre of body 1 to the anchor on body 2, not to its own anchor. This lever
  // accounts for the axis turning with body 1 while the bodies are apart.
  rbVec2 e = b2->m_position + r2 - b1->m_position;

  m_linearJacobian.Set(-ay1, -rbCross(e, ay1), ay1, rbCross(r2, ay1));
  m_linearMass = JacobianMass(m_linearJacobian, b1, b2);

  m_angularMass = rbInvMass(b1->m_invI + b2->m_invI);

  if (m_enableLimit || m_enableMotor) {
    rbVec2 ax1 = rbMul(b1->m_R, m_localXAxis1);
    // The same row as the sideways one but along the slide axis, shared by motor and limit.
    m_motorJacobian.Set(-ax1, -rbCross(e, ax1), ax1, rbCross(r2, ax1));
    m_motorMass = JacobianMass(m_motorJacobian, b1, b2);

    if (m_enableLimit) {
      rbVec2 d = e - r1;
      float jointTranslation = rbDot(ax1, d);
      if (rbAbs(m_upperTranslation - m_lowerTranslation) < 2.0f * rb_linearSlop) {
        m_limitState = e_equalLimits;
      } else if (jointTranslation <= m_lowerTranslation) {
        // An impulse is kept only while the same bound stays in force. One built up at the upper
        // bound is negative and would pull the wrong way at the lower one.
        if (m_limitState != e_atLowerLimit) m_limitImpulse = 0.0f;
        m_limitState = e_atLowerLimit;
      } else if (jointTranslation >= m_upperTranslation) {
        if (m_limitState != e_atUpperLimit) m_limitImpulse = 0.0f;
        m_limitState = e_atUpperLimit;
      } else {
        m_limitState = e_inactiveLimit;
        m_limitImpulse = 0.0f;
      }
    }
  }

  // This must precede the warm start: with both features off m_motorJacobian is not refreshed
  // above, and zero impulses keep its old values out of the velocities.
  if (!m_enableMotor) m_motorImpulse = 0.0f;
  if (!m_enableLimit) m_limitImpulse = 0.0f;

  if (rbWorld::s_enableWarmStarting) {
    float L = m_linearImpulse;
    float A = m_angularImpulse;
    // Motor and limit act along the same row, so their impulses can be applied as one sum.
    float M = m_motorImpulse + m_limitImpulse;
    const rbJacobian& lin = m_linearJacobian;
    const rbJacobian& mot = m_motorJacobian;
    b1->m_linearVelocity += b1->m_invMass * (L * lin.linear1 + M * mot.linear1);
    b1->m_angularVelocity += b1->m_invI * (L * lin.angular1 - A + M * mot.angular1);
    b2->m_linearVelocity += b2->m_invMass * (L * lin.linear2 + M * mot.linear2);
    b2->m_angularVelocity += b2->m_invI * (L * lin.angular2 + A + M * mot.angular2);
  } else {
    m_linearImpulse = 0.0f;
    m_angularImpulse = 0.0f;
    m_limitImpulse = 0.0f;
    m_motorImpulse = 0.0f;
  }

  // The position limit has its own running total, which starts afresh in each step and is clamped
  // over that step's position iterations.
  m_limitPositionImpulse = 0.0f;
}

void rbPrismaticJoint::SolveVelocityConstraints(const rbTimeStep* step) {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  float linearCdot = m_linearJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity,
                                              b2->m_linearVelocity, b2->m_angularVelocity);
  // Cancels the speed of the anchors across the axis. It works in both directions, so the total is
  // not clamped.
  float linearImpulse = -m_linearMass * linearCdot;
  m_linearImpulse += linearImpulse;
  ApplyVelocity(m_linearJacobian, linearImpulse, b1, b2);

  // Brings the two spins together with equal and opposite angular impulses.
  float angularCdot = b2->m_angularVelocity - b1->m_angularVelocity;
  float angularImpulse = -m_angularMass * angularCdot;
  m_angularImpulse += angularImpulse;
  b1->m_angularVelocity -= b1->m_invI * angularImpulse;
  b2->m_angularVelocity += b2->m_invI * angularImpulse;

  // Equal limits pin the translation, so a motor would only fight them.
  if (m_enableMotor && m_limitState != e_equalLimits) {
    float motorCdot = m_motorJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity,
                                              b2->m_linearVelocity, b2->m_angularVelocity) -
                      m_motorSpeed;
    float motorImpulse = -m_motorMass * motorCdot;
    float oldMotorImpulse = m_motorImpulse;
    float maxImpulse = step->dt * m_maxMotorForce;
    // The total is clamped and the change applied. With a maximum of 5, an old total of 4 and a
    // wanted 3 more, the total becomes 5 and only 1 is applied.
    m_motorImpulse = rbClamp(m_motorImpulse + motorImpulse, -maxImpulse, maxImpulse);
    motorImpulse = m_motorImpulse - oldMotorImpulse;
    ApplyVelocity(m_motorJacobian, motorImpulse, b1, b2);
  }

  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    float limitCdot = m_motorJacobian.Compute(b1->m_linearVelocity, b1->m_angularVelocity,
                                              b2->m_linearVelocity, b2->m_angularVelocity);
    float limitImpulse = -m_motorMass * limitCdot;
    if (m_limitState == e_equalLimits) {
      m_limitImpulse += limitImpulse;
    } else if (m_limitState == e_atLowerLimit) {
      float oldLimitImpulse = m_limitImpulse;
      // The lower bound may push but not pull, so the total stays at or above 0. From 2, a wanted
      // -3 leaves 0 and applies -2: an earlier push can be taken back, but not turned into a pull.
      m_limitImpulse = rbMax(m_limitImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitImpulse - oldLimitImpulse;
    } else if (m_limitState == e_atUpperLimit) {
      float oldLimitImpulse = m_limitImpulse;
      // The mirror case: the total stays at or below 0.
      m_limitImpulse = rbMin(m_limitImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitImpulse - oldLimitImpulse;
    }
    ApplyVelocity(m_motorJacobian, limitImpulse, b1, b2);
  }
}

bool rbPrismaticJoint::SolvePositionConstraints() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
  rbVec2 p1 = b1->m_position + r1;
  rbVec2 p2 = b2->m_position + r2;
  rbVec2 d = p2 - p1;
  rbVec2 ay1 = rbMul(b1->m_R, m_localYAxis1);

  float linearC = rbDot(ay1, d);
  // The clamp limits how far one iteration can move the bodies, so a large error is worked off
  // over several.
  linearC = rbClamp(linearC, -rb_maxLinearCorrection, rb_maxLinearCorrection);
  float linearImpulse = -m_linearMass * linearC;
  ApplyPosition(m_linearJacobian, linearImpulse, b1, b2);
  float positionError = rbAbs(linearC);

  float angularC = b2->m_rotation - b1->m_rotation - m_initialAngle;
  angularC = rbClamp(angularC, -rb_maxAngularCorrection, rb_maxAngularCorrection);
  float angularImpulse = -m_angularMass * angularC;
  b1->m_rotation -= b1->m_invI * angularImpulse;
  // The limit part below computes anchors and the axis from these matrices, so they must already
  // match the corrected angles.
  b1->m_R.Set(b1->m_rotation);
  b2->m_rotation += b2->m_invI * angularImpulse;
  b2->m_R.Set(b2->m_rotation);
  float angularError = rbAbs(angularC);

  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    // The two corrections above have moved both bodies, so the translation has to be measured
    // again.
    r1 = rbMul(b1->m_R, m_localAnchor1);
    r2 = rbMul(b2->m_R, m_localAnchor2);
    p1 = b1->m_position + r1;
    p2 = b2->m_position + r2;
    d = p2 - p1;
    rbVec2 ax1 = rbMul(b1->m_R, m_localXAxis1);
    float translation = rbDot(ax1, d);
    float limitImpulse = 0.0f;

    if (m_limitState == e_equalLimits) {
      float limitC = rbClamp(translation, -rb_maxLinearCorrection, rb_maxLinearCorrection);
      limitImpulse = -m_motorMass * limitC;
      positionError = rbMax(positionError, angularError);
    } else if (m_limitState == e_atLowerLimit) {
      float limitC = translation - m_lowerTranslation;
      positionError = rbMax(positionError, -limitC);
      // Adding the slop leaves a small overlap uncorrected, so the state does not flicker at the
      // bound. Three slops below it, two are corrected unless the maximum cuts that; inside the
      // bound the clamp gives 0.
      limitC = rbClamp(limitC + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);
      limitImpulse = -m_motorMass * limitC;
      float oldLimitImpulse = m_limitPositionImpulse;
      // Clamping the running total lets a later iteration take back a push that went too far, but
      // never pull towards the bound.
      m_limitPositionImpulse = rbMax(m_limitPositionImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitPositionImpulse - oldLimitImpulse;
    } else if (m_limitState == e_atUpperLimit) {
      float limitC = translation - m_upperTranslation;
      positionError = rbMax(positionError, limitC);
      // Mirrors the lower bound: only an excess of more than one slop above the upper bound gives
      // a correction, and the total stays at or below 0.
      limitC = rbClamp(limitC - rb_linearSlop, 0.0f, rb_maxLinearCorrection);
      limitImpulse = -m_motorMass * limitC;
      float oldLimitImpulse = m_limitPositionImpulse;
      m_limitPositionImpulse = rbMin(m_limitPositionImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitPositionImpulse - oldLimitImpulse;
    }

    ApplyPosition(m_motorJacobian, limitImpulse, b1, b2);
  }

  // Needed after the limit correction, which changed the angles again.
  b1->m_R.Set(b1->m_rotation);
  b2->m_R.Set(b2->m_rotation);

  // The sideways and angular errors are those found before this pass corrected them, so a pass
  // that repairs a large error still returns false.
  return positionError <= rb_linearSlop && angularError <= rb_angularSlop;
}
