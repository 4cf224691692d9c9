// The group of light sprite buttons and its mouse controller: hover in the
// order of adding, clicks only when the release comes over the pressed
// button, drags with the grab offset, and the animations stepped in frames
// without mouse news. The mouse events are handed to the controller directly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tazzle_full/menus/ccheapmousecontroller.h"
#include "tazzle_full/menus/ccheapwidget.h"
#include "tazzle_full/menus/ccheapwidgetgroup.h"
#include "tazzle_full/support/notingsprite.h"
#include "tazzle_full/utils/ccamera.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"

namespace {

using Handle = vemo::CSmartPtr<vemo::CSprite>;
using tazzle::CCheapMouseController;
using tazzle::CCheapWidget;
using tazzle::CCheapWidgetGroup;
using tazzle_test::MakeNotingSprite;
using tazzle_test::Noting;

class CNotes {
 public:
  void Click(int id) { notes.push_back("click " + std::to_string(id)); }
  void Press(int x, int y) {
    notes.push_back("press " + std::to_string(x) + "," + std::to_string(y));
  }
  void Drag(int x, int y) {
    notes.push_back("drag " + std::to_string(x) + "," + std::to_string(y));
  }
  vemo::CSlotHolder& GetSlotHolder() { return holder; }

  std::vector<std::string> notes;
  vemo::CSlotHolder holder;
};

class CheapMouseControllerTest : public ::testing::Test {
 protected:
  CheapMouseControllerTest() : clock(vemo::testing::InstallFakeClock(1000)), controller(&group) {}
  ~CheapMouseControllerTest() override {
    tazzle::CCamera::SetSingletonPtr(nullptr);
    vemo::SetGlobalTimerImpl(nullptr);
  }

  CCheapWidget* Button(int id, int x, int y, int w, int h) {
    CCheapWidget* widget =
        group.AddWidget(MakeNotingSprite(gfx, "b" + std::to_string(id) + ".png", x, y, w, h));
    widget->id = id;
    widget->onClick.Connect(&notes, &CNotes::Click);
    widget->onPress.Connect(&notes, &CNotes::Press);
    widget->onDrag.Connect(&notes, &CNotes::Drag);
    return widget;
  }
  void MoveTo(int x, int y) {
    controller.OnMouseMove(x, y);
    controller.Update();
  }
  void Press() {
    controller.OnMouseButtonDown(1);
    controller.Update();
  }
  void Release() {
    controller.OnMouseButtonUp(1);
    controller.Update();
  }

  vemo::testing::CFakeClock* clock;
  vemo_test::CRecordingGfx gfx;
  CNotes notes;
  CCheapWidgetGroup group;
  CCheapMouseController controller;
};

TEST_F(CheapMouseControllerTest, TheFirstAddedOfOverlappingButtonsIsHoveredAndClicked) {
  CCheapWidget* first = Button(1, 100, 100, 50, 50);
  CCheapWidget* second = Button(2, 120, 120, 50, 50);
  MoveTo(130, 130);
  EXPECT_EQ(group.hovered, first);
  EXPECT_FALSE(second->pointerOver);
  Press();
  EXPECT_EQ(group.pressed, first);
  Release();
  EXPECT_EQ(group.pressed, nullptr);
  EXPECT_EQ(notes.notes, std::vector<std::string>({"press 130,130", "click 1"}));
  EXPECT_EQ(Noting(first->sprite)->PlayedText(), "mouse_over mouse_down mouse_up");
  // Off the first and onto the second only.
  MoveTo(165, 165);
  EXPECT_EQ(group.hovered, second);
  EXPECT_FALSE(first->pointerOver);
}

// A button drawn without the camera (the main menu's login panel at the top
// right) answers where it shows on the screen, however the view is moved,
// zoomed or turned: the pointer goes into the scene through the camera and
// the hit test brings it back.
TEST_F(CheapMouseControllerTest, AScreenSpaceButtonAnswersWhereItShowsWhateverTheView) {
  struct View {
    const char* name;
    float angle;
    float zoom;
    float x;
    float y;
  };
  const View views[] = {
      {"at rest", 0.0f, 1.0f, 512.0f, 384.0f},
      {"moved", 0.0f, 1.0f, 600.0f, 300.0f},
      {"zoomed and moved", 0.0f, 1.6f, 330.0f, 560.0f},
      {"turned", 0.3f, 1.0f, 512.0f, 384.0f},
      {"turned, zoomed and moved", -0.05f, 1.6f, 330.0f, 420.0f},
  };
  CCheapWidget* panel = Button(5, 806, 18, 200, 56);
  panel->sprite->SetUseCamera(false);
  for (const View& view : views) {
    SCOPED_TRACE(view.name);
    tazzle::CCamera* camera = tazzle::CCamera::GetSingletonPtr();
    camera->SetAngle(view.angle);
    camera->SetZoom(view.zoom);
    camera->SetPosition(vemo::CVector2<float>(view.x, view.y));
    notes.notes.clear();
    // Inside near the corners and in the middle; then just outside.
    for (const auto& inside : {std::pair<int, int>(809, 21), {1003, 71}, {906, 46}}) {
      MoveTo(inside.first, inside.second);
      EXPECT_EQ(group.hovered, panel) << inside.first << ", " << inside.second;
    }
    Press();
    Release();
    ASSERT_FALSE(notes.notes.empty());
    EXPECT_EQ(notes.notes.back(), "click 5");
    for (const auto& outside : {std::pair<int, int>(803, 46), {906, 77}, {1009, 21}}) {
      MoveTo(outside.first, outside.second);
      EXPECT_EQ(group.hovered, nullptr) << outside.first << ", " << outside.second;
    }
  }
}

TEST_F(CheapMouseControllerTest, AReleaseAwayFromThePressedButtonClicksNothing) {
  CCheapWidget* button = Button(3, 100, 100, 50, 50);
  MoveTo(110, 110);
  Press();
  MoveTo(300, 300);  // off: the pressed look goes
  MoveTo(120, 120);  // back on: it comes again, then the hover look
  MoveTo(400, 400);
  Release();
  EXPECT_EQ(notes.notes, std::vector<std::string>({"press 110,110"}));
  EXPECT_EQ(Noting(button->sprite)->PlayedText(),
            "mouse_over mouse_down mouse_out mouse_up mouse_down mouse_over mouse_out mouse_up");
  // A press with nothing hovered presses nothing, and its release is silent.
  Press();
  EXPECT_EQ(group.pressed, nullptr);
  Release();
  EXPECT_EQ(notes.notes.size(), 1u);
}

TEST_F(CheapMouseControllerTest, ADraggableButtonIsDraggedWithItsGrabOffset) {
  CCheapWidget* button = Button(4, 100, 100, 60, 60);
  button->draggable = true;
  MoveTo(110, 120);
  Press();
  MoveTo(115, 130);
  MoveTo(130, 140);
  Release();
  MoveTo(140, 140);  // no longer held: no drag
  // The sprite's corner (100, 100) less the press point (110, 120) is added.
  EXPECT_EQ(notes.notes,
            std::vector<std::string>({"press 110,120", "drag 105,110", "drag 120,120", "click 4"}));
}

TEST_F(CheapMouseControllerTest, AnimationsStepInFramesWithoutMouseNews) {
  CCheapWidget* button = Button(5, 300, 300, 64, 64);
  button->hoverSprite = MakeNotingSprite(gfx, "hover.png", 0, 0, 40, 20);
  MoveTo(310, 310);
  ASSERT_EQ(group.animations.size(), 2u);  // the hover sprite slides in
  const vemo::CVector2<float> start = button->hoverSprite->GetCenterPosition();
  clock->Advance(500);  // a long frame: the step is 20 ms only
  controller.Update();
  const vemo::CVector2<float> after = button->hoverSprite->GetCenterPosition();
  EXPECT_NE(after, start);
  for (int i = 0; i < 20; ++i) {
    clock->Advance(17);
    controller.Update();
  }
  EXPECT_TRUE(group.animations.empty());
  // Events are taken only while enabled.
  controller.enabled = false;
  MoveTo(1000, 700);
  EXPECT_EQ(group.hovered, button);
}

TEST_F(CheapMouseControllerTest, RemovingAWidgetClearsHoveredAndPressed) {
  CCheapWidget* button = Button(6, 0, 0, 100, 100);
  Button(7, 200, 0, 100, 100);
  MoveTo(50, 50);
  Press();
  group.RemoveWidget(button);
  EXPECT_EQ(group.hovered, nullptr);
  EXPECT_EQ(group.pressed, nullptr);
  EXPECT_EQ(group.widgets.size(), 1u);
  Release();
  EXPECT_EQ(notes.notes, std::vector<std::string>({"press 50,50"}));
  EXPECT_EQ(controller.GetRect(), vemo::CRect<int>(-100, -100, 1224, 968));
}

TEST_F(CheapMouseControllerTest, AReleaseDuringAPopupLeavesNothingPressedOnceItHasGone) {
  CCheapWidget* button = Button(8, 100, 100, 60, 60);
  button->draggable = true;
  MoveTo(110, 120);
  Press();
  // A popup beside the screen's window: the release does not reach the group.
  vemo::ui::CDesktopWidget* desktop = vemo::ui::CDesktopWidget::GetSingletonPtr();
  auto* window = new vemo::ui::CWidget(desktop, vemo::CRect<int>(0, 0, 10, 10), false, "w", "");
  auto* popup = new vemo::ui::CWidget(desktop, vemo::CRect<int>(0, 0, 10, 10), false, "p", "");
  Release();
  EXPECT_EQ(group.pressed, button);
  delete popup;
  controller.Update();
  EXPECT_EQ(group.pressed, nullptr);
  EXPECT_FALSE(group.buttonHeld);
  EXPECT_FALSE(button->mouseDown);
  // Moving over the button with the button up drags nothing and clicks
  // nothing; a new press and release click as usual.
  MoveTo(115, 130);
  Press();
  Release();
  EXPECT_EQ(notes.notes, std::vector<std::string>({"press 110,120", "press 115,130", "click 8"}));
  // With the button still held when the popup goes, the press goes on.
  Press();
  popup = new vemo::ui::CWidget(desktop, vemo::CRect<int>(0, 0, 10, 10), false, "p", "");
  controller.Update();
  delete popup;
  MoveTo(120, 135);
  EXPECT_EQ(group.pressed, button);
  EXPECT_EQ(notes.notes.back(), "drag 105,105");
  delete window;
  delete desktop;
}

}  // namespace
