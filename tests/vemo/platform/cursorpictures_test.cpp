// The nine built-in cursors: the sizes and hot spots of their shapes, read
// from the bitmaps that SDL receives, and the bit layout of those bitmaps.
#include "vemo/platform/cursorpictures.h"

#include <gtest/gtest.h>

namespace vemo {
namespace {

bool Bit(const unsigned char* bitmap, int x, int y) {
  return (bitmap[y * 4 + x / 8] & (0x80 >> (x % 8))) != 0;
}

TEST(CursorPictures, ShapesHaveTheirSizesAndHotSpots) {
  struct Case {
    unsigned int type;
    int width, height, hotX, hotY;
  };
  const Case kCases[] = {
      {1, 11, 19, 0, 0}, {2, 23, 23, 16, 16}, {3, 7, 16, 3, 7},
      {4, 17, 21, 5, 0}, {5, 13, 22, 0, 0},   {6, 21, 9, 10, 4},
      {7, 9, 21, 6, 9},  {8, 15, 15, 6, 7},   {9, 15, 15, 6, 7},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.type);
    CCursorPictures::SBitmaps bitmaps;
    ASSERT_TRUE(CCursorPictures::Build(CCursorPictures::GetPicture(c.type), &bitmaps));
    int left = 32, right = -1, top = 32, bottom = -1, white = 0;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        if (!Bit(bitmaps.mask, x, y)) {
          EXPECT_FALSE(Bit(bitmaps.data, x, y)) << "data outside the mask";
          continue;
        }
        if (!Bit(bitmaps.data, x, y)) ++white;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    EXPECT_EQ(right - left + 1, c.width);
    EXPECT_EQ(bottom - top + 1, c.height);
    EXPECT_EQ(bitmaps.hotX, c.hotX);
    EXPECT_EQ(bitmaps.hotY, c.hotY);
    // Outlined in black and filled with white, but the text bar: black only.
    if (c.type == 3) {
      EXPECT_EQ(white, 0);
    } else {
      EXPECT_GT(white, 0);
    }
  }
}

TEST(CursorPictures, TypeZeroAndTypesAboveNineHaveNoPicture) {
  CCursorPictures::SBitmaps bitmaps;
  EXPECT_EQ(CCursorPictures::GetPicture(0), nullptr);
  EXPECT_EQ(CCursorPictures::GetPicture(10), nullptr);
  EXPECT_FALSE(CCursorPictures::Build(nullptr, &bitmaps));
}

TEST(CursorPictures, FirstPixelOfEachGroupOfEightIsTheMostSignificantBit) {
  // The arrow's tip is the single black pixel at (0, 0).
  CCursorPictures::SBitmaps bitmaps;
  ASSERT_TRUE(CCursorPictures::Build(CCursorPictures::GetPicture(1), &bitmaps));
  EXPECT_EQ(bitmaps.data[0], 0x80);
  EXPECT_EQ(bitmaps.mask[0], 0x80);
}

}  // namespace
}  // namespace vemo
