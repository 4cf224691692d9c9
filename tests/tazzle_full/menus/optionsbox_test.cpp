// The options box: the controls set from the game option record when it
// opens (the stored volumes played at once), the resolution zones and their
// texts, the record written back when it closes with "Game::ApplyGameOptions()",
// language stepping in code order with its texts refreshed, the language
// message after a change, and the credits line.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tazzle_full/menus/coptionsbox.h"
#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/support/popupscene.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/sliderwidget.h"

namespace {

using tazzle::COptionsBox;
using tazzle::CPopUpBox;

std::string Locale(const std::string& name, const std::string& locale,
                   const std::string& message) {
  return "<LocalizationData language=\"" + name + "\">\n  <Entry id=\"LOL_LOCALE\">" + locale +
         "</Entry>\n  <Entry id=\"LOL_CLOSE\">" + locale +
         " close</Entry>\n  <Entry id=\"LOL_LANGUAGE_CHANGE_MESSAGE\">" + message +
         "</Entry>\n</LocalizationData>\n";
}

class OptionsBoxTest : public ::testing::Test {
 protected:
  OptionsBoxTest() {
    tazzle_test::CPopUpScene::WriteFile("data/locales/de.xml",
                                        Locale("Deutsch", "Deutsch", "Neue \"Sprache\"."));
    tazzle_test::CPopUpScene::WriteFile("data/locales/en.xml",
                                        Locale("English", "English", "New language."));
    tazzle_test::CPopUpScene::WriteFile("data/locales/fr.xml",
                                        Locale("Francais", "Francais", "Nouvelle langue."));
    game()->language = "en";
    game()->soundFxVolume = 0.25f;
    game()->musicVolume = 0.75f;
    vemo::ui::CDesktopWidget::GetSingletonPtr()->SetClampChildren(false);
  }
  static tazzle::COptionsGame* game() {
    return tazzle::CGlobalOptions::GetSingletonPtr()->gameOptions;
  }
  std::unique_ptr<COptionsBox> Open() {
    return std::make_unique<COptionsBox>(vemo::ui::CDesktopWidget::GetSingletonPtr());
  }

  tazzle_test::CPopUpScene scene;
};

TEST_F(OptionsBoxTest, OpeningPlaysTheStoredVolumesAndClosingAppliesTheControls) {
  // The offered sizes, with no height stored or with their own; a size the
  // slider does not offer is shown and kept as it is, height and all.
  struct Case {
    int width;
    int height;
    int fullscreen;
    const char* text;
    int storedWidth;
    int storedFullscreen;
  } cases[] = {
      {640, 0, 1, "640 x 480", 640, 2},        {800, 600, 0, "800 x 600", 800, 0},
      {1024, 0, 0, "1024 x 768", 1024, 0},     {1024, 768, 2, "1024 x 768", 1024, 2},
      {320, 0, 0, "320 x 240", 320, 0},        {641, 0, 2, "641 x 480", 641, 2},
      {1600, 0, 0, "1600 x 1200", 1600, 0},    {1280, 1024, 0, "1280 x 1024", 1280, 0},
      {1024, 1024, 0, "1024 x 1024", 1024, 0}, {800, 123, 0, "800 x 123", 800, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    tazzle_test::RoutedLines().clear();
    game()->resolution = c.width;
    game()->resolutionY = c.height;
    // The record follows the window's mode when the box opens.
    tazzle::COptionsGame::SetFullscreenProvider([mode = c.fullscreen] { return mode; });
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
      EXPECT_TRUE(scene.Lines("Game").empty());
    }
    EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"ApplyGameOptions()"}));
    EXPECT_EQ(game()->resolution, c.storedWidth);
    EXPECT_EQ(game()->resolutionY, c.height);
    EXPECT_EQ(game()->fullscreen, c.storedFullscreen);
    EXPECT_FLOAT_EQ(game()->soundFxVolume, 0.25f);
    EXPECT_TRUE(game()->automaticUpdates);
  }
}

TEST_F(OptionsBoxTest, ControlsPlayAtOnceAndReachTheRecordOnlyAtTheClose) {
  auto box = Open();
  tazzle_test::RoutedLines().clear();
  box->GetEffectSlider()->SetValue(0.5f);
  box->GetMusicSlider()->SetValue(1.0f / 3.0f);
  EXPECT_EQ(scene.Lines("Audio"),
            (std::vector<std::string>{"SetEffectVolume(0.5)", "SetMusicVolume(0.333333)"}));
  EXPECT_FLOAT_EQ(game()->soundFxVolume, 0.25f);
  struct Zone {
    float value;
    const char* text;
  } zones[] = {{0.0f, "640 x 480"},  {0.33f, "640 x 480"},  {0.34f, "800 x 600"},
               {0.67f, "800 x 600"}, {0.68f, "1024 x 768"}, {1.0f, "1024 x 768"}};
  for (const Zone& zone : zones) {
    box->GetResolutionSlider()->SetValue(zone.value);
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetResolutionText()), zone.text) << zone.value;
  }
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

// A size of the player's own goes once the slider moves: the width of the
// zone it stops in, with that width's own height.
TEST_F(OptionsBoxTest, MovingTheSliderReplacesAKeptSizeWidthAndHeight) {
  struct Case {
    int width;
    int height;
    float moved;
    int storedWidth;
    int storedHeight;
  } cases[] = {
      {1280, 1024, 0.5f, 800, 0}, {1280, 1024, 0.9f, 1024, 0},  {1024, 1024, 0.9f, 1024, 0},
      {1024, 768, 0.2f, 640, 0},  {1024, 768, 0.9f, 1024, 768}, {320, 0, 0.9f, 1024, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    game()->resolution = c.width;
    game()->resolutionY = c.height;
    auto box = Open();
    box->GetResolutionSlider()->SetValue(c.moved);
    EXPECT_EQ(CPopUpBox::GetChildText(box->GetResolutionText()),
              COptionsBox::ResolutionText(c.moved));
    box.reset();
    EXPECT_EQ(game()->resolution, c.storedWidth);
    EXPECT_EQ(game()->resolutionY, c.storedHeight);
  }
}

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
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetLanguageButton()), "Deutsch");
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetCloseButton()), "Deutsch close");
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
  box->GetPreviousLanguageButton()->onClick.Emit();
  tazzle_test::RoutedLines().clear();
  box.reset();
  EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"ApplyGameOptions()"}));
}

TEST_F(OptionsBoxTest, TheCreditsButtonOpensTheCreditsSlideShow) {
  auto box = Open();
  box->GetCreditsButton()->onClick.Emit();
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{"OpenPopUp(popup_slideshow,data/gfx/credits.xml)"}));
  EXPECT_EQ(box->GetRect(), vemo::CRect<int>(276, -600, 475, 529));
  EXPECT_EQ(box->GetName(), "options_box");
}

// The credits after a change: the box they replace keeps the choices in the
// record but neither applies them nor announces the new language (a message
// box would replace the credits); the box they bring back does both when it
// closes, once.
TEST_F(OptionsBoxTest, TheCreditsShowFirstAndTheBoxTheyBringBackAppliesAndAnnounces) {
  tazzle::COptionsGame::SetFullscreenProvider([] { return 0; });
  game()->NoteFullscreenApplied();
  auto box = Open();
  box->GetNextLanguageButton()->onClick.Emit();
  box->GetFullscreenCheckbox()->SetChecked(true);
  box->GetResolutionSlider()->SetValue(0.5f);
  tazzle_test::RoutedLines().clear();
  box->GetCreditsButton()->onClick.Emit();
  box.reset();  // what the credits replacing it does
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{"OpenPopUp(popup_slideshow,data/gfx/credits.xml)"}));
  EXPECT_EQ(game()->language, "fr");
  EXPECT_EQ(game()->fullscreen, 2);
  EXPECT_EQ(game()->resolution, 800);

  // The end of the credits opens the box again: it shows the choices.
  box = Open();
  EXPECT_TRUE(box->GetFullscreenCheckbox()->IsChecked());
  EXPECT_EQ(CPopUpBox::GetChildText(box->GetResolutionText()), "800 x 600");
  tazzle_test::RoutedLines().clear();
  box.reset();
  EXPECT_EQ(scene.Lines("Game"),
            (std::vector<std::string>{
                "ApplyGameOptions()",
                "OpenPopUp(\"popup_messagebox\", \"Nouvelle langue.\", \"\", \"\")"}));
  box = Open();
  tazzle_test::RoutedLines().clear();
  box.reset();
  EXPECT_EQ(scene.Lines("Game"), (std::vector<std::string>{"ApplyGameOptions()"}));
}

}  // namespace
