/*
 * Formats int vectors in a separate stream, so the target's field width pads the whole text.
 */
#include "vemo/utils/math/vector2.h"

#include <ostream>
#include <sstream>

namespace vemo {

std::ostream& operator<<(std::ostream& stream, const CVector2<int>& vector) {
  if (!stream.good()) return stream;
  std::ostringstream text;
  text << "x:" << vector.x << " y:" << vector.y;
  return stream << text.str();
}

}  // namespace vemo
