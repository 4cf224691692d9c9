/*
 * Stores three points in one winding and answers containment queries on them. Both non-default
 * constructors allocate the arrays before filling them, and copies go through Set, which writes
 * into existing arrays so that two triangles never share storage.
 */
#include "Collision/rbTriangle.h"

rbTriangle::rbTriangle() : x(new float[3]()), y(new float[3]()) {}

rbTriangle::rbTriangle(float x1, float y1, float x2, float y2, float x3, float y3)
    : x(new float[3]), y(new float[3]) {
  float dx1 = x2 - x1;
  float dy1 = y2 - y1;
  float dx2 = x3 - x1;
  float dy2 = y3 - y1;
  float cross = dx1 * dy2 - dx2 * dy1;
  // Points (0,0), (0,1), (1,0) give cross = -1, so the last two are swapped. Collinear points give
  // 0 and are swapped as well.
  bool counterClockwise = cross > 0.0f;
  x[0] = x1;
  y[0] = y1;
  if (counterClockwise) {
    x[1] = x2;
    y[1] = y2;
    x[2] = x3;
    y[2] = y3;
  } else {
    x[1] = x3;
    y[1] = y3;
    x[2] = x2;
    y[2] = y2;
  }
}

rbTriangle::rbTriangle(const rbTriangle& other) : x(new float[3]), y(new float[3]) {
  Set(other);
}

rbTriangle& rbTriangle::operator=(const rbTriangle& other) {
  if (this != &other) Set(other);
  return *this;
}

rbTriangle::~rbTriangle() {
  delete[] x;
  delete[] y;
}

void rbTriangle::Set(const rbTriangle& other) {
  for (int i = 0; i < 3; ++i) {
    x[i] = other.x[i];
    y[i] = other.y[i];
  }
}

bool rbTriangle::IsInside(float px, float py) const {
  // Barycentric coordinates with point 0 as the origin.
  float vx2 = px - x[0];
  float vy2 = py - y[0];
  float vx1 = x[1] - x[0];
  float vy1 = y[1] - y[0];
  float vx0 = x[2] - x[0];
  float vy0 = y[2] - y[0];

  float dot00 = vx0 * vx0 + vy0 * vy0;
  float dot01 = vx0 * vx1 + vy0 * vy1;
  float dot02 = vx0 * vx2 + vy0 * vy2;
  float dot11 = vx1 * vx1 + vy1 * vy1;
  float dot12 = vx1 * vx2 + vy1 * vy2;
  float invDenom = 1.0f / (dot00 * dot11 - dot01 * dot01);
  float u = (dot11 * dot02 - dot01 * dot12) * invDenom;
  float v = (dot00 * dot12 - dot01 * dot02) * invDenom;

  // u weighs point 2 and v point 1; the strict comparisons are what exclude the edges.
  return u > 0.0f && v > 0.0f && u + v < 1.0f;
}
