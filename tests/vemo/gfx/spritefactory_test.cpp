/*
 * Loads sprites by name through the factory and checks what comes back: the kind, the name, the
 * layer and the logged complaints. A name ending in "xml" is read as a description whose type
 * attribute picks the class, and other names are loaded as images. Descriptions may name further
 * files, so several tests build files that refer to themselves, to each other, in a long chain or
 * in a widening tree, and check that the load ends with one error line. A last group changes into
 * the game folder and loads the shipped descriptions with their images registered at fixed sizes.
 */
#include "vemo/gfx/spritefactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "animationtesting.h"
#include "support/hangguard.h"
#include "vemo/designpatterns/singleton/singleton.h"
#include "vemo/gfx/animatedsprite.h"
#include "vemo/gfx/screenlayer.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/gfx/spritecollection.h"
#include "vemo/gfx/spritelayer.h"
#include "vemo/gfx/textsprite.h"
#include "vemo/utils/localization/localization.h"
#include "vemo/xml/xmlfile.h"
#include "vemo/xml/xmlnode.h"

using vemo::CRect;
using vemo::CScreenLayer;
using vemo::CSprite;
using vemo::CSpriteFactory;

namespace {

class SpriteFactoryTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  // Hides the fixture's own Load, which returns a surface: here the result is a sprite, and the
  // test owns it.
  std::unique_ptr<CSprite> Load(const std::string& name) {
    return std::unique_ptr<CSprite>(factory->LoadSprite(name));
  }
  static bool InScreenLayer(const CSprite* sprite) {
    return sprite->GetLayer() == CScreenLayer::GetSingletonPtr();
  }

  // This makes sprites, while gfx.factory makes the surfaces under them. Members are initialised
  // after the base classes, so the fixture is already set up when the singleton is fetched.
  CSpriteFactory* factory = CSpriteFactory::GetSingletonPtr();
};

TEST_F(SpriteFactoryTest, NamesEndingExactlyInXmlAreDescriptions) {
  const std::string description = WriteFile("plain.xml", "<Sprite/>");
  struct Case {
    std::string name;
    bool description;
  };
  // The test is on the last three letters, and upper case does not match. No dot is needed, so
  // "xml" counts as a description, while "ml" and the empty name are too short and go to the image
  // loader.
  const Case cases[] = {
      {description, true},
      {description.substr(0, description.size() - 3) + "png", false},
      {description.substr(0, description.size() - 3) + "XML", false},
      {"xml", true},  // three letters: a description (that cannot be opened)
      {"ml", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The counter is not reset between cases, so the difference is what matters. The description
    // has no image in it and causes no load, while an image name causes exactly one.
    const int loadsBefore = gfx.factory.loads;
    auto sprite = Load(c.name);
    ASSERT_TRUE(sprite != nullptr);
    EXPECT_EQ(gfx.factory.loads - loadsBefore, c.description ? 0 : 1);
    // The sprite carries the requested name even when nothing could be loaded under it.
    EXPECT_EQ(sprite->GetName(), c.name);
    EXPECT_TRUE(InScreenLayer(sprite.get()));
  }
}

TEST_F(SpriteFactoryTest, KindsByTypeName) {
  struct Case {
    const char* root;
    int kind;
    bool inScreenLayer;
    int complaints;
  };
  // The name of the root element does not matter, and the type must match exactly: a missing type
  // or one in other letter case gives the plain kind 0. Sliders and collections stay out of the
  // screen layer.
  const Case cases[] = {
      {"<Sprite type=\"sprite_base\"/>", 0, true, 0},
      {"<Sprite/>", 0, true, 0},
      {"<Sprite type=\"Sprite_Animated\"/>", 0, true, 0},
      {"<Anything type=\"sprite_layer\"/>", 1, true, 0},
      {"<Sprite type=\"sprite_animated\"/>", 4, true, 0},
      {"<Sprite type=\"sprite_slider\"/>", 5, false, 0},
      {"<Sprite type=\"sprite_collection\"/>", 6, false, 0},
      {"<Sprite type=\"sprite_text\"/>", 3, true, 0},
      // Refused: the caller would own the screen layer.
      {"<Sprite type=\"sprite_screenlayer\"/>", 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    // Drops the lines of the previous case, so the number of complaints belongs to this one.
    log.lines.clear();
    const std::string file = WriteFile("kind.xml", c.root);
    auto sprite = Load(file);
    EXPECT_EQ(sprite->GetSpriteType(), c.kind);
    EXPECT_EQ(InScreenLayer(sprite.get()), c.inScreenLayer);
    EXPECT_EQ(Complaints(), c.complaints);
    EXPECT_NE(sprite.get(), static_cast<CSprite*>(CScreenLayer::GetSingletonPtr()));
    EXPECT_EQ(sprite->GetName(), file);
  }
  // The refused screen layer is the last case, so its line is still in the log. An entry holds the
  // text first and the level second.
  ASSERT_FALSE(log.lines.empty());
  EXPECT_EQ(log.lines.back().second, 3) << "the screen layer is refused with an error line";
}

TEST_F(SpriteFactoryTest, ResizeAfterTheKeysWhenBothSizesAreGiven) {
  struct Case {
    const char* resize;
    CRect<int> rect;
  };
  // Both sizes must be present. With one of them missing the sprite keeps its 32 by 16, and in all
  // cases the position from ImageRect stays.
  const Case cases[] = {
      {"<Resize size_x=\"200\" size_y=\"50\"/>", CRect<int>(7, 8, 200, 50)},
      {"<Resize size_x=\"200\"/>", CRect<int>(7, 8, 32, 16)},
      {"", CRect<int>(7, 8, 32, 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resize);
    const std::string file =
        WriteFile("resize.xml", std::string("<Sprite><ImageFilename>a.png</ImageFilename>"
                                            "<ImageRect x=\"7\" y=\"8\" w=\"32\" h=\"16\"/>") +
                                    c.resize + "</Sprite>");
    auto sprite = Load(file);
    EXPECT_EQ(sprite->GetRect(), c.rect);
  }
}

TEST_F(SpriteFactoryTest, UnreadableDescriptionGivesAPlainSpriteInTheScreenLayer) {
  // LoadSprite returns a sprite even for a file it cannot open, so the failure shows in the log
  // and not as a null pointer.
  auto sprite = Load("/nonexistent/folder/missing.xml");
  EXPECT_EQ(sprite->GetSpriteType(), 0);
  EXPECT_TRUE(InScreenLayer(sprite.get()));
  EXPECT_EQ(sprite->GetName(), "/nonexistent/folder/missing.xml");
  EXPECT_EQ(log.CountOf("Unable to open xml-file: /nonexistent/folder/missing.xml"), 1);
}

TEST_F(SpriteFactoryTest, ImageSpriteAndTwoLoadsOfOneFile) {
  auto first = Load("a.png");
  auto second = Load("a.png");
  // The factory does not share sprites between loads. Two loads of one file give two objects, each
  // with its own owner.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->GetRect(), CRect<int>(0, 0, 32, 16));
  // The image loader is given the engine's colour key for transparent pixels.
  EXPECT_EQ(gfx.factory.lastColorKey, vemo::kColorKey);
  EXPECT_TRUE(InScreenLayer(first.get()));
  EXPECT_TRUE(InScreenLayer(second.get()));
}

// A language's own picture or description: the localisation table's text
// for a file name names the file that is loaded instead.
TEST_F(SpriteFactoryTest, AFileNameWithALocalisedTextLoadsTheFileItNames) {
  // The two pictures differ in size, so the sprite's rectangle tells which one was loaded.
  gfx.factory.AddImage("localised/de_word.png", 48, 24);
  gfx.factory.AddImage("english_word.png", 32, 16);
  const std::string english = WriteFile("english_word.xml", "<Sprite/>");
  const std::string german = WriteFile("de_word.xml", "<Sprite type=\"sprite_layer\"/>");
  auto* texts = vemo::CSingleton<vemo::CLocalization>::GetSingletonPtr();
  texts->SetText("english_word.png", "localised/de_word.png");
  // The full path is the key here, because the lookup uses the name exactly as it is passed to
  // LoadSprite.
  texts->SetText(english, german);
  texts->SetText("unchanged_word.png", "");  // no file: the name stands

  auto picture = Load("english_word.png");
  EXPECT_EQ(picture->GetRect(), CRect<int>(0, 0, 48, 24));
  // The sprite is named after the file that was really loaded, not after the one asked for.
  EXPECT_EQ(picture->GetName(), "localised/de_word.png");
  EXPECT_EQ(Load(english)->GetSpriteType(), CSpriteFactory::sprite_layer);
  EXPECT_EQ(CSpriteFactory::LocalFileName("unchanged_word.png"), "unchanged_word.png");
  // A name without a text is the name, and looking it up in record mode
  // does not enter it.
  texts->SetRecordMode(true);
  EXPECT_EQ(CSpriteFactory::LocalFileName("other_word.png"), "other_word.png");
  // The table is a singleton, so record mode is switched off again and not left on for other
  // users.
  texts->SetRecordMode(false);
  EXPECT_FALSE(texts->HasText("other_word.png"));
}

TEST_F(SpriteFactoryTest, CreateByTypeAndTheNameTable) {
  // Kind 2 lies between numbers that do work, 1 and 3, and still gives null. A caller of
  // CreateByType has to check for null, unlike one of LoadSprite.
  for (int kind : {-1, 2, 7}) {
    SCOPED_TRACE(kind);
    EXPECT_TRUE(factory->CreateByType(kind) == nullptr);
  }
  std::unique_ptr<CSprite> text(factory->CreateByType(3));
  EXPECT_EQ(text->GetSpriteType(), 3);
  std::unique_ptr<CSprite> collection(factory->CreateByType(6));
  EXPECT_EQ(collection->GetSpriteType(), 6);
  // A collection stays out of the screen layer when it is made directly, just as when it is read
  // from a file.
  EXPECT_FALSE(InScreenLayer(collection.get()));
  EXPECT_EQ(CSpriteFactory::GetTypeName(4), "sprite_animated");
  EXPECT_EQ(CSpriteFactory::GetTypeName(9), "");
  EXPECT_EQ(CSpriteFactory::GetTypeFromName("sprite_collection"), 6);
  // An unknown name falls back to the plain kind 0, while an unknown number above gives an empty
  // name.
  EXPECT_EQ(CSpriteFactory::GetTypeFromName("nothing"), 0);
}

// A description that names itself through any key that loads a sprite is
// refused where it comes round again: one error line naming the file, and a
// plain sprite named after it in its place.
TEST_F(SpriteFactoryTest, DescriptionNamingItselfIsRefusedWhereItComesRoundAgain) {
  using vemo::CSliderSprite;
  using vemo::CSpriteCollection;
  using vemo::CTextSprite;
  struct Case {
    const char* key;
    std::string description;  // "SELF" stands for the file's own path
    // Finds the inner sprite inside the loaded one. It gives null if the outer sprite has the
    // wrong class, which the assertion below then catches. The pointer is borrowed from the outer
    // sprite.
    CSprite* (*inner)(CSprite*);
  };
  const Case cases[] = {
      {"SpriteFile",
       "<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>SELF</SpriteFile>"
       "</SpriteEntry></Sprite>",
       [](CSprite* s) {
         auto* c = dynamic_cast<CSpriteCollection*>(s);
         return c != nullptr && c->GetEntries().size() == 1 ? c->GetEntries()[0].sprite.Get()
                                                            : nullptr;
       }},
      {"BackdropFile", "<Sprite type=\"sprite_text\"><BackdropFile>SELF</BackdropFile></Sprite>",
       [](CSprite* s) {
         auto* t = dynamic_cast<CTextSprite*>(s);
         return t != nullptr ? t->GetBackdrop() : nullptr;
       }},
      {"TopSprite",
       "<Sprite type=\"sprite_slider\"><TopSprite>SELF</TopSprite>"
       "<BottomSprite>a.png</BottomSprite></Sprite>",
       [](CSprite* s) {
         auto* t = dynamic_cast<CSliderSprite*>(s);
         return t != nullptr ? t->GetTopSprite() : nullptr;
       }},
      {"BottomSprite",
       "<Sprite type=\"sprite_slider\"><TopSprite>a.png</TopSprite>"
       "<BottomSprite>SELF</BottomSprite></Sprite>",
       [](CSprite* s) {
         auto* t = dynamic_cast<CSliderSprite*>(s);
         return t != nullptr ? t->GetBottomSprite() : nullptr;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // The description has to contain its own path, so the file is first written empty to learn
    // that path and then written again with the text.
    const std::string file = WriteFile(std::string("self_") + c.key + ".xml", "");
    std::string text = c.description;
    // Replaces the first "SELF" and no other, which is enough because each description has one.
    text.replace(text.find("SELF"), 4, file);
    WriteFile(std::string("self_") + c.key + ".xml", text);
    // Twice: the first load leaves nothing in progress behind.
    for (int round = 0; round < 2; ++round) {
      log.lines.clear();
      auto sprite = Load(file);
      // The outer sprite loads normally. The refusal happens one level down, where the same file
      // is asked for while its own load is still running.
      CSprite* inner = c.inner(sprite.get());
      ASSERT_TRUE(inner != nullptr);
      EXPECT_EQ(inner->GetSpriteType(), 0);
      EXPECT_EQ(inner->GetName(), file);
      EXPECT_TRUE(InScreenLayer(inner));
      ASSERT_EQ(Complaints(), 1);
      EXPECT_EQ(log.lines.back().second, 3);
      EXPECT_NE(log.lines.back().first.find("\"" + file + "\" is already being loaded"),
                std::string::npos)
          << log.lines.back().first;
    }
  }
}

TEST_F(SpriteFactoryTest, TwoFileCycleAndADeepChainEnd) {
  // a.xml is a collection holding b.xml, a text sprite whose backdrop is a.xml.
  const std::string a = WriteFile("cycle_a.xml", "");
  // The files name each other, so cycle_a.xml is written empty first to get its path and is filled
  // in after this one exists.
  const std::string b = WriteFile("cycle_b.xml", "<Sprite type=\"sprite_text\"><BackdropFile>" + a +
                                                     "</BackdropFile></Sprite>");
  WriteFile("cycle_a.xml", "<Sprite type=\"sprite_collection\"><SpriteEntry><SpriteFile>" + b +
                               "</SpriteFile></SpriteEntry></Sprite>");
  {
    auto sprite = Load(a);
    auto* collection = dynamic_cast<vemo::CSpriteCollection*>(sprite.get());
    ASSERT_TRUE(collection != nullptr);
    ASSERT_EQ(collection->GetEntries().size(), 1u);
    auto* text = dynamic_cast<vemo::CTextSprite*>(collection->GetEntries()[0].sprite.Get());
    ASSERT_TRUE(text != nullptr);
    EXPECT_EQ(text->GetName(), b);
    ASSERT_TRUE(text->GetBackdrop() != nullptr);
    // The load goes a, then b, then a once more. The second request for a is refused, and b gets a
    // plain sprite as its backdrop.
    EXPECT_EQ(text->GetBackdrop()->GetSpriteType(), 0);
    EXPECT_EQ(text->GetBackdrop()->GetName(), a);
    EXPECT_EQ(Complaints(), 1);
  }
  // Distinct files, each naming the next, stop at the depth bound.
  const int chain = CSpriteFactory::kMaxDepth + 8;
  std::string next = "a.png";
  // Built from the last file back to the first, so each one can name a file that exists. After the
  // loop, next is the path of chain_0.xml, the head of the chain.
  for (int i = chain - 1; i >= 0; --i)
    next = WriteFile(
        "chain_" + std::to_string(i) + ".xml",
        "<Sprite type=\"sprite_text\"><BackdropFile>" + next + "</BackdropFile></Sprite>");
  log.lines.clear();
  auto sprite = Load(next);
  int depth = 0;
  // Counts the nested text sprites, kind 3. The refused level is a plain sprite, which ends the
  // loop, and the cast in the step relies on the kind having just been checked.
  for (CSprite* s = sprite.get(); s != nullptr && s->GetSpriteType() == 3;
       s = static_cast<vemo::CTextSprite*>(s)->GetBackdrop())
    ++depth;
  EXPECT_EQ(depth, CSpriteFactory::kMaxDepth);
  // One error line in all: the load stops at the first refused level, so the remaining files are
  // not reached.
  ASSERT_EQ(Complaints(), 1);
  EXPECT_NE(log.lines.back().first.find("nested too deeply"), std::string::npos);
}

// Collections whose two entries both name the next file, 24 deep: without a
// bound on the load's work that is 2^24 files. The load ends (the watchdog
// only catches one that does not) with the files it was allowed, one error
// line, and the next load has its own bound.
TEST_F(SpriteFactoryTest, FilesNamingTheNextTwiceStopAtTheLoadsBound) {
  constexpr int kDepth = 24;
  // The extra last element stays "a.png", so the deepest collection ends in an image.
  std::vector<std::string> files(kDepth + 1, "a.png");
  // Runs backwards because files[i] needs the path of files[i + 1], which must already have been
  // written.
  for (int i = kDepth - 1; i >= 0; --i) {
    const std::string entry =
        "<SpriteEntry><SpriteFile>" + files[i + 1] + "</SpriteFile></SpriteEntry>";
    files[i] = WriteFile("fan_" + std::to_string(i) + ".xml",
                         "<Sprite type=\"sprite_collection\">" + entry + entry + "</Sprite>");
  }
  log.lines.clear();
  vemo_test::CHangGuard guard("the fanned-out sprite description", 120);
  auto sprite = Load(files[0]);
  // Ends the watch as soon as the load is back, so the checks below are not timed.
  guard.Done();

  // The collections in the result are the files that were read.
  int collections = 0;
  // Walks the tree with a list of open sprites instead of recursion. The pointers are borrowed,
  // and the loaded sprite owns everything they reach.
  std::vector<CSprite*> open = {sprite.get()};
  while (!open.empty()) {
    CSprite* s = open.back();
    open.pop_back();
    auto* collection = dynamic_cast<vemo::CSpriteCollection*>(s);
    // Images and refused files are not collections, so they are skipped and not counted.
    if (collection == nullptr) continue;
    ++collections;
    // Holds at the edge of the bound too: a refused file still yields a plain sprite, so its entry
    // is not dropped for lacking one.
    EXPECT_EQ(collection->GetEntries().size(), 2u);
    for (const auto& entry : collection->GetEntries()) open.push_back(entry.sprite.Get());
  }
  EXPECT_EQ(collections, CSpriteFactory::kMaxFilesPerLoad);
  // Many files are refused once the bound is reached, but it is reported a single time for the
  // load.
  ASSERT_EQ(Complaints(), 1);
  EXPECT_NE(log.lines.back().first.find("at most 1000 description files"), std::string::npos);

  log.lines.clear();
  // Small enough to load in full: files[22] names files[23] twice, and that one names a.png, so
  // three descriptions are read. If the count carried over from the load before, these would be
  // refused.
  auto small = Load(files[kDepth - 2]);
  auto* collection = dynamic_cast<vemo::CSpriteCollection*>(small.get());
  ASSERT_TRUE(collection != nullptr);
  ASSERT_EQ(collection->GetEntries().size(), 2u);
  EXPECT_TRUE(dynamic_cast<vemo::CSpriteCollection*>(collection->GetEntries()[0].sprite.Get()));
  EXPECT_EQ(Complaints(), 0);
}

// Every shipped sprite description loads without a warning, as the game runs
// them: from the game folder, with their images at their real sizes.
class ShippedSpritesTest : public SpriteFactoryTest {
 protected:
  void SetUp() override {
    // The tests run in their source folder; the game folder is the repository's.
    const char* variable = std::getenv("TAZZLE_GAME_DIR");
    std::filesystem::path game = variable != nullptr ? variable : "";
    if (game.empty() || !std::filesystem::is_directory(game / "data"))
      game = std::filesystem::current_path() / "../../../game";
    ASSERT_TRUE(std::filesystem::is_directory(game / "data")) << game;
    // Must be saved before the change of folder, since TearDown goes back to it.
    previous = std::filesystem::current_path();
    // The descriptions and the tests name files as "data/...", which resolves from the game
    // folder.
    std::filesystem::current_path(game);
    // Registers the pictures under the names the descriptions use, so that sizes taken from an
    // image come out as expected below.
    gfx.factory.AddImage("data/gfx/ball_bounce.png", 256, 64);
    gfx.factory.AddImage("data/gfx/star.png", 64, 64);
    gfx.factory.AddImage("data/gfx/ui/options_slider_track.png", 167, 32);
    gfx.factory.AddImage("data/gfx/ui/options_slider_bar.png", 151, 14);
    gfx.factory.AddImage("data/gui/text_input_field.png", 256, 20);
    gfx.factory.AddImage("data/fonts/sans_16.png", 256, 120);
    gfx.factory.AddImage("data/fonts/sans_12.png", 192, 96);
    gfx.factory.AddImage("data/fonts/sans_bold_24.png", 416, 180);
    gfx.factory.AddImage("data/gui/menu_button.png", 320, 56);
    // Anything logged while setting up is dropped, because the tests fail on lines that remain.
    log.lines.clear();
  }
  // The current folder belongs to the whole process, and the fallback path in SetUp depends on it,
  // so it is put back after each test.
  void TearDown() override { std::filesystem::current_path(previous); }
  std::filesystem::path previous;
};

TEST_F(ShippedSpritesTest, BallSheetStarAndSlider) {
  {
    auto ball = Load("data/gfx/ball_bounce.xml");
    auto* animated = dynamic_cast<vemo::CAnimatedSprite*>(ball.get());
    ASSERT_TRUE(animated != nullptr);
    EXPECT_EQ(animated->GetAnimationCount(), 2);
    EXPECT_EQ(animated->GetCurrentAnimation(), "bounce");
    EXPECT_EQ(animated->GetFrameCount(), 3);
    EXPECT_TRUE(animated->IsPlaying());
    // The sheet is 256 wide, but the sprite has the width of one 64 pixel cell.
    EXPECT_EQ(ball->GetRect().w, 64);
    EXPECT_EQ(ball->GetImageRect(), CRect<int>(0, 0, 64, 64));
  }
  {
    auto star = Load("data/gfx/star.xml");
    EXPECT_EQ(star->GetSpriteType(), 0);
    EXPECT_EQ(star->GetRect(), CRect<int>(0, 0, 64, 64));
  }
  {
    auto slider = Load("data/gfx/ui/options_slider.xml");
    auto* s = dynamic_cast<vemo::CSliderSprite*>(slider.get());
    ASSERT_TRUE(s != nullptr);
    EXPECT_FALSE(InScreenLayer(s));
    ASSERT_TRUE(s->GetTopSprite() != nullptr);
    EXPECT_TRUE(InScreenLayer(s->GetTopSprite()));
    EXPECT_TRUE(InScreenLayer(s->GetBottomSprite()));
    EXPECT_EQ(s->GetBottomSprite()->GetRect(), CRect<int>(0, 0, 167, 32));
    // The bar image is registered as 151 by 14. The top sprite keeps the height of 14 but is laid
    // out 75 wide, so this slider works as a fill bar and not as a knob at image size.
    EXPECT_EQ(s->GetTopSprite()->GetRect(), CRect<int>(8, 9, 75, 14));
    EXPECT_EQ(s->GetTopSprite()->GetName(), "data/gfx/ui/options_slider_bar.png");
  }
  EXPECT_EQ(Complaints(), 0);
  // Stricter than the count above: a log line of any level is reported as a failure with its text.
  for (const auto& line : log.lines) ADD_FAILURE() << line.first;
}

TEST_F(ShippedSpritesTest, EveryShippedDescriptionLoads) {
  int descriptions = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator("data")) {
    const std::string path = entry.path().generic_string();
    if (entry.path().extension() != ".xml") continue;
    vemo::CXmlNode* root = vemo::XmlParseFileToTree(path);
    // The search starts and ends at position 0, so it accepts a type that begins with "sprite_"
    // and not one that has it further on. The root may be null, and the attribute is fetched only
    // after it is known to exist.
    const bool isSprite = root != nullptr && root->HasAttribute("type") &&
                          root->GetAttribute("type")->Get<std::string>().rfind("sprite_", 0) == 0;
    // The answer is already held in a bool, so the tree can go before the file is loaded again as
    // a sprite.
    vemo::CXmlNode::DeleteNode(root);
    if (!isSprite) continue;
    SCOPED_TRACE(path);
    ++descriptions;
    log.lines.clear();
    auto sprite = Load(path);
    // Joins the logged lines so that a failure shows what the load said.
    std::string said;
    for (const auto& line : log.lines) said += line.first;
    EXPECT_EQ(Complaints(), 0) << said;
  }
  // A walk that found no descriptions would pass the loop without checking anything, so a minimum
  // number is required.
  EXPECT_GE(descriptions, 3);
}

}  // namespace
