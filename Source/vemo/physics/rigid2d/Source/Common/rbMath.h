// Vector, 2x2 matrix and box types of the physics engine, with the free
// functions the engine computes with.
//
// All quantities are 32-bit floats. Every operation is written out term by
// term in a fixed order: the engine must give bit-identical results from run
// to run, so nothing here may be reordered or fused by the compiler (the
// library is built with -ffp-contract=off and without fast-math).
// rbMat22::Invert and rbMat22::Solve do not check the determinant.
#pragma once

#include <cfloat>
#include <cmath>

const float rb_epsilon = FLT_EPSILON;  // 1.1920929e-7

inline bool rbIsValid(float x) {
  return std::isfinite(x);
}

inline float rbSqrt(float x) {
  return std::sqrt(x);
}

struct rbVec2 {
  rbVec2() : x(0.0f), y(0.0f) {}
  rbVec2(float x_, float y_) : x(x_), y(y_) {}

  void SetZero() {
    x = 0.0f;
    y = 0.0f;
  }
  void Set(float x_, float y_) {
    x = x_;
    y = y_;
  }

  rbVec2 operator-() const { return rbVec2(-x, -y); }
  float operator()(int i) const { return i == 0 ? x : y; }
  float& operator()(int i) { return i == 0 ? x : y; }

  void operator+=(const rbVec2& v) {
    x += v.x;
    y += v.y;
  }
  void operator-=(const rbVec2& v) {
    x -= v.x;
    y -= v.y;
  }
  void operator*=(float a) {
    x *= a;
    y *= a;
  }

  float Length() const { return rbSqrt(x * x + y * y); }

  // Leaves a vector shorter than the float epsilon as it is and returns 0.
  // Divides rather than multiplying by 1/length: the reciprocal would round
  // twice and give other last bits.
  float Normalize() {
    float length = Length();
    if (length < rb_epsilon) return 0.0f;
    x /= length;
    y /= length;
    return length;
  }

  bool IsValid() const { return rbIsValid(x) && rbIsValid(y); }

  float x, y;
};

struct rbMat22 {
  rbMat22() : col1(1.0f, 0.0f), col2(0.0f, 1.0f) {}
  rbMat22(const rbVec2& c1, const rbVec2& c2) : col1(c1), col2(c2) {}
  explicit rbMat22(float angle) { Set(angle); }

  void Set(const rbVec2& c1, const rbVec2& c2) {
    col1 = c1;
    col2 = c2;
  }

  // A rotation by `angle` radians.
  void Set(float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    col1.x = c;
    col2.x = -s;
    col1.y = s;
    col2.y = c;
  }

  void SetIdentity() {
    col1.Set(1.0f, 0.0f);
    col2.Set(0.0f, 1.0f);
  }
  void SetZero() {
    col1.SetZero();
    col2.SetZero();
  }

  rbMat22 Invert() const {
    float a = col1.x, b = col2.x, c = col1.y, d = col2.y;
    float det = a * d - b * c;
    det = 1.0f / det;
    rbMat22 B;
    B.col1.x = det * d;
    B.col2.x = -det * b;
    B.col1.y = -det * c;
    B.col2.y = det * a;
    return B;
  }

  // Solves A * x = b by Cramer's rule.
  rbVec2 Solve(const rbVec2& b) const {
    float a11 = col1.x, a12 = col2.x, a21 = col1.y, a22 = col2.y;
    float det = a11 * a22 - a12 * a21;
    det = 1.0f / det;
    rbVec2 x;
    x.x = det * (a22 * b.x - a12 * b.y);
    x.y = det * (a11 * b.y - a21 * b.x);
    return x;
  }

  rbVec2 col1, col2;
};

inline rbVec2 operator+(const rbVec2& a, const rbVec2& b) {
  return rbVec2(a.x + b.x, a.y + b.y);
}
inline rbVec2 operator-(const rbVec2& a, const rbVec2& b) {
  return rbVec2(a.x - b.x, a.y - b.y);
}
inline rbVec2 operator*(float s, const rbVec2& a) {
  return rbVec2(s * a.x, s * a.y);
}

inline float rbDot(const rbVec2& a, const rbVec2& b) {
  return a.x * b.x + a.y * b.y;
}
inline float rbCross(const rbVec2& a, const rbVec2& b) {
  return a.x * b.y - a.y * b.x;
}
// The cross of an edge with 1 is its right-hand normal.
inline rbVec2 rbCross(const rbVec2& a, float s) {
  return rbVec2(s * a.y, -s * a.x);
}
// w x r for an angular speed w: the velocity of a point at r.
inline rbVec2 rbCross(float s, const rbVec2& a) {
  return rbVec2(-s * a.y, s * a.x);
}

inline rbVec2 rbMul(const rbMat22& A, const rbVec2& v) {
  return rbVec2(A.col1.x * v.x + A.col2.x * v.y, A.col1.y * v.x + A.col2.y * v.y);
}
inline rbVec2 rbMulT(const rbMat22& A, const rbVec2& v) {
  return rbVec2(rbDot(v, A.col1), rbDot(v, A.col2));
}
inline rbMat22 rbMul(const rbMat22& A, const rbMat22& B) {
  return rbMat22(rbMul(A, B.col1), rbMul(A, B.col2));
}

template <typename T>
inline T rbMin(T a, T b) {
  return a < b ? a : b;
}
template <typename T>
inline T rbMax(T a, T b) {
  return a > b ? a : b;
}
template <typename T>
inline T rbClamp(T a, T low, T high) {
  return rbMax(low, rbMin(a, high));
}

inline float rbAbs(float a) {
  return a > 0.0f ? a : -a;
}
inline rbVec2 rbAbs(const rbVec2& a) {
  return rbVec2(rbAbs(a.x), rbAbs(a.y));
}
inline rbMat22 rbAbs(const rbMat22& A) {
  return rbMat22(rbAbs(A.col1), rbAbs(A.col2));
}

inline rbVec2 rbMin(const rbVec2& a, const rbVec2& b) {
  return rbVec2(rbMin(a.x, b.x), rbMin(a.y, b.y));
}
inline rbVec2 rbMax(const rbVec2& a, const rbVec2& b) {
  return rbVec2(rbMax(a.x, b.x), rbMax(a.y, b.y));
}
inline rbVec2 rbClamp(const rbVec2& a, const rbVec2& low, const rbVec2& high) {
  return rbMax(low, rbMin(a, high));
}

struct rbAABB {
  // Valid when not inverted and every coordinate is finite.
  bool IsValid() const {
    rbVec2 d = maxVertex - minVertex;
    return d.x >= 0.0f && d.y >= 0.0f && minVertex.IsValid() && maxVertex.IsValid();
  }

  rbVec2 minVertex, maxVertex;
};

struct rbOBB {
  rbMat22 R;
  rbVec2 center;
  rbVec2 extents;  // half sizes
};
