// COptionsBox: the player's game options in a box: effect and music volume,
// the screen resolution, fullscreen, automatic updates, tablet controls and
// the language, and the credits. Volumes are heard at once while a slider
// moves ("Audio::SetEffectVolume(v)" lines), the language changes at once
// when stepped, and everything else waits for the box to close: its
// destructor copies every control into the game option record and runs
// "Game::ApplyGameOptions()"; after a language change a message box says so
// in the new language. There is no cancel.
//
// What a caller must know:
//  - Opening the box sets the sliders from the record, which plays the
//    stored volumes.
//  - The close button is ignored while the box slides.
//  - The credits replace the box and open a new one at their end; the box
//    they replace keeps its choices in the record but neither applies them
//    nor announces a language change: the box that comes back does both
//    when it closes.
//  - A stored size the slider does not offer (1280 x 1024 by hand) is shown
//    and kept, width and height, unless the player moves the slider; the
//    width the slider gives then comes with its own height.
//  - The record is changed in memory only; saving it is the options' own.
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "tazzle_full/menus/cpopupbox.h"

namespace vemo::ui {
class CButtonWidget;
class CCheckboxWidget;
class CSliderWidget;
}  // namespace vemo::ui

namespace tazzle {

class COptionsBox : public CPopUpBox {
 public:
  static constexpr int kWidth = 475;
  static constexpr int kHeight = 529;

  explicit COptionsBox(vemo::ui::CWidget* parent);
  ~COptionsBox() override;

  void RequestClose() override;

  void OnNextLanguage();
  void OnPreviousLanguage();
  void OnEffectVolumeChanged(float value);
  void OnMusicVolumeChanged(float value);
  void OnResolutionChanged(float value);
  void OnCreditsClicked();
  // The texts again, and the title picture, in the language in force.
  void RefreshTexts();
  void ApplyOptions();

  // The slider value a stored screen width opens at, and the width and the
  // text of a slider value.
  static float SliderValueForWidth(int width);
  static int WidthForSliderValue(float value);
  static std::string ResolutionText(float value);
  // Whether the slider offers the size: 640 x 480, 800 x 600, 1024 x 768.
  static bool IsOfferedResolution(int width, int height);

  const std::vector<vemo::ui::CButtonWidget*>& GetLabels() const { return m_labels; }
  vemo::ui::CButtonWidget* GetLanguageButton() const { return m_languageButton; }
  vemo::ui::CButtonWidget* GetNextLanguageButton() const { return m_nextLanguage; }
  vemo::ui::CButtonWidget* GetPreviousLanguageButton() const { return m_previousLanguage; }
  vemo::ui::CSliderWidget* GetEffectSlider() const { return m_effectSlider; }
  vemo::ui::CSliderWidget* GetMusicSlider() const { return m_musicSlider; }
  vemo::ui::CSliderWidget* GetResolutionSlider() const { return m_resolutionSlider; }
  vemo::ui::CCheckboxWidget* GetFullscreenCheckbox() const { return m_fullscreen; }
  vemo::ui::CCheckboxWidget* GetUpdatesCheckbox() const { return m_automaticUpdates; }
  vemo::ui::CCheckboxWidget* GetTabletCheckbox() const { return m_tablet; }
  vemo::ui::CButtonWidget* GetResolutionText() const { return m_resolutionText; }
  vemo::ui::CButtonWidget* GetCloseButton() const { return m_closeButton; }
  vemo::ui::CButtonWidget* GetCreditsButton() const { return m_creditsButton; }

 private:
  void CreateLayout();
  void ConnectEvents();
  void StepLanguage(bool forward);

  std::vector<vemo::ui::CButtonWidget*> m_labels;
  vemo::ui::CButtonWidget* m_languageButton = nullptr;
  vemo::ui::CButtonWidget* m_nextLanguage = nullptr;
  vemo::ui::CButtonWidget* m_previousLanguage = nullptr;
  vemo::ui::CSliderWidget* m_effectSlider = nullptr;
  vemo::ui::CSliderWidget* m_musicSlider = nullptr;
  vemo::ui::CSliderWidget* m_resolutionSlider = nullptr;
  vemo::ui::CCheckboxWidget* m_fullscreen = nullptr;
  vemo::ui::CCheckboxWidget* m_automaticUpdates = nullptr;
  vemo::ui::CCheckboxWidget* m_tablet = nullptr;
  vemo::ui::CButtonWidget* m_resolutionText = nullptr;
  vemo::ui::CButtonWidget* m_closeButton = nullptr;
  vemo::ui::CButtonWidget* m_creditsButton = nullptr;
  // The text of a stored size the slider does not offer, while it is kept
  // (the slider untouched); empty otherwise.
  std::string m_keptResolution;
  // The credits button was clicked: the box goes for the credits.
  bool m_leftForCredits = false;
};

}  // namespace tazzle
