// Brushes: stamping along segments with a seeded generator onto a canvas that
// records its stamps, the description format, and the shipped brush files.
#include "vemo/gfx/brush.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <memory>

#include "support/loglines.h"
#include "support/stampingpixel.h"
#include "vemo/gfx/sprite.h"
#include "vemo/utils/random/random.h"
#include "vemo/xml/xmlfile.h"

namespace {

using vemo::CBrush;
using vemo::CVector2;
using Color = vemo::CColor<unsigned char>;
using Point = CVector2<int>;

// Fixture giving each test an empty canvas of its own, two test images and fixed random seeds. A
// test builds a brush with Read or Solid, draws through the sprite, and compares what the canvas
// recorded. The canvas is not cleared between calls, so stamps of later segments add to the
// earlier ones.
class BrushTest : public testing::Test {
 protected:
  BrushTest() : canvas(gfx.factory.MakeCanvas("canvas", 256, 64)), sprite(canvas) {
    gfx.factory.AddImage("dab.png", 10, 10);
    gfx.factory.AddImage("wide.png", 30, 20);
    vemo::RandomInt(0, 0);  // the system generator seeds itself on its first use
    // Comes after the draw above: a generator that seeded itself later would throw this fixed seed
    // away.
    std::srand(7);
    vemo::SetRandomSeed(1);
  }

  // A brush read from the description text.
  std::unique_ptr<CBrush> Read(const std::string& text) {
    // The parsed tree belongs to this method and is deleted before the brush is handed out, so a
    // test works with the brush alone and never with its nodes.
    auto brush = std::make_unique<CBrush>();
    vemo::CXmlNode* root = vemo::XmlParseStringToTree(text);
    vemo::XmlRead(root, brush.get());
    vemo::CXmlNode::DeleteNode(root);
    return brush;
  }
  // A brush with the 10 x 10 image, one stamp every `repeat` pixels and no Spacing, so its line
  // has no gaps.
  std::unique_ptr<CBrush> Solid(float repeat) {
    return Read("<Brush><BrushImage image_file=\"dab.png\"/><Repeat>" + std::to_string(repeat) +
                "</Repeat></Brush>");
  }

  // Positions in the order they were recorded, so comparing the whole vector checks count and
  // order as well as places.
  std::vector<Point> Stamps() const {
    std::vector<Point> points;
    for (const vemo_test::CStampRecord& s : canvas->stamps) points.emplace_back(s.x, s.y);
    return points;
  }
  std::vector<int> StampXs() const {
    std::vector<int> xs;
    for (const vemo_test::CStampRecord& s : canvas->stamps) xs.push_back(s.x);
    return xs;
  }

  // The order of these members matters: they are built as declared, whatever the initializer list
  // says. MakeCanvas needs a finished gfx, and the sprite is built on the finished canvas.
  vemo_test::CStampingGfx gfx;
  vemo_test::CStampingPixel* canvas;
  vemo::CSprite sprite;
};

// Each segment depends on what the one before left in the brush, so the calls cannot be reordered.
// The first has length 0: it stamps nothing and must leave distance and phase at 0.
TEST_F(BrushTest, CarriesTheDistanceAcrossSegments) {
  auto brush = Solid(3);
  vemo::BrushLine(Point(0, 0), Point(0, 0), brush.get(), &sprite);
  EXPECT_TRUE(canvas->stamps.empty());
  EXPECT_EQ(brush->GetDistanceSinceLastStamp(), 0.0f);
  EXPECT_EQ(brush->GetStrokePhase(), 0.0f);

  // Length 10 at a spacing of 3 stamps at 3, 6 and 9 and carries the last 1 pixel over.
  vemo::BrushLine(Point(0, 0), Point(10, 0), brush.get(), &sprite);
  EXPECT_EQ(Stamps(), (std::vector<Point>{{3, 0}, {6, 0}, {9, 0}}));
  EXPECT_FLOAT_EQ(brush->GetDistanceSinceLastStamp(), 1.0f);

  // The carried 1 plus this 1 makes 2, still short of 3, so the count stays at three.
  vemo::BrushLine(Point(10, 0), Point(11, 0), brush.get(), &sprite);
  EXPECT_EQ(canvas->stamps.size(), 3u);
  EXPECT_FLOAT_EQ(brush->GetDistanceSinceLastStamp(), 2.0f);

  // Stamps at 1 from its start and then every 3, ending on one: nothing carried.
  vemo::BrushLine(Point(11, 0), Point(21, 0), brush.get(), &sprite);
  // The list holds the stamps of all segments so far. With 2 carried, the first new stamp is 1
  // pixel past 11, at 12, and the last falls exactly on the end, 21.
  EXPECT_EQ(StampXs(), (std::vector<int>{3, 6, 9, 12, 15, 18, 21}));
  EXPECT_EQ(brush->GetDistanceSinceLastStamp(), 0.0f);

  // Nothing is carried in, so this downward segment stamps at y = 3 and y = 6. The carry is a
  // length along the stroke and does not depend on direction.
  vemo::BrushLine(Point(21, 0), Point(21, 7), brush.get(), &sprite);
  EXPECT_EQ(Stamps().back(), Point(21, 6));
}

// BrushLinePoints appends to the vector and moves the brush's carry on just as drawing does, but
// takes no sprite. The three calls therefore act as one stroke.
TEST_F(BrushTest, PointsFollowTheSameSpacing) {
  auto brush = Solid(3);
  std::vector<CVector2<float>> points;
  vemo::BrushLinePoints(Point(0, 0), Point(10, 0), brush.get(), &points);
  vemo::BrushLinePoints(Point(10, 0), Point(11, 0), brush.get(), &points);
  vemo::BrushLinePoints(Point(11, 0), Point(14, 4), brush.get(), &points);
  // The third segment (length 5, 2 carried) gives points at 1 and 4 along it.
  ASSERT_EQ(points.size(), 5u);
  EXPECT_EQ(points[0], CVector2<float>(3, 0));
  EXPECT_EQ(points[2], CVector2<float>(9, 0));
  // The segment runs along (3, 4) / 5 = (0.6, 0.8). One pixel along gives 11 + 0.6 = 11.6 and 0.8;
  // four along gives 11 + 2.4 = 13.4 and 3.2.
  EXPECT_FLOAT_EQ(points[3].x, 11.6f);
  EXPECT_FLOAT_EQ(points[3].y, 0.8f);
  EXPECT_FLOAT_EQ(points[4].x, 13.4f);
  EXPECT_FLOAT_EQ(points[4].y, 3.2f);
  // The last point lies 4 along a length of 5, which leaves 1 to carry.
  EXPECT_FLOAT_EQ(brush->GetDistanceSinceLastStamp(), 1.0f);
  EXPECT_TRUE(canvas->stamps.empty());
}

// With Repeat 2 and Spacing 6 the pattern repeats every 12 pixels: four stamps, then a gap. The
// stamp at 8 is followed by one at 14, and the one at 20 by one at 26.
TEST_F(BrushTest, DashesAlternateRunsAndGaps) {
  auto brush = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><Repeat>2</Repeat><Spacing>6</Spacing></Brush>");
  vemo::BrushLine(Point(0, 0), Point(30, 0), brush.get(), &sprite);
  // Phases 2, 4, 6, 8 stamp; after 8 the phase drops to -4; -2 and 0 are gaps.
  EXPECT_EQ(StampXs(), (std::vector<int>{2, 4, 6, 8, 14, 16, 18, 20, 26, 28, 30}));

  std::vector<CVector2<float>> points;
  // A new brush, because the first one ended at x = 30 in the middle of a run. Going on with it
  // would shift the dashes and change the count.
  auto again = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><Repeat>2</Repeat><Spacing>6</Spacing></Brush>");
  vemo::BrushLinePoints(Point(0, 0), Point(30, 0), again.get(), &points);
  EXPECT_EQ(points.size(), 11u);
}

// Covers how a scattered centre becomes a whole pixel. The test first repeats the generator's
// draws to learn the offset, then seeds again and lets the brush make the same draws.
TEST_F(BrushTest, ScatteredCentresRoundTowardZero) {
  auto brush = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><ScatterVector x=\"1\" y=\"0\"/>"
      "<Repeat>3</Repeat></Brush>");
  // The draws of the first stamp: y, then x.
  vemo::SetRandomSeed(1);
  // The y scatter is 0, but this draw is still made so that rx is the second number of the
  // sequence, as it is in the stamp.
  vemo::RandomFloat(0, 0);
  const float rx = vemo::RandomFloat(-1, 1);
  // Guards the test itself. Only for rx between -1 and -0.5 is rx + 0.5 negative, where truncation
  // gives 0 and rounding down would give -1. Any larger rx would pass with either rule.
  ASSERT_LT(rx, -0.5f);
  ASSERT_GT(rx, -1.0f);
  // Puts the generator back to the start, as the draws above have used up the numbers the stamp
  // needs.
  vemo::SetRandomSeed(1);
  vemo::BrushLine(Point(-3, 5), Point(0, 5), brush.get(), &sprite);
  ASSERT_EQ(canvas->stamps.size(), 1u);
  EXPECT_EQ(Stamps()[0], Point(0, 5));  // rx + 0 + 0.5 truncates to 0, not -1
}

// The size is the diagonal of the largest image width and height plus the scatter. Here sqrt(30 *
// 30 + 20 * 20) = 36.06, so the width is 36.06 + 2 and the height 36.06 + 4. Halves are cut to
// whole pixels, 19.03 to 19 and 20.03 to 20, and the radius is the larger half.
TEST_F(BrushTest, SizesComeFromTheLargestImagesAndTheScatter) {
  auto brush = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><BrushImage image_file=\"wide.png\"/>"
      "<ScatterVector x=\"2\" y=\"4\"/><Repeat>3</Repeat></Brush>");
  EXPECT_FALSE(brush->IsEmpty());
  EXPECT_NEAR(brush->GetWidth(), 38.06f, 0.01f);
  EXPECT_NEAR(brush->GetHeight(), 40.06f, 0.01f);
  EXPECT_EQ(brush->GetHalfSize(), Point(19, 20));
  EXPECT_EQ(brush->GetRadius(), 20);
  EXPECT_EQ(brush->GetSize(), Point(38, 40));
  EXPECT_EQ(brush->GetCurrentImage(), brush->GetImages()[0].Get());

  // Without images only the scatter is left as the size. The root is named Pen here, and the
  // values are read all the same.
  auto empty = Read("<Pen><ScatterVector x=\"2\" y=\"4\"/><Repeat>3</Repeat></Pen>");
  EXPECT_TRUE(empty->IsEmpty());
  EXPECT_EQ(empty->GetWidth(), 2.0f);
  EXPECT_EQ(empty->GetHeight(), 4.0f);
  // A brush without images neither stamps nor moves its stroke phase, although the line is much
  // longer than Repeat.
  vemo::BrushLine(Point(0, 0), Point(50, 0), empty.get(), &sprite);
  vemo::BrushStamp(Point(0, 0), empty.get(), &sprite);
  EXPECT_TRUE(canvas->stamps.empty());
  EXPECT_EQ(empty->GetStrokePhase(), 0.0f);
}

TEST_F(BrushTest, TurnsTowardTheDirectionAFifthOfARadianAtATime) {
  auto brush = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><Repeat>1</Repeat>"
      "<RotateBasedOnVelocity>1</RotateBasedOnVelocity></Brush>");
  const float pi = 3.14159265f;
  brush->SetStrokeState(0, 0, pi);  // the previous segment went left
  // Each segment of 2 has one loop stamp, the one that turns.
  std::vector<float> angles;
  for (int i = 0; i < 20; ++i) {
    vemo::BrushLine(Point(2 * i, 0), Point(2 * i + 2, 0), brush.get(), &sprite);
    angles.push_back(brush->GetLastAngle());
  }
  // Fifteen steps make 3.0 radians, just short of the half turn of 3.1416. The sixteenth would
  // overshoot, so the exact check stops here and the final angle is checked separately.
  for (int i = 0; i < 15; ++i) EXPECT_NEAR(angles[i], pi + 0.2f * (i + 1), 1e-4) << i;
  for (int i = 1; i < 20; ++i) EXPECT_GE(angles[i], angles[i - 1]) << i;  // always the same way
  EXPECT_NEAR(angles.back(), 6.283185f, 1e-3);                            // arrived: pointing right
  // Each of the 20 segments is 2 long with Repeat 1, which gives two stamps apiece.
  EXPECT_EQ(canvas->stamps.size(), 40u);

  // From a last angle of 0 the new direction is taken at once.
  auto left = Read(
      "<Brush><BrushImage image_file=\"dab.png\"/><Repeat>1</Repeat>"
      "<RotateBasedOnVelocity>1</RotateBasedOnVelocity></Brush>");
  vemo::BrushLine(Point(10, 0), Point(8, 0), left.get(), &sprite);
  EXPECT_NEAR(left->GetLastAngle(), pi, 1e-6);
  // A turned image has an alpha map of its own beside the loaded one; the two pointers would be
  // equal if no turn had been made.
  EXPECT_NE(left->GetCurrentImage()->GetAlphaMap(), left->GetCurrentImage()->GetLoadedMap());
}

TEST_F(BrushTest, StampsCarryTheColourAndTheTypesMixer) {
  auto brush = Read(
      "<Brush type=\"brush_eraser\"><BrushImage image_file=\"dab.png\"/><Repeat>3</Repeat>"
      "</Brush>");
  // An alpha of 0 is not stored as given but becomes 255, fully opaque. Other values, such as 128
  // below, are kept.
  brush->SetColor(10, 20, 30, 0);
  EXPECT_EQ(brush->GetColor(), Color(10, 20, 30, 255));
  brush->SetColor(10, 20, 30, 128);
  EXPECT_EQ(brush->GetColor(), Color(10, 20, 30, 128));
  vemo::BrushStamp(Point(5, 6), brush.get(), &sprite);
  // A null sprite is accepted and leaves no stamp, so the count below is still one.
  vemo::BrushStamp(Point(5, 6), brush.get(), nullptr);
  ASSERT_EQ(canvas->stamps.size(), 1u);
  EXPECT_EQ(canvas->stamps[0].color, Color(10, 20, 30, 128));
  // The strength of a stamp is the alpha of the brush colour.
  EXPECT_EQ(canvas->stamps[0].strength, 128);
  EXPECT_EQ(canvas->stamps[0].mixer, vemo::GetColorMixer(vemo::kBrushEraser));

  EXPECT_EQ(Read("<Brush type=\"brush_normal_alpha\"/>")->GetBrushType(), vemo::kBrushNormalAlpha);
  // A type name that is not known falls back to kBrushTazzle.
  EXPECT_EQ(Read("<Brush type=\"felt\"/>")->GetBrushType(), vemo::kBrushTazzle);
}

TEST_F(BrushTest, JitterTurnsTheImageAfterEachStamp) {
  auto brush = Read(
      "<Brush><BrushImage image_file=\"wide.png\"/><AngleJitter>1</AngleJitter>"
      "<Repeat>3</Repeat></Brush>");
  // Both stamps go to the same spot, so the map is all that can differ. The turn is made after a
  // stamp for the benefit of the next one, which is why the first still has the loaded width of
  // 30.
  vemo::BrushStamp(Point(5, 6), brush.get(), &sprite);
  vemo::BrushStamp(Point(5, 6), brush.get(), &sprite);
  ASSERT_EQ(canvas->stamps.size(), 2u);
  EXPECT_EQ(canvas->stamps[0].mapWidth, 30);  // the first stamp is not turned
  EXPECT_EQ(canvas->stamps[1].mapWidth,       // the second is, square
            canvas->stamps[1].mapHeight);
}

TEST_F(BrushTest, ARepeatOfZeroIsReadWithAWarningAndStampsEveryPixel) {
  // Created before the brush is read, because the warning is logged during reading and not while
  // drawing.
  vemo_test::CLogLines log;
  auto brush = Read("<Brush><BrushImage image_file=\"dab.png\"/></Brush>");
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0].second, 2);
  EXPECT_NE(log.lines[0].first.find("Repeat"), std::string::npos);
  // The field keeps the 0 that was read. The step of one pixel is applied only when a line is
  // drawn, so code that uses Repeat directly has to expect 0.
  EXPECT_EQ(brush->Repeat, 0.0f);
  vemo::BrushLine(Point(0, 0), Point(3, 0), brush.get(), &sprite);
  EXPECT_EQ(StampXs(), (std::vector<int>{1, 2, 3}));

  auto negative = Read("<Brush><BrushImage image_file=\"dab.png\"/><Repeat>-2</Repeat></Brush>");
  EXPECT_EQ(log.lines.size(), 2u);
  std::vector<CVector2<float>> points;
  // A negative Repeat is treated like 0: a line of length 2 gives two points, and reading it added
  // one more warning.
  vemo::BrushLinePoints(Point(0, 0), Point(0, 2), negative.get(), &points);
  EXPECT_EQ(points.size(), 2u);
}

TEST_F(BrushTest, AnImageThatCannotLoadIsLeftOut) {
  vemo_test::CLogLines log;
  auto brush = Read(
      "<Brush><BrushImage image_file=\"gone.png\"/><BrushImage image_file=\"dab.png\"/>"
      "<Repeat>2</Repeat></Brush>");
  // The failed image leaves no empty slot, so index 0 is the second image named in the text. The
  // one log line belongs to the image that is gone.
  ASSERT_EQ(brush->GetImages().size(), 1u);
  EXPECT_EQ(brush->GetImages()[0]->GetWidth(), 10);
  EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(BrushTest, WritesWhatItReads) {
  auto brush = Read(
      "<Brush type=\"brush_normal_alpha\"><BrushImage image_file=\"dab.png\"/>"
      "<ScatterVector x=\"1.5\" y=\"2\"/><AngleJitter>0.25</AngleJitter><Repeat>3</Repeat>"
      "<Spacing>5</Spacing><RotateBasedOnVelocity>1</RotateBasedOnVelocity></Brush>");
  vemo::CXmlNode* written = vemo::XmlWriteNode(brush.get(), "Brush");
  EXPECT_EQ(written->GetAttribute("type")->Get<std::string>(), "brush_normal_alpha");
  CBrush copy;
  vemo::XmlRead(written, &copy);
  // The written tree belongs to the caller. The copy is checked after the tree is gone, so it must
  // hold values of its own.
  vemo::CXmlNode::DeleteNode(written);
  EXPECT_EQ(copy.GetBrushType(), vemo::kBrushNormalAlpha);
  ASSERT_EQ(copy.GetImages().size(), 1u);
  EXPECT_EQ(copy.ScatterVector, CVector2<float>(1.5f, 2));
  EXPECT_EQ(copy.AngleJitter, 0.25f);
  EXPECT_EQ(copy.Repeat, 3.0f);
  EXPECT_EQ(copy.Spacing, 5.0f);
  EXPECT_TRUE(copy.RotateBasedOnVelocity);
}

// The width and height of a PNG file from its header, and whether it is
// 8-bit RGBA; false when it is no PNG.
bool PngHeader(const std::string& path, int* width, int* height, bool* rgba) {
  // The 26 bytes are the signature (8), the length and type of the first chunk (4 + 4), width and
  // height (4 + 4), the bit depth at 24 and the colour type at 25, where 6 means RGBA. A shorter
  // file fails the read. The outputs are written only once the signature matches.
  std::ifstream in(path, std::ios::binary);
  unsigned char header[26] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  for (int i = 0; i < 8; ++i)
    if (header[i] != signature[i]) return false;
  // PNG stores numbers with the highest byte first: 0, 0, 1, 0 is 256.
  auto be32 = [&header](int at) {
    return (header[at] << 24) | (header[at + 1] << 16) | (header[at + 2] << 8) | header[at + 3];
  };
  *width = be32(16);
  *height = be32(20);
  *rgba = header[24] == 8 && header[25] == 6;
  return true;
}

// The game folder: the tests run in their source folder; the variable wins
// when it is set.
std::string GameDir() {
  // The fallback is relative to the working directory, so it only works when the tests run from
  // their own folder.
  const char* gameDir = std::getenv("TAZZLE_GAME_DIR");
  return gameDir != nullptr ? gameDir : "../../../game";
}

// Offers the stamp images that the brush file names to the factory, at their
// sizes and fully covering; gives how many there are.
int OfferStampImages(const std::string& brushFile, vemo_test::CStampingGfxFactory* factory) {
  // Must be called before the brush is loaded, as the factory has to know the images by then. A
  // file that does not parse fails the test and counts as 0 images.
  vemo::CXmlNode* root = vemo::XmlParseFileToTree(GameDir() + "/data/gfx/" + brushFile);
  EXPECT_NE(root, nullptr);
  if (root == nullptr) return 0;
  int images = 0;
  for (int i = 0; i < root->GetChildCount(); ++i) {
    const vemo::CXmlNode* child = root->GetChild(i);
    if (child->GetName() != "BrushImage") continue;
    const std::string image = child->GetAttribute("image_file")->Get<std::string>();
    int w = 0, h = 0;
    bool rgba = false;
    // These checks do not stop the loop. An image with a bad header is still offered, with a size
    // of 0 x 0, and the test is already marked as failed.
    EXPECT_TRUE(PngHeader(GameDir() + "/" + image, &w, &h, &rgba)) << image;
    EXPECT_TRUE(rgba) << image;
    // Only the size comes from the PNG. The pixels are plain white with full alpha, so results do
    // not depend on the artwork.
    factory->AddImage(image, w, h, Color(255, 255, 255, 255));
    ++images;
  }
  vemo::CXmlNode::DeleteNode(root);
  return images;
}

TEST(ShippedBrushes, LoadWithoutAWarning) {
  const char* files[] = {"tazzle_brush.xml", "eraser_brush.xml", "dashed_brush.xml",
                         "dashed_double_brush.xml"};
  for (const char* file : files) {
    SCOPED_TRACE(file);
    vemo_test::CStampingGfx gfx;
    const int images = OfferStampImages(file, &gfx.factory);
    EXPECT_GT(images, 0);
    vemo_test::CLogLines log;
    std::unique_ptr<CBrush> brush(vemo::LoadBrush(GameDir() + "/data/gfx/" + file));
    EXPECT_TRUE(log.lines.empty()) << (log.lines.empty() ? "" : log.lines[0].first);
    EXPECT_FALSE(brush->IsEmpty());
    // Loading leaves out images it cannot load, so comparing with the number named in the file
    // catches a dropped one.
    EXPECT_EQ(static_cast<int>(brush->GetImages().size()), images);
    EXPECT_GT(brush->Repeat, 0.0f);
    EXPECT_GT(brush->GetRadius(), 0);
  }
}

// Red as a stroke shows it: blends of red with red may drop a unit.
bool IsRed(const Color& c) {
  return c.a > 0 && c.r >= 250 && c.g == 0 && c.b == 0;
}

// The shipped pencil draws a red line into a 256 x 64 canvas and the shipped
// eraser takes it away again (on the RAM test canvas, stamps fully covering).
TEST(ShippedBrushes, PencilDrawsAndEraserRemovesALine) {
  vemo_test::CStampingGfx gfx;
  OfferStampImages("tazzle_brush.xml", &gfx.factory);
  OfferStampImages("eraser_brush.xml", &gfx.factory);
  vemo_test::CStampingPixel* canvas = gfx.factory.MakeCanvas("canvas", 256, 64);
  vemo::CSprite sprite(canvas);
  std::unique_ptr<CBrush> pencil(vemo::LoadBrush(GameDir() + "/data/gfx/tazzle_brush.xml"));
  std::unique_ptr<CBrush> eraser(vemo::LoadBrush(GameDir() + "/data/gfx/eraser_brush.xml"));
  EXPECT_EQ(pencil->GetBrushType(), vemo::kBrushTazzle);
  EXPECT_EQ(eraser->GetBrushType(), vemo::kBrushEraser);
  // Fixes any random draws made while stamping, so the pixels checked below are the same on each
  // run.
  vemo::SetRandomSeed(3);
  pencil->SetColor(255, 0, 0, 255);
  vemo::BrushLine(Point(10, 32), Point(246, 32), pencil.get(), &sprite);

  // Stays 4 pixels inside both ends of the line, where coverage must be complete. Rows 12 and 52
  // lie 20 pixels above and below it and must stay untouched.
  for (int x = 14; x < 242; ++x) {
    SCOPED_TRACE(x);
    EXPECT_TRUE(IsRed(canvas->GetPixel(x, 32))) << testing::PrintToString(canvas->GetPixel(x, 32));
    EXPECT_EQ(canvas->GetPixel(x, 32).a, 255);
    EXPECT_EQ(canvas->GetPixel(x, 12).a, 0);
    EXPECT_EQ(canvas->GetPixel(x, 52).a, 0);
  }
  int covered = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      const Color c = canvas->GetPixel(x, y);
      if (c.a == 0) continue;
      ++covered;
      EXPECT_TRUE(IsRed(c)) << x << ", " << y;
    }
  // The line is 236 long, so this asks for an average thickness of more than 8 rows, 1888 pixels
  // in all.
  EXPECT_GT(covered, 236 * 8);

  // Follows the same path as the pencil. No pixel may keep any alpha, and ASSERT stops at the
  // first that does instead of reporting up to 16384 of them.
  vemo::BrushLine(Point(10, 32), Point(246, 32), eraser.get(), &sprite);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) ASSERT_EQ(canvas->GetPixel(x, y).a, 0) << x << ", " << y;
}

TEST(LoadBrush, AMissingFileGivesTheDefaults) {
  vemo_test::CLogLines log;
  // A missing file still gives a brush and not null, so callers get something usable with default
  // size and colour but no images.
  std::unique_ptr<CBrush> brush(vemo::LoadBrush("no/such/brush.xml"));
  EXPECT_TRUE(brush->IsEmpty());
  EXPECT_EQ(brush->GetSize(), Point(20, 20));
  EXPECT_EQ(brush->GetColor(), Color(255, 255, 255, 255));
}

}  // namespace
