/*
 * Sends pointer moves and button events through the mouse singleton and reads back what they do to
 * a sprite wrapped in a GUI element. The fixture registers the test image before it builds the
 * sprite, and it never frees the sprite: a test either hands it to an element or deletes it
 * itself. The mouse is shared state, so the fixture drops it after each test.
 */
#include "vemo/gfx/lugui/guielement.h"

#include <gtest/gtest.h>

#include "support/recordingpixel.h"
#include "vemo/input/mouse.h"

using vemo::CMouse;
using vemo::CRect;
using vemo::CSprite;
using vemo::lugui::CGuiElement;

namespace {

constexpr int kLeft = 1;
constexpr int kRight = 4;

class GuiElementTest : public ::testing::Test {
 protected:
  GuiElementTest() {
    gfx.factory.AddImage("knob.png", 20, 10);
    sprite = new CSprite(Gfx::LoadImage("knob.png", vemo::kColorKey));
    sprite->SetPosition(100, 100);
  }
  ~GuiElementTest() override {
    if (CMouse::HasInstance()) delete CMouse::GetSingletonPtr();
  }

  CMouse* Mouse() { return CMouse::GetSingletonPtr(); }

  vemo_test::CRecordingGfx gfx;
  CSprite* sprite;
};

TEST_F(GuiElementTest, LeftDragKeepsTheSpritesOffsetFromThePointer) {
  CGuiElement element(sprite);
  EXPECT_EQ(static_cast<const CSprite&>(element).GetRect(), CRect<int>(100, 100, 20, 10));
  // Grabs the sprite 10 right of and 5 below its corner. That offset holds for the whole drag:
  // pointer (200, 300) gives (190, 295).
  Mouse()->OnMouseMove(110, 105);
  Mouse()->OnMouseButtonDown(kLeft);
  EXPECT_TRUE(element.IsDragging());
  // Far outside the sprite the element still gets the moves.
  Mouse()->OnMouseMove(200, 300);
  EXPECT_EQ(sprite->GetX(), 190);
  EXPECT_EQ(sprite->GetY(), 295);
  Mouse()->OnMouseMove(20, 10);
  EXPECT_EQ(sprite->GetX(), 10);
  EXPECT_EQ(sprite->GetY(), 5);
  Mouse()->OnMouseButtonUp(kLeft);
  EXPECT_FALSE(element.IsDragging());
  Mouse()->OnMouseMove(400, 400);
  EXPECT_EQ(sprite->GetX(), 10);
}

TEST_F(GuiElementTest, OtherButtonsStartNoDrag) {
  CGuiElement element(sprite);
  // Inside the sprite, so only the button can be what prevents the drag.
  Mouse()->OnMouseMove(105, 105);
  Mouse()->OnMouseButtonDown(kRight);
  Mouse()->OnMouseMove(300, 300);
  EXPECT_FALSE(element.IsDragging());
  EXPECT_EQ(sprite->GetX(), 100);
  Mouse()->OnMouseButtonUp(kRight);
}

TEST_F(GuiElementTest, APressBesideTheSpriteStartsNoDrag) {
  CGuiElement element(sprite);
  Mouse()->OnMouseMove(50, 50);
  Mouse()->OnMouseButtonDown(kLeft);
  Mouse()->OnMouseMove(60, 60);
  EXPECT_FALSE(element.IsDragging());
  EXPECT_EQ(sprite->GetX(), 100);
}

TEST_F(GuiElementTest, ADefaultElementGetsNoEventsAndHasNoRectangle) {
  // No element takes the sprite here, so the test frees it.
  delete sprite;
  CGuiElement element;
  EXPECT_EQ(static_cast<const CSprite&>(element).GetRect(), CRect<int>());
  EXPECT_EQ(static_cast<const CSprite&>(element).GetZ(), 0);
  EXPECT_FALSE(element.IsDraggable());
  Mouse()->OnMouseMove(0, 0);
  Mouse()->OnMouseButtonDown(kLeft);
  EXPECT_FALSE(element.IsDragging());
  EXPECT_EQ(Mouse()->GetPressed(), nullptr);
  Mouse()->OnMouseButtonUp(kLeft);
}

TEST_F(GuiElementTest, BlocksWhatLiesBelowAndLeavesTheMouseWhenDeleted) {
  class CBelow : public vemo::CMouseableImpl {
   public:
    void OnMouseButtonDown(int) override { ++presses; }
    CRect<int> GetRect() override { return CRect<int>(0, 0, 500, 500); }
    int presses = 0;
  } below;
  auto* element = new CGuiElement(sprite);
  // Added after the element and also under the pointer, yet the element gets the press.
  Mouse()->AddMouseable(&below);
  Mouse()->OnMouseMove(105, 105);
  Mouse()->OnMouseButtonDown(kLeft);
  EXPECT_EQ(below.presses, 0);
  // Deleted in the middle of a drag: no list keeps it.
  delete element;
  Mouse()->OnMouseMove(200, 200);
  Mouse()->OnMouseButtonUp(kLeft);
  Mouse()->OnMouseButtonDown(kLeft);
  EXPECT_EQ(below.presses, 1);
  // The mouse outlives this local object, so it must leave the list first.
  Mouse()->RemoveMouseable(&below);
}

}  // namespace
