// Small helpers the joint solvers share: the inverse of an effective mass and
// the point-to-point mass matrix of two levers.
//
// An effective mass over bodies that cannot move that way (zero inverse mass
// and inertia) has no finite value; such constraints get mass 0, so they apply
// no impulse instead of spreading infinities and NaNs into the bodies.
#pragma once

#include "Common/rbMath.h"
#include "Dynamics/Joints/rbJoint.h"

inline float rbInvMass(float k) {
  return k > 0.0f ? 1.0f / k : 0.0f;
}

// A position correction uses the effective mass that the velocity preparation
// found along its direction, but pushes along the current direction. When the
// bodies have turned so far since then that this mass would move the
// constraint by more than twice its error, each iteration overshoots further
// than the last and the bodies are flung apart (a small body on a long lever
// spins by radians); the mass along the current direction (currentK is its
// inverse) is taken instead. A correction that does not overshoot that far
// keeps the prepared mass, so such steps stay exactly as they were.
inline float rbPositionMass(float preparedMass, float currentK) {
  if (preparedMass * currentK > 2.0f) return rbInvMass(currentK);
  return preparedMass;
}

// K = (m1 + m2) I + i1 [r1]^2 + i2 [r2]^2 for the point-to-point constraint.
inline rbMat22 rbPointMassMatrix(float invMass1, float invI1, const rbVec2& r1, float invMass2,
                                 float invI2, const rbVec2& r2) {
  rbMat22 K1;
  K1.col1.x = invMass1 + invMass2;
  K1.col2.x = 0.0f;
  K1.col1.y = 0.0f;
  K1.col2.y = invMass1 + invMass2;

  rbMat22 K2;
  K2.col1.x = invI1 * r1.y * r1.y;
  K2.col2.x = -invI1 * r1.x * r1.y;
  K2.col1.y = -invI1 * r1.x * r1.y;
  K2.col2.y = invI1 * r1.x * r1.x;

  rbMat22 K3;
  K3.col1.x = invI2 * r2.y * r2.y;
  K3.col2.x = -invI2 * r2.x * r2.y;
  K3.col1.y = -invI2 * r2.x * r2.y;
  K3.col2.y = invI2 * r2.x * r2.x;

  rbMat22 K;
  K.col1 = K1.col1 + K2.col1 + K3.col1;
  K.col2 = K1.col2 + K2.col2 + K3.col2;
  return K;
}

// The inverse of a 2x2 matrix, or zero when it is singular.
inline rbMat22 rbSafeInvert(const rbMat22& K) {
  float det = K.col1.x * K.col2.y - K.col2.x * K.col1.y;
  if (det == 0.0f || !rbIsValid(det)) {
    rbMat22 zero;
    zero.SetZero();
    return zero;
  }
  return K.Invert();
}

// K x = b by Cramer's rule, or zero when K is singular.
inline rbVec2 rbSafeSolve(const rbMat22& K, const rbVec2& b) {
  float det = K.col1.x * K.col2.y - K.col2.x * K.col1.y;
  if (det == 0.0f || !rbIsValid(det)) return rbVec2(0.0f, 0.0f);
  return K.Solve(b);
}

// The state of a limit on a joint coordinate between lower and upper, as the
// velocity preparation finds it. Bounds closer than twice the slop make the
// limits equal. Reaching a bound from another state, or leaving both, drops
// the accumulated limit impulse; an equal limit keeps it.
inline void rbUpdateLimitState(float coordinate, float lower, float upper, float slop,
                               rbLimitState* state, float* limitImpulse) {
  if (rbAbs(upper - lower) < 2.0f * slop) {
    *state = e_equalLimits;
  } else if (coordinate <= lower) {
    if (*state != e_atLowerLimit) *limitImpulse = 0.0f;
    *state = e_atLowerLimit;
  } else if (coordinate >= upper) {
    if (*state != e_atUpperLimit) *limitImpulse = 0.0f;
    *state = e_atUpperLimit;
  } else {
    *state = e_inactiveLimit;
    *limitImpulse = 0.0f;
  }
}

// Adds lambda to a one-sided accumulated limit impulse: at the lower bound it
// may only push (stays >= 0), at the upper bound only pull (stays <= 0), and
// equal limits take it whole. Returns the change actually made.
inline float rbAccumulateLimitImpulse(rbLimitState state, float* accumulated, float lambda) {
  float old = *accumulated;
  if (state == e_atLowerLimit) {
    *accumulated = rbMax(old + lambda, 0.0f);
  } else if (state == e_atUpperLimit) {
    *accumulated = rbMin(old + lambda, 0.0f);
  } else if (state == e_equalLimits) {
    *accumulated = old + lambda;
    return lambda;
  } else {
    return 0.0f;
  }
  return *accumulated - old;
}
