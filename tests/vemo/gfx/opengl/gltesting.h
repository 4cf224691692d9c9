// Shared pieces of the OpenGL surface tests: a temporary folder, PNG files
// written and read back through libpng, a trivial colour mixer that
// writes the source colour with full opacity, and the window of a display
// test opened through the console.
#pragma once

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "vemo/gfx/colormixer.h"
#include "vemo/gfx/png/pngfile.h"

namespace vemo_test {

struct SPng {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;
  std::vector<std::pair<std::string, std::string>> texts;
};

// Reads an 8-bit RGBA PNG; width 0 when it cannot be read.
inline SPng ReadPng(const std::string& path) {
  SPng result;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return result;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return SPng();
  }
  png_init_io(png, file);
  png_read_info(png, info);
  if (png_get_bit_depth(png, info) != 8 || png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return result;
  }
  const int width = static_cast<int>(png_get_image_width(png, info));
  const int height = static_cast<int>(png_get_image_height(png, info));
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<std::size_t>(y) * width * 4;
  png_read_image(png, rows.data());
  png_read_end(png, info);
  png_textp texts = nullptr;
  const int count = png_get_text(png, info, &texts, nullptr);
  for (int i = 0; i < count; ++i) result.texts.emplace_back(texts[i].key, texts[i].text);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(file);
  result.width = width;
  result.height = height;
  result.rgba = std::move(rgba);
  return result;
}

// A width x height PNG whose pixel (x, y) is colourOf(x, y) as RGBA bytes.
template <class ColourOf>
bool WriteTestPng(const std::string& path, int width, int height, ColourOf colourOf) {
  std::vector<unsigned char> rgba(static_cast<std::size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::vector<unsigned char> c = colourOf(x, y);
      for (int k = 0; k < 4; ++k) rgba[(static_cast<std::size_t>(y) * width + x) * 4 + k] = c[k];
    }
  return vemo::WritePngFile(path, width, height, rgba.data(), "test image");
}

// Four quadrants: red top-left, green top-right, blue bottom-left, white
// bottom-right; all opaque.
inline std::vector<unsigned char> QuadrantColour(int x, int y, int size) {
  const bool right = x >= size / 2;
  const bool bottom = y >= size / 2;
  if (!right && !bottom) return {255, 0, 0, 255};
  if (right && !bottom) return {0, 255, 0, 255};
  if (!right && bottom) return {0, 0, 255, 255};
  return {255, 255, 255, 255};
}

// Writes the source colour at full opacity wherever the map covers.
class CPaintMixer : public vemo::IColorMixer {
 public:
  vemo::CColor<unsigned char> Mix(const vemo::CColor<unsigned char>& source,
                                  const vemo::CColor<unsigned char>&,
                                  unsigned char) const override {
    return vemo::CColor<unsigned char>(source.r, source.g, source.b, 255);
  }
};

// Opens a 640 x 480 window of the OpenGL task library in a display test's
// session (a vemo_test::CPlatformSession).
template <class Session>
void OpenTestWindow(Session& session) {
  ASSERT_TRUE(session.xvfb.IsRunning());
  session.Execute("taskload(opengl)");
  session.Execute("starttask(window, Window, 10, 640, 480)");
  ASSERT_NE(session.Window(), nullptr);
  ASSERT_TRUE(session.Window()->HasScreen());
}

}  // namespace vemo_test
