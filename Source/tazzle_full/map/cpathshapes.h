// The hand-drawn look of the paths between level boxes: point lists made from
// the positions of the two boxes a connection joins.
// - CreateWobblyLine: a line from 32.5 units past A to 32.5 units before B
//   (so it starts and ends outside the boxes) that drifts off the straight
//   way by a small random angle and is pulled back whenever it strays more
//   than 5 units from it; one point about every 2 units.
// - CreateScribbleLine: a zigzag whose strokes swing alternately to either
//   side of such a wobbly line.
// Both draw from the engine's random numbers (vemo::RandomFloat), so seed the
// generator for repeatable shapes. Main thread only.
#pragma once

#include <vector>

#include "vemo/utils/math/vector2.h"

namespace tazzle {

// S, the wandering points and E: trunc(L / 2) + 2 points, L the distance from
// S to E.
std::vector<vemo::CVector2<float>> CreateWobblyLine(const vemo::CVector2<int>& a,
                                                    const vemo::CVector2<int>& b);
// Empty when the wobbly line has fewer than two points.
std::vector<vemo::CVector2<float>> CreateScribbleLine(const vemo::CVector2<int>& a,
                                                      const vemo::CVector2<int>& b);

}  // namespace tazzle
