// A player's options files for a display test: the shipped defaults with one
// option changed, written to "$HOME/.Tazzle/data/dev/", where the game reads
// them in place of the defaults (no console variable sets these options).
// WriteGameplayOption writes "gameplayoptions.xml", WriteGameOption
// "gameoptions.xml", WriteDebugOption "debugoptions.xml" (its "runningDebug"
// brings up the engine's frame-rate box, off in the shipped game); PlayOffline sets the game option playOffline, so that
// the main menu's first start asks for no login (a test of another screen
// then sees no login box over it). The game puts a stored window size into
// effect at start, so a test whose script opens another window than the
// shipped 640 x 480 stores that width too.
#pragma once

#include <filesystem>
#include <string>

#include "vemo/io/temphome.h"

namespace tazzle_test {

inline void WriteOptionOf(const std::string& home, const std::string& gameDir, const std::string& file,
                          const std::string& option, const std::string& value) {
  std::string text = vemo_test::ReadFile(gameDir + "/data/dev/default_" + file);
  const std::string open = "<" + option + ">";
  const size_t start = text.find(open);
  const size_t end = text.find("</" + option + ">");
  if (start != std::string::npos && end != std::string::npos)
    text.replace(start + open.size(), end - start - open.size(), value);
  std::filesystem::create_directories(home + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home + "/.Tazzle/data/dev/" + file, text);
}

inline void WriteGameplayOption(const std::string& home, const std::string& gameDir,
                                const std::string& option, const std::string& value) {
  WriteOptionOf(home, gameDir, "gameplayoptions.xml", option, value);
}

inline void WriteGameOption(const std::string& home, const std::string& gameDir, const std::string& option,
                            const std::string& value) {
  WriteOptionOf(home, gameDir, "gameoptions.xml", option, value);
}

inline void WriteDebugOption(const std::string& home, const std::string& gameDir,
                             const std::string& option, const std::string& value) {
  WriteOptionOf(home, gameDir, "debugoptions.xml", option, value);
}

inline void PlayOffline(const std::string& home, const std::string& gameDir, int windowWidth = 640) {
  WriteGameOption(home, gameDir, "playOffline", "1");
  if (windowWidth == 640) return;
  const std::string file = home + "/.Tazzle/data/dev/gameoptions.xml";
  std::string text = vemo_test::ReadFile(file);
  const size_t start = text.find("<resolution>");
  const size_t end = text.find("</resolution>");
  if (start == std::string::npos || end == std::string::npos) return;
  text.replace(start + 12, end - start - 12, std::to_string(windowWidth));
  vemo_test::WriteFile(file, text);
}

}  // namespace tazzle_test
