// The light sprite button: its hit area, the state animations and signals,
// the shared text sprite, and the hover sprite shown at once or sliding in
// and out through the owner's animation list, over recording surfaces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/presentation/simpleanimations.h"
#include "tazzle_full/support/notingsprite.h"
#include "tazzle_full/utils/ccamera.h"

namespace {

using Handle = vemo::CSmartPtr<vemo::CSprite>;
using tazzle::CCheapWidget;
using tazzle::CSimpleUpdatable;
using tazzle_test::MakeNotingSprite;
using tazzle_test::Noting;
using vemo::CVector2;
namespace animations = tazzle::animations;

class CSignalNotes {
 public:
  void Over(int id) { notes.push_back("over " + std::to_string(id)); }
  void Out(int id) { notes.push_back("out " + std::to_string(id)); }
  vemo::CSlotHolder& GetSlotHolder() { return holder; }

  std::vector<std::string> notes;
  vemo::CSlotHolder holder;
};

class CheapWidgetTest : public ::testing::Test {
 protected:
  ~CheapWidgetTest() override {
    tazzle::DeleteSimpleUpdatables(list);
    tazzle::CCamera::SetSingletonPtr(nullptr);
  }

  Handle Sprite(int x, int y, int w = 32, int h = 16) {
    return MakeNotingSprite(gfx, "s" + std::to_string(++m_count) + ".png", x, y, w, h);
  }

  // The running entries on the sprite that are not finished, by kind.
  template <class T>
  std::vector<T*> Running(const Handle& sprite) {
    std::vector<T*> found;
    for (CSimpleUpdatable* entry : list)
      if (!entry->finished && entry->sprite == sprite)
        if (T* animation = dynamic_cast<T*>(entry->animation)) found.push_back(animation);
    return found;
  }

  vemo_test::CRecordingGfx gfx;
  tazzle::SimpleUpdatableList list;

 private:
  int m_count = 0;
};

TEST_F(CheapWidgetTest, HitAreaEdges) {
  CCheapWidget widget;
  EXPECT_FALSE(widget.HitTest(CVector2<float>(0.0f, 0.0f)));  // no sprite, no hit
  widget.sprite = Sprite(10, 20, 32, 16);
  struct Case {
    float x;
    float y;
    bool hit;
  };
  const Case cases[] = {
      {10.0f, 20.0f, true},  {41.9f, 35.9f, true},   {42.0f, 20.0f, false}, {10.0f, 36.0f, false},
      {9.99f, 25.0f, false}, {20.0f, 19.99f, false}, {26.0f, 28.0f, true},  {41.0f, 36.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
    EXPECT_EQ(widget.HitTest(CVector2<float>(c.x, c.y)), c.hit);
  }

  // Scaled by 2: twice as wide and as high, from the rectangle's corner.
  widget.sprite->Scale(2.0f, 2.0f);
  const vemo::CRect<int> r = widget.sprite->GetRect();
  const CVector2<float> scale = widget.sprite->GetScale();
  const float w = static_cast<float>(static_cast<int>(static_cast<float>(r.w) * scale.x));
  const float h = static_cast<float>(static_cast<int>(static_cast<float>(r.h) * scale.y));
  EXPECT_EQ(w, 64.0f);
  EXPECT_EQ(h, 32.0f);
  EXPECT_TRUE(widget.HitTest(CVector2<float>(r.x, r.y)));
  EXPECT_TRUE(widget.HitTest(CVector2<float>(r.x + w - 0.5f, r.y + h - 0.5f)));
  EXPECT_FALSE(widget.HitTest(CVector2<float>(r.x + w, r.y)));

  // A sprite drawn without the camera is hit on the screen: with the view
  // zoomed by 2 about the screen's middle, scene (512, 384) stays there and
  // scene (522, 394) is at screen (532, 404).
  tazzle::CCamera::GetSingletonPtr()->SetZoom(2.0f);
  CCheapWidget onScreen;
  onScreen.sprite = Sprite(530, 400, 10, 10);
  onScreen.sprite->SetUseCamera(false);
  EXPECT_TRUE(onScreen.HitTest(CVector2<float>(522.0f, 394.0f)));
  EXPECT_FALSE(onScreen.HitTest(CVector2<float>(531.0f, 401.0f)));
}

TEST_F(CheapWidgetTest, StatesPlayOnceAndSignalTheId) {
  CCheapWidget widget;
  widget.id = 7;
  widget.sprite = Sprite(0, 0);
  CSignalNotes notes;
  widget.onMouseOver.Connect(&notes, &CSignalNotes::Over);
  widget.onMouseOut.Connect(&notes, &CSignalNotes::Out);

  widget.SetMouseState(true);
  widget.SetMouseState(true);
  widget.SetMouseDown(true);
  widget.SetMouseDown(true);
  widget.SetMouseDown(false);
  widget.SetMouseState(false);
  widget.selected = true;
  widget.SetMouseState(true);
  widget.SetMouseState(false);
  widget.SetMouseState(false);
  EXPECT_EQ(Noting(widget.sprite)->PlayedText(),
            "mouse_over mouse_down mouse_up mouse_out selected_mouse_over selected_mouse_out");
  EXPECT_EQ(notes.notes, std::vector<std::string>({"over 7", "out 7", "over 7", "out 7"}));

  // A widget without a sprite still signals.
  CCheapWidget bare;
  bare.onMouseOver.Connect(&notes, &CSignalNotes::Over);
  bare.SetMouseState(true);
  EXPECT_EQ(notes.notes.back(), "over 0");
}

TEST_F(CheapWidgetTest, SharedTextSprite) {
  const Handle text = Sprite(0, 0, 100, 20);
  CCheapWidget first;
  CCheapWidget second;
  first.sprite = Sprite(0, 0);
  second.sprite = Sprite(100, 0);
  first.SetTextSprite(text, "Level 1");
  second.SetTextSprite(text, "Level 2");
  EXPECT_EQ(text->GetText(), "");

  // From one box to the next: the first clears its own text, the second shows
  // its own.
  first.SetMouseState(true);
  EXPECT_EQ(text->GetText(), "Level 1");
  first.SetMouseState(false);
  second.SetMouseState(true);
  EXPECT_EQ(text->GetText(), "Level 2");
  // The other order: the second took the text over before the first left, so
  // the first leaves it alone.
  second.SetMouseState(false);
  first.SetMouseState(true);
  second.SetMouseState(true);
  first.SetMouseState(false);
  EXPECT_EQ(text->GetText(), "Level 2");

  // A new text while the pointer is over shows at once; while it is not, the
  // old text is cleared only when it is still the widget's.
  second.SetTextSprite(text, "Renamed");
  EXPECT_EQ(text->GetText(), "Renamed");
  second.SetMouseState(false);
  EXPECT_EQ(text->GetText(), "");
}

TEST_F(CheapWidgetTest, HoverAtOnceNeedsNoList) {
  CCheapWidget widget;
  widget.sprite = Sprite(100, 100);
  widget.hoverSprite = Sprite(0, 0, 50, 20);
  widget.hoverAnimationType = CCheapWidget::kHoverAtOnce;
  widget.SetMouseState(true);
  EXPECT_TRUE(Noting(widget.hoverSprite)->shown);
  widget.SetMouseState(false);
  EXPECT_FALSE(Noting(widget.hoverSprite)->shown);
  // Sliding needs a list: without one nothing happens to the hover sprite.
  widget.hoverAnimationType = CCheapWidget::kHoverSlide;
  const std::size_t changes = Noting(widget.hoverSprite)->visibility.size();
  widget.SetMouseState(true);
  EXPECT_EQ(Noting(widget.hoverSprite)->visibility.size(), changes);
  // Other types do nothing even with a list.
  widget.SetMouseState(false);
  widget.animations = &list;
  widget.hoverAnimationType = 5;
  widget.SetMouseState(true);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(Noting(widget.hoverSprite)->visibility.size(), changes);
}

TEST_F(CheapWidgetTest, HoverSlidesInAndOutAndTurnsBackHalfWay) {
  CCheapWidget widget;
  widget.animations = &list;
  widget.sprite = Sprite(300, 500, 64, 64);
  widget.hoverSprite = Sprite(0, 0, 80, 30);
  const Handle hover = widget.hoverSprite;

  widget.SetMouseState(true);
  EXPECT_TRUE(Noting(hover)->shown);
  auto movers = Running<animations::CMover>(hover);
  ASSERT_EQ(movers.size(), 1u);
  EXPECT_EQ(Running<animations::CRotator>(hover).size(), 1u);
  // It rests 100 pixels above its button, and comes from off the screen.
  EXPECT_NEAR(movers[0]->toX, 332.0f, 1.0f);
  EXPECT_NEAR(movers[0]->toY, 432.0f, 1.0f);
  const bool offScreen = movers[0]->fromX < 0.0f || movers[0]->fromX > 1024.0f ||
                         movers[0]->fromY < 0.0f || movers[0]->fromY > 768.0f;
  EXPECT_TRUE(offScreen) << movers[0]->fromX << ", " << movers[0]->fromY;

  // Half way in (about 85 of 175 ms), the pointer leaves: the slide in is cut
  // and the slide out starts where the sprite is.
  for (int i = 0; i < 5; ++i) tazzle::UpdateSimpleUpdatables(list, 17);
  const CVector2<float> halfWay = hover->GetCenterPosition();
  widget.SetMouseState(false);
  movers = Running<animations::CMover>(hover);
  ASSERT_EQ(movers.size(), 1u);
  EXPECT_EQ(movers[0]->fromX, halfWay.x);
  EXPECT_EQ(movers[0]->fromY, halfWay.y);
  EXPECT_EQ(Running<animations::CVisibilitySetter>(hover).size(), 1u);
  int cut = 0;
  for (CSimpleUpdatable* entry : list) cut += entry->finished ? 1 : 0;
  EXPECT_EQ(cut, 2);

  // Half way out, the pointer comes back: the slide in starts from where the
  // sprite is, not from off the screen.
  for (int i = 0; i < 10; ++i) tazzle::UpdateSimpleUpdatables(list, 17);
  const CVector2<float> onTheWayOut = hover->GetCenterPosition();
  widget.SetMouseState(true);
  movers = Running<animations::CMover>(hover);
  ASSERT_EQ(movers.size(), 1u);
  EXPECT_NEAR(movers[0]->fromX, onTheWayOut.x, 1.0f);
  EXPECT_NEAR(movers[0]->fromY, onTheWayOut.y, 1.0f);
  EXPECT_TRUE(Running<animations::CVisibilitySetter>(hover).empty());

  // Let it finish: the hover sprite rests at its place.
  for (int i = 0; i < 30; ++i) tazzle::UpdateSimpleUpdatables(list, 17);
  EXPECT_TRUE(list.empty());
  EXPECT_NEAR(hover->GetCenterPosition().x, 332.0f, 1.5f);
  EXPECT_NEAR(hover->GetCenterPosition().y, 432.0f, 1.5f);
  EXPECT_TRUE(Noting(hover)->shown);
}

TEST_F(CheapWidgetTest, ExitPointsDependOnTheCentreOnly) {
  const auto exitFor = [this](int x, int y) {
    CCheapWidget widget;
    widget.animations = &list;
    widget.sprite = Sprite(x, y, 40, 40);
    widget.hoverSprite = Sprite(0, 0, 20, 20);
    widget.AnimateSpriteOut(widget.hoverSprite, CCheapWidget::kHoverSlide);
    const auto movers = Running<animations::CMover>(widget.hoverSprite);
    EXPECT_EQ(movers.size(), 1u);
    const CVector2<float> exit =
        movers.empty() ? CVector2<float>() : CVector2<float>(movers[0]->toX, movers[0]->toY);
    widget.animations = nullptr;  // the list is cleared below, not by the widget
    tazzle::DeleteSimpleUpdatables(list);
    return exit;
  };
  const CVector2<float> first = exitFor(100, 100);
  EXPECT_EQ(exitFor(100, 100), first);
  // Far enough off the screen, on the side of the button (top left here).
  const bool leftOrTop = first.x <= -400.0f || first.y <= -400.0f;
  EXPECT_TRUE(leftOrTop) << first.x << ", " << first.y;
  const CVector2<float> other = exitFor(900, 650);
  EXPECT_NE(other, first);
  const bool rightOrBottom = other.x >= 1024.0f + 400.0f || other.y >= 768.0f + 400.0f;
  EXPECT_TRUE(rightOrBottom) << other.x << ", " << other.y;

  // Without its own sprite a widget slides from (0, 0) to (0, 0) and out to
  // (-10000, -10000).
  CCheapWidget bare;
  bare.animations = &list;
  bare.hoverSprite = Sprite(50, 50, 20, 20);
  bare.SetMouseState(true);
  auto movers = Running<animations::CMover>(bare.hoverSprite);
  ASSERT_EQ(movers.size(), 1u);
  EXPECT_EQ(CVector2<float>(movers[0]->fromX, movers[0]->fromY), CVector2<float>(0, 0));
  EXPECT_EQ(CVector2<float>(movers[0]->toX, movers[0]->toY), CVector2<float>(0, 0));
  bare.SetMouseState(false);
  movers = Running<animations::CMover>(bare.hoverSprite);
  ASSERT_EQ(movers.size(), 1u);
  EXPECT_EQ(CVector2<float>(movers[0]->toX, movers[0]->toY), CVector2<float>(-10000, -10000));
}

TEST_F(CheapWidgetTest, DestructionCutsTheHoverEntriesAndHoverFollowsThePointer) {
  Handle hover;
  {
    CCheapWidget widget;
    widget.animations = &list;
    widget.sprite = Sprite(300, 300);
    widget.hoverSprite = Sprite(0, 0);
    hover = widget.hoverSprite;
    widget.SetMouseState(true);
    EXPECT_EQ(list.size(), 2u);
  }
  for (CSimpleUpdatable* entry : list) EXPECT_TRUE(entry->finished);
  tazzle::UpdateSimpleUpdatables(list, 17);
  EXPECT_TRUE(list.empty());

  CCheapWidget follower;
  follower.sprite = Sprite(0, 0, 100, 100);
  follower.hoverSprite = Sprite(500, 500, 10, 10);
  follower.hoverFollowsPointer = true;
  EXPECT_TRUE(follower.HitTest(CVector2<float>(40.0f, 60.0f)));
  EXPECT_NEAR(follower.hoverSprite->GetCenterPosition().x, 40.0f, 1.0f);
  EXPECT_NEAR(follower.hoverSprite->GetCenterPosition().y, 60.0f, 1.0f);
  // Outside, while the pointer is not over, it stays.
  EXPECT_FALSE(follower.HitTest(CVector2<float>(400.0f, 400.0f)));
  EXPECT_NEAR(follower.hoverSprite->GetCenterPosition().x, 40.0f, 1.0f);
}

TEST_F(CheapWidgetTest, LoadHoverSpriteShowsTheTextAtOnce) {
  gfx.factory.AddImage("hint.png", 60, 20);
  CCheapWidget widget;
  widget.sprite = Sprite(0, 0);
  widget.LoadHoverSprite("Drag me", "hint.png");
  EXPECT_EQ(widget.hoverAnimationType, CCheapWidget::kHoverAtOnce);
  ASSERT_FALSE(widget.hoverSprite.IsNull());
  EXPECT_EQ(widget.hoverSprite->GetName(), "hint.png");
  EXPECT_EQ(widget.hoverSprite->GetLayer(), nullptr);  // hidden
  widget.SetMouseState(true);
  EXPECT_NE(widget.hoverSprite->GetLayer(), nullptr);  // shown
  EXPECT_TRUE(tazzle::LoadSpriteFile("hint.png"));
}

}  // namespace
