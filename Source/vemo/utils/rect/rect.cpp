/*
 * Builds the text in a separate stream, so the caller's number format never reaches the single
 * fields and a set width pads the text as a whole.
 */
#include "vemo/utils/rect/rect.h"

#include <ostream>
#include <sstream>

namespace vemo {

std::ostream& operator<<(std::ostream& stream, const CRect<int>& rect) {
  if (!stream.good()) return stream;
  std::ostringstream text;
  text << "x:" << rect.x << " y:" << rect.y << " w:" << rect.w << " h:" << rect.h;
  return stream << text.str();
}

}  // namespace vemo
