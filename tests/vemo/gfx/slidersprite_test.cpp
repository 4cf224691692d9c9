/*
 * Loads sliders from small XML descriptions through the sprite factory and checks how the slider
 * lays out, moves and owns its two sub-sprites. Read writes the XML with a chosen resize flag and
 * value, and the tests then compare the rectangle of the top sprite with the one worked out from
 * the track rectangle. The bottom sprite keeps its full rectangle whatever the value. Later tests
 * cover writing a slider out and loading it again, and reading into a live slider, where the count
 * of live surfaces shows whether the sub-sprites are released.
 */
#include "vemo/gfx/slidersprite.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animationtesting.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/spritefactory.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

using vemo::CRect;
using vemo::CSliderSprite;
using vemo::CSprite;

namespace {

class SliderSpriteTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  // The factory hands over a raw pointer that the caller owns. The result is null if the
  // description did not give a slider, so a test can assert on it before use.
  std::unique_ptr<CSliderSprite> Read(const std::string& resize, const std::string& value,
                                      const char* top = "knob.png") {
    const std::string file =
        WriteFile("slider.xml", "<Sprite type=\"sprite_slider\" resize_rect=\"" + resize +
                                    "\"><BottomRect x=\"0\" y=\"0\" w=\"256\" h=\"32\"/>"
                                    "<TopRect x=\"10\" y=\"20\" w=\"200\" h=\"16\"/>"
                                    "<TopSprite>" +
                                    top +
                                    "</TopSprite><BottomSprite>track.png</BottomSprite>"
                                    "<Value>" +
                                    value + "</Value></Sprite>");
    CSprite* sprite = vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(file);
    auto* slider = dynamic_cast<CSliderSprite*>(sprite);
    // After a failed cast nothing else would own the loaded sprite, so it is deleted here.
    if (slider == nullptr) delete sprite;
    return std::unique_ptr<CSliderSprite>(slider);
  }
};

TEST_F(SliderSpriteTest, TopSpriteLaidOutByTheValue) {
  struct Case {
    const char* resize;
    const char* value;
    CRect<int> top;
  };
  // The track starts at x 10 and is 200 wide. With resize on, the width is 200 * value, so 0.25
  // gives 50. With resize off, the knob keeps its 20 by 10 size and its left edge is 10 + 200 *
  // value - 10, so 0.25 gives 50 and 0 gives 0.
  const Case cases[] = {
      {"1", "0.25", CRect<int>(10, 20, 50, 16)},  // a fill bar
      {"0", "0.25", CRect<int>(50, 20, 20, 10)},  // a knob 20 wide centred at 60
      {"1", "0", CRect<int>(10, 20, 0, 16)},     {"0", "0", CRect<int>(0, 20, 20, 10)},
      {"1", "1.5", CRect<int>(10, 20, 300, 16)},  // not limited
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.resize) + " " + c.value);
    auto slider = Read(c.resize, c.value);
    ASSERT_TRUE(slider != nullptr);
    EXPECT_EQ(slider->GetTopSprite()->GetRect(), c.top);
    EXPECT_EQ(slider->GetBottomSprite()->GetRect(), CRect<int>(0, 0, 256, 32));
    // The slider itself stays out of the layers while its sub-sprite is in the screen layer.
    EXPECT_EQ(slider->GetLayer(), nullptr);
    EXPECT_EQ(slider->GetTopSprite()->GetLayer(), vemo::CScreenLayer::GetSingletonPtr());
  }
}

TEST_F(SliderSpriteTest, SetValueLaysTheTopSpriteOutAgain) {
  auto bar = Read("1", "1");
  ASSERT_TRUE(bar != nullptr);
  // Half of the 200 wide track gives a bar 100 wide, down from the full 200 it was read with.
  bar->SetValue(0.5f);
  EXPECT_FLOAT_EQ(bar->GetValue(), 0.5f);
  EXPECT_EQ(bar->GetTopSprite()->GetRect(), CRect<int>(10, 20, 100, 16));
  auto knob = Read("0", "0");
  ASSERT_TRUE(knob != nullptr);
  knob->SetValue(0.25f);
  EXPECT_EQ(knob->GetTopSprite()->GetRect(), CRect<int>(50, 20, 20, 10));
  EXPECT_EQ(knob->GetBottomSprite()->GetRect(), CRect<int>(0, 0, 256, 32));
}

TEST_F(SliderSpriteTest, MovingMovesBothRectangles) {
  auto slider = Read("1", "0.5");
  // The slider was read at (0, 0), so both rectangles shift by 100 each way. The top one keeps its
  // offset of (10, 20) from the bottom one and lands at (110, 120), and its sprite is 200 * 0.5 =
  // 100 wide.
  slider->SetPosition(100, 100);
  EXPECT_EQ(slider->GetBottomRect(), CRect<int>(100, 100, 256, 32));
  EXPECT_EQ(slider->GetTopRect(), CRect<int>(110, 120, 200, 16));
  EXPECT_EQ(slider->GetTopSprite()->GetRect(), CRect<int>(110, 120, 100, 16));
  EXPECT_EQ(slider->GetBottomSprite()->GetRect(), CRect<int>(100, 100, 256, 32));

  CSliderSprite empty;  // no sub-sprites: nothing moves
  empty.SetPosition(100, 100);
  EXPECT_EQ(empty.GetBottomRect(), CRect<int>());
  // These two calls have no expectation of their own: the test passes if they cope with missing
  // sub-sprites.
  empty.SetZ(5);
  empty.SetAlpha(3);
}

TEST_F(SliderSpriteTest, DepthAlphaAndAnimationsGoToBothSprites) {
  auto slider = Read("1", "0.5");
  // The bottom sprite takes the depth as given and the top sprite one less, so the two do not
  // share a depth.
  slider->SetZ(50);
  EXPECT_EQ(slider->GetBottomSprite()->GetZ(), 50);
  EXPECT_EQ(slider->GetTopSprite()->GetZ(), 49);
  slider->SetAlpha(128);
  EXPECT_EQ(slider->GetAlpha(), 128);
  EXPECT_EQ(slider->GetTopSprite()->GetAlpha(), 128);
  EXPECT_EQ(slider->GetBottomSprite()->GetAlpha(), 128);
  slider->SetUseCamera(false);
  EXPECT_FALSE(slider->GetBottomSprite()->GetUseCamera());
  // Resize leaves the layout alone, because the rectangles and the value decide it.
  slider->Resize(10, 10);
  EXPECT_EQ(slider->GetBottomSprite()->GetRect().w, 256);
}

TEST_F(SliderSpriteTest, WrittenSliderReadsBackAsASlider) {
  auto slider = Read("0", "0.25");
  // The test makes and names the root, and Serialize fills it in. The kind must be written too, or
  // the factory would build a plain sprite and the cast below would give null.
  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("Sprite");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, root);
  slider->Serialize(&writer);
  const std::string text = vemo::XmlTreeToString(root, false);
  vemo::CXmlNode::DeleteNode(root);
  std::unique_ptr<CSprite> copy(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(WriteFile("written.xml", text)));
  auto* read = dynamic_cast<CSliderSprite*>(copy.get());
  ASSERT_TRUE(read != nullptr) << text;
  EXPECT_FALSE(read->GetResizeRect());
  EXPECT_FLOAT_EQ(read->GetValue(), 0.25f);
  EXPECT_EQ(read->GetTopSprite()->GetName(), "knob.png");
  EXPECT_EQ(read->GetTopSprite()->GetRect(), CRect<int>(50, 20, 20, 10));
}

TEST_F(SliderSpriteTest, ReadingAgainReplacesTheSubSpritesAndTheSliderDeletesThem) {
  // Taken as a baseline, so surfaces that the fixture already holds do not affect the result.
  const int before = gfx.factory.LiveCount();
  {
    auto slider = Read("1", "0.5");
    EXPECT_EQ(gfx.factory.LiveCount(), before + 2);
    // This tree gives a value and nothing else. The track rectangle from the first read stays in
    // force, so the top sprite becomes 200 * 0.1 = 20 wide at (10, 20).
    vemo::CXmlNode* root = vemo::XmlParseStringToTree("<Sprite><Value>0.1</Value></Sprite>");
    vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, root);
    slider->Serialize(&reader);
    vemo::CXmlNode::DeleteNode(root);
    // Still two surfaces: reading a second time must not leave the earlier pair behind.
    EXPECT_EQ(gfx.factory.LiveCount(), before + 2);
    EXPECT_EQ(slider->GetTopSprite()->GetRect(), CRect<int>(10, 20, 20, 16));
  }
  EXPECT_EQ(gfx.factory.LiveCount(), before);
}

}  // namespace
