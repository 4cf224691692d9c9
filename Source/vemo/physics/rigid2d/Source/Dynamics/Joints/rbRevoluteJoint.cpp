/*
 * Removes relative velocity and drift at a shared anchor point, and treats motor and limit as pure
 * turning impulses between the bodies. PrepareVelocitySolver chooses the limit state and builds
 * the masses that the solve passes read, so it comes first; its warm start reuses the impulses
 * accumulated by the previous step's velocity passes. The position pass corrects the poses
 * directly and keeps a separate limit accumulator. CheckBreak watches the gap left between the
 * anchors, and once it marks the joint broken the three solver methods return at once.
 */
#include "Dynamics/Joints/rbRevoluteJoint.h"

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

rbRevoluteJoint::rbRevoluteJoint(const rbRevoluteJointDef* def) : rbJoint(def) {
  // Both local anchors come from the same world point, so the anchors coincide at creation and any
  // later gap between them is drift.
  m_localAnchor1 = rbMulT(m_body1->m_R, def->anchorPoint - m_body1->m_position);
  m_localAnchor2 = rbMulT(m_body2->m_R, def->anchorPoint - m_body2->m_position);

  m_initialAngle = m_body2->m_rotation - m_body1->m_rotation;

  m_ptpImpulse.SetZero();
  m_motorImpulse = 0.0f;
  m_limitImpulse = 0.0f;
  m_limitPositionImpulse = 0.0f;

  m_ptpMass.SetZero();
  m_motorMass = 0.0f;

  m_lowerAngle = def->lowerAngle;
  m_upperAngle = def->upperAngle;
  m_maxMotorTorque = def->motorTorque;
  m_motorSpeed = def->motorSpeed;
  m_enableLimit = def->enableLimit;
  m_enableMotor = def->enableMotor;
  m_limitState = e_inactiveLimit;

  m_breakable = def->breakable;
  m_breakCount = 0;
  m_broken = false;
}

rbVec2 rbRevoluteJoint::GetAnchor1() const {
  return m_body1->m_position + rbMul(m_body1->m_R, m_localAnchor1);
}

rbVec2 rbRevoluteJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor2);
}

// Dividing an impulse by the time step gives a force: an accumulated impulse of 2 at 60 steps per
// second reads as 120.
rbVec2 rbRevoluteJoint::GetReactionForce(float invTimeStep) const {
  return invTimeStep * m_ptpImpulse;
}

// Covers the limit alone; the motor's share is read through GetMotorTorque.
float rbRevoluteJoint::GetReactionTorque(float invTimeStep) const {
  return invTimeStep * m_limitImpulse;
}

float rbRevoluteJoint::GetJointAngle() const {
  return m_body2->m_rotation - m_body1->m_rotation;
}

float rbRevoluteJoint::GetJointSpeed() const {
  return m_body2->m_angularVelocity - m_body1->m_angularVelocity;
}

float rbRevoluteJoint::GetMotorTorque(float invTimeStep) const {
  return invTimeStep * m_motorImpulse;
}

void rbRevoluteJoint::SetMotorSpeed(float speed) {
  m_motorSpeed = speed;
}

void rbRevoluteJoint::SetMotorTorque(float torque) {
  m_maxMotorTorque = torque;
}

void rbRevoluteJoint::PrepareVelocitySolver() {
  if (m_broken) return;

  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  rbMat22 K = rbPointMassMatrix(b1->m_invMass, b1->m_invI, r1, b2->m_invMass, b2->m_invI, r2);
  m_ptpMass = rbSafeInvert(K);
  m_motorMass = rbInvMass(b1->m_invI + b2->m_invI);

  if (!m_enableMotor) m_motorImpulse = 0.0f;

  if (m_enableLimit) {
    // The limits are offsets from the pose at creation, unlike GetJointAngle: bodies created at
    // rotations 0.2 and 0.5 start at 0 here.
    float jointAngle = b2->m_rotation - b1->m_rotation - m_initialAngle;
    // Tested first because, with limits this close, the one-sided branches could alternate between
    // lower and upper and drop the accumulated impulse at each change.
    if (rbAbs(m_upperAngle - m_lowerAngle) < 2.0f * rb_angularSlop) {
      m_limitState = e_equalLimits;
    } else if (jointAngle <= m_lowerAngle) {
      // A lower-limit impulse is never negative and an upper-limit one never positive, so a total
      // carried over from another state could push the wrong way in the warm start.
      if (m_limitState != e_atLowerLimit) m_limitImpulse = 0.0f;
      m_limitState = e_atLowerLimit;
    } else if (jointAngle >= m_upperAngle) {
      if (m_limitState != e_atUpperLimit) m_limitImpulse = 0.0f;
      m_limitState = e_atUpperLimit;
    } else {
      m_limitState = e_inactiveLimit;
      m_limitImpulse = 0.0f;
    }
  } else {
    m_limitImpulse = 0.0f;
  }

  // Starting from the last step's totals lets the passes converge sooner. With warm starting off
  // the totals are cleared instead, so the clamps in the velocity passes count only impulses
  // applied in this step.
  if (rbWorld::s_enableWarmStarting) {
    b1->m_linearVelocity -= b1->m_invMass * m_ptpImpulse;
    b1->m_angularVelocity -=
        b1->m_invI * (rbCross(r1, m_ptpImpulse) + m_motorImpulse + m_limitImpulse);
    b2->m_linearVelocity += b2->m_invMass * m_ptpImpulse;
    b2->m_angularVelocity +=
        b2->m_invI * (rbCross(r2, m_ptpImpulse) + m_motorImpulse + m_limitImpulse);
  } else {
    m_ptpImpulse.SetZero();
    m_motorImpulse = 0.0f;
    m_limitImpulse = 0.0f;
  }

  // Position corrections are never carried over; their total covers one step's passes only.
  m_limitPositionImpulse = 0.0f;
}

void rbRevoluteJoint::SolveVelocityConstraints(const rbTimeStep* step) {
  if (m_broken) return;

  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  // The velocity of anchor 2 relative to anchor 1, which the impulse drives to zero. The motor and
  // limit below change the spins again and can disturb it, which is why the passes repeat.
  rbVec2 ptpCdot = b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2) -
                   b1->m_linearVelocity - rbCross(b1->m_angularVelocity, r1);
  rbVec2 ptpImpulse = -1.0f * rbMul(m_ptpMass, ptpCdot);
  m_ptpImpulse += ptpImpulse;

  b1->m_linearVelocity -= b1->m_invMass * ptpImpulse;
  b1->m_angularVelocity -= b1->m_invI * rbCross(r1, ptpImpulse);
  b2->m_linearVelocity += b2->m_invMass * ptpImpulse;
  b2->m_angularVelocity += b2->m_invI * rbCross(r2, ptpImpulse);

  // Equal limits lock the angle, so a motor would only fight them.
  if (m_enableMotor && m_limitState != e_equalLimits) {
    float motorCdot = b2->m_angularVelocity - b1->m_angularVelocity - m_motorSpeed;
    float motorImpulse = -m_motorMass * motorCdot;
    float oldMotorImpulse = m_motorImpulse;
    // The torque limit bounds the whole step's impulse, not each pass: dt 0.02 and torque 30 allow
    // 0.6, so a total of 0.5 that asks for 0.3 more gets only 0.1. A torque of 0 disables the
    // motor in effect.
    float maxImpulse = step->dt * m_maxMotorTorque;
    m_motorImpulse = rbClamp(m_motorImpulse + motorImpulse, -maxImpulse, maxImpulse);
    motorImpulse = m_motorImpulse - oldMotorImpulse;
    b1->m_angularVelocity -= b1->m_invI * motorImpulse;
    b2->m_angularVelocity += b2->m_invI * motorImpulse;
  }

  // Runs after the motor, so the limit has the last word on the relative spin in each pass.
  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    float limitCdot = b2->m_angularVelocity - b1->m_angularVelocity;
    float limitImpulse = -m_motorMass * limitCdot;
    if (m_limitState == e_equalLimits) {
      m_limitImpulse += limitImpulse;
    } else if (m_limitState == e_atLowerLimit) {
      float oldLimitImpulse = m_limitImpulse;
      // Clamping the total lets the limit only raise the relative angle, while a later pass may
      // still undo part of an earlier push. The upper limit mirrors this with rbMin.
      m_limitImpulse = rbMax(m_limitImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitImpulse - oldLimitImpulse;
    } else if (m_limitState == e_atUpperLimit) {
      float oldLimitImpulse = m_limitImpulse;
      m_limitImpulse = rbMin(m_limitImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitImpulse - oldLimitImpulse;
    }
    b1->m_angularVelocity -= b1->m_invI * limitImpulse;
    b2->m_angularVelocity += b2->m_invI * limitImpulse;
  }
}

bool rbRevoluteJoint::SolvePositionConstraints() {
  if (m_broken) return true;

  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  rbVec2 p1 = b1->m_position + r1;
  rbVec2 p2 = b2->m_position + r2;
  rbVec2 ptpC = p2 - p1;
  float positionError = ptpC.Length();

  // Built anew rather than taken from m_ptpMass, because earlier position passes have turned the
  // bodies and changed r1 and r2.
  rbMat22 K = rbPointMassMatrix(b1->m_invMass, b1->m_invI, r1, b2->m_invMass, b2->m_invI, r2);
  rbVec2 impulse = rbSafeSolve(K, -ptpC);

  b1->m_position -= b1->m_invMass * impulse;
  b1->m_rotation -= b1->m_invI * rbCross(r1, impulse);
  b1->m_R.Set(b1->m_rotation);
  b2->m_position += b2->m_invMass * impulse;
  b2->m_rotation += b2->m_invI * rbCross(r2, impulse);
  b2->m_R.Set(b2->m_rotation);

  float angularError = 0.0f;
  if (m_enableLimit && m_limitState != e_inactiveLimit) {
    // Read after the anchor correction above, which may itself have turned both bodies.
    float angle = b2->m_rotation - b1->m_rotation - m_initialAngle;
    float limitImpulse = 0.0f;

    if (m_limitState == e_equalLimits) {
      float limitC = rbClamp(angle, -rb_maxAngularCorrection, rb_maxAngularCorrection);
      limitImpulse = -m_motorMass * limitC;
      angularError = rbAbs(limitC);
    } else if (m_limitState == e_atLowerLimit) {
      float limitC = angle - m_lowerAngle;
      angularError = rbMax(0.0f, -limitC);
      // Stops short of the limit by rb_angularSlop, so a resting joint still tests as at its limit
      // in the next prepare and keeps its impulse. Being within the slop gives 0 and no
      // correction.
      limitC = rbClamp(limitC + rb_angularSlop, -rb_maxAngularCorrection, 0.0f);
      limitImpulse = -m_motorMass * limitC;
      float oldLimitImpulse = m_limitPositionImpulse;
      m_limitPositionImpulse = rbMax(m_limitPositionImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitPositionImpulse - oldLimitImpulse;
    } else if (m_limitState == e_atUpperLimit) {
      float limitC = angle - m_upperAngle;
      angularError = rbMax(0.0f, limitC);
      limitC = rbClamp(limitC - rb_angularSlop, 0.0f, rb_maxAngularCorrection);
      limitImpulse = -m_motorMass * limitC;
      float oldLimitImpulse = m_limitPositionImpulse;
      m_limitPositionImpulse = rbMin(m_limitPositionImpulse + limitImpulse, 0.0f);
      limitImpulse = m_limitPositionImpulse - oldLimitImpulse;
    }

    b1->m_rotation -= b1->m_invI * limitImpulse;
    b1->m_R.Set(b1->m_rotation);
    b2->m_rotation += b2->m_invI * limitImpulse;
    b2->m_R.Set(b2->m_rotation);
  }

  // Both errors were measured before their own corrections, so true means the pose found by this
  // pass was already within tolerance.
  return positionError <= rb_linearSlop && angularError <= rb_angularSlop;
}

// Counts consecutive checks with the anchors too far apart; a single check within the distance
// starts the count over. With a limit of 10, ten bad checks leave the joint whole and the eleventh
// breaks it.
void rbRevoluteJoint::CheckBreak() {
  if (!m_breakable || m_broken) return;

  rbVec2 d = GetAnchor2() - GetAnchor1();
  if (d.Length() > rb_jointBreakDistance) {
    ++m_breakCount;
    if (m_breakCount > rb_jointBreakCount) {
      m_broken = true;
      m_body1->m_jointBroken = true;
      m_body2->m_jointBroken = true;
    }
  } else {
    m_breakCount = 0;
  }
}
