/*
 * Checks how a text sprite places, edits, reads and writes its text, using a graphics factory that
 * records blits instead of showing them. Sprites come either straight from a fixed-width test font
 * or from an XML description passed through the serializer. Drawn text is then compared as strings
 * of the form y@x:text taken from the log. The sprite owns its font and its backdrop, and the
 * tests check that position, depth, alpha, size and camera use are passed on to them.
 */
#include "vemo/gfx/textsprite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "fonttesting.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/font.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"
#include "vemo/xml/xmlserializer.h"

using vemo::CFont;
using vemo::CRect;
using vemo::CSprite;
using vemo::CTextSprite;
using vemo::CVector2;
using vemo::CXmlNode;

namespace {

// Members are destroyed in reverse order, so target goes before gfx, whose factory made its
// surface. Sprites local to a test body go before both.
class TextSpriteTest : public ::testing::Test {
 protected:
  TextSpriteTest() {
    gfx.factory.AddImage("backdrop.png", 40, 10);
    targetSurface = gfx.factory.Make("target", 800, 600);
    target = std::make_unique<CSprite>(targetSurface);
  }

  // A text sprite of the fixed-width font over a 200 x 40 font rectangle.
  std::unique_ptr<CTextSprite> Make(int kind = vemo::IFontAlign::kAlignLeft) {
    auto sprite = std::make_unique<CTextSprite>(vemo_test::MakeTestFont(&gfx, kind), 200, 40);
    return sprite;
  }

  // Reads a "sprite_text" description made of the given child elements.
  std::unique_ptr<CTextSprite> Read(const std::string& children) {
    CXmlNode* root =
        vemo::XmlParseStringToTree("<Sprite type=\"sprite_text\">" + children + "</Sprite>");
    // A non-fatal check, since the fatal GoogleTest assertions cannot be used in a function that
    // returns a value. On a parse failure the caller still gets a default sprite without a font.
    EXPECT_NE(root, nullptr);
    auto sprite = std::make_unique<CTextSprite>();
    if (root != nullptr) {
      vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, root);
      sprite->Serialize(&reader);
      // The tree is freed before the sprite is returned, so whatever the sprite needs later must
      // have been taken out of it by Serialize.
      CXmlNode::DeleteNode(root);
    }
    return sprite;
  }

  vemo_test::CScalingGfx gfx;
  vemo_test::CRecordingPixel* targetSurface;
  std::unique_ptr<CSprite> target;
};

TEST_F(TextSpriteTest, DrawsTheTextInTheFontRectangleMovedByThePosition) {
  auto sprite = Make();
  sprite->SetFontRect(CRect<int>(5, 6, 200, 40));
  sprite->SetText("ab cd");
  sprite->SetPosition(100, 50);
  sprite->SetAlpha(128);
  EXPECT_TRUE(sprite->Draw(target.get()));
  // The font rectangle's corner (5, 6) is added to the position (100, 50), which puts the line at
  // x 105 and y 56.
  EXPECT_EQ(vemo_test::LinesDrawn(gfx.log), "56@105:ab cd");
  // The font image carries the sprite's alpha while it draws, 255 after.
  EXPECT_EQ(gfx.log.Blits().front().alpha, 128);
  EXPECT_EQ(
      static_cast<vemo_test::CRecordingPixel*>(sprite->GetFont()->GetImage())->GetAlphaValue(),
      255);
  gfx.log.Clear();
  EXPECT_TRUE(sprite->DrawClipped(target.get(), CRect<int>(0, 0, 1, 1)));
  // Four blits for five characters: the space produces none. The 1 x 1 clip lies far from the
  // text, yet the same glyphs are drawn, so the clip rectangle does not limit a text sprite.
  EXPECT_EQ(gfx.log.Blits().size(), 4u);
}

TEST_F(TextSpriteTest, WithoutAnAlignmentTheTextStartsAtTheStartPosition) {
  auto sprite = Make();
  // An alignment of -1 leaves the font without an alignment object. The start position (3, 4) then
  // counts, and with the position (10, 20) the text begins at x 13 and y 24.
  sprite->GetFont()->SetAlign(-1);
  sprite->SetStartPosition(CVector2<int>(3, 4));
  sprite->SetText("ab");
  sprite->SetPosition(10, 20);
  sprite->Draw(target.get());
  EXPECT_EQ(vemo_test::LinesDrawn(gfx.log), "24@13:ab");
}

TEST_F(TextSpriteTest, WithoutAFontItIsEmptyAndDrawsNothing) {
  // Each call below has to cope with a null font. Cursor queries fall back to the sprite's own
  // position and to index 0, whatever index is asked for.
  CTextSprite sprite;
  sprite.SetText("hello");
  EXPECT_TRUE(sprite.IsEmpty());
  EXPECT_FALSE(sprite.Draw(target.get()));
  EXPECT_EQ(sprite.GetSpriteType(), 3);
  sprite.SetPosition(7, 8);
  EXPECT_EQ(sprite.GetCursorPosition(2), CVector2<int>(7, 8));
  EXPECT_EQ(sprite.GetIndexAt(CVector2<int>(7, 8)), 0);
  sprite.SetCursorIndex(1);
  EXPECT_TRUE(gfx.log.Blits().empty());
}

TEST_F(TextSpriteTest, EditingKeepsToTheText) {
  struct Case {
    const char* operation;
    std::function<void(CTextSprite*)> run;
    const char* result;
  };
  // The text has length 5, so an insert is accepted at 0 to 5 and an erase takes effect from 0 to
  // 4. A count that is too large is cut at the end, as in EraseText(2, 100), which leaves "ab".
  // Positions outside these ranges change nothing and are not an error.
  const Case kCases[] = {
      {"insert at 0", [](CTextSprite* s) { s->InsertText(0, "xy"); }, "xyabcde"},
      {"insert at the length appends", [](CTextSprite* s) { s->InsertText(5, "!"); }, "abcde!"},
      {"insert past the length", [](CTextSprite* s) { s->InsertText(6, "!"); }, "abcde"},
      {"insert at -1", [](CTextSprite* s) { s->InsertText(-1, "!"); }, "abcde"},
      {"insert nothing", [](CTextSprite* s) { s->InsertText(1, ""); }, "abcde"},
      {"erase to the end", [](CTextSprite* s) { s->EraseText(2, 100); }, "ab"},
      {"erase one", [](CTextSprite* s) { s->EraseText(0, 1); }, "bcde"},
      {"erase at the length", [](CTextSprite* s) { s->EraseText(5, 1); }, "abcde"},
      {"erase past the length", [](CTextSprite* s) { s->EraseText(6, 1); }, "abcde"},
      {"erase none", [](CTextSprite* s) { s->EraseText(1, 0); }, "abcde"},
      {"erase at -1", [](CTextSprite* s) { s->EraseText(-1, 2); }, "abcde"},
      {"append", [](CTextSprite* s) { s->AppendText("fg"); }, "abcdefg"},
      {"erase last", [](CTextSprite* s) { s->EraseLastChar(); }, "abcd"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.operation);
    // A fresh sprite for each case, so that no edit builds on the one before it.
    auto sprite = Make();
    sprite->SetText("abcde");
    c.run(sprite.get());
    EXPECT_EQ(sprite->GetText(), c.result);
    EXPECT_EQ(sprite->GetTextLength(), static_cast<int>(std::string(c.result).size()));
    EXPECT_STREQ(sprite->GetTextData(), c.result);
  }
  // Erasing the last character of an empty text must not step below length 0, and it has to work
  // without a font as well.
  CTextSprite empty;
  empty.EraseLastChar();
  EXPECT_EQ(empty.GetText(), "");
}

TEST_F(TextSpriteTest, BackdropFollowsPositionZAlphaAndSize) {
  CSprite* backdrop = new CSprite(Gfx::LoadImage("backdrop.png", vemo::kColorKey));
  CTextSprite sprite(vemo_test::MakeTestFont(&gfx), 120, 30, backdrop);
  // The backdrop takes the sprite's 120 x 30, not the 40 x 10 of its own image.
  EXPECT_EQ(backdrop->GetRect(), CRect<int>(0, 0, 120, 30));
  sprite.SetPosition(40, 60);
  EXPECT_EQ(backdrop->GetRect(), CRect<int>(40, 60, 120, 30));
  sprite.SetZ(50);
  // The backdrop is kept one z deeper than the text. A higher z is farther away and is drawn
  // earlier, so the text ends up on top.
  EXPECT_EQ(backdrop->GetZ(), 51);
  sprite.SetAlpha(99);
  EXPECT_EQ(backdrop->GetAlpha(), 99);
  sprite.SetUseCamera(false);
  EXPECT_FALSE(backdrop->GetUseCamera());
  auto* fontImage = static_cast<vemo_test::CRecordingPixel*>(sprite.GetFont()->GetImage());
  // The camera choice is also passed to the font image as a property, because the glyphs are
  // blitted from that image and not from the sprite's own.
  EXPECT_FALSE(fontImage->properties.at(vemo::IPixel::kPropertyUseCamera).Get<bool>());
  // A new backdrop replaces (and deletes) the old one and takes the size.
  CSprite* second = new CSprite(Gfx::LoadImage("backdrop.png", vemo::kColorKey));
  sprite.Resize(80, 20);
  // From here on the pointer backdrop refers to a deleted sprite and must not be used.
  sprite.SetBackdrop(second);
  EXPECT_EQ(sprite.GetBackdrop(), second);
  EXPECT_EQ(second->GetRect().w, 80);
  EXPECT_EQ(second->GetRect().h, 20);
}

// A sprite drawn in screen coordinates stays there when it is given another
// font; one drawn through the camera stays with the camera.
TEST_F(TextSpriteTest, ANewFontIsDrawnAsTheSpriteIs) {
  for (const bool useCamera : {false, true}) {
    SCOPED_TRACE(useCamera);
    CTextSprite sprite(vemo_test::MakeTestFont(&gfx), 120, 30);
    sprite.SetUseCamera(useCamera);
    // The camera choice is made before the font is replaced, so SetFont itself has to hand it to
    // the new font's image. The property must be present for true as well as false, which is why
    // its count is checked before its value is read.
    sprite.SetFont(vemo_test::MakeTestFont(&gfx));
    auto* fontImage = static_cast<vemo_test::CRecordingPixel*>(sprite.GetFont()->GetImage());
    ASSERT_EQ(fontImage->properties.count(vemo::IPixel::kPropertyUseCamera), 1u);
    EXPECT_EQ(fontImage->properties.at(vemo::IPixel::kPropertyUseCamera).Get<bool>(), useCamera);
  }
}

TEST_F(TextSpriteTest, ResizeCarriesAFontRectangleOfTheSpritesSize) {
  auto sprite = Make();
  // Gives the sprite the same 200 x 40 size as its font rectangle, which is the condition for the
  // rectangle to follow a resize.
  sprite->SetImage(gfx.factory.Make("plain", 200, 40));
  sprite->Resize(300, 60);
  EXPECT_EQ(sprite->GetFontRect(), CRect<int>(0, 0, 300, 60));
  sprite->SetFontRect(CRect<int>(0, 0, 100, 60));
  sprite->Resize(400, 50);
  // Width and height are judged separately. Before this resize the sprite is 300 x 60 and the font
  // rectangle 100 x 60, so the width of 100 stays as set while the matching height follows to 50.
  EXPECT_EQ(sprite->GetFontRect(), CRect<int>(0, 0, 100, 50));
  EXPECT_EQ(sprite->GetRect(), CRect<int>(0, 0, 400, 50));
}

TEST_F(TextSpriteTest, ScaleResizesAndScalesTheFont) {
  auto sprite = Make();
  sprite->SetImage(gfx.factory.Make("plain", 101, 11));
  sprite->Scale(2.0f, 0.5f);
  EXPECT_EQ(sprite->GetRect().w, 202);
  // 11 * 0.5 is 5.5, and the fraction is dropped. The font has a single scale, which here takes
  // the horizontal factor 2.0 and not the vertical 0.5.
  EXPECT_EQ(sprite->GetRect().h, 5);
  EXPECT_EQ(sprite->GetFont()->GetScale(), 2.0f);
}

TEST_F(TextSpriteTest, HackAnimationOneShakesOnMouseOver) {
  // The font file name "nothing" gives the sprite the built-in font, so GetFont is not null in
  // these cases. Mode 0 ignores the mouse, 1 shakes between mouse_over and mouse_out, and 2 shakes
  // from the moment it is read.
  auto quiet = Read("<FontFile>nothing</FontFile><HackAnimation>0</HackAnimation>");
  quiet->PlayAnimation("mouse_over");
  EXPECT_FALSE(quiet->GetFont()->IsShaking());
  auto hover = Read("<FontFile>nothing</FontFile><HackAnimation>1</HackAnimation>");
  EXPECT_FALSE(hover->GetFont()->IsShaking());
  hover->PlayAnimation("mouse_over");
  EXPECT_TRUE(hover->GetFont()->IsShaking());
  hover->PlayAnimation("mouse_out");
  EXPECT_FALSE(hover->GetFont()->IsShaking());
  auto always = Read("<FontFile>nothing</FontFile><HackAnimation>2</HackAnimation>");
  EXPECT_TRUE(always->GetFont()->IsShaking());
}

TEST_F(TextSpriteTest, TextIsReadAsALocalisationId) {
  // The entry has to exist before Read, since the id is looked up while the description is read.
  // The table is a singleton and keeps the entry after this test, hence an id that other texts are
  // unlikely to use.
  vemo::CSingleton<vemo::CLocalization>::GetSingletonPtr()->SetText("test_menu_play", "Play now");
  EXPECT_EQ(Read("<Text>test_menu_play</Text><FontFile>nothing</FontFile>")->GetText(), "Play now");
  // An unknown id is kept as the text itself, so plain wording can stand in a description without
  // a table entry.
  EXPECT_EQ(Read("<Text>test_no_such_id</Text>")->GetText(), "test_no_such_id");
}

TEST_F(TextSpriteTest, DescriptionsChooseTheFontAndItsAlignment) {
  gfx.factory.AddImage("sheet.png", 32, 32);
  const std::string ogf =
      vemo_test::WriteFile("desc.ogf", "OGF;2;2;16;16;4;888;abcd;64646464;sheet.png\n");
  const std::string refused =
      vemo_test::WriteFile("refused.ogf", "OGF;2;2;16;16;4;888;abcd;64-16464;sheet.png\n");
  struct Case {
    std::string children;
    bool hasFont;
    int alignment;  // -1: none
  };
  // An unknown alignment word and a missing one both give 0. The name "nothing" is different: its
  // font has no alignment even when the description asks for one.
  const Case kCases[] = {
      {"", false, -1},
      {"<FontFile>nothing</FontFile><FontAlignment>right</FontAlignment>", true, -1},
      {"<FontFile>" + ogf + "</FontFile><FontAlignment>right</FontAlignment>", true, 2},
      {"<FontFile>" + ogf + "</FontFile><FontAlignment>justify</FontAlignment>", true, 3},
      {"<FontFile>" + ogf + "</FontFile><FontAlignment>diagonal</FontAlignment>", true, 0},
      {"<FontFile>" + ogf + "</FontFile>", true, 0},
      // Refused (a width that is no number) or missing: the built-in font
      // serves, with the description's alignment and under the file's name.
      {"<FontFile>" + refused + "</FontFile><FontAlignment>center</FontAlignment>", true, 1},
      {"<FontFile>/nonexistent/none.ogf</FontFile>", true, 0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.children);
    auto sprite = Read(c.children);
    // Fatal, because the lines below go through the font pointer in each case that expects a font.
    ASSERT_EQ(sprite->GetFont() != nullptr, c.hasFont);
    EXPECT_EQ(sprite->IsEmpty(), !c.hasFont);
    if (!c.hasFont) continue;
    vemo::IFontAlign* align = sprite->GetFont()->GetAlign();
    EXPECT_EQ(align != nullptr ? align->GetAlignType() : -1, c.alignment);
    // Every font read here has glyphs with widths of at least 0.
    EXPECT_NE(sprite->GetFont()->GetImage(), nullptr);
    EXPECT_GE(sprite->GetFont()->GetGlyph('a').w, 0);
    if (c.children.find("refused") != std::string::npos) {
      EXPECT_EQ(sprite->GetFont()->GetName(), refused);
      // The built-in strip's cell of 'a'.
      EXPECT_EQ(sprite->GetFont()->GetGlyph('a'), CRect<int>(6 + 8 * ('a' - 33), 0, 8, 15));
    }
  }
}

TEST_F(TextSpriteTest, ABuiltInFontSpriteDrawsInk) {
  auto sprite = Read(
      "<ImageRect x=\"10\" y=\"20\" w=\"200\" h=\"20\"/><Text>Ink!</Text>"
      "<FontStartPosition x=\"2\" y=\"3\"/><FontFile>nothing</FontFile>");
  ASSERT_NE(sprite->GetFont(), nullptr);
  EXPECT_TRUE(sprite->Draw(target.get()));
  int ink = 0;
  // The text starts at (10 + 2, 20 + 3) = (12, 23). Four glyphs 8 wide and 15 high cover columns
  // 12 to 43 and rows 23 to 37, so the columns from 44 on must stay empty.
  for (int y = 23; y < 38; ++y)
    for (int x = 12; x < 44; ++x) ink += targetSurface->GetPixel(x, y).a != 0 ? 1 : 0;
  EXPECT_GT(ink, 20);
  for (int x = 44; x < 60; ++x) EXPECT_EQ(targetSurface->GetPixel(x, 30).a, 0);
}

TEST_F(TextSpriteTest, WritingGivesKeysThatReadBack) {
  // The loader belongs to the class, not to one sprite. It must be set before Read, which uses it
  // to load the backdrop, and it is reset afterwards so that later tests do not inherit it.
  vemo::CTextSprite::SetSpriteLoader([](const std::string& name) {
    CSprite* sprite = new CSprite(Gfx::LoadImage(name, vemo::kColorKey));
    sprite->SetName(name);
    return sprite;
  });
  auto sprite = Read(
      "<ImageRect x=\"1\" y=\"2\" w=\"40\" h=\"10\"/><Z>30</Z><Alpha>200</Alpha>"
      "<FontRect x=\"0\" y=\"0\" w=\"40\" h=\"10\"/><Text>hi</Text>"
      "<HackAnimation>1</HackAnimation><BackdropFile>backdrop.png</BackdropFile>"
      "<FontFile>nothing</FontFile>");
  vemo::CTextSprite::SetSpriteLoader(nullptr);
  ASSERT_NE(sprite->GetBackdrop(), nullptr);
  EXPECT_EQ(sprite->GetBackdrop()->GetZ(), 31);
  // The backdrop gets both the position and the size from ImageRect, although it is created during
  // the same read.
  EXPECT_EQ(sprite->GetBackdrop()->GetRect(), CRect<int>(1, 2, 40, 10));
  EXPECT_EQ(sprite->GetAlpha(), 200);

  CXmlNode* node = CXmlNode::CreateNode();
  node->SetName("Sprite");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, node);
  sprite->Serialize(&writer);
  // Children are flattened to "name=content " pairs so that the checks do not depend on their
  // order. The space after each pair marks the end of the value, so "Text=hi " cannot match a
  // longer text. For FontRect just the presence of the element is checked.
  std::string written;
  for (int i = 0; i < node->GetChildCount(); ++i) {
    CXmlNode* child = node->GetChild(i);
    written += child->GetName() + "=" + child->GetContent() + " ";
  }
  CXmlNode::DeleteNode(node);
  EXPECT_NE(written.find("Text=hi "), std::string::npos) << written;
  EXPECT_NE(written.find("HackAnimation=1 "), std::string::npos) << written;
  EXPECT_NE(written.find("BackdropFile=backdrop.png "), std::string::npos) << written;
  EXPECT_NE(written.find("FontFile=nothing "), std::string::npos) << written;
  EXPECT_NE(written.find("FontRect="), std::string::npos) << written;
}

TEST_F(TextSpriteTest, CursorOperationsWorkInTheMovedFontRectangle) {
  auto sprite = Make();
  sprite->GetFont()->SetSingleLine(true);
  sprite->SetFontRect(CRect<int>(0, 0, 55, 12));
  sprite->SetText("abcdefghijklmnopqrst");
  sprite->SetPosition(100, 200);
  sprite->SetCursorIndex(6);
  // The window moved by 4: the cursor sits 2 characters in.
  EXPECT_EQ(sprite->GetCursorPosition(6), CVector2<int>(120, 200));
  // x 112 is 12 into the rectangle, which is the second visible character, and 1 + 4 scrolled
  // characters gives 5. The next point lies outside the rectangle and gives 0, not the first
  // visible index.
  EXPECT_EQ(sprite->GetIndexAt(CVector2<int>(112, 205)), 5);
  EXPECT_EQ(sprite->GetIndexAt(CVector2<int>(10, 10)), 0);
  EXPECT_TRUE(gfx.log.Blits().empty());
}

TEST_F(TextSpriteTest, TheShippedTextFieldDescriptionLoads) {
  const std::string gameDir = vemo_test::GameDir();
  const char* game = gameDir.c_str();
  gfx.factory.AddImage("data/gui/text_input_field.png", 256, 20);
  gfx.factory.AddImage("data/fonts/sans_16.png", 256, 120);
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  // The description names its files relative to the game directory, so that has to be the working
  // directory both for parsing and for Serialize. Each time the old directory is restored before
  // the results are checked, since a failed fatal check would otherwise leave the process in the
  // wrong place for later tests.
  ASSERT_EQ(chdir(game), 0);
  CXmlNode* root = vemo::XmlParseFileToTree("data/gui/text_input.xml");
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_NE(root, nullptr);
  ASSERT_EQ(root->GetAttribute("type")->Get<std::string>(), "sprite_text");
  CTextSprite sprite;
  ASSERT_EQ(chdir(game), 0);
  vemo::CXmlSerializer reader(vemo::CXmlSerializer::kRead, root);
  sprite.Serialize(&reader);
  ASSERT_EQ(chdir(previous), 0);
  CXmlNode::DeleteNode(root);
  ASSERT_NE(sprite.GetFont(), nullptr);
  EXPECT_GT(sprite.GetFont()->GetGlyph('A').w, 0);
  ASSERT_NE(sprite.GetFont()->GetAlign(), nullptr);
  EXPECT_EQ(sprite.GetFont()->GetAlign()->GetAlignType(), 0);
  EXPECT_EQ(sprite.GetFontRect(), CRect<int>(0, 0, 256, 20));
  ASSERT_NE(sprite.GetBackdrop(), nullptr);
  // One deeper than the text, which therefore has z 100 after reading.
  EXPECT_EQ(sprite.GetBackdrop()->GetZ(), 101);
  EXPECT_EQ(sprite.GetBackdrop()->GetRect(), CRect<int>(0, 0, 256, 20));
}

}  // namespace
