/*
 * Checks the engine's number writer against reference texts: floating-point values must match
 * printf's %g, and integers and flags must come out as plain decimal. Written runs the writer into
 * a fixed buffer, Printed gets the expected text from snprintf, and the tests compare the two over
 * hand-picked edge values, values around rounding ties and random bit patterns. The generators
 * have fixed seeds, so a failing value turns up again on the next run.
 */
#include "vemo/utils/string/numbertext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// The string is built from the length the writer returns, so nothing here depends on a terminating
// null in the buffer.
template <class T>
std::string Written(T value) {
  char text[vemo::kNumberTextRoom];
  return std::string(text, vemo::WriteNumberText(value, text));
}

// %g keeps six significant digits, so even the longest result, such as -1.79769e+308, fits easily
// in 64 characters.
std::string Printed(const char* format, double value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Copying the bytes reads the pattern without breaking the aliasing rules. The failure message
// needs it because different floats can share one six-digit text.
std::uint32_t BitsOf(float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Floats next to each value: the float itself, its neighbours and its
// negation.
void AddWithNeighbours(std::vector<float>& values, float value) {
  // The two nextafter calls give the next float towards zero and the next one away from it; the
  // second works because 1e30 lies above the values passed in. Each call adds six floats.
  for (float v : {value, std::nextafter(value, 0.0f), std::nextafter(value, 1e30f)}) {
    values.push_back(v);
    values.push_back(-v);
  }
}

// The float forms are printf's "%g" of the value as a double, digit for digit.
TEST(NumberText, FloatsArePrintedAsPercentG) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  std::vector<float> values = {0.0f,
                               -0.0f,
                               kInfinity,
                               -kInfinity,
                               std::numeric_limits<float>::quiet_NaN(),
                               std::numeric_limits<float>::denorm_min(),
                               std::numeric_limits<float>::min(),
                               std::numeric_limits<float>::max(),
                               std::numeric_limits<float>::lowest(),
                               1e-5f,
                               9.99999e-5f,
                               0.0000999995f,
                               1e-4f,
                               0.5f,
                               2.5f,
                               0.125f,
                               1.0000005f,
                               99999.95f,
                               123456.5f,
                               999999.4f,
                               999999.5f,
                               1e6f,
                               16777216.0f,
                               3e9f};
  // Every power of ten and every tie of the sixth digit at the edges of
  // the fixed form, with their neighbours.
  for (int exponent = -8; exponent <= 8; ++exponent) {
    AddWithNeighbours(values, static_cast<float>(std::pow(10.0, exponent)));
    // Halfway between two six-digit texts where rounding up adds a digit. With exponent 5 this is
    // 999999.5, the point where the text turns from 999999 into 1e+06.
    AddWithNeighbours(values, static_cast<float>(9.999995 * std::pow(10.0, exponent)));
    AddWithNeighbours(values, static_cast<float>(1.000005 * std::pow(10.0, exponent)));
  }
  // Whole numbers and halves, the common values of a level.
  for (int i = -3000; i <= 3000; ++i) values.push_back(static_cast<float>(i) * 0.5f);
  // Random magnitudes across the fixed form and beyond, with their ties.
  std::mt19937 random(20261217);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  for (int exponent = -7; exponent <= 8; ++exponent) {
    for (int i = 0; i < 2000; ++i) {
      const double value = mantissa(random) * std::pow(10.0, exponent);
      AddWithNeighbours(values, static_cast<float>(value));
      // One unit of the sixth significant digit. For 123.4567 the exponent is 2 and the step
      // 0.001, so the value added below is the tie 123.4565.
      const double step = std::pow(10.0, exponent - 5);
      AddWithNeighbours(values, static_cast<float>((std::floor(value / step) + 0.5) * step));
    }
  }
  // Random bit patterns: denormals, huge values, NaNs of either sign.
  for (int i = 0; i < 100000; ++i) {
    const std::uint32_t bits = random();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
  }
  int mismatches = 0;
  for (float value : values) {
    const std::string expected = Printed("%g", value);
    if (Written(value) == expected) continue;
    // Reports the first 20 mismatches and stops at the next, since a broken writer would otherwise
    // flood the output.
    if (++mismatches > 20) break;
    ADD_FAILURE() << "bits " << std::hex << BitsOf(value) << ": written " << Written(value)
                  << ", %g gives " << expected;
  }
}

TEST(NumberText, DoublesArePrintedAsPercentG) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1e-5,
                                1e-4,
                                0.1,
                                1.0 / 3.0,
                                999999.5,
                                999999.4999,
                                1e6,
                                1234567.0,
                                4.9e-324,
                                1.7976931348623157e308,
                                std::numeric_limits<double>::infinity()};
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t bits = random();
    double value;
    std::memcpy(&value, &bits, sizeof value);
    values.push_back(value);
    // Shifting by 11 leaves 53 bits, which a double holds exactly. Scaling by 2^0 down to 2^-79
    // then gives ordinary magnitudes, which raw bit patterns seldom hit.
    values.push_back(std::ldexp(static_cast<double>(bits >> 11), -static_cast<int>(bits % 80)));
  }
  for (double value : values) EXPECT_EQ(Written(value), Printed("%g", value)) << value;
}

TEST(NumberText, IntegersAndFlagsArePlainDecimal) {
  EXPECT_EQ(Written(0), "0");
  EXPECT_EQ(Written(-7), "-7");
  EXPECT_EQ(Written(std::numeric_limits<int>::min()), "-2147483648");
  EXPECT_EQ(Written(std::numeric_limits<unsigned int>::max()), "4294967295");
  // This expected text needs a 64-bit long.
  EXPECT_EQ(Written(std::numeric_limits<long>::min()), "-9223372036854775808");
  EXPECT_EQ(Written(std::numeric_limits<unsigned long>::max()), "18446744073709551615");
  EXPECT_EQ(Written(static_cast<short>(-1)), "-1");
  EXPECT_EQ(Written(true), "1");
  EXPECT_EQ(Written(false), "0");
  // Starting at -100000 and passing -5, 2 and 9, the steps of 7 meet both signs and each length
  // from one to six digits.
  for (int value = -100000; value <= 100000; value += 7)
    EXPECT_EQ(Written(value), std::to_string(value));
}

}  // namespace
