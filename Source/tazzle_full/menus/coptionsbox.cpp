/*
 * Shows the game options and writes them back when the box is destroyed. The constructor makes the
 * widgets, connects the handlers and then loads the record into the widgets. While the box is
 * open, a language step and the volume sliders act at once, whereas the resolution and the check
 * boxes change nothing but the display. ApplyOptions, run by the destructor, copies all choices to
 * the record and then has the game apply them, unless the box went for the credits or the program
 * is ending.
 */
#include "tazzle_full/menus/coptionsbox.h"

#include <iterator>
#include <map>

#include "tazzle_full/options/cglobaloptions.h"
#include "tazzle_full/options/coptionsgame.h"
#include "tazzle_full/options/localizedtexts.h"
#include "tazzle_full/utils/consoletext.h"
#include "tazzle_full/utils/scriptutils.h"
#include "vemo/tasks/kernel.h"
#include "vemo/tasks/terminaterequest.h"
#include "vemo/ui/buttonwidget.h"
#include "vemo/ui/checkboxwidget.h"
#include "vemo/ui/desktopwidget.h"
#include "vemo/ui/sliderwidget.h"
#include "vemo/utils/log/log.h"

namespace tazzle {

namespace {

using vemo::CRect;

const char kLabelStyle[] = "login_decoration";
const char kButtonStyle[] = "budget_button";
const char kSliderArt[] = "data/gfx/ui/options_slider.xml";
const char kCheckArt[] = "data/gfx/ui/options_checkme.xml";
// The title: lettering in the language in force.
const char kTitleArt[] = "data/gfx/ui/options_title.png";
const char kCreditsLine[] = "Game::OpenPopUp(popup_slideshow,data/gfx/credits.xml)";

// Labels 1 to 7 and their keys; label 0 is the title picture.
struct LabelRow {
  CRect<int> rect;
  const char* art;
  const char* key;
};
// Row i becomes m_labels[i + 1], both when the labels are made and when RefreshTexts renews them,
// so the order here fixes the label indexes and not the place on screen. The language row is the
// last, label 7, though at y 55 it stands highest.
const LabelRow kLabelRows[] = {
    {{37, 117, 167, 35}, "data/gfx/ui/options_slider_text.xml", "LOL_SOUND_EFFECTS"},
    {{37, 154, 167, 35}, "data/gfx/ui/options_slider_text.xml", "LOL_MUSIC_VOLUME"},
    {{37, 191, 167, 35}, "data/gfx/ui/options_slider_text.xml", "LOL_RESOLUTION"},
    {{101, 285, 220, 21}, "data/gfx/ui/options_small_desc.xml", "LOL_SWITCHES_BETWEEN_WINDOWED"},
    {{101, 345, 220, 21}, "data/gfx/ui/options_small_desc.xml",
     "LOL_DOWNLOAD_UPDATES_AUTOMATICALLY"},
    {{101, 405, 220, 21}, "data/gfx/ui/options_small_desc.xml", "LOL_REMOVE_OBJECTS_WITH"},
    {{37, 55, 167, 35}, "data/gfx/ui/options_slider_text.xml", "LOL_LANGUAGE"},
};

// A language change of a box that went for the credits: announced when the
// box the credits bring back closes (which puts every choice into effect).
bool g_languagePending = false;

COptionsGame* GameOptions() {
  return CGlobalOptions::GetSingletonPtr()->gameOptions;
}

// The box's console lines go to the log as well: they are what the player's
// choices did.
void RunLine(const std::string& line) {
  vemo::CLog::GetSingletonPtr()->Debug() << "Options box: " << line << std::endl;
  RunConsoleCommand(line);
}

// The command comes with its opening bracket, as in "Audio::SetMusicVolume(", and the closing one
// is added here.
void RunVolumeLine(const char* command, float value) {
  RunLine(std::string(command) + FormatConsoleNumber(value) + ")");
}

}  // namespace

COptionsBox::COptionsBox(vemo::ui::CWidget* parent)
    : CPopUpBox(parent, Position(276.0f, -600.0f), Position(276.0f, 110.0f), kWidth, kHeight,
                "options_box", "data/gfx/ui/options_background.xml") {
  // ConnectEvents dereferences the widgets made here, so the order of the two calls matters.
  CreateLayout();
  ConnectEvents();
}

COptionsBox::~COptionsBox() {
  // Saving in the destructor covers each way the box can go, not just its Close button. The
  // sliders and check boxes must still exist at this point, as ApplyOptions reads them.
  ApplyOptions();
}

void COptionsBox::CreateLayout() {
  m_labels.reserve(8);
  m_labels.push_back(MakeButton(CRect<int>(148, 0, 190, 46), kLabelStyle, kTitleArt, ""));
  for (const LabelRow& row : kLabelRows)
    m_labels.push_back(MakeButton(row.rect, kLabelStyle, row.art, GetLocalizedText(row.key)));
  m_languageButton = MakeButton(CRect<int>(247, 50, 160, 52), kButtonStyle,
                                "data/gfx/ui/options_language_button.xml",
                                GetLocalizedText("LOL_LOCALE"));
  // The arrows overlap the ends of the language button, which covers x 247 to 407: this one
  // reaches 269 and the next one starts at 384.
  m_previousLanguage = MakeButton(CRect<int>(217, 50, 52, 52), kButtonStyle,
                                  "data/gfx/ui/options_language_previous.png", "");
  m_nextLanguage = MakeButton(CRect<int>(384, 50, 52, 52), kButtonStyle,
                              "data/gfx/ui/options_language_next.png", "");
  // The second rectangle is the first moved by (276, 90): 247 + 276 = 523 and 117 + 90 = 207. The
  // other two sliders keep the same offset.
  m_effectSlider = new vemo::ui::CSliderWidget(this, CRect<int>(247, 117, 167, 34), true, "slider",
                                               kSliderArt, CRect<int>(523, 207, 167, 34));
  m_musicSlider = new vemo::ui::CSliderWidget(this, CRect<int>(247, 154, 167, 34), true, "slider",
                                              kSliderArt, CRect<int>(523, 244, 167, 34));
  m_resolutionSlider = new vemo::ui::CSliderWidget(this, CRect<int>(247, 191, 167, 34), true,
                                                   "slider", kSliderArt,
                                                   CRect<int>(523, 281, 167, 34));
  m_fullscreen = new vemo::ui::CCheckboxWidget(this, CRect<int>(93, 251, 288, 92), true,
                                               "checkbox", kCheckArt, false);
  m_automaticUpdates = new vemo::ui::CCheckboxWidget(this, CRect<int>(93, 311, 288, 92), true,
                                                     "checkbox", kCheckArt, false);
  m_tablet = new vemo::ui::CCheckboxWidget(this, CRect<int>(93, 371, 288, 92), true, "checkbox",
                                           kCheckArt, false);
  SetChildText(m_fullscreen, GetLocalizedText("LOL_FULLSCREEN"));
  SetChildText(m_automaticUpdates, GetLocalizedText("LOL_AUTOMATIC_UPDATES"));
  SetChildText(m_tablet, GetLocalizedText("LOL_TABLETPC_CONTROLS"));
  m_closeButton = MakeButton(CRect<int>(321, 446, 123, 54), kButtonStyle,
                             "data/gfx/ui/options_close_button.xml", GetLocalizedText("LOL_CLOSE"));
  m_creditsButton = MakeButton(CRect<int>(23, 448, 158, 52), kButtonStyle,
                               "data/gfx/ui/options_credits_button.xml",
                               GetLocalizedText("LOL_CREDITS"));
  // Made without a text; ConnectEvents fills it once the stored resolution is known.
  m_resolutionText = MakeButton(CRect<int>(37, 221, 167, 21), "slider_txt",
                                "data/gfx/ui/options_slider_desc.xml", "");
}

void COptionsBox::ConnectEvents() {
  // The handlers are connected before the values are loaded, so a SetValue below that moves a
  // slider already runs its handler. A click on the language name steps forward, just as the next
  // arrow does.
  m_languageButton->onClick.Connect(this, &COptionsBox::OnNextLanguage, mySlotHolder);
  m_nextLanguage->onClick.Connect(this, &COptionsBox::OnNextLanguage, mySlotHolder);
  m_previousLanguage->onClick.Connect(this, &COptionsBox::OnPreviousLanguage, mySlotHolder);
  m_closeButton->onClick.Connect(this, &COptionsBox::RequestClose, mySlotHolder);
  m_creditsButton->onClick.Connect(this, &COptionsBox::OnCreditsClicked, mySlotHolder);
  m_effectSlider->onChange.Connect(this, &COptionsBox::OnEffectVolumeChanged, mySlotHolder);
  m_musicSlider->onChange.Connect(this, &COptionsBox::OnMusicVolumeChanged, mySlotHolder);
  m_resolutionSlider->onChange.Connect(this, &COptionsBox::OnResolutionChanged, mySlotHolder);

  COptionsGame* game = GameOptions();
  // Must precede the read of game->fullscreen below, so that the check box shows the window's
  // present state.
  game->UpdateFullscreenFromWindow();
  m_effectSlider->SetValue(game->soundFxVolume);
  m_musicSlider->SetValue(game->musicVolume);
  m_resolutionSlider->SetValue(SliderValueForWidth(game->resolution));
  // A slider that already stood there said nothing: the text is set anyway.
  OnResolutionChanged(m_resolutionSlider->GetValue());
  // A size of the player's own (a hand-edited file) is shown and kept as it
  // is until the player moves the slider.
  const int height = game->WindowHeight();
  // Set after the slider is placed, because OnResolutionChanged clears this member. A stored width
  // of 1280 with height 720 gives "1280 x 720", while an offered size gives an empty string, which
  // means that the slider decides.
  m_keptResolution = IsOfferedResolution(game->resolution, height)
                         ? std::string()
                         : std::to_string(game->resolution) + " x " + std::to_string(height);
  if (!m_keptResolution.empty()) SetChildText(m_resolutionText, m_keptResolution);
  // Any non-zero value shows as ticked, but ApplyOptions writes back 2 or 0, so a 1 read here
  // becomes 2.
  m_fullscreen->SetChecked(game->fullscreen != 0);
  m_automaticUpdates->SetChecked(game->automaticUpdates);
  m_tablet->SetChecked(game->touchpadControlsInUse);
}

void COptionsBox::RequestClose() {
  RequestCloseWhenStill();
}

// The results 0.17, 0.5 and 0.83 lie near the middles of the slider's three thirds. A width
// between two offered ones goes to the larger: 700 gives 0.5. Anything above 1024 goes to the
// right end.
float COptionsBox::SliderValueForWidth(int width) {
  if (width <= 640) return 0.17f;
  if (width <= 800) return 0.5f;
  if (width <= 1024) return 0.83f;
  return 1.0f;
}

// Undoes SliderValueForWidth for the offered widths: 0.5 gives 800 again. Other widths do not
// survive the round trip, as 1280 gives 1.0 and then 1024, which is why m_keptResolution exists. A
// value on a bound belongs to the smaller width.
int COptionsBox::WidthForSliderValue(float value) {
  if (value <= 0.33f) return 640;
  if (value <= 0.67f) return 800;
  return 1024;
}

std::string COptionsBox::ResolutionText(float value) {
  const int width = WidthForSliderValue(value);
  return std::to_string(width) + " x " + std::to_string(COptionsGame::HeightForWidth(width));
}

// Width and height must both match, so an offered width with a height of the player's own does not
// count as offered.
bool COptionsBox::IsOfferedResolution(int width, int height) {
  for (int offered : {640, 800, 1024})
    if (width == offered && height == COptionsGame::HeightForWidth(offered)) return true;
  return false;
}

void COptionsBox::OnEffectVolumeChanged(float value) {
  RunVolumeLine("Audio::SetEffectVolume(", value);
}

void COptionsBox::OnMusicVolumeChanged(float value) {
  RunVolumeLine("Audio::SetMusicVolume(", value);
}

void COptionsBox::OnResolutionChanged(float value) {
  // From here on ApplyOptions takes the width from the slider. The window itself is left alone
  // until then.
  m_keptResolution.clear();
  SetChildText(m_resolutionText, ResolutionText(value));
}

void COptionsBox::OnNextLanguage() {
  StepLanguage(true);
}

void COptionsBox::OnPreviousLanguage() {
  StepLanguage(false);
}

// Steps through the locales in the map's key order and wraps at both ends: with de, en and fr,
// forward from fr gives de and back from de gives fr. A code that is not in the map is kept.
void COptionsBox::StepLanguage(bool forward) {
  std::string code = GetLanguage();
  const std::map<std::string, std::string>& locales = GetLocales();
  auto found = locales.find(code);
  // A found entry also proves that the map is not empty, so begin() and the entry before end() can
  // be read below.
  if (found != locales.end()) {
    if (forward) {
      ++found;
      code = found == locales.end() ? locales.begin()->first : found->first;
    } else {
      code = found == locales.begin() ? std::prev(locales.end())->first : std::prev(found)->first;
    }
  }
  // The record's own language stays as it was, and ApplyOptions detects a change by comparing the
  // two.
  SetLanguage(code);
  RefreshTexts();
}

// Renews the worded children in the new language; the title is a picture, so its art is reloaded
// instead. The resolution text is left out because it holds only numbers. A new child with a
// localised text needs a line here as well as in CreateLayout.
void COptionsBox::RefreshTexts() {
  if (!m_labels.empty()) ReloadChildArt(m_labels[0], kTitleArt);
  for (size_t i = 0; i < std::size(kLabelRows) && i + 1 < m_labels.size(); ++i)
    SetChildText(m_labels[i + 1], GetLocalizedText(kLabelRows[i].key));
  SetChildText(m_languageButton, GetLocalizedText("LOL_LOCALE"));
  SetChildText(m_fullscreen, GetLocalizedText("LOL_FULLSCREEN"));
  SetChildText(m_automaticUpdates, GetLocalizedText("LOL_AUTOMATIC_UPDATES"));
  SetChildText(m_tablet, GetLocalizedText("LOL_TABLETPC_CONTROLS"));
  SetChildText(m_closeButton, GetLocalizedText("LOL_CLOSE"));
  SetChildText(m_creditsButton, GetLocalizedText("LOL_CREDITS"));
}

void COptionsBox::OnCreditsClicked() {
  // The credits replace the box and bring it back at their end: the
  // choices wait in the record until then.
  m_leftForCredits = true;
  // Runs last, after the flag is set: the line may destroy this box, and its destructor reads the
  // flag.
  RunLine(kCreditsLine);
}

// Copies the widgets to the record first and only then decides whether to apply it, so the choices
// are kept on every path, including the early return for the credits.
void COptionsBox::ApplyOptions() {
  COptionsGame* game = GameOptions();
  const std::string language = GetLanguage();
  // Stepping through the languages and back to the stored one counts as no change.
  bool languageChanged = language != game->language;
  if (languageChanged) game->language = language;
  game->soundFxVolume = m_effectSlider->GetValue();
  game->musicVolume = m_musicSlider->GetValue();
  if (m_keptResolution.empty()) {
    // Width and height go together: a height of the player's own goes with
    // the width it came with.
    game->resolution = WidthForSliderValue(m_resolutionSlider->GetValue());
    // Checked after the new width is stored, since the height is compared with the one that
    // belongs to that width.
    if (game->WindowHeight() != COptionsGame::HeightForWidth(game->resolution))
      game->resolutionY = 0;
  }
  // On: fullscreen at the desktop's size.
  game->fullscreen = m_fullscreen->IsChecked() ? 2 : 0;
  game->automaticUpdates = m_automaticUpdates->IsChecked();
  game->touchpadControlsInUse = m_tablet->IsChecked();
  if (m_leftForCredits) {
    // The record already holds the new language, so the next box would find no difference; this
    // flag carries the news across. The "or" keeps an earlier change through a second visit to the
    // credits.
    g_languagePending = g_languagePending || languageChanged;
    return;
  }
  languageChanged = languageChanged || g_languagePending;
  // Cleared once taken over, so that later boxes do not announce the same change again.
  g_languagePending = false;
  // A box that goes because the program ends (the window closed, a stop
  // signal) keeps the choices for the saved file but leaves the window alone.
  const bool ending =
      vemo::IsTerminateRequested() || vemo::CKernel::GetSingletonPtr()->IsQuitRequested();
  // Comes after all the writes to the record and before the message popup is opened.
  if (!ending) RunLine("Game::ApplyGameOptions()");
  // Without a desktop the widgets are being torn down (the program ends):
  // no box is opened then.
  if (languageChanged && vemo::ui::CDesktopWidget::HasInstance())
    RunLine("Game::OpenPopUp(\"popup_messagebox\", " +
            QuoteConsoleText(GetLocalizedText("LOL_LANGUAGE_CHANGE_MESSAGE")) + ", \"\", \"\")");
}

}  // namespace tazzle
