// The checkbox (its own toggle first on the click, display-only with mask 0)
// and the slider (values from the pointer over the track, drags, the track
// following the widget, the value handed to a slider sprite).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "slotrecorder.h"
#include "uitesting.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/sliderwidget.h"

namespace {

using vemo::CRect;
using vemo::CVector2;
using vemo::ui::CCheckboxWidget;
using vemo::ui::CSliderWidget;
using vemo::ui::IEvent;
using vemo_test::CSlotRecorder;
using vemo_test::TakeLooks;

// The tests build one widget at a time, feed made-up mouse events straight into its OnMouseEvent
// and compare journals with expected text. Slots connected by the fixtures write into `events`,
// the stub sprites note their looks in `sprites.journal`, and the slider's value shower writes
// into `shown`. Taking a journal also empties it, so an expected string covers what happened since
// the previous take. A test that cares about later steps therefore takes the entries left by
// construction first.
constexpr int kMove = IEvent::event_mouse_move;
constexpr int kLeave = IEvent::event_mouse_leave;
constexpr int kDown = IEvent::event_mouse_button_down;
constexpr int kUp = IEvent::event_mouse_button_up;
constexpr int kLeft = 1;
constexpr int kRight = 4;

class CheckboxTest : public vemo_test::UiFixture {
 protected:
  // The recorder is connected once the constructor has returned, so it hears changes made after
  // that and not the initial state.
  std::unique_ptr<CCheckboxWidget> MakeBox(bool checked) {
    auto box = std::make_unique<CCheckboxWidget>(nullptr, CRect<int>(0, 0, 20, 20), false, "c",
                                                 "box", checked);
    box->onChange.Connect(&recorder, &CSlotRecorder::Checked, recorder.holder);
    return box;
  }
  // The point (5, 5) lies inside the 20 x 20 box, so the cases differ by event type and buttons
  // alone.
  void Send(CCheckboxWidget& box, int type, int buttons) {
    auto event = Mouse(type, 5, 5, buttons);
    box.OnMouseEvent(event);
  }

  CSlotRecorder recorder{&events};
};

TEST_F(CheckboxTest, NewBoxShowsItsStateAndReportsNothing) {
  auto box = MakeBox(true);
  EXPECT_TRUE(box->IsChecked());
  EXPECT_EQ(TakeLooks(sprites, "box"), "check_true");
  EXPECT_EQ(events.Take(), "");
}

TEST_F(CheckboxTest, ClickTogglesOnceAndOnChangeComesBeforeTheOwnersSlot) {
  auto box = MakeBox(false);
  // Drops the look set by construction, which would otherwise stand first in the comparison below.
  sprites.journal.Take();
  // The owner's click slot sees the state already changed.
  struct COwner {
    CCheckboxWidget* box;
    vemo_test::CJournal* journal;
    vemo::CSlotHolder holder;
    void Clicked() { journal->Add(box->IsChecked() ? "owner1" : "owner0"); }
  } owner{box.get(), &events, {}};
  // Connected after the box was built, yet the journal must read change1 before owner1: an owner
  // asking IsChecked() in its click slot gets the new state.
  box->onClick.Connect(&owner, &COwner::Clicked, owner.holder);

  Send(*box, kDown, kLeft);
  Send(*box, kUp, kLeft);
  // The check look comes after the button-up look because the toggle happens on the release.
  EXPECT_EQ(TakeLooks(sprites, "box"), "mouse_button_down mouse_button_up check_true");
  EXPECT_EQ(events.Take(), "change1 owner1");
  Send(*box, kDown, kLeft);
  Send(*box, kUp, kLeft);
  EXPECT_EQ(events.Take(), "change0 owner0");
}

// A leave between press and release drops the click, and the release then sets no look either. A
// button outside the mask leaves no look at all: the right button is 4 and the mask is 1. Mask 0
// shuts out the left button in the same way.
TEST_F(CheckboxTest, WhatDoesNotToggle) {
  struct Case {
    const char* name;
    unsigned int mask;
    std::vector<std::pair<int, int>> steps;
    const char* looks;
  };
  const Case cases[] = {
      {"press, leave, release",
       1,
       {{kDown, kLeft}, {kLeave, kLeft}, {kUp, kLeft}},
       "mouse_button_down mouse_out"},
      {"right button", 1, {{kDown, kRight}, {kUp, kRight}}, ""},
      {"display-only", 0, {{kDown, kLeft}, {kUp, kLeft}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new box per case keeps a press or a state from carrying over into the next one.
    auto box = MakeBox(false);
    box->SetButtonMask(c.mask);
    sprites.journal.Take();
    for (const auto& [type, buttons] : c.steps) Send(*box, type, buttons);
    EXPECT_FALSE(box->IsChecked());
    EXPECT_EQ(TakeLooks(sprites, "box"), c.looks);
    EXPECT_EQ(events.Take(), "");
  }

  // A display-only box still changes from code; the same state changes nothing.
  auto box = MakeBox(false);
  // The mask filters pointer input; SetChecked does not go through it.
  box->SetButtonMask(0);
  sprites.journal.Take();
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(TakeLooks(sprites, "box"), "check_true");
  EXPECT_EQ(events.Take(), "change1");
}

// Gives sprites named "slider..." the slider kind.
class CSliderSpriteFactory : public vemo_test::CStubSpriteFactory {
 public:
  vemo::CSmartPtr<vemo::CSprite> LoadSprite(const std::string& fileName) override {
    // A search limited to position 0 is a prefix test, so "plain" falls through to the ordinary
    // stub.
    if (fileName.rfind("slider", 0) != 0) return CStubSpriteFactory::LoadSprite(fileName);
    auto* sprite = new vemo_test::CStubSprite(fileName, &journal, vemo::CSprite::kSpriteSlider);
    made[fileName] = sprite;
    return vemo::CSmartPtr<vemo::CSprite>(sprite);
  }
};

// The shower is a plain function without a context argument, so it reaches the fixture's journal
// through this pointer. It must be set while the shower is installed.
vemo_test::CJournal* shownValues = nullptr;
void RecordShownValue(vemo::CSprite& sprite, float value) {
  // std::to_string writes six decimals, so 0.25 appears as "0.250000". The sprite's name is empty
  // in these tests, which is why entries start with "=".
  shownValues->Add(sprite.GetName() + "=" + std::to_string(value));
}

class SliderTest : public vemo_test::UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // Set after the base set-up, so this factory is the source in force when a test makes its
    // slider.
    vemo::ui::SetWidgetSpriteSource(&sliderSprites);
    shownValues = &shown;
    CSliderWidget::SetValueShower(&RecordShownValue);
  }
  void TearDown() override {
    // The shower goes before the pointer it uses, the reverse of SetUp.
    CSliderWidget::SetValueShower(nullptr);
    shownValues = nullptr;
    UiFixture::TearDown();
  }

  // The track of the examples: (100, 0, 200, 20), the widget on it.
  std::unique_ptr<CSliderWidget> MakeSlider(const CRect<int>& track = CRect<int>(100, 0, 200, 20)) {
    auto slider = std::make_unique<CSliderWidget>(nullptr, CRect<int>(100, 0, 200, 20), false, "s",
                                                  "slider", track);
    slider->onChange.Connect(&recorder, &CSlotRecorder::Value, recorder.holder);
    recorder.Connect0(slider->onClick, &CSlotRecorder::Click);
    return slider;
  }
  // The y of 10 stays within the track's height; the value depends on x.
  void Send(CSliderWidget& slider, int type, int x, int buttons = kLeft) {
    auto event = Mouse(type, x, 10, buttons);
    slider.OnMouseEvent(event);
  }

  CSliderSpriteFactory sliderSprites;
  vemo_test::CJournal shown;
  CSlotRecorder recorder{&events};
};

TEST_F(SliderTest, NewSliderHoldsOneAndShowsIt) {
  auto slider = MakeSlider();
  EXPECT_EQ(slider->GetValue(), 1.0f);
  EXPECT_EQ(events.Take(), "");
  EXPECT_EQ(shown.Take(), "=1.000000");
  // Without a slider sprite nothing is shown.
  CSliderWidget plain(nullptr, CRect<int>(0, 0, 10, 10), false, "p", "plain", CRect<int>());
  EXPECT_EQ(plain.GetValue(), 1.0f);
  EXPECT_EQ(shown.Take(), "");
}

// The value is (x - left) / width, clamped to 0..1. With the track from 100 to 300, x 150 gives 50
// / 200 = 0.25, 400 gives 1.5 and so 1, and 50 gives -0.25 and so 0.
TEST_F(SliderTest, PointerOverTheTrackSetsTheValue) {
  auto slider = MakeSlider();
  Send(*slider, kDown, 150);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
  EXPECT_TRUE(vemo::ui::IsDraggedWidget(slider.get()));
  Send(*slider, kMove, 400);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  Send(*slider, kMove, 50);
  EXPECT_EQ(slider->GetValue(), 0.0f);
  // Beyond the left end already: no change, no report.
  Send(*slider, kMove, 20);
  Send(*slider, kMove, 30);
  // The release sets the value too, (200 - 100) / 200 = 0.5, and reports it before the click.
  Send(*slider, kUp, 200);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.5f);
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(slider.get()));
  EXPECT_EQ(events.Take(), "value0.250000 value1.000000 value0.000000 value0.500000 click");
  EXPECT_EQ(shown.Take(), "=1.000000 =0.250000 =1.000000 =0.000000 =0.500000");
}

TEST_F(SliderTest, SetValueClampsAndReportsOnlyChanges) {
  auto slider = MakeSlider();
  // The order matters, as each case starts from the value the one before left: 1 stays 1, then 0,
  // then 0.4 twice, which makes two reports.
  const std::pair<float, float> cases[] = {{1.7f, 1.0f}, {-3.0f, 0.0f}, {0.4f, 0.4f}, {0.4f, 0.4f}};
  for (const auto& [given, stored] : cases) {
    slider->SetValue(given);
    EXPECT_FLOAT_EQ(slider->GetValue(), stored) << given;
  }
  // 1.7 gives the value it already had.
  EXPECT_EQ(events.Take(), "value0.000000 value0.400000");
}

TEST_F(SliderTest, TrackMovesWithTheWidget) {
  auto slider = MakeSlider();
  slider->MoveByXY(10, 5);
  EXPECT_EQ(slider->GetTrackRect(), CRect<int>(110, 5, 200, 20));
  // With the left end now at 110, (160 - 110) / 200 is again 0.25.
  Send(*slider, kDown, 160);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);

  // An empty track is the widget's rectangle.
  auto whole = MakeSlider(CRect<int>(0, 0, 0, 0));
  EXPECT_EQ(whole->GetTrackRect(), CRect<int>(100, 0, 200, 20));
}

TEST_F(SliderTest, LeaveDuringTheDragCancelsTheClickButNotTheDrag) {
  auto slider = MakeSlider();
  Send(*slider, kDown, 150);
  // The leave's own position is not used: 350 would have given 1, and no such value is in the
  // journal. The release at 250 still counts as 150 / 200 = 0.75.
  Send(*slider, kLeave, 350);
  Send(*slider, kUp, 250);
  EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
  EXPECT_FALSE(vemo::ui::IsDraggedWidget(slider.get()));
  EXPECT_EQ(events.Take(), "value0.250000 value0.750000");
}

TEST_F(SliderTest, TrackWithoutWidthLeavesTheValueAlone) {
  auto slider = MakeSlider();
  // A zero width set here is kept, not replaced by the widget's rectangle, and cannot serve as a
  // divisor. The value stays at its initial 1 while press and release still make a click.
  slider->SetTrackRect(CRect<int>(100, 0, 0, 20));
  Send(*slider, kDown, 150);
  Send(*slider, kUp, 150);
  EXPECT_EQ(slider->GetValue(), 1.0f);
  EXPECT_EQ(events.Take(), "click");
}

}  // namespace
