// The text forms of point lists in the game's data files. A list is written
// as "x,y;" per point (numbers as the standard stream writes floats, six
// significant digits). Reading splits the text at ";" and each part at ","
// (empty parts dropped); a part with at least two fields gives one point from
// its first two, a field that is not a number reading as 0. A point with a
// coordinate that is not finite never comes out of a text.
//
// SerializeVertices binds a list as the text of a "Vertices" child of the
// serializer's current node; writing drops a point whose text equals the one
// before it. The drawing data and the rope data use it.
#pragma once

#include <string>
#include <vector>

#include "vemo/utils/math/vector2.h"

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

// "x,y;" of one point.
std::string PointToText(const vemo::CVector2<float>& point);

// The finite points of a point-list text, in order.
std::vector<vemo::CVector2<float>> ParsePointListText(const std::string& text);

// Reading empties the list first, then fills it from the "Vertices" child when
// there is one.
void SerializeVertices(std::vector<vemo::CVector2<float>>* points,
                       vemo::CXmlSerializer* serializer);

}  // namespace tazzle
