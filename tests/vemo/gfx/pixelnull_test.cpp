/*
 * Checks that the shared CPixelNull instance reports itself as null.
 */
#include "vemo/gfx/pixelnull.h"

#include <gtest/gtest.h>

#include "support/recordingpixel.h"

TEST(PixelNull, Placeholder) { EXPECT_TRUE(vemo::CPixelNull::GetInstance()->IsNullPixel()); }
