// The engine's text form of numbers written without a stream: exactly what a
// default std::ostringstream in the classic locale writes ("%.6g" for floating
// point, so 1234567 gives "1.23457e+06"; plain decimal for integers; 1 and 0
// for bools). ValueToText and the XML writer take their numbers from here,
// which keeps the written forms byte for byte those of the stream.
//
// What a caller must know:
// - Each function writes at `out`, which has room for kNumberTextRoom
//   characters, and returns the end of the text (nothing is terminated).
// - Characters (char, signed and unsigned char, the wide ones) are no numbers
//   to a stream, and long double has a form of its own: neither is served here.
#pragma once

#include <charconv>
#include <cstddef>
#include <type_traits>

namespace vemo {

inline constexpr std::size_t kNumberTextRoom = 32;

char* WriteNumberText(float value, char* out);
char* WriteNumberText(double value, char* out);

inline char* WriteNumberText(bool value, char* out) {
  *out = value ? '1' : '0';
  return out + 1;
}

template <class T>
inline constexpr bool kIsTextNumber =
    std::is_arithmetic_v<T> && !std::is_same_v<T, char> && !std::is_same_v<T, signed char> &&
    !std::is_same_v<T, unsigned char> && !std::is_same_v<T, wchar_t> &&
    !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t> &&
    !std::is_same_v<T, long double>;

template <class T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool> &&
                                        kIsTextNumber<T>,
                                    int> = 0>
char* WriteNumberText(T value, char* out) {
  return std::to_chars(out, out + kNumberTextRoom, value).ptr;
}

}  // namespace vemo
