/*
 * Solves one rope equality and two one-sided length limits for bodies hung from ground points.
 * Construction fixes the rope constant and caps each side's maximum. PrepareVelocitySolver then
 * derives the directions, limit states and effective masses, and has to run before the two solve
 * methods, which read them. The velocity passes accumulate impulses that the next prepare applies
 * again as a starting guess. The position pass moves the bodies directly, reusing the prepared
 * masses and limit states but measuring the directions afresh.
 */
#include "Dynamics/Joints/rbPulleyJoint.h"

#include "Common/rbSettings.h"
#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/rbBody.h"
#include "Dynamics/rbWorld.h"

namespace {

// Normalizes a rope direction and returns its length; a side shorter than the
// slop has no direction.
float RopeDirection(rbVec2* u) {
  float length = u->Length();
  if (length > rb_linearSlop) {
    *u *= 1.0f / length;
  } else {
    // A zero direction makes the lever-arm term and every impulse along this side vanish, so a
    // side at its ground point is neither divided by a near-zero length nor pushed in an arbitrary
    // direction.
    u->SetZero();
  }
  return length;
}

void AddVelocity(rbBody* b, const rbVec2& r, const rbVec2& P) {
  b->m_linearVelocity += b->m_invMass * P;
  b->m_angularVelocity += b->m_invI * rbCross(r, P);
}

void AddPosition(rbBody* b, const rbVec2& r, const rbVec2& P) {
  b->m_position += b->m_invMass * P;
  b->m_rotation += b->m_invI * rbCross(r, P);
  // Anchors are rotated by m_R, so it has to follow m_rotation at once; the limit blocks of the
  // same position pass would otherwise work from the old pose.
  b->m_R.Set(b->m_rotation);
}

}  // namespace

rbPulleyJoint::rbPulleyJoint(const rbPulleyJointDef* def) : rbJoint(def) {
  m_ground = m_body1->m_world->m_groundBody;
  m_groundAnchor1 = def->groundPoint1 - m_ground->m_position;
  m_groundAnchor2 = def->groundPoint2 - m_ground->m_position;
  m_localAnchor1 = rbMulT(m_body1->m_R, def->anchorPoint1 - m_body1->m_position);
  m_localAnchor2 = rbMulT(m_body2->m_R, def->anchorPoint2 - m_body2->m_position);

  m_ratio = def->ratio;

  rbVec2 d1 = def->groundPoint1 - def->anchorPoint1;
  rbVec2 d2 = def->groundPoint2 - def->anchorPoint2;

  // A side created shorter than the floor counts as 0.5. With an anchor 0.1 from its ground point
  // the rope is 0.4 longer than the real gap, and the position pass pushes the bodies outwards to
  // take that up.
  float length1 = rbMax(0.5f * rb_minPulleyLength, d1.Length());
  float length2 = rbMax(0.5f * rb_minPulleyLength, d2.Length());

  m_constant = length1 + m_ratio * length2;

  // The cap reserves rope for the other side: lengths 3 and 2 with ratio 2 give a constant of 7,
  // so side 1 may reach 7 - 2 * 1 = 5 and side 2 (7 - 1) / 2 = 3. The outer rbMax keeps a smaller
  // requested maximum, such as the default 0, from falling below the starting length.
  m_maxLength1 = rbMax(length1, rbMin(def->maxLength1, m_constant - m_ratio * rb_minPulleyLength));
  // A ratio of 0 leaves side 2 out of the rope; only its own maximum bounds it.
  float ropeLimit2 = m_ratio != 0.0f ? (m_constant - rb_minPulleyLength) / m_ratio : FLT_MAX;
  m_maxLength2 = rbMax(length2, rbMin(def->maxLength2, ropeLimit2));

  m_u1.SetZero();
  m_u2.SetZero();
  m_pulleyMass = 0.0f;
  m_limitMass1 = 0.0f;
  m_limitMass2 = 0.0f;
  m_pulleyImpulse = 0.0f;
  m_limitImpulse1 = 0.0f;
  m_limitImpulse2 = 0.0f;
  m_limitPositionImpulse1 = 0.0f;
  m_limitPositionImpulse2 = 0.0f;
  m_limitState1 = e_inactiveLimit;
  m_limitState2 = e_inactiveLimit;
}

rbVec2 rbPulleyJoint::GetAnchor1() const {
  return m_body1->m_position + rbMul(m_body1->m_R, m_localAnchor1);
}

rbVec2 rbPulleyJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor2);
}

rbVec2 rbPulleyJoint::GetReactionForce(float) const {
  return rbVec2(0.0f, 0.0f);
}

float rbPulleyJoint::GetReactionTorque(float) const {
  return 0.0f;
}

rbVec2 rbPulleyJoint::GetGroundPoint1() const {
  return m_ground->m_position + m_groundAnchor1;
}

rbVec2 rbPulleyJoint::GetGroundPoint2() const {
  return m_ground->m_position + m_groundAnchor2;
}

float rbPulleyJoint::GetLength1() const {
  return (GetAnchor1() - GetGroundPoint1()).Length();
}

float rbPulleyJoint::GetLength2() const {
  return (GetAnchor2() - GetGroundPoint2()).Length();
}

float rbPulleyJoint::GetRatio() const {
  return m_ratio;
}

void rbPulleyJoint::PrepareVelocitySolver() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  rbVec2 p1 = b1->m_position + r1;
  rbVec2 p2 = b2->m_position + r2;
  rbVec2 s1 = m_ground->m_position + m_groundAnchor1;
  rbVec2 s2 = m_ground->m_position + m_groundAnchor2;

  m_u1 = p1 - s1;
  m_u2 = p2 - s2;
  float length1 = RopeDirection(&m_u1);
  float length2 = RopeDirection(&m_u2);

  // The state picked here holds for every solver pass until the next prepare. An inactive side
  // drops its stored impulse, so the warm start below adds nothing for it.
  if (length1 < m_maxLength1) {
    m_limitState1 = e_inactiveLimit;
    m_limitImpulse1 = 0.0f;
  } else {
    m_limitState1 = e_atUpperLimit;
    m_limitPositionImpulse1 = 0.0f;
  }

  if (length2 < m_maxLength2) {
    m_limitState2 = e_inactiveLimit;
    m_limitImpulse2 = 0.0f;
  } else {
    m_limitState2 = e_atUpperLimit;
    m_limitPositionImpulse2 = 0.0f;
  }

  float cr1u1 = rbCross(r1, m_u1);
  float cr2u2 = rbCross(r2, m_u2);

  float k1 = b1->m_invMass + b1->m_invI * cr1u1 * cr1u1;
  float k2 = b2->m_invMass + b2->m_invI * cr2u2 * cr2u2;
  m_limitMass1 = rbInvMass(k1);
  m_limitMass2 = rbInvMass(k2);
  // The ratio scales side 2 both in the measured speed and in the applied impulse, hence the
  // square: k1 = 1, k2 = 0.5 and ratio 2 sum to 1 + 4 * 0.5 = 3.
  m_pulleyMass = rbInvMass(k1 + m_ratio * m_ratio * k2);

  // Impulses kept from the previous step are applied along the new directions; the minus signs
  // make a positive impulse pull a body towards its ground point.
  rbVec2 P1 = (-m_pulleyImpulse - m_limitImpulse1) * m_u1;
  rbVec2 P2 = (-m_ratio * m_pulleyImpulse - m_limitImpulse2) * m_u2;
  AddVelocity(b1, r1, P1);
  AddVelocity(b2, r2, P2);
}

void rbPulleyJoint::SolveVelocityConstraints(const rbTimeStep*) {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
  rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);

  {
    rbVec2 v1 = b1->m_linearVelocity + rbCross(b1->m_angularVelocity, r1);
    rbVec2 v2 = b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2);
    // Cdot is negative while the sides together lengthen. The resulting impulse is not clamped, so
    // the rope acts both ways: it pulls when too long and pushes when too short.
    float Cdot = -rbDot(m_u1, v1) - m_ratio * rbDot(m_u2, v2);
    float impulse = -m_pulleyMass * Cdot;
    m_pulleyImpulse += impulse;
    rbVec2 P1 = -impulse * m_u1;
    rbVec2 P2 = (-m_ratio * impulse) * m_u2;
    AddVelocity(b1, r1, P1);
    AddVelocity(b2, r2, P2);
  }

  if (m_limitState1 == e_atUpperLimit) {
    rbVec2 v1 = b1->m_linearVelocity + rbCross(b1->m_angularVelocity, r1);
    float Cdot = -rbDot(m_u1, v1);
    float impulse = -m_limitMass1 * Cdot;
    float oldLimitImpulse = m_limitImpulse1;
    // The running total is clamped, not the single impulse, so a later pass can take back an
    // earlier overshoot while the limit as a whole still only pulls: a total of 3 and a new -5
    // give 0, and -3 is applied.
    m_limitImpulse1 = rbMax(0.0f, m_limitImpulse1 + impulse);
    impulse = m_limitImpulse1 - oldLimitImpulse;
    AddVelocity(b1, r1, -impulse * m_u1);
  }

  if (m_limitState2 == e_atUpperLimit) {
    rbVec2 v2 = b2->m_linearVelocity + rbCross(b2->m_angularVelocity, r2);
    float Cdot = -rbDot(m_u2, v2);
    float impulse = -m_limitMass2 * Cdot;
    float oldLimitImpulse = m_limitImpulse2;
    m_limitImpulse2 = rbMax(0.0f, m_limitImpulse2 + impulse);
    impulse = m_limitImpulse2 - oldLimitImpulse;
    AddVelocity(b2, r2, -impulse * m_u2);
  }
}

bool rbPulleyJoint::SolvePositionConstraints() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  rbVec2 s1 = m_ground->m_position + m_groundAnchor1;
  rbVec2 s2 = m_ground->m_position + m_groundAnchor2;

  float linearError = 0.0f;

  {
    rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
    rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
    rbVec2 p1 = b1->m_position + r1;
    rbVec2 p2 = b2->m_position + r2;

    m_u1 = p1 - s1;
    m_u2 = p2 - s2;
    float length1 = RopeDirection(&m_u1);
    float length2 = RopeDirection(&m_u2);

    float C = m_constant - length1 - m_ratio * length2;
    // The error is taken before the clamp, so a badly stretched rope is not reported as solved
    // just because each pass corrects a bounded part of it.
    linearError = rbAbs(C);
    C = rbClamp(C, -rb_maxLinearCorrection, rb_maxLinearCorrection);
    float impulse = -m_pulleyMass * C;

    rbVec2 P1 = -impulse * m_u1;
    rbVec2 P2 = (-m_ratio * impulse) * m_u2;
    AddPosition(b1, r1, P1);
    AddPosition(b2, r2, P2);
  }

  if (m_limitState1 == e_atUpperLimit) {
    // The rope correction above has just moved body 1, so its lever arm, length and direction are
    // measured again.
    rbVec2 r1 = rbMul(b1->m_R, m_localAnchor1);
    rbVec2 p1 = b1->m_position + r1;
    m_u1 = p1 - s1;
    float length1 = RopeDirection(&m_u1);

    float C = m_maxLength1 - length1;
    linearError = rbMax(linearError, -C);
    // Adding the slop leaves an overrun of up to rb_linearSlop uncorrected, and the upper bound of
    // 0 means this block never lengthens the side.
    C = rbClamp(C + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);
    float impulse = -m_limitMass1 * C;
    float oldLimitPositionImpulse = m_limitPositionImpulse1;
    m_limitPositionImpulse1 = rbMax(0.0f, m_limitPositionImpulse1 + impulse);
    impulse = m_limitPositionImpulse1 - oldLimitPositionImpulse;
    AddPosition(b1, r1, -impulse * m_u1);
  }

  if (m_limitState2 == e_atUpperLimit) {
    rbVec2 r2 = rbMul(b2->m_R, m_localAnchor2);
    rbVec2 p2 = b2->m_position + r2;
    m_u2 = p2 - s2;
    float length2 = RopeDirection(&m_u2);

    float C = m_maxLength2 - length2;
    linearError = rbMax(linearError, -C);
    C = rbClamp(C + rb_linearSlop, -rb_maxLinearCorrection, 0.0f);
    float impulse = -m_limitMass2 * C;
    float oldLimitPositionImpulse = m_limitPositionImpulse2;
    m_limitPositionImpulse2 = rbMax(0.0f, m_limitPositionImpulse2 + impulse);
    impulse = m_limitPositionImpulse2 - oldLimitPositionImpulse;
    AddPosition(b2, r2, -impulse * m_u2);
  }

  return linearError < rb_linearSlop;
}
