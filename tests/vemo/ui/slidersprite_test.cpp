// The slider widget over the shipped options slider description: the value
// set on the widget is the one its fill bar shows, and stays so when the
// widget is moved or resized and when its parent eases in as a popup does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/recordingpixel.h"
#include "uitesting.h"
#include "vemo/gfx/slidersprite.h"
#include "vemo/ui/sliderwidget.h"

namespace {

using vemo::CRect;
using vemo::ui::CSliderWidget;
using vemo::ui::CWidget;

// Runs the test from the game folder, where the description and its
// pictures are found under their data names.
class SliderSpriteTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    char* here = getcwd(nullptr, 0);
    ASSERT_NE(here, nullptr);
    previousFolder = here;
    free(here);
    ASSERT_EQ(chdir(TAZZLE_SHIPPED_GAME_DIR), 0);
    gfx.factory.AddImage("data/gfx/ui/options_slider_bar.png", 151, 14);
    gfx.factory.AddImage("data/gfx/ui/options_slider_track.png", 167, 32);
    vemo::ui::SetWidgetSpriteSource(vemo::ui::GetSpriteFactorySource());
  }
  void TearDown() override {
    UiFixture::TearDown();
    if (!previousFolder.empty()) { EXPECT_EQ(chdir(previousFolder.c_str()), 0); }
  }

  vemo_test::CRecordingGfx gfx;
  std::string previousFolder;
};

TEST_F(SliderSpriteTest, TheBarShowsTheWidgetsValueThroughMovesResizesAndAParentsEasing) {
  auto* popup = new CWidget(vemo::ui::CDesktopWidget::GetSingletonPtr(),
                            CRect<int>(100, 900, 400, 200), false, "popup", "");
  auto* slider = new CSliderWidget(popup, CRect<int>(120, 950, 256, 32), false, "volume",
                                   "data/gfx/ui/options_slider.xml", CRect<int>());
  ASSERT_TRUE(slider->GetSprite());
  auto* sprite = dynamic_cast<vemo::CSliderSprite*>(slider->GetSprite().Get());
  ASSERT_NE(sprite, nullptr) << "the shipped description makes a slider sprite";
  ASSERT_NE(sprite->GetTopSprite(), nullptr);

  // The bar: 8 pixels in from the widget's left, the value's share of 151.
  auto expectBarAt = [&](float value, const char* when) {
    SCOPED_TRACE(when);
    const CRect<int> bar = sprite->GetTopSprite()->GetRect();
    EXPECT_EQ(bar.x, slider->GetRect().x + 8);
    EXPECT_EQ(bar.y, slider->GetRect().y + 9);
    EXPECT_EQ(bar.w, static_cast<int>(151 * value));
    EXPECT_FLOAT_EQ(sprite->GetValue(), value);
  };
  expectBarAt(1.0f, "a new slider shows 1");
  slider->SetValue(0.25f);
  expectBarAt(0.25f, "set");

  // The popup eases up from below in small steps.
  for (int step = 0; step < 10; ++step) popup->MoveByXY(3, -70);
  expectBarAt(0.25f, "after the parent's easing");
  slider->MoveByXY(-5, 4);
  expectBarAt(0.25f, "after a move");
  slider->ResizeXY(300, 40);
  expectBarAt(0.25f, "after a resize");
  // A press on the track's middle: the pointer's value, shown the same way.
  vemo::ui::CMouseEvent press(vemo::ui::IEvent::event_mouse_button_down,
                              slider->GetTrackRect().x + slider->GetTrackRect().w / 2,
                              slider->GetRect().y + 5, 1, nullptr);
  slider->OnMouseEvent(press);
  popup->MoveByXY(1, 1);
  expectBarAt(0.5f, "after a press and a move");
  delete popup;
}

}  // namespace
