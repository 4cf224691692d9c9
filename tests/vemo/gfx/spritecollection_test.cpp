/*
 * Checks a collection that holds shared sprites, each with an offset from the collection's
 * position to the member's centre. Some collections are read from XML through the factory, using
 * small helpers that build the entries, and others are filled with AddSprite. Moving the
 * collection places the members by their offsets, while depth in the screen layer, visibility,
 * alpha and angle belong to the members themselves. The last test shows that a collection gives up
 * its shares when it dies and that a member held elsewhere lives on.
 */
#include "vemo/gfx/spritecollection.h"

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
using vemo::CScreenLayer;
using vemo::CSmartPtr;
using vemo::CSprite;
using vemo::CSpriteCollection;
using vemo::CVector2;

namespace {

class SpriteCollectionTest : public ::testing::Test, public vemo_test::CAnimationFixture {
 protected:
  // A collection read from the "SpriteEntry" elements in `entries`.
  std::unique_ptr<CSprite> ReadCollection(const std::string& entries) {
    const std::string file =
        WriteFile("collection.xml", "<Sprite type=\"sprite_collection\">" + entries + "</Sprite>");
    return std::unique_ptr<CSprite>(vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(file));
  }
  // The pointer is borrowed from the unique_ptr, and it is null if the description did not give a
  // collection.
  static CSpriteCollection* AsCollection(const std::unique_ptr<CSprite>& sprite) {
    return dynamic_cast<CSpriteCollection*>(sprite.get());
  }
  // The offset is that of the member's centre, not of its corner. The member is put first, and it
  // may be a whole Sprite element, a SpriteFile name or empty.
  static std::string Entry(const std::string& member, float x, float y) {
    return "<SpriteEntry>" + member + "<CenterPos x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/></SpriteEntry>";
  }
  // The rectangle is 32 by 16 for any image. It serves for the position, since the size comes from
  // the image: b.png still gives a member 20 wide.
  static std::string Member(const char* image, int x, int y) {
    return std::string("<Sprite type=\"sprite_base\"><ImageFilename>") + image +
           "</ImageFilename><ImageRect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\" w=\"32\" h=\"16\"/></Sprite>";
  }
};

TEST_F(SpriteCollectionTest, MovingPlacesEachMemberCentreAtItsOffset) {
  auto sprite = ReadCollection(Entry(Member("a.png", 3, 4), -10, 5) +
                               Entry("<SpriteFile>b.png</SpriteFile>", 20, -5));
  CSpriteCollection* collection = AsCollection(sprite);
  ASSERT_TRUE(collection != nullptr);
  EXPECT_EQ(collection->GetLayer(), nullptr);
  ASSERT_EQ(collection->GetEntries().size(), 2u);
  // Borrowed pointers: the entries keep the sprites alive as long as the collection lives.
  CSprite* a = collection->GetEntries()[0].sprite.Get();
  CSprite* b = collection->GetEntries()[1].sprite.Get();
  EXPECT_EQ(a->GetLayer(), CScreenLayer::GetSingletonPtr());
  EXPECT_EQ(b->GetLayer(), CScreenLayer::GetSingletonPtr());
  EXPECT_EQ(b->GetName(), "b.png");
  EXPECT_EQ(a->GetRect(), CRect<int>(3, 4, 32, 16)) << "reading places nothing";

  collection->SetPosition(100, 50);
  // Centres at (90, 55) and (120, 45), placed by the sprite's own centring
  // rule: x = trunc(centre x - (w / 2 + 0.5)), y likewise.
  EXPECT_EQ(a->GetRect(), CRect<int>(73, 46, 32, 16));
  // For b, which is 20 by 10: 120 - 10.5 = 109.5 becomes 109, and 45 - 5.5 = 39.5 becomes 39. For
  // a, 90 - 16.5 = 73.5 becomes 73.
  EXPECT_EQ(b->GetRect(), CRect<int>(109, 39, 20, 10));
  EXPECT_EQ(collection->GetX(), 100);

  // Moves the member behind the collection's back. Setting the collection to the position it
  // already has returns without placing anything, so the member stays where it was put.
  a->SetPosition(0, 0);
  collection->SetPosition(100, 50);  // where it already is: nothing moves
  EXPECT_EQ(a->GetRect(), CRect<int>(0, 0, 32, 16));
}

TEST_F(SpriteCollectionTest, EntryChildrenAndEntriesWithoutASprite) {
  vemo_test::CDeathWatch fileSprite;
  // The first entry names two sprites, the second has an offset but no sprite, and the third has a
  // member without an image. The element that is not a SpriteEntry adds no entry.
  auto sprite = ReadCollection(
      "<SpriteEntry><SpriteFile>a.png</SpriteFile>" + Member("b.png", 0, 0) + "</SpriteEntry>" +
      "<SpriteEntry><CenterPos x=\"1\" y=\"2\"/></SpriteEntry>" + "<SpriteEntry>" +
      std::string("<Sprite type=\"sprite_text\"/>") + "</SpriteEntry>" + "<Other/>");
  CSpriteCollection* collection = AsCollection(sprite);
  ASSERT_EQ(collection->GetEntries().size(), 2u) << "the entry without a sprite is dropped";
  EXPECT_EQ(collection->GetEntries()[0].sprite->GetImageRect().w, 20) << "the later Sprite wins";
  // Text members come with the font work: a plain sprite for now, warned.
  EXPECT_EQ(Complaints(), 2);
  EXPECT_EQ(gfx.factory.LiveCount(), 1) << "a.png was released; b.png is the member's";
}

TEST_F(SpriteCollectionTest, WrittenCollectionReadsBackInOrderWithTheSameOffsets) {
  CSpriteCollection collection;
  collection.SetPosition(10, 10);
  for (const char* image : {"a.png", "b.png", "knob.png"}) {
    CSmartPtr<CSprite> member(new CSprite(Load(image)));
    // The length of the name sets x: 35 for the two short names and 56 for knob.png.
    member->SetPosition(static_cast<int>(std::string(image).size()) * 7, 3);
    collection.AddSprite(member);
  }
  // An empty pointer is not added, so the count stays at 3 and later loops can use each entry's
  // sprite without a null check.
  collection.AddSprite(CSmartPtr<CSprite>());
  ASSERT_EQ(collection.GetEntries().size(), 3u);

  vemo::CXmlNode* root = vemo::CXmlNode::CreateNode();
  root->SetName("Sprite");
  vemo::CXmlSerializer writer(vemo::CXmlSerializer::kWrite, root);
  collection.Serialize(&writer);
  const std::string text = vemo::XmlTreeToString(root, false);
  vemo::CXmlNode::DeleteNode(root);

  std::unique_ptr<CSprite> copy(
      vemo::CSpriteFactory::GetSingletonPtr()->LoadSprite(WriteFile("written.xml", text)));
  CSpriteCollection* read = AsCollection(copy);
  ASSERT_TRUE(read != nullptr) << text;
  ASSERT_EQ(read->GetEntries().size(), 3u) << text;
  // Comparing by index also checks that the order of the members was kept.
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const auto& original = collection.GetEntries()[i];
    const auto& back = read->GetEntries()[i];
    EXPECT_FLOAT_EQ(back.offsetX, original.offsetX);
    EXPECT_FLOAT_EQ(back.offsetY, original.offsetY);
    EXPECT_EQ(back.sprite->GetRect(), original.sprite->GetRect());
  }
}

TEST_F(SpriteCollectionTest, GroupOperationsReachEveryMember) {
  CSpriteCollection collection;
  CSmartPtr<CSprite> a(new CSprite(Load("a.png")));
  CSmartPtr<CSprite> b(new CSprite(Load("b.png")));
  CScreenLayer* layer = CScreenLayer::GetSingletonPtr();
  a->SetLayer(layer);
  b->SetLayer(layer);
  collection.AddSprite(a);
  collection.AddSprite(b);

  collection.SetVisible(false);
  EXPECT_EQ(a->GetLayer(), nullptr);
  // A hidden member leaves its layer but remembers it, which is how showing it again finds the way
  // back.
  EXPECT_EQ(b->GetHiddenLayer(), layer);
  collection.SetVisible(true);
  EXPECT_EQ(a->GetLayer(), layer);

  // The members keep their own sizes: a stays 32 wide.
  collection.Resize(300, 300);
  EXPECT_EQ(a->GetRect().w, 32);
  collection.SetAlpha(90);
  EXPECT_EQ(b->GetAlpha(), 90);
  const CVector2<float> centre = a->GetCenterPosition();
  // Each member turns about its own centre, not about the collection, so the centre stays put. The
  // tolerance of one pixel allows for positions being whole numbers.
  collection.SetAngle(1.0f);
  EXPECT_NEAR(a->GetAngle(), 1.0f, 1e-4);
  EXPECT_NEAR(a->GetCenterPosition().x, centre.x, 1.0f);
  collection.SetUseCamera(false);
  EXPECT_FALSE(b->GetUseCamera());

  EXPECT_EQ(collection.RemoveSprite(a), 1);
  // The entries close up after a removal, so b moves to index 0. The local pointer keeps a alive.
  EXPECT_EQ(collection.GetEntries()[0].sprite, b);
}

TEST_F(SpriteCollectionTest, DeletingTheCollectionReleasesItsShares) {
  // The watches are declared before the sprites, so they outlive whatever reports to them.
  vemo_test::CDeathWatch alone;
  vemo_test::CDeathWatch shared;
  CSmartPtr<CSprite> kept(new CSprite(Load("b.png")));
  kept->AddMasker(&shared);
  {
    CSpriteCollection collection;
    // Declared after the collection and so destroyed before it. The collection then holds the last
    // share, and the sprite's death shows that the collection let go of it.
    CSmartPtr<CSprite> member(new CSprite(Load("a.png")));
    member->AddMasker(&alone);
    collection.AddSprite(member);
    collection.AddSprite(kept);
  }
  EXPECT_TRUE(alone.died);
  EXPECT_FALSE(shared.died);
  kept->RemoveMasker(&shared);
}

}  // namespace
