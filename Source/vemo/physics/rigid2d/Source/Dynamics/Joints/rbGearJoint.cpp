/*
 * Ties the coordinates of two existing joints together by impulses on the second body of each. The
 * constructor copies anchors from those joints and records the weighted sum of their coordinates.
 * PrepareVelocitySolver builds the row m_J and its mass, which both later passes reuse, so it must
 * run before them in a step. The position pass asks the two joints for their current coordinates
 * again.
 */
#include "Dynamics/Joints/rbGearJoint.h"

#include "Dynamics/Joints/rbJointMath.h"
#include "Dynamics/Joints/rbPrismaticJoint.h"
#include "Dynamics/Joints/rbRevoluteJoint.h"
#include "Dynamics/rbBody.h"

rbGearJoint::rbGearJoint(const rbGearJointDef* def) : rbJoint(def) {
  m_revolute1 = nullptr;
  m_prismatic1 = nullptr;
  m_revolute2 = nullptr;
  m_prismatic2 = nullptr;

  float coordinate1;
  // The base constructor has already stored the bodies of the definition; m_body1 and m_body2 are
  // replaced here by those of the two joints.
  m_ground1 = def->joint1->m_body1;
  m_body1 = def->joint1->m_body2;
  if (def->joint1->m_type == e_revoluteJoint) {
    m_revolute1 = static_cast<rbRevoluteJoint*>(def->joint1);
    m_groundAnchor1 = m_revolute1->m_localAnchor1;
    m_localAnchor1 = m_revolute1->m_localAnchor2;
    coordinate1 = m_revolute1->GetJointAngle();
  } else {
    // Whatever is not revolute is cast to prismatic without a check, so the test in
    // rbJoint::Create must hold. Exactly one of m_revolute1 and m_prismatic1 ends up set, and
    // later code branches on that.
    m_prismatic1 = static_cast<rbPrismaticJoint*>(def->joint1);
    m_groundAnchor1 = m_prismatic1->m_localAnchor1;
    m_localAnchor1 = m_prismatic1->m_localAnchor2;
    coordinate1 = m_prismatic1->GetJointTranslation();
  }

  float coordinate2;
  m_ground2 = def->joint2->m_body1;
  m_body2 = def->joint2->m_body2;
  if (def->joint2->m_type == e_revoluteJoint) {
    m_revolute2 = static_cast<rbRevoluteJoint*>(def->joint2);
    m_groundAnchor2 = m_revolute2->m_localAnchor1;
    m_localAnchor2 = m_revolute2->m_localAnchor2;
    coordinate2 = m_revolute2->GetJointAngle();
  } else {
    m_prismatic2 = static_cast<rbPrismaticJoint*>(def->joint2);
    m_groundAnchor2 = m_prismatic2->m_localAnchor1;
    m_localAnchor2 = m_prismatic2->m_localAnchor2;
    coordinate2 = m_prismatic2->GetJointTranslation();
  }

  m_ratio = def->ratio;
  // Coordinates 0.5 and 2 with ratio 3 give 6.5, the sum the joint then holds.
  m_constant = coordinate1 + m_ratio * coordinate2;
  m_impulse = 0.0f;
  m_mass = 0.0f;
  m_J.SetZero();
}

rbVec2 rbGearJoint::GetAnchor1() const {
  return m_body1->m_position + rbMul(m_body1->m_R, m_localAnchor1);
}

rbVec2 rbGearJoint::GetAnchor2() const {
  return m_body2->m_position + rbMul(m_body2->m_R, m_localAnchor2);
}

rbVec2 rbGearJoint::GetReactionForce(float) const {
  return rbVec2(0.0f, 0.0f);
}

float rbGearJoint::GetReactionTorque(float) const {
  return 0.0f;
}

float rbGearJoint::GetRatio() const {
  return m_ratio;
}

void rbGearJoint::PrepareVelocitySolver() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  float K = 0.0f;
  m_J.SetZero();

  if (m_revolute1) {
    // m_J holds the rate of constant minus the weighted sum, hence the minus signs on both sides.
    m_J.angular1 = -1.0f;
    K += b1->m_invI;
  } else {
    // The slide axis is fixed in the ground body, so the ground's rotation turns it into world
    // space. crug is the lever by which spin of b1 moves its anchor along that axis.
    rbVec2 ug = rbMul(m_ground1->m_R, m_prismatic1->m_localXAxis1);
    rbVec2 r = rbMul(b1->m_R, m_localAnchor1);
    float crug = rbCross(r, ug);
    m_J.linear1 = -ug;
    m_J.angular1 = -crug;
    K += b1->m_invMass + b1->m_invI * crug * crug;
  }

  if (m_revolute2) {
    m_J.angular2 = -m_ratio;
    // The ratio counts twice, once in the row and once in the impulse's effect: ratio 2 and
    // inverse inertia 0.5 add 2 to K.
    K += m_ratio * m_ratio * b2->m_invI;
  } else {
    rbVec2 ug = rbMul(m_ground2->m_R, m_prismatic2->m_localXAxis1);
    rbVec2 r = rbMul(b2->m_R, m_localAnchor2);
    float crug = rbCross(r, ug);
    m_J.linear2 = -m_ratio * ug;
    m_J.angular2 = -m_ratio * crug;
    K += m_ratio * m_ratio * (b2->m_invMass + b2->m_invI * crug * crug);
  }

  m_mass = rbInvMass(K);

  // Applies the impulse kept from the last step, along the row just rebuilt.
  b1->m_linearVelocity += (b1->m_invMass * m_impulse) * m_J.linear1;
  b1->m_angularVelocity += b1->m_invI * m_impulse * m_J.angular1;
  b2->m_linearVelocity += (b2->m_invMass * m_impulse) * m_J.linear2;
  b2->m_angularVelocity += b2->m_invI * m_impulse * m_J.angular2;
}

void rbGearJoint::SolveVelocityConstraints(const rbTimeStep*) {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  float Cdot = m_J.Compute(b1->m_linearVelocity, b1->m_angularVelocity, b2->m_linearVelocity,
                           b2->m_angularVelocity);
  float impulse = -m_mass * Cdot;
  m_impulse += impulse;

  b1->m_linearVelocity += (b1->m_invMass * impulse) * m_J.linear1;
  b1->m_angularVelocity += b1->m_invI * impulse * m_J.angular1;
  b2->m_linearVelocity += (b2->m_invMass * impulse) * m_J.linear2;
  b2->m_angularVelocity += b2->m_invI * impulse * m_J.angular2;
}

bool rbGearJoint::SolvePositionConstraints() {
  rbBody* b1 = m_body1;
  rbBody* b2 = m_body2;

  float coordinate1 =
      m_revolute1 ? m_revolute1->GetJointAngle() : m_prismatic1->GetJointTranslation();
  float coordinate2 =
      m_revolute2 ? m_revolute2->GetJointAngle() : m_prismatic2->GetJointTranslation();

  float C = m_constant - (coordinate1 + m_ratio * coordinate2);
  // If the constant is 6.5 and the sum has grown to 6.7, C is -0.2 and the impulse is positive;
  // the negative entries of m_J then bring the sum back down.
  float impulse = -m_mass * C;

  b1->m_position += (b1->m_invMass * impulse) * m_J.linear1;
  b1->m_rotation += b1->m_invI * impulse * m_J.angular1;
  b2->m_position += (b2->m_invMass * impulse) * m_J.linear2;
  b2->m_rotation += b2->m_invI * impulse * m_J.angular2;
  // The matrices must follow the new angles, since anchors and axes are computed from them.
  b1->m_R.Set(b1->m_rotation);
  b2->m_R.Set(b2->m_rotation);

  return true;
}
