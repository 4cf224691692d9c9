// CMousePath: the points of one stroke in scene pixels while the player draws
// it and after it ends. Every added point is cut to whole pixels (toward
// zero) and offered to two thinned polylines at once, a detailed one
// (PathPoints) and a coarse one (SimplifiedPathPoints), which keep corners and
// drop points on straight runs by the four thinning thresholds of the gameplay
// options (read on every AddPoint). The four extreme points and the box cover
// every point added since the last Clear, dropped ones included.
//
// The XML form ("RectMin" .. "PBottom" as x/y attributes, then "PathPoints"
// and "SimplifiedPathPoints" each holding one "PData" text "x,y;x,y;") is
// what the recorder saves under the root "MousePath". Reading appends to the
// lists, so read into a new or cleared path. StartPin is not part of it.
// Main thread only.
#pragma once

#include <vector>

#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class CUserPin;

// The squared distance from `point` to the segment from `a` to `b` (the
// projection clamped to the segment), as the thinning and the box test take it.
float SquaredDistanceToSegment(const vemo::CVector2<float>& a, const vemo::CVector2<float>& b,
                               const vemo::CVector2<float>& point);

class CMousePath {
 public:
  CMousePath();
  ~CMousePath();

  void AddPoint(vemo::CVector2<float> point);
  // Empties the lists (keeping their storage) and resets everything else.
  void Clear();
  // True when either list is empty.
  bool IsEmpty() const;
  std::vector<vemo::CVector2<float>> GetPoints() const { return PathPoints; }

  void Serialize(vemo::CXmlSerializer* serializer);
  // One point list as a "PData" child of the serializer's current node.
  static void SerializePoints(std::vector<vemo::CVector2<float>>& points,
                              vemo::CXmlSerializer* serializer);

  std::vector<vemo::CVector2<float>> PathPoints;
  std::vector<vemo::CVector2<float>> SimplifiedPathPoints;
  vemo::CVector2<float> PLeft;
  vemo::CVector2<float> PRight;
  vemo::CVector2<float> PTop;
  vemo::CVector2<float> PBottom;
  vemo::CVector2<float> RectMin;
  vemo::CVector2<float> RectMax;
  // The user pin under the stroke's first point, set by the mouse controller;
  // not owned.
  CUserPin* StartPin;

 private:
  void ResetExtremes();
};

}  // namespace tazzle
