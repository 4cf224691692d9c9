// rbTriangle: a triangle of the convex decomposition toolkit, always stored
// counter-clockwise whatever order its points were given in. It owns its two
// coordinate arrays of 3 floats.
#pragma once

class rbTriangle {
 public:
  rbTriangle();
  rbTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
  rbTriangle(const rbTriangle& other);
  rbTriangle& operator=(const rbTriangle& other);
  ~rbTriangle();

  // Strictly inside: the vertices and points on the edges are outside.
  bool IsInside(float px, float py) const;
  void Set(const rbTriangle& other);

  float* x;
  float* y;
};
