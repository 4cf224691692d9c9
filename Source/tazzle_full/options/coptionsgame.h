// COptionsGame: the player's settings for window, sound, network and language,
// kept in "data/dev/gameoptions.xml" (root "GameOptions") by the options
// object. Serialize is the record's two-way XML binding, one child element
// per key in the order of the fields below.
//
// `fullscreen` follows the window: before every write the record asks the
// installed fullscreen provider for the window's current mode (0 windowed,
// 1 fullscreen at the window size, 2 at the desktop size), so a written file
// holds the mode in force at that moment. The provider is installed by the
// platform side of the program; until then the answer is 0 (no window). A
// provider that answers a negative value has no screen yet, and the field is
// left as it is. Reading keeps the value read.
//
// Once the options have been put into effect on the window
// (NoteFullscreenApplied, called by whoever applied them), the window's mode
// replaces `fullscreen` only when it changed after that: a window that could
// not take the stored mode (or never got it) does not overwrite the player's
// choice, while a mode the window took from elsewhere afterwards is kept.
//
// Volumes read from a file are held to 0 to 1; a warning line names a value
// outside.
#pragma once

#include <functional>
#include <string>

namespace vemo {
class CXmlSerializer;
}

namespace tazzle {

class COptionsGame {
 public:
  using FullscreenProvider = std::function<int()>;

  COptionsGame();

  void Serialize(vemo::CXmlSerializer* serializer);
  // Copies the window's current fullscreen mode into `fullscreen` (after an
  // application of the options: only when the window's mode changed since).
  void UpdateFullscreenFromWindow();
  // Notes the window's mode right after the options were applied to it.
  void NoteFullscreenApplied();

  // An empty function puts the default back (always 0).
  static void SetFullscreenProvider(FullscreenProvider provider);
  // The provider's answer: the window's mode, negative without a screen.
  static int WindowFullscreenMode();

  // The usual height of a window width: 480, 600 and 768 for 640, 800 and
  // 1024, three quarters of any other.
  static int HeightForWidth(int width);
  // The window's height: `resolutionY`, or the width's usual height when
  // it is 0.
  int WindowHeight() const;

  int fullscreen;
  int resolution;
  int resolutionY;
  float soundFxVolume;
  float musicVolume;
  bool automaticUpdates;
  bool playOffline;
  bool showWelcomeMessage;
  bool registeredUser;
  bool touchpadControlsInUse;
  std::string language;

 private:
  // The window's mode when the options were last applied (or last taken
  // from the window); -1 while nothing applied them.
  int m_windowModeWhenApplied = -1;
};

}  // namespace tazzle
