// CastToString: a value's text as a default-formatted output string stream
// writes it (decimal integers with a leading "-" when negative, at most six
// significant digits for floating-point numbers, 0 and 1 for flags). Used for
// numbers in file names and texts shown to the player.
#pragma once

#include <sstream>
#include <string>

namespace vemo {

template <class T>
std::string CastToString(const T& value) {
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace vemo
