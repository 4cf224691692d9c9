#include "tazzle_full/options/coptionsgame.h"

#include <utility>

#include "tazzle_full/utils/levelxmlvalues.h"
#include "vemo/xml/xmlfile.h"

namespace tazzle {

namespace {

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

void COptionsGame::Serialize(vemo::CXmlSerializer* s) {
  if (s == nullptr || (!s->IsReading() && !s->IsWriting())) return;
  if (s->IsWriting()) UpdateFullscreenFromWindow();
  vemo::XmlBindValue(s, "fullscreen", &fullscreen);
  vemo::XmlBindValue(s, "resolution", &resolution);
  vemo::XmlBindValue(s, "resolutionY", &resolutionY);
  vemo::XmlBindValue(s, "soundFxVolume", &soundFxVolume);
  vemo::XmlBindValue(s, "musicVolume", &musicVolume);
  vemo::XmlBindValue(s, "automaticUpdates", &automaticUpdates);
  vemo::XmlBindValue(s, "playOffline", &playOffline);
  vemo::XmlBindValue(s, "showWelcomeMessage", &showWelcomeMessage);
  vemo::XmlBindValue(s, "registeredUser", &registeredUser);
  vemo::XmlBindValue(s, "touchpadControlsInUse", &touchpadControlsInUse);
  BindRawText(s, "language", &language);
}

}  // namespace tazzle
