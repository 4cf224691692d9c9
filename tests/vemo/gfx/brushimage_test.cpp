// The colour mixers, turned alpha maps and brush images.
#include "vemo/gfx/brushimage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "support/loglines.h"
#include "support/stampingpixel.h"
#include "vemo/gfx/sprite.h"

namespace {

using vemo::CBrushAlphaMap;
using vemo::CBrushImage;
using vemo::CColor;
using Color = CColor<unsigned char>;

// One row of the mixing table: the alpha of `source` is the coverage of the stamp at that pixel,
// and maxAlpha is the brush alpha that limits how opaque the result may get.
struct MixCase {
  const char* what;
  int type;
  Color source;
  Color destination;
  unsigned char maxAlpha;
  Color expected;
};

// The expected values can be worked out by hand. Tazzle with coverage 100 over 255 turns green 100
// into 100 * 155 / 255 = 60.8, cut to 60, and keeps the alpha of 200 because it is already above
// the limit of 150. Coverage 60 over alpha 100 adds half, giving 130. Normal alpha adds 100 + 100,
// held at 150 in its second row. The eraser leaves 200 * (255 - 51) / 255 = 160 and does not touch
// the colour.
TEST(ColorMixer, MixesByTheTable) {
  const MixCase cases[] = {
      {"tazzle onto transparent black takes the colour", vemo::kBrushTazzle, Color(255, 0, 0, 128),
       Color(0, 0, 0, 0), 255, Color(255, 0, 0, 64)},
      {"tazzle at full coverage", vemo::kBrushTazzle, Color(200, 0, 0, 255),
       Color(100, 100, 100, 200), 255, Color(200, 0, 0, 255)},
      {"tazzle keeps an alpha above the brush alpha", vemo::kBrushTazzle, Color(200, 0, 0, 100),
       Color(100, 100, 100, 200), 150, Color(139, 60, 60, 200)},
      {"tazzle adds half the coverage over a more opaque pixel", vemo::kBrushTazzle,
       Color(10, 10, 10, 60), Color(10, 10, 10, 100), 255, Color(10, 10, 10, 130)},
      {"tazzle blend of equal values drops by one", vemo::kBrushTazzle, Color(100, 100, 100, 65),
       Color(100, 100, 100, 255), 255, Color(99, 99, 99, 255)},
      {"tazzle stops at the brush alpha", vemo::kBrushTazzle, Color(0, 0, 255, 255),
       Color(0, 0, 0, 0), 90, Color(0, 0, 255, 90)},
      {"normal alpha adds opacity", vemo::kBrushNormalAlpha, Color(10, 20, 30, 100),
       Color(0, 0, 0, 100), 255, Color(10, 20, 30, 200)},
      {"normal alpha stops at the brush alpha", vemo::kBrushNormalAlpha, Color(10, 20, 30, 100),
       Color(0, 0, 0, 100), 150, Color(10, 20, 30, 150)},
      {"eraser at full coverage", vemo::kBrushEraser, Color(1, 2, 3, 255), Color(50, 60, 70, 200),
       255, Color(50, 60, 70, 0)},
      {"eraser scales opacity by the coverage", vemo::kBrushEraser, Color(1, 2, 3, 51),
       Color(50, 60, 70, 200), 255, Color(50, 60, 70, 160)},
      {"eraser over transparent", vemo::kBrushEraser, Color(1, 2, 3, 51), Color(50, 60, 70, 0), 255,
       Color(50, 60, 70, 0)},
      {"tazzle ignores no coverage", vemo::kBrushTazzle, Color(255, 0, 0, 0), Color(1, 2, 3, 4),
       255, Color(1, 2, 3, 4)},
      {"normal alpha ignores no coverage", vemo::kBrushNormalAlpha, Color(255, 0, 0, 0),
       Color(1, 2, 3, 4), 255, Color(1, 2, 3, 4)},
      {"eraser ignores no coverage", vemo::kBrushEraser, Color(255, 0, 0, 0), Color(1, 2, 3, 4),
       255, Color(1, 2, 3, 4)},
  };
  for (const MixCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(vemo::GetColorMixer(c.type)->Mix(c.source, c.destination, c.maxAlpha), c.expected);
  }
}

// Mixers are compared by address, so GetColorMixer has to return the same object for a type on
// each call; the stamp tests rely on this too. The last check rules out one mixer being shared by
// these two types.
TEST(ColorMixer, UnknownTypesGetTheTazzleMixer) {
  EXPECT_EQ(vemo::GetColorMixer(7), vemo::GetColorMixer(vemo::kBrushTazzle));
  EXPECT_EQ(vemo::GetColorMixer(-1), vemo::GetColorMixer(vemo::kBrushTazzle));
  EXPECT_NE(vemo::GetColorMixer(vemo::kBrushEraser), vemo::GetColorMixer(vemo::kBrushTazzle));
}

// Gives every cell a different value, counting from 1 (1 to 100 for 10 x 10). No cell is 0, so a 0
// in a turned map means that nothing was copied there.
CBrushAlphaMap Ramp(int w, int h) {
  CBrushAlphaMap map(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) map.At(x, y) = 1 + x + y * w;
  return map;
}

// The turned size is the extent cut to a whole number plus one: 10 gives 11 without a turn, and 10
// * 1.414 = 14.1 gives 15 at 45 degrees. The result is a new map that the caller owns, and it
// carries no file name.
TEST(RotateAlphaMap, SizesComeFromTheTurnedCorner) {
  const CBrushAlphaMap ramp = Ramp(10, 10);
  std::unique_ptr<CBrushAlphaMap> straight(vemo::RotateAlphaMap(ramp, 0.0f));
  EXPECT_EQ(straight->width, 11);
  EXPECT_EQ(straight->height, 11);
  EXPECT_EQ(straight->pitch, 11);
  EXPECT_TRUE(straight->fileName.empty());
  std::unique_ptr<CBrushAlphaMap> diagonal(vemo::RotateAlphaMap(ramp, 3.14159265f / 4.0f));
  EXPECT_EQ(diagonal->width, 15);
  EXPECT_EQ(diagonal->height, 15);
}

TEST(RotateAlphaMap, NoTurnKeepsTheContentTopLeft) {
  const CBrushAlphaMap ramp = Ramp(10, 10);
  std::unique_ptr<CBrushAlphaMap> turned(vemo::RotateAlphaMap(ramp, 0.0f));
  // The turned map is one cell larger each way. That extra row and column must be 0, and
  // everything else must be an exact copy.
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 11; ++x) {
      SCOPED_TRACE(testing::Message() << x << ", " << y);
      EXPECT_EQ(turned->At(x, y), x < 10 && y < 10 ? ramp.At(x, y) : 0);
    }
}

// Turning may spread one cell over its neighbours, so the test looks for the strongest cell and
// for the sum, which has to stay within 3 of the original 255.
TEST(RotateAlphaMap, HalfATurnMirrorsTheContent) {
  CBrushAlphaMap dot(10, 10);
  dot.At(1, 2) = 255;
  std::unique_ptr<CBrushAlphaMap> turned(vemo::RotateAlphaMap(dot, 3.14159265f));
  // Turned about the centre (5, 5): (1, 2) goes to (9, 8).
  int total = 0;
  int best = 0;
  // Starting at -1 makes an all-zero result fail the position check instead of passing by chance.
  int bestX = -1;
  int bestY = -1;
  for (int y = 0; y < turned->height; ++y)
    for (int x = 0; x < turned->width; ++x) {
      total += turned->At(x, y);
      if (turned->At(x, y) > best) {
        best = turned->At(x, y);
        bestX = x;
        bestY = y;
      }
    }
  EXPECT_EQ(bestX, 9);
  EXPECT_EQ(bestY, 8);
  EXPECT_NEAR(total, 255, 3);
}

TEST(BrushImage, StartsWithThePlaceholder) {
  CBrushImage image;
  ASSERT_NE(image.GetAlphaMap(), nullptr);
  // Without a turn both pointers refer to the same map, so freeing has to tell this case from the
  // one with two maps.
  EXPECT_EQ(image.GetAlphaMap(), image.GetLoadedMap());
  EXPECT_EQ(image.GetWidth(), 10);
  EXPECT_EQ(image.GetHeight(), 10);
  EXPECT_EQ(image.GetAlphaMap()->values[0], 0);
  EXPECT_EQ(image.GetAlphaMap()->values[99], 198);
  EXPECT_EQ(image.GetColor(), Color(55, 68, 223, 0));
  EXPECT_EQ(image.GetMixer(), vemo::GetColorMixer(vemo::kBrushTazzle));
}

TEST(BrushImage, TurnsFromTheLoadedMapEachTime) {
  CBrushImage image;
  // The image takes over the new map; FreeImages below releases it, and the test never deletes it.
  image.SetImage(new CBrushAlphaMap(Ramp(10, 10)));
  image.SetRotation(0.4f);
  // The repeated call is the point: an angle is absolute and applied to the loaded map. If turns
  // added up, the map would stand at 0.8 and differ from the single turn made below.
  image.SetRotation(0.4f);
  std::unique_ptr<CBrushAlphaMap> once(vemo::RotateAlphaMap(Ramp(10, 10), 0.4f));
  EXPECT_NE(image.GetAlphaMap(), image.GetLoadedMap());
  EXPECT_EQ(image.GetAlphaMap()->values, once->values);
  EXPECT_EQ(image.GetWidth(), once->width);
  // An angle of 0 still goes through the turning code, so the width is 11 and not the loaded 10.
  image.SetRotation(0.0f);
  EXPECT_EQ(image.GetWidth(), 11);
  image.FreeImages();  // two different maps: both go
  EXPECT_EQ(image.GetAlphaMap(), nullptr);
  image.SetRotation(1.0f);  // nothing to turn
  EXPECT_EQ(image.GetAlphaMap(), nullptr);
}

TEST(BrushImage, StampsRelativeToTheSprite) {
  vemo_test::CStampingGfx gfx;
  vemo_test::CStampingPixel* canvas = gfx.factory.MakeCanvas("canvas", 64, 32);
  vemo::CSprite sprite(canvas);
  // The canvas gets the position relative to the sprite: 110 - 100 = 10 and 60 - 50 = 10.
  sprite.SetPosition(100, 50);
  CBrushImage image;
  image.SetImage(new CBrushAlphaMap(3, 3));
  // GetAlphaMap hands out a const pointer, but the map was created non-const just above, so
  // writing to it is well defined. Only the middle cell covers anything, which makes the landing
  // pixel easy to find.
  const_cast<CBrushAlphaMap*>(image.GetAlphaMap())->At(1, 1) = 255;
  image.SetMixer(vemo::GetColorMixer(vemo::kBrushNormalAlpha));
  image.SetColor(255, 0, 0, 200);
  image.SetPosition(110, 60);
  image.StampOn(&sprite);
  ASSERT_EQ(canvas->stamps.size(), 1u);
  EXPECT_EQ(canvas->stamps[0].x, 10);
  EXPECT_EQ(canvas->stamps[0].y, 10);
  EXPECT_EQ(canvas->stamps[0].strength, 200);
  EXPECT_EQ(canvas->stamps[0].mixer, vemo::GetColorMixer(vemo::kBrushNormalAlpha));
  // Centred: half size 2, so map (1, 1) lands on (9, 9).
  EXPECT_EQ(canvas->GetPixel(9, 9), Color(255, 0, 0, 200));
  EXPECT_EQ(canvas->GetPixel(10, 10).a, 0);

  image.FreeImages();
  image.StampOn(&sprite);  // no map: no stamp
  vemo::CSprite blank;     // the null surface: no stamp
  // Gives the image a map again, so that the next two calls are stopped by their target and not by
  // a missing map.
  image.InitPlaceholder();
  image.StampOn(&blank);
  image.StampOn(nullptr);
  EXPECT_EQ(canvas->stamps.size(), 1u);
}

TEST(BrushImage, AlphaMapComesFromTheImageAlpha) {
  vemo_test::CStampingGfx gfx;
  // The alpha of 77 differs from the colour channels of 9, so the check shows which channel the
  // map was filled from.
  gfx.factory.AddImage("dab.png", 4, 3, Color(9, 9, 9, 77));
  std::unique_ptr<CBrushAlphaMap> map(vemo::LoadAlphaMap("dab.png"));
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->width, 4);
  EXPECT_EQ(map->height, 3);
  EXPECT_EQ(map->pitch, 4);
  EXPECT_EQ(map->fileName, "dab.png");
  for (int value : map->values) EXPECT_EQ(value, 77);
  EXPECT_EQ(gfx.factory.lastColorKey, vemo::kColorKey);
  EXPECT_EQ(gfx.factory.LiveCount(), 0);  // the loaded surface is given back
  // A file that cannot be loaded gives null, which callers have to check for.
  EXPECT_EQ(vemo::LoadAlphaMap("missing.png"), nullptr);
}

TEST(BrushImage, XmlElementReadsAndDropsWhatCannotLoad) {
  vemo_test::CStampingGfx gfx;
  gfx.factory.AddImage("dab.png", 6, 5);
  vemo_test::CLogLines log;
  vemo::CXmlNode* node = vemo::XmlParseStringToTree("<BrushImage image_file=\"dab.png\"/>");
  vemo::CSmartPtr<CBrushImage> image;
  // Reading creates the image and puts it into the empty pointer.
  vemo::XmlRead(node, &image);
  ASSERT_NE(image.Get(), nullptr);
  EXPECT_EQ(image->GetWidth(), 6);
  EXPECT_EQ(image->GetHeight(), 5);
  EXPECT_EQ(image->GetLoadedMap()->fileName, "dab.png");
  EXPECT_TRUE(log.lines.empty());

  vemo::CXmlNode* written = vemo::CXmlNode::CreateNode();
  written->SetName("BrushImage");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, written);
  // Writing stores the file name kept in the loaded map, so the element can be read back later.
  vemo::XmlSerialize(&writer, &image);
  EXPECT_EQ(written->GetAttribute("image_file")->Get<std::string>(), "dab.png");
  vemo::CXmlNode::DeleteNode(written);
  vemo::CXmlNode::DeleteNode(node);

  node = vemo::XmlParseStringToTree("<BrushImage image_file=\"gone.png\"/>");
  // The pointer still holds the first image here. A failed read must clear it instead of leaving
  // the old image in place.
  vemo::XmlRead(node, &image);
  EXPECT_EQ(image.Get(), nullptr);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].second, 2);
  EXPECT_NE(log.lines[0].first.find("gone.png"), std::string::npos);
  vemo::CXmlNode::DeleteNode(node);
}

}  // namespace
