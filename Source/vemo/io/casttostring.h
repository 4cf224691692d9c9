// CastToString: a value's text as a default-formatted output string stream
// writes it (decimal integers with a leading "-" when negative, at most six
// significant digits for floating-point numbers, 0 and 1 for flags). Used for
// numbers in file names and texts shown to the player, and by the log for
// every value written to it.
//
// Integers, flags, floats and doubles are formatted directly while the global
// locale is the classic one (as it always is in this program): the text is the
// same as the stream's (printf's "%.6g" in the "C" locale for floating point), without building a
// stream per value. Every other type, and any value under another global locale, goes through a
// stream.
#pragma once

#include <charconv>
#include <locale>
#include <sstream>
#include <string>
#include <type_traits>

namespace vemo {

template <class T>
std::string CastToString(const T& value) {
  constexpr bool kInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                            !std::is_same_v<T, char> && !std::is_same_v<T, signed char> &&
                            !std::is_same_v<T, unsigned char> && !std::is_same_v<T, wchar_t> &&
                            !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;
  constexpr bool kFloating = std::is_same_v<T, float> || std::is_same_v<T, double>;
  if constexpr (std::is_same_v<T, bool>) {
    if (std::locale() == std::locale::classic()) return value ? "1" : "0";
  } else if constexpr (kInteger) {
    if (std::locale() == std::locale::classic()) {
      char digits[24];
      const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, value);
      return std::string(digits, end.ptr);
    }
  } else if constexpr (kFloating) {
    if (std::locale() == std::locale::classic()) {
      // As printf's "%.6g" in the "C" locale, whatever the C library's locale.
      char digits[32];
      const std::to_chars_result end =
          std::to_chars(digits, digits + sizeof digits, static_cast<double>(value),
                        std::chars_format::general, 6);
      if (end.ec == std::errc()) return std::string(digits, end.ptr);
    }
  }
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace vemo
