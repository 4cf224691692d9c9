// The level thumbnails' file names and pixel bytes: the three cache names
// from a level file (with and without a folder or an extension), the pixel
// words of a buffer with a wider pitch and an offset window turned into RGBA
// bytes (words outside the array transparent), and a saved buffer read back.
#include "tazzle_full/progress/levelthumbnails.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "vemo/gfx/pixeldata.h"
#include "vemo/gfx/png/pngread.h"
#include "vemo/io/temphome.h"

namespace {

TEST(LevelThumbnails, TheCacheNamesUseTheLevelsBaseName) {
  struct Case {
    const char* level;
    const char* base;
  } cases[] = {
      {"data/levels/tutorial_draw_a_box.xml", "tutorial_draw_a_box"},
      {"data/levels/no_extension", "no_extension"},
      {"bare.xml", "bare"},
      {"My Levels/two.dots.png", "two.dots"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::string base = std::string("cache/") + c.base;
    EXPECT_EQ(tazzle::GetSmallThumbnailName(c.level), base + "_small_thumb.png");
    EXPECT_EQ(tazzle::GetBigThumbnailName(c.level), base + "_big_thumb.png");
    EXPECT_EQ(tazzle::GetDrawingDataCacheName(c.level), base + "_dd.xml");
  }
}

// A 3 x 4 window of an array 5 words wide and 4 rows high.
struct Window {
  Window() : data(5, 4, 0xff000000u) { data.width = 3; }
  vemo::CPixelData data;
};

std::vector<unsigned char> PixelOf(const std::vector<unsigned char>& rgba, int x, int y) {
  const size_t at = static_cast<size_t>((y * 3 + x) * 4);
  return std::vector<unsigned char>(rgba.begin() + at, rgba.begin() + at + 4);
}

TEST(LevelThumbnails, PixelWordsBecomeRgbaBytesWithinTheWholeArray) {
  Window window;
  vemo::CPixelData& data = window.data;
  data.At(0, 0) = 0x80ff0000u;  // alpha 128 red
  data.At(1, 0) = 0xff00ff00u;
  data.At(2, 3) = 0x11223344u;  // word 17: beyond W x H, inside the array
  const std::vector<unsigned char> rgba = tazzle::PixelBufferToRgba(data);
  ASSERT_EQ(rgba.size(), 3u * 4u * 4u);
  EXPECT_EQ(PixelOf(rgba, 0, 0), (std::vector<unsigned char>{255, 0, 0, 128}));
  EXPECT_EQ(PixelOf(rgba, 1, 0), (std::vector<unsigned char>{0, 255, 0, 255}));
  EXPECT_EQ(PixelOf(rgba, 2, 3), (std::vector<unsigned char>{0x22, 0x33, 0x44, 0x11}));
  // A window moved right stays inside the array; moved down, its last row
  // is outside and transparent; moved left past the start, too.
  struct Case {
    int offsetX, offsetY, x, y;
    unsigned char alpha;
  } cases[] = {
      {1, 0, 1, 3, 0x11}, {0, 1, 2, 2, 0x11}, {0, 1, 0, 3, 0}, {-10, 0, 0, 1, 0}, {-10, 0, 0, 2, 0x80},
  };
  for (const Case& c : cases) {
    data.offsetX = c.offsetX;
    data.offsetY = c.offsetY;
    EXPECT_EQ(PixelOf(tazzle::PixelBufferToRgba(data), c.x, c.y)[3], c.alpha)
        << c.offsetX << " " << c.offsetY << " " << c.x << " " << c.y;
  }
}

TEST(LevelThumbnails, ASavedBufferReadsBackAsItsWindow) {
  vemo_test::CTempFolder folder;
  Window window;
  window.data.At(0, 0) = 0x80ff0000u;
  window.data.At(2, 3) = 0x11223344u;
  const std::string file = folder.Path() + "/thumb.png";
  ASSERT_TRUE(tazzle::SavePixelBufferToPng(window.data, file));
  vemo::PngImage image;
  ASSERT_EQ(vemo::DecodePngFile(file, &image), 0);
  EXPECT_EQ(image.width, 3);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.rgba, tazzle::PixelBufferToRgba(window.data));
  EXPECT_TRUE(image.texts.empty());
  // Into a folder that does not exist: false, and nothing written.
  EXPECT_FALSE(tazzle::SavePixelBufferToPng(window.data, folder.Path() + "/none/thumb.png"));
}

}  // namespace
