// The engine's two text forms of values. ValueToText writes a value the way a
// default std::ostringstream does (6 significant digits for floating point,
// 1234567 as "1.23457e+06"; bools as 1 and 0; texts unchanged), always in the
// classic locale (numbers without a stream, numbertext.h). ReadValueFromText reads one through vemo::stl::stringstream:
// leading blanks skipped, the longest readable prefix taken ("12abc" gives
// 12), a text taking the whole text. Letters where a number belongs give 0 (or
// false); an empty or blank text leaves the value as it was.
//
// Types with no stream operator (the colour) write as the empty text and are
// left unchanged by reading.
#pragma once

#include <locale>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>

#include "vemo/utils/string/numbertext.h"
#include "vemo/utils/string/stringstream.h"

namespace vemo {

template <class T, class = void>
struct IsTextWritable : std::false_type {};
template <class T>
struct IsTextWritable<
    T, std::void_t<decltype(std::declval<std::ostream&>() << std::declval<const T&>())>>
    : std::true_type {};

template <class T, class = void>
struct IsTextReadable : std::false_type {};
template <class T>
struct IsTextReadable<
    T, std::void_t<decltype(std::declval<stl::stringstream&>() >> std::declval<T&>())>>
    : std::true_type {};

template <class T>
std::string ValueToText(const T& value) {
  if constexpr (std::is_same_v<T, std::string>) {
    return value;
  } else if constexpr (kIsTextNumber<T>) {
    char text[kNumberTextRoom];
    return std::string(text, WriteNumberText(value, text));
  } else if constexpr (IsTextWritable<T>::value) {
    std::ostringstream stream;
    stream.imbue(std::locale::classic());
    stream << value;
    return stream.str();
  } else {
    return std::string();
  }
}

template <class T>
void ReadValueFromText(const std::string& text, T& value) {
  if constexpr (IsTextReadable<T>::value) {
    stl::stringstream stream(text, std::ios_base::in);
    stream >> value;
  }
}

}  // namespace vemo
