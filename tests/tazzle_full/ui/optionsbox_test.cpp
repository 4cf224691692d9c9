// The options box: the controls set from the game option record when it
// opens (the stored volumes played at once), the resolution zones and their
// texts, the record written back when it closes with "Game::ApplyGameOptions()",
// language stepping in code order with its texts refreshed, the language
// message after a change, and the credits line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/popupscene.h"
#include "tazzle_full/ui/coptionsbox.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/sliderwidget.h"

namespace {

using tazzle::COptionsBox;
using tazzle::CPopUpBox;

// Opens an options box on the desktop, works its controls and compares two results: the game
// option record and the console lines routed to Audio and Game. Constructing the box reads the
// record and destroying it writes the record back, so a test closes the box by ending its scope or
// resetting its pointer before it checks stored values. Routed lines pile up in a shared list,
// which tests clear just before the action they want to examine.
std::string Locale(const std::string& name, const std::string& locale,
                   const std::string& message) {
  return "<LocalizationData language=\"" + name + "\">\n  <Entry id=\"LOL_LOCALE\">" + locale +
         "</Entry>\n  <Entry id=\"LOL_CLOSE\">" + locale +
         " close</Entry>\n  <Entry id=\"LOL_LANGUAGE_CHANGE_MESSAGE\">" + message +
         "</Entry>\n</LocalizationData>\n";
}

// Three small languages are written before any box opens. Their codes sort as de, en, fr, so the
// starting language en has a neighbour on both sides and one more step either way wraps around.
class OptionsBoxTest : public ::testing::Test {
 protected:
  OptionsBoxTest() {
    // The quotes inside this message are deliberate: the message later becomes a quoted console
    // argument.
    tazzle_test::CPopUpScene::WriteFile("data/locales/de.xml",
                                        Locale("Deutsch", "Deutsch", "Neue \"Sprache\"."));
    tazzle_test::CPopUpScene::WriteFile("data/locales/en.xml",
                                        Locale("English", "English", "New language."));
    tazzle_test::CPopUpScene::WriteFile("data/locales/fr.xml",
                                        Locale("Francais", "Francais", "Nouvelle langue."));
    game()->language = "en";
    game()->soundFxVolume = 0.25f;
    game()->musicVolume = 0.75f;
    // The box is expected at y = -600, above the desktop's top edge, so children must not be held
    // inside the desktop.
    vemo::ui::CDesktopWidget::GetSingletonPtr()->SetClampChildren(false);
  }
  // Looks the record up afresh at each call, so that checks after a close see the stored values.
  static tazzle::COptionsGame* game() {
    return tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions;
  }
  // The caller owns the box, and letting go of it is what closes it.
  std::unique_ptr<COptionsBox> Open() {
    return std::make_unique<COptionsBox>(vemo::ui::CDesktopWidget::GetSingletonPtr());
  }

  tazzle_test::CPopUpScene scene;
};

// Widths between the offered sizes move up to the next one: 641 becomes 800. Widths below 640
// become 640, and 1600 falls back to 1024. Either fullscreen mode, 1 or 2, checks the box and is
// stored as 2.
TEST_F(OptionsBoxTest, OpeningPlaysTheStoredVolumesAndClosingAppliesTheControls) {
  struct Case {
    int width;
    int fullscreen;
    const char* text;
    int storedWidth;
    int storedFullscreen;
  } cases[] = {
      {320, 0, "640 x 480", 640, 0},   {640, 1, "640 x 480", 640, 2},
      {641, 2, "800 x 600", 800, 2},   {800, 0, "800 x 600", 800, 0},
      {1024, 0, "1024 x 768", 1024, 0}, {1600, 0, "1024 x 768", 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    // Without this the lines of the previous row would be counted in this one.
    tazzle_test::RoutedLines().clear();
    game()->resolution = c.width;
    // An odd height that fits no offered size, so the check after the close proves that only the
    // width is written.
    game()->resolutionY = 123;
    // The record follows the window's mode when the box opens.
    tazzle::COptionsGame::SetFullscreenProvider([&c] { return c.fullscreen; });
    game()->automaticUpdates = true;
    game()->touchpadControlsInUse = false;
    {
      auto box = Open();
      EXPECT_EQ(CPopUpBox::GetChildText(box->GetResolutionText()), c.text);
      EXPECT_EQ(box->GetFullscreenCheckbox()->IsChecked(), c.fullscreen != 0);
      EXPECT_TRUE(box->GetUpdatesCheckbox()->IsChecked());
      EXPECT_FALSE(box->GetTabletCheckbox()->IsChecked());
      EXPECT_EQ(scene.Lines("Audio"),
                (std::vector<std::string>{"SetEffectVolume(0.25)", "SetMusicVolume(0.75)"}));
      // Opening alone applies nothing; the single Game line appears once the block ends and the
      // box is destroyed.
      EXPECT_TRUE(scene.Lines("Game").empty());
    }
    EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"ApplyGameOptions()"}));
    EXPECT_EQ(game()->resolution, c.storedWidth);
    EXPECT_EQ(game()->resolutionY, 123);
    EXPECT_EQ(game()->fullscreen, c.storedFullscreen);
    EXPECT_FLOAT_EQ(game()->soundFxVolume, 0.25f);
    EXPECT_TRUE(game()->automaticUpdates);
  }
}

TEST_F(OptionsBoxTest, ControlsPlayAtOnceAndReachTheRecordOnlyAtTheClose) {
  auto box = Open();
  tazzle_test::RoutedLines().clear();
  box->GetEffectSlider()->SetValue(0.5f);
  // A third has no exact decimal form: the console line carries six digits, 0.333333, while the
  // record is compared with a small tolerance.
  box->GetMusicSlider()->SetValue(1.0f / 3.0f);
  EXPECT_EQ(scene.Lines("Audio"),
            (std::vector<std::string>{"SetEffectVolume(0.5)", "SetMusicVolume(0.333333)"}));
  EXPECT_FLOAT_EQ(game()->soundFxVolume, 0.25f);
  // The zones change between 0.33 and 0.34 and between 0.67 and 0.68. The value 0.67 is slightly
  // more than two thirds and still belongs to 800 x 600.
  struct Zone {
    float value;
    const char* text;
  } zones[] = {{0.0f, "640 x 480"},  {0.33f, "640 x 480"},  {0.34f, "800 x 600"},
               {0.67f, "800 x 600"}, {0.68f, "1024 x 768"}, {1.0f, "1024 x 768"}};
  for (const Zone& zone : zones) {
    box->GetResolutionSlider()->SetValue(zone.value);
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetResolutionText()), zone.text) << zone.value;
  }
  // The loop left the slider at 1.0, so it is moved into the middle zone to make the stored width
  // 800, different from the last text shown.
  box->GetResolutionSlider()->SetValue(0.4f);
  box->GetTabletCheckbox()->SetChecked(true);
  box->GetFullscreenCheckbox()->SetChecked(true);
  EXPECT_FALSE(game()->touchpadControlsInUse);
  box.reset();
  EXPECT_FLOAT_EQ(game()->soundFxVolume, 0.5f);
  EXPECT_NEAR(game()->musicVolume, 1.0f / 3.0f, 1e-6);
  EXPECT_EQ(game()->resolution, 800);
  EXPECT_EQ(game()->fullscreen, 2);
  EXPECT_TRUE(game()->touchpadControlsInUse);
}

// Starting at en, three steps forward give fr, wrap to de and return to en. Two steps back give de
// and wrap to fr, and the language button then wraps forward to de.
TEST_F(OptionsBoxTest, LanguagesStepInCodeOrderAndAChangeIsAnnouncedInTheNewLanguage) {
  auto box = Open();
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLanguageButton()), "English");
  const std::vector<std::string> forward = {"fr", "de", "en"};
  for (const std::string& code : forward) {
    box->GetNextLanguageButton()->onClick.Emit();
    EXPECT_EQ(tazzle::GetLanguage(), code);
  }
  box->GetPreviousLanguageButton()->onClick.Emit();
  EXPECT_EQ(tazzle::GetLanguage(), "de");
  box->GetPreviousLanguageButton()->onClick.Emit();
  EXPECT_EQ(tazzle::GetLanguage(), "fr");  // back from the first gives the last
  box->GetLanguageButton()->onClick.Emit();  // the button steps forward too
  EXPECT_EQ(tazzle::GetLanguage(), "de");
  // Both texts must have been refreshed while the box stayed open, since it was opened in English.
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLanguageButton()), "Deutsch");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetCloseButton()), "Deutsch close");
  // Drops the lines collected so far, so that the list below holds just what the close sends:
  // first the options, then the message.
  tazzle_test::RoutedLines().clear();
  box.reset();
  EXPECT_EQ(game()->language, "de");
  // The translation's quotes cannot end the console argument.
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{"ApplyGameOptions()",
                                      "OpenPopUp(\"popup_messagebox\", \"Neue Sprache.\", \"\", \"\")"}));

  // Away and back: no change, no message.
  box = Open();
  box->GetNextLanguageButton()->onClick.Emit();
  // The box opened with de, went to en and is now back at de. The close compares the language with
  // the one at opening, not the number of clicks, so no message follows.
  box->GetPreviousLanguageButton()->onClick.Emit();
  tazzle_test::RoutedLines().clear();
  box.reset();
  EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"ApplyGameOptions()"}));
}

TEST_F(OptionsBoxTest, TheCreditsButtonOpensTheCreditsSlideShow) {
  auto box = Open();
  box->GetCreditsButton()->onClick.Emit();
  // No clearing is needed first, because opening a box sends no Game line.
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{"OpenPopUp(popup_slideshow,data/gfx/credits.xml)"}));
  EXPECT_EQ(box->GetRect(), vemo::CRect<int>(276, -600, 475, 529));
  EXPECT_EQ(box->GetName(), "options_box");
}

}  // namespace
