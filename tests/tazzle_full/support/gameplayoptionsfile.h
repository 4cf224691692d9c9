// A player's gameplay options file for a display test: the shipped defaults
// with one option changed, written to "$HOME/.Tazzle/data/dev/", where the
// game reads it in place of the defaults (no console variable sets these
// options).
#pragma once

#include <filesystem>
#include <string>

#include "vemo/io/temphome.h"

namespace tazzle_test {

inline void WriteGameplayOption(const std::string& home, const std::string& gameDir,
                                const std::string& option, const std::string& value) {
  std::string text = vemo_test::ReadFile(gameDir + "/data/dev/default_gameplayoptions.xml");
  const std::string open = "<" + option + ">";
  const size_t start = text.find(open);
  const size_t end = text.find("</" + option + ">");
  if (start != std::string::npos && end != std::string::npos)
    text.replace(start + open.size(), end - start - open.size(), value);
  std::filesystem::create_directories(home + "/.Tazzle/data/dev");
  vemo_test::WriteFile(home + "/.Tazzle/data/dev/gameplayoptions.xml", text);
}

}  // namespace tazzle_test
