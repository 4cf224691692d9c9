// The display tests' picture reading and comparing. A display test reads and
// compares whole-screen pictures several times a second, beside the program
// it watches, so this file is compiled with optimisation in every build
// (tests/support/CMakeLists.txt).
#include <algorithm>
#include <cstdlib>
#include <string>

#include "support/displaywaits.h"
#include "support/xvfbsession.h"

namespace vemo_test {

CScreenshot CXvfbSession::ReadXwd(const std::string& file) {
  CScreenshot shot;
  const std::string data = ReadWholeFile(file);
  const auto field = [&data](int index) -> unsigned long {
    unsigned long value = 0;
    for (int i = 0; i < 4; ++i)
      value = (value << 8) | static_cast<unsigned char>(data[static_cast<size_t>(index) * 4 + i]);
    return value;
  };
  if (data.size() < 100) return shot;
  const unsigned long headerSize = field(0);
  const int width = static_cast<int>(field(4));
  const int height = static_cast<int>(field(5));
  const unsigned long byteOrder = field(7);
  const unsigned long bitsPerPixel = field(11);
  const unsigned long bytesPerLine = field(12);
  const unsigned long masks[3] = {field(14), field(15), field(16)};
  const unsigned long colours = field(19);
  const size_t pixels = headerSize + colours * 12;
  // Xvfb's picture comes with 24 or 32 bits per pixel.
  const unsigned long pixelBytes = bitsPerPixel / 8;
  if ((pixelBytes != 3 && pixelBytes != 4) || data.size() < pixels + bytesPerLine * height)
    return shot;
  shot.width = width;
  shot.height = height;
  shot.rgb.resize(static_cast<size_t>(width) * height * 3);
  // Xvfb's usual layout, read byte by byte: 32 bits, least significant
  // byte first, blue in the lowest byte.
  if (pixelBytes == 4 && byteOrder == 0 && masks[0] == 0xff0000 && masks[1] == 0xff00 &&
      masks[2] == 0xff) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(data.data()) + pixels;
    unsigned char* out = shot.rgb.data();
    for (int y = 0; y < height; ++y, in += bytesPerLine) {
      const unsigned char* p = in;
      for (int x = 0; x < width; ++x, p += 4, out += 3) {
        out[0] = p[2];
        out[1] = p[1];
        out[2] = p[0];
      }
    }
    return shot;
  }
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const size_t at = pixels + y * bytesPerLine + x * pixelBytes;
      unsigned long value = 0;
      for (unsigned long i = 0; i < pixelBytes; ++i) {
        const unsigned long byte = static_cast<unsigned char>(data[at + i]);
        value |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (pixelBytes - 1 - i));
      }
      for (int c = 0; c < 3; ++c) {
        unsigned long mask = masks[c];
        unsigned long part = value & mask;
        while (mask != 0 && (mask & 1) == 0) {
          mask >>= 1;
          part >>= 1;
        }
        shot.rgb[(static_cast<size_t>(y) * width + x) * 3 + c] = static_cast<unsigned char>(part);
      }
    }
  return shot;
}

double PictureDifference(const CScreenshot& a, const CScreenshot& b, int x0, int x1, int y0,
                         int y1) {
  if (!a.IsValid() || !b.IsValid() || a.width != b.width || a.height != b.height) return 1e9;
  if (x1 == 0) {
    x1 = a.width;
    y1 = a.height;
  }
  if (x1 <= x0 || y1 <= y0) return 0.0;
  // Pixels of the rectangle outside the pictures are black in both: they
  // count, and differ by nothing.
  const long count = static_cast<long>(x1 - x0) * (y1 - y0);
  const int left = std::max(x0, 0);
  const int right = std::min(x1, a.width);
  const int top = std::max(y0, 0);
  const int bottom = std::min(y1, a.height);
  long sum = 0;
  for (int y = top; y < bottom; ++y) {
    const size_t row = static_cast<size_t>(y) * a.width * 3;
    const unsigned char* p = a.rgb.data() + row;
    const unsigned char* q = b.rgb.data() + row;
    for (int x = left * 3; x < right * 3; ++x) sum += std::abs(p[x] - q[x]);
  }
  return static_cast<double>(sum) / (3.0 * count);
}

}  // namespace vemo_test
