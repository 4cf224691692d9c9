#include "vemo/utils/string/numbertext.h"

#include <cmath>
#include <cstring>

namespace vemo {

namespace {

// "%.6g" of a double in the "C" locale, through the general formatter, which
// gives printf's form for a precision.
char* WriteGeneral(double value, char* out) {
  return std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::general, 6).ptr;
}

// Rounds a double in 0..2^51 to a whole number, ties to even, without a
// call: the sum has no bits left below the units, and the default rounding of
// the addition is to the nearest, ties to even.
inline double RoundToWhole(double value) {
  constexpr double kShift = 4503599627370496.0;  // 2^52
  return (value + kShift) - kShift;
}

// Two digits at a time.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

// The common floats directly, the rest (the exponent form, values that are not
// finite) through the general formatter. A float times a power of ten up to
// 10^12 is exact in a double (24 bits of mantissa and at most 28 of 5^k), so
// rounding that product to a whole number rounds the value's exact decimal
// expansion, ties to even, as printf does.
char* WriteNumberText(float value, char* out) {
  double v = value;
  if (!std::isfinite(v)) return WriteGeneral(v, out);
  char* p = out;
  if (std::signbit(v)) {
    *p++ = '-';
    v = -v;
  }
  if (v == 0.0) {
    *p++ = '0';
    return p;
  }
  if (v < 1e-4 || v >= 999999.5) return WriteGeneral(value, out);
  // Whole numbers (most of a level's sizes and places) are their digits.
  if (v < 1e6 && v == static_cast<double>(static_cast<unsigned int>(v)))
    return std::to_chars(p, out + kNumberTextRoom, static_cast<unsigned int>(v)).ptr;
  static const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3,  1e4,  1e5, 1e6,
                                        1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  static const double kLowestOfExponent[] = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
  // The decimal exponent of the value rounded to 6 digits: first that of the
  // value itself, then corrected until the rounded digits are 6.
  int exponent = 5;
  while (exponent > -4 && v < kLowestOfExponent[exponent + 4]) --exponent;
  double rounded = 0.0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 4 || exponent < -4 || exponent > 5) return WriteGeneral(value, out);
    rounded = RoundToWhole(v * kPowersOfTen[5 - exponent]);
    if (rounded >= 1e6)
      ++exponent;
    else if (rounded < 1e5)
      --exponent;
    else
      break;
  }
  const unsigned int number = static_cast<unsigned int>(rounded);
  char digits[6];
  std::memcpy(digits, kDigitPairs + 2 * (number / 10000), 2);
  std::memcpy(digits + 2, kDigitPairs + 2 * (number / 100 % 100), 2);
  std::memcpy(digits + 4, kDigitPairs + 2 * (number % 100), 2);
  int last = 5;  // trailing zeros of the fraction are dropped
  while (last > 0 && digits[last] == '0') --last;
  if (exponent >= 0) {
    std::memcpy(p, digits, static_cast<std::size_t>(exponent) + 1);
    p += exponent + 1;
    if (last > exponent) {
      *p++ = '.';
      std::memcpy(p, digits + exponent + 1, static_cast<std::size_t>(last - exponent));
      p += last - exponent;
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
    std::memcpy(p, digits, static_cast<std::size_t>(last) + 1);
    p += last + 1;
  }
  return p;
}

char* WriteNumberText(double value, char* out) {
  return WriteGeneral(value, out);
}

}  // namespace vemo
