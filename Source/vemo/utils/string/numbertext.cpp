#include "vemo/utils/string/numbertext.h"

#include <cmath>

namespace vemo {

namespace {

// "%.6g" of a double in the "C" locale, through the general formatter, which
// gives printf's form for a precision.
char* WriteGeneral(double value, char* out) {
  return std::to_chars(out, out + kNumberTextRoom, value, std::chars_format::general, 6).ptr;
}

}  // namespace

// The common floats directly, the rest (the exponent form, values that are not
// finite) through the general formatter. A float times a power of ten up to
// 10^12 is exact in a double (24 bits of mantissa and at most 28 of 5^k), so
// rounding that product to an integer rounds the value's exact decimal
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
  static const double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4,  1e5,  1e6,
                                        1e7, 1e8, 1e9, 1e10, 1e11, 1e12};
  // The decimal exponent of the value rounded to 6 digits: the estimate from
  // the logarithm, corrected until the rounded digits are 6.
  int exponent = static_cast<int>(std::floor(std::log10(v)));
  double rounded = 0.0;
  for (int attempt = 0;; ++attempt) {
    if (attempt == 4 || exponent < -4 || exponent > 5) return WriteGeneral(value, out);
    rounded = std::nearbyint(v * kPowersOfTen[5 - exponent]);
    if (rounded >= 1e6)
      ++exponent;
    else if (rounded < 1e5)
      --exponent;
    else
      break;
  }
  unsigned int number = static_cast<unsigned int>(rounded);
  char digits[6];
  for (int i = 5; i >= 0; --i) {
    digits[i] = static_cast<char>('0' + number % 10);
    number /= 10;
  }
  int last = 5;  // trailing zeros of the fraction are dropped
  while (last > 0 && digits[last] == '0') --last;
  if (exponent >= 0) {
    for (int i = 0; i <= exponent; ++i) *p++ = digits[i];
    if (last > exponent) {
      *p++ = '.';
      for (int i = exponent + 1; i <= last; ++i) *p++ = digits[i];
    }
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = 0; i < -exponent - 1; ++i) *p++ = '0';
    for (int i = 0; i <= last; ++i) *p++ = digits[i];
  }
  return p;
}

char* WriteNumberText(double value, char* out) {
  return WriteGeneral(value, out);
}

}  // namespace vemo
