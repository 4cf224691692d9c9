/*
 * Keeps a circle's world centre in step with its body, and a broad-phase box around that centre.
 * The constructor places the circle and then asks for a proxy; later Synchronize moves pose and
 * proxy together, while QuickSync moves the pose alone. TestPoint and Support read the stored
 * centre, so they answer for the last pose given.
 */
#include "Collision/Shapes/rbCircleShape.h"

#include "Dynamics/rbBody.h"

namespace {
rbAABB CircleBox(const rbVec2& center, float radius) {
  rbAABB box;
  box.minVertex.Set(center.x - radius, center.y - radius);
  box.maxVertex.Set(center.x + radius, center.y + radius);
  return box;
}
}  // namespace

rbCircleShape::rbCircleShape(const rbShapeDef* def, rbBody* body, const rbVec2& centerOffset)
    : rbShape(def, body) {
  const rbCircleDef* circle = static_cast<const rbCircleDef*>(def);
  m_type = e_circleShape;
  m_localPosition = def->localPosition - centerOffset;
  m_radius = circle->radius;

  m_R = m_body->m_R;
  m_position = m_body->m_position + rbMul(m_R, m_localPosition);
  // The farthest reach from the body's position: a local position of (3, 4) with radius 2 gives 7.
  m_maxRadius = m_localPosition.Length() + m_radius;
  m_minRadius = m_radius;

  CreateProxyOrFreeze(CircleBox(m_position, m_radius));
}

bool rbCircleShape::TestPoint(const rbVec2& p) {
  rbVec2 d = p - m_position;
  return rbDot(d, d) <= m_radius * m_radius;
}

void rbCircleShape::ResetProxy(rbBroadPhase* broadPhase) {
  RecreateProxy(broadPhase, CircleBox(m_position, m_radius));
}

void rbCircleShape::Synchronize(const rbVec2& position1, const rbMat22& R1, const rbVec2& position2,
                                const rbMat22& R2) {
  m_R = R2;
  m_position = position2 + rbMul(R2, m_localPosition);
  // The pose above is updated even without a proxy, so the queries stay current.
  if (m_proxyId == rb_nullProxy) return;

  rbVec2 p1 = position1 + rbMul(R1, m_localPosition);
  rbVec2 lower = rbMin(p1, m_position);
  rbVec2 upper = rbMax(p1, m_position);
  rbAABB box;
  box.minVertex.Set(lower.x - m_radius, lower.y - m_radius);
  box.maxVertex.Set(upper.x + m_radius, upper.y + m_radius);

  MoveProxyOrFreeze(box);
}

void rbCircleShape::QuickSync(const rbVec2& position, const rbMat22& R) {
  m_R = R;
  m_position = position + rbMul(R, m_localPosition);
}

rbVec2 rbCircleShape::Support(const rbVec2& d) const {
  rbVec2 u = d;
  u.Normalize();
  // A radius below the margin shrinks the core to the centre point instead of going negative.
  float r = rbMax(m_radius - rb_coreMargin, 0.0f);
  return m_position + r * u;
}
