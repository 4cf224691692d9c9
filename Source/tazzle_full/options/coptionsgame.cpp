/*
 * Keeps the player's settings and settles whether the stored fullscreen mode or the window's own
 * mode counts. The window is reached only through a provider function shared by all records.
 * Writing asks it first and then binds the keys, while reading leaves it alone and holds the
 * volumes to their range.
 */
#include "tazzle_full/options/coptionsgame.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/utils/log/log.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

// Built on first use, so a provider can be installed even during static initialization.
COptionsGame::FullscreenProvider& Provider() {
  static COptionsGame::FullscreenProvider provider;
  return provider;
}

}  // namespace

COptionsGame::COptionsGame()
    : fullscreen(1),
      resolution(1024),
      resolutionY(0),
      soundFxVolume(1.0f),
      musicVolume(1.0f),
      automaticUpdates(true),
      playOffline(false),
      showWelcomeMessage(true),
      registeredUser(false),
      touchpadControlsInUse(false),
      language("en") {}

void COptionsGame::SetFullscreenProvider(FullscreenProvider provider) {
  Provider() = std::move(provider);
}

int COptionsGame::WindowFullscreenMode() {
  return Provider() ? Provider()() : 0;
}

// Suppose 2 is stored but the window stood at 0 when the options were applied: writing keeps 2
// while the window stays at 0. Once the window goes to 1, both the noted mode and the field become
// 1.
void COptionsGame::UpdateFullscreenFromWindow() {
  const int mode = WindowFullscreenMode();
  if (mode < 0) return;
  if (m_windowModeWhenApplied >= 0) {
    if (mode == m_windowModeWhenApplied) return;
    m_windowModeWhenApplied = mode;
  }
  fullscreen = mode;
}

void COptionsGame::NoteFullscreenApplied() {
  const int mode = WindowFullscreenMode();
  if (mode >= 0) m_windowModeWhenApplied = mode;
}

int COptionsGame::HeightForWidth(int width) {
  if (width == 800) return 600;
  if (width == 1024) return 768;
  if (width == 640) return 480;
  // The cast drops the fraction: 1366 gives 1024.5 and so 1024.
  return static_cast<int>(width * 0.75);
}

int COptionsGame::WindowHeight() const {
  return resolutionY != 0 ? resolutionY : HeightForWidth(resolution);
}

namespace {

// A volume read from the file, held to 0 to 1.
void BindVolume(vemo::CXmlSerializer* s, const char* name, float* volume) {
  if (!s->IsReading()) {
    vemo::XmlBindValue(s, name, volume);
    return;
  }
  // Starting from the current volume lets an absent key leave it unchanged.
  float read = *volume;
  vemo::XmlBindValue(s, name, &read);
  if (read >= 0.0f && read <= 1.0f) {
    *volume = read;
    return;
  }
  // NaN fails both comparisons above and keeps the old volume; without the test, std::max would
  // turn it into 0 and mute the sound. A read 1.5 becomes 1.
  const float held = std::isnan(read) ? *volume : std::min(1.0f, std::max(0.0f, read));
  vemo::CLog::GetSingletonPtr()->Warning()
      << "Game options: " << name << " " << read << " is outside 0 to 1; " << held << " is used"
      << std::endl;
  *volume = held;
}

}  // namespace

void COptionsGame::Serialize(vemo::CXmlSerializer* s) {
  if (s == nullptr || (!s->IsReading() && !s->IsWriting())) return;
  // Must come before the binding of "fullscreen", or the file would get the old mode.
  if (s->IsWriting()) UpdateFullscreenFromWindow();
  vemo::XmlBindValue(s, "fullscreen", &fullscreen);
  vemo::XmlBindValue(s, "resolution", &resolution);
  vemo::XmlBindValue(s, "resolutionY", &resolutionY);
  BindVolume(s, "soundFxVolume", &soundFxVolume);
  BindVolume(s, "musicVolume", &musicVolume);
  vemo::XmlBindValue(s, "automaticUpdates", &automaticUpdates);
  vemo::XmlBindValue(s, "playOffline", &playOffline);
  vemo::XmlBindValue(s, "showWelcomeMessage", &showWelcomeMessage);
  vemo::XmlBindValue(s, "registeredUser", &registeredUser);
  vemo::XmlBindValue(s, "touchpadControlsInUse", &touchpadControlsInUse);
  BindRawText(s, "language", &language);
}

}  // namespace tazzle
