// The on-screen menu and stop buttons on a hand-set clock: the halving slide
// with its snap below 0.5, steps more than 20 ms apart, the rise under the
// mouse and its rectangle's edges, Hide and Show with the log line, the
// menu button's absence with mouseOnlyMenu 0, and clicks while hidden.
#include <gtest/gtest.h>

#include <memory>

#include "tazzle_full/menus/copenmenubutton.h"
#include "tazzle_full/menus/cstopmenubutton.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgameplay.h"
#include "tazzle_full/support/gametestenv.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/utils/timer/fakeclock.h"
#include "vemo/utils/timer/globalapptimer.h"

namespace {

using tazzle::COpenMenuButton;
using tazzle::CStopMenuButton;
using Vec = vemo::CVector2<float>;

class MenuButtonsTest : public ::testing::Test {
 protected:
  MenuButtonsTest() : clock(vemo::testing::InstallFakeClock(2000)) {
    vemo::ui::CDesktopWidget::GetSingletonPtr()->ResizeXY(1024, 768);
    SetMouseOnly(1);
  }
  ~MenuButtonsTest() override {
    delete vemo::ui::CDesktopWidget::GetSingletonPtr();
    vemo::SetGlobalTimerImpl(nullptr);
  }
  static void SetMouseOnly(int value) {
    tazzle::CGlobalOptions::GetSingletonPtr()->gameplayOptions->mouseOnlyMenu = value;
  }
  // One step of the button, 21 ms after the last.
  template <class T>
  void Step(T& button) {
    clock->Advance(21);
    button.Update();
  }
  template <class T>
  void Settle(T& button) {
    for (int i = 0; i < 30; ++i) Step(button);
  }

  tazzle_test::CGameTestEnvironment env;
  tazzle_test::CLogRecorder log;
  vemo::testing::CFakeClock* clock;
};

TEST_F(MenuButtonsTest, TheMenuButtonsFirstStepGoesHalfWayAndStepsAreMoreThan20MsApart) {
  COpenMenuButton button;
  ASSERT_NE(button.GetWidget(), nullptr);
  EXPECT_EQ(button.GetWidget()->GetRect(), vemo::CRect<int>(889, -100, 116, 84));
  EXPECT_EQ(button.GetWidget()->button->GetRect(), vemo::CRect<int>(889, -100, 116, 84));
  Step(button);
  EXPECT_EQ(button.GetWidget()->current, Vec(887.5f, -64.0f));
  EXPECT_EQ(button.GetWidget()->GetRect().x, 887);
  EXPECT_EQ(button.GetWidget()->GetRect().y, -64);
  // 20 ms later is too soon; 21 ms is not.
  clock->Advance(20);
  button.Update();
  EXPECT_EQ(button.GetWidget()->current, Vec(887.5f, -64.0f));
  clock->Advance(1);
  button.Update();
  EXPECT_EQ(button.GetWidget()->current, Vec(886.75f, -46.0f));
  Settle(button);
  EXPECT_EQ(button.GetWidget()->current, Vec(886.0f, -28.0f));
  EXPECT_FALSE(button.GetWidget()->moving);
}

TEST_F(MenuButtonsTest, ASquaredDistanceOfHalfAPixelDoesNotSnapAndAReachedTargetKeepsMoving) {
  COpenMenuButton button;
  auto& w = *button.GetWidget();
  // After the halving (0.5, 0.5) remain: 0.5 exactly, no snap.
  w.target = Vec(886.0f, -28.0f);
  w.current = Vec(885.0f, -29.0f);
  w.moving = true;
  Step(button);
  EXPECT_EQ(w.current, Vec(885.5f, -28.5f));
  EXPECT_TRUE(w.moving);
  Step(button);
  EXPECT_EQ(w.current, Vec(886.0f, -28.0f));
  EXPECT_FALSE(w.moving);
  // A target equal to the position: the flag stays, nothing moves.
  w.moving = true;
  Step(button);
  EXPECT_TRUE(w.moving);
  EXPECT_EQ(w.current, Vec(886.0f, -28.0f));
}

TEST_F(MenuButtonsTest, TheMouseRaisesTheButtonsInsideTheirRectangles) {
  struct Case {
    const char* name;
    int mouseOnly;
    float rest;
  } cases[] = {{"mouse-only 1", 1, -28.0f}, {"mouse-only 2", 2, -100.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetMouseOnly(c.mouseOnly);
    COpenMenuButton button;
    Settle(button);
    EXPECT_EQ(button.GetWidget()->current.y, c.rest);
    button.OnMouseMove(vemo::CVector2<int>(1005, 0));  // the right edge is outside
    EXPECT_FALSE(button.IsMouseOver());
    button.OnMouseMove(vemo::CVector2<int>(889, -28));
    EXPECT_TRUE(button.IsMouseOver());
    Settle(button);
    EXPECT_EQ(button.GetWidget()->current, Vec(886.0f, 0.0f));
    button.OnMouseMove(vemo::CVector2<int>(500, 500));
    Settle(button);
    EXPECT_EQ(button.GetWidget()->current.y, c.rest);
  }
  CStopMenuButton stop;
  Settle(stop);
  EXPECT_EQ(stop.GetWidget()->current, Vec(824.0f, 718.0f));
  EXPECT_EQ(stop.GetWidget()->button->GetRect(), vemo::CRect<int>(847, 723, 110, 102));
  stop.OnMouseMove(vemo::CVector2<int>(824, 700));
  Settle(stop);
  EXPECT_EQ(stop.GetWidget()->current.y, 662.0f);
  // Hide brings it back to its resting place and stops the rise.
  stop.Hide();
  Settle(stop);
  EXPECT_EQ(stop.GetWidget()->current.y, 718.0f);
  stop.OnMouseMove(vemo::CVector2<int>(830, 700));
  EXPECT_EQ(stop.GetWidget()->target.y, 718.0f);
}

TEST_F(MenuButtonsTest, HideAndShowNestNotAndShowLogsItsRestingHeight) {
  COpenMenuButton button;
  button.Show();  // not hidden: nothing, no line
  EXPECT_EQ(log.Count("Show called: -28"), 0);
  button.Hide();
  button.Hide();
  EXPECT_EQ(button.GetWidget()->target.y, -100.0f);
  // While hidden the mouse is not looked at.
  button.OnMouseMove(vemo::CVector2<int>(900, 0));
  EXPECT_FALSE(button.IsMouseOver());
  // A click on the push button while it slides up still counts, once.
  button.GetWidget()->button->onClick.Emit();
  button.Show();
  EXPECT_FALSE(button.IsHidden());
  EXPECT_EQ(button.GetWidget()->target.y, -28.0f);
  EXPECT_EQ(log.Count("Show called: -28"), 1);
  EXPECT_TRUE(button.WasClicked());
  EXPECT_FALSE(button.WasClicked());
}

TEST_F(MenuButtonsTest, WithoutMouseOnlyMenuTheMenuButtonHasNoWidget) {
  SetMouseOnly(0);
  COpenMenuButton button;
  EXPECT_EQ(button.GetWidget(), nullptr);
  button.Update();
  button.Hide();
  button.Show();
  button.OnMouseMove(vemo::CVector2<int>(900, 0));
  EXPECT_FALSE(button.WasClicked());
  EXPECT_TRUE(vemo::ui::CDesktopWidget::GetSingletonPtr()->GetChildren().empty());
}

}  // namespace
